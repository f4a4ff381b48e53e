#pragma once

#include <QAbstractTableModel>
#include <QStringView>
#include <QTableView>

#include <array>
#include <vector>

// The export grid grdRecords: column 0 the sheet's position, columns 1 to 23 the exported fields.
namespace ui {

// Column 0 is the sheet's position; the others are the exported columns, in their order.
struct ColonnaGriglia
{
    const char* nome; // the column's own name (colNum, colPaziente, ...)
    QString titolo;
    int larghezza;
    int campo; // the TScheda field, -1 for the position
    bool modificabile; // typed text stays in the grid and is what the export writes
};

constexpr int kColonneGriglia = 24;
const std::array<ColonnaGriglia, kColonneGriglia>& colonneGriglia();
// The index of a column by its name, or -1.
int colonnaGriglia(const char* nome);

// One row of the grid kept as a single text: its cells one after the other, each found by where
// it starts. A diary of many thousand sheets then takes one allocation per row, not one per cell.
class RigaGriglia
{
public:
    QStringView cella(int colonna) const
    {
        const int da = m_inizio[size_t(colonna)];
        return QStringView(m_testo).mid(da, m_inizio[size_t(colonna) + 1] - da);
    }
    // Replaces one cell's text.
    void imposta(int colonna, QStringView testo);
    // Fills the row from a record of the diary archive file: the position, then the fields of the
    // columns, decoded and trimmed as DecodificaScheda does.
    void riempi(qint64 posizione, const char* record);

private:
    QString m_testo;
    std::array<int, kColonneGriglia + 1> m_inizio {};
};

class ModelloSchede : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void impostaRighe(std::vector<RigaGriglia> righe);
    QString cella(int riga, int colonna) const { return vistaCella(riga, colonna).toString(); }
    // The cell's text where the grid keeps it, valid until the grid changes.
    QStringView vistaCella(int riga, int colonna) const { return m_righe[size_t(riga)].cella(colonna); }

private:
    std::vector<RigaGriglia> m_righe;
};

class GrigliaSchede : public QTableView
{
    Q_OBJECT
public:
    GrigliaSchede(QWidget* parent, QRect geometry);
    ModelloSchede* modello() const { return m_modello; }

    // Fills the grid from the diary archive file: one row per sheet. A failure while opening or
    // reading ends the filling in silence; the rows not read stay empty.
    void riempi(const QString& percorsoArchivio);
    // Takes into the grid what is being typed in a cell, so that it is exported too.
    void confermaModifica();

private:
    ModelloSchede* m_modello;
};

} // namespace ui
