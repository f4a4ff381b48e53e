// Spreadsheet writer.
