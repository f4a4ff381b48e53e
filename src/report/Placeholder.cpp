// Report engine: filled in by the report module.
