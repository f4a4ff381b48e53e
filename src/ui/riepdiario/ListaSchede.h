#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <functional>

class EditorScheda;

namespace ui {

// The rows of a record list: plain texts, one per listed sheet. Kept light so that a diary of
// many thousand sheets fills and scrolls quickly.
class ModelloRighe : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void impostaRighe(QStringList righe);
    const QStringList& righe() const { return m_righe; }

private:
    QStringList m_righe;
};

// The list box lstRecords of the two list windows: one fixed-width line per sheet whose Paziente
// is not empty, "Courier New" 12 black, rows 1600 pixels wide, scroll bars always shown.
class ListaSchede : public QListView
{
    Q_OBJECT
public:
    ListaSchede(QWidget* parent, QRect geometry);

    // Reads the diary archive file and shows its rows. A file that cannot be opened or read is
    // passed over in silence: the rows read so far stay. A diary too large for the memory is
    // refused with a message, and so is a fill that runs out of memory. A fill that lasts longer
    // than sogliaAvanzamentoMs shows its progress, with Annulla: the rows read until then stay.
    // No row is selected afterwards.
    void riempi(const QString& percorsoArchivio);
    static void impostaSogliaAvanzamento(int ms) { s_sogliaAvanzamentoMs = ms; }
    void svuota();

    const QStringList& righe() const { return m_modello->righe(); }
    int numeroRighe() const { return int(m_modello->righe().size()); }
    // The selected row, or -1.
    int rigaSelezionata() const;
    void selezionaRiga(int riga);

    // Recalls the selected row's sheet into the editor (richiamaScheda). Any failure, no row
    // selected included, passes in silence: the window closes after a recall whatever happened.
    void richiamaSelezionata(EditorScheda& editor) const;

signals:
    // A double click anywhere in the list, on a row or not.
    void doppioClic();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ModelloRighe* m_modello;
    static int s_sogliaAvanzamentoMs;
};

// The rows of a diary archive file in file order; throws ArchivioError after handing the rows
// read so far to `righe`, ArchivioTroppoGrande before reading any. Every so many records,
// avanti(records read, records in all) is asked whether to go on; when it says no, the rows read
// so far are kept.
void leggiRighe(const QString& percorsoArchivio, QStringList& righe,
    const std::function<bool(qint64 lette, qint64 totale)>& avanti = {});

// Writes into the editor the sheet whose list line is the given row: every record of the file is
// compared, those without a Paziente too, and when several give the same line the last one
// stays. Sets the editor's position label to that sheet's position. Throws ArchivioError on a
// file failure; what was written into the editor stays.
// Returns whether any record matched.
bool richiamaScheda(EditorScheda& editor, const QString& riga);

} // namespace ui
