#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <array>
#include <vector>

// The export grid grdRecords: column 0 the sheet's position, columns 1 to 23 the exported fields.
namespace ui {

struct ColonnaGriglia
{
    const char* nome;  // the column's own name (colNum, colPaziente, ...)
    const char* titolo;
    int larghezza;
    int campo;         // the TScheda field, -1 for the position
    bool modificabile; // typed text stays in the grid and is what the export writes
};

constexpr int kColonneGriglia = 24;
const std::array<ColonnaGriglia, kColonneGriglia>& colonneGriglia();
// The index of a column by its name, or -1.
int colonnaGriglia(const char* nome);

class ModelloSchede : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Riga = std::array<QString, kColonneGriglia>;
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void impostaRighe(std::vector<Riga> righe);
    const QString& cella(int riga, int colonna) const { return m_righe[size_t(riga)][size_t(colonna)]; }

private:
    std::vector<Riga> m_righe;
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
