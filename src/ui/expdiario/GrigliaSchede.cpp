/*
 * Shows every sheet of a diary archive file in an editable table grid for the export.
 * colonneGriglia builds the column table once: the position column first, then the export columns
 * in their order. GrigliaSchede::riempi reads each record from the archive, and
 * RigaGriglia::riempi decodes it into one packed text per row. ModelloSchede serves those rows to
 * the view and takes edits back into the row through RigaGriglia::imposta. A view handed out by
 * vistaCella points into a row's text, so it stays valid only until impostaRighe or an edit
 * replaces that text.
 */
#include "ui/expdiario/GrigliaSchede.h"

#include "data/Archivio.h"
#include "export/FoglioExcel.h"
#include "platform/Cp1252.h"
#include "platform/gui/ErrorHandler.h"
#include "ui/common/Widgets.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <new>

namespace ui {

// The table is built on the first call and shared by every later one. Grid column c+1 holds export
// column c, so the export columns keep their order, shifted by one.
const std::array<ColonnaGriglia, kColonneGriglia>& colonneGriglia()
{
    static const std::array<ColonnaGriglia, kColonneGriglia> columns = [] {
        std::array<ColonnaGriglia, kColonneGriglia> g;
        // The position column is 60 wide, has no field (-1) and is never editable.
        g[0] = { "colNum", QStringLiteral("N."), 60, -1, false };
        for (int c = 0; c < esportazione::kColonne; ++c) {
            const esportazione::Colonna& e = esportazione::colonne()[size_t(c)];
            g[size_t(c + 1)]
                = { e.nomeGriglia, esportazione::titoloColonna(c), e.larghezzaGriglia, e.campo, e.modificabile };
        }
        return g;
    }();
    return columns;
}

// A linear search with strcmp: the first matching name wins, and a name not in the table yields
// -1.
int colonnaGriglia(const char* nome)
{
    for (int c = 0; c < kColonneGriglia; ++c)
        if (std::strcmp(colonneGriglia()[size_t(c)].nome, nome) == 0)
            return c;
    return -1;
}

namespace {

// The memory a row's texts take besides the row itself, for a sheet of ordinary length.
constexpr qint64 kMemoriaTestiRiga = 512;

// The characters of code page 1252, byte by byte.
const std::array<QChar, 256>& tabella1252()
{
    // The 256 decoded characters are computed once, so RigaGriglia::riempi maps each byte by
    // indexing instead of calling the decoder once per byte.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t {};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = cp1252::toUnicode(static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

} // namespace

// The whole row text is rebuilt because every cell after the changed one shifts, so all later
// start offsets must move. Example with three cells "12", "ab", "x" (starts 0, 2, 4, end 5):
// setting cell 1 to "abcd" gives "12abcdx" with starts 0, 2, 6 and end 7.
void RigaGriglia::imposta(int colonna, QStringView testo)
{
    QString nuovo;
    // The new length is exact (old total, minus the old cell, plus the new text), so the appends
    // below never reallocate.
    nuovo.reserve(m_testo.size() - cella(colonna).size() + testo.size());
    std::array<int, kColonneGriglia + 1> inizio {};
    for (int c = 0; c < kColonneGriglia; ++c) {
        inizio[size_t(c)] = int(nuovo.size());
        // cella(c) still reads the old m_testo here, so every cell must be copied before the move
        // below replaces it.
        nuovo += c == colonna ? testo : cella(c);
    }
    inizio[kColonneGriglia] = int(nuovo.size());
    m_testo = std::move(nuovo);
    m_inizio = inizio;
}

// Works in two passes. The first pass sums the position's digits and every field's bytes, so the
// row text is allocated once and left uninitialised. The second pass writes characters straight
// into it. Each byte becomes exactly one character through the code page table, so the byte count
// equals the character count.
void RigaGriglia::riempi(qint64 posizione, const char* record)
{
    const QString numero = QString::number(posizione);
    std::array<std::string_view, kColonneGriglia> campi {};
    qsizetype lunghezza = numero.size();
    for (int c = 1; c < kColonneGriglia; ++c) {
        // Column 0 has no field; its campi entry stays empty, and the position number fills that
        // cell instead.
        campi[size_t(c)] = BytesCampo(record, colonneGriglia()[size_t(c)].campo);
        lunghezza += qsizetype(campi[size_t(c)].size());
    }
    m_testo = QString(lunghezza, Qt::Uninitialized);
    QChar* out = m_testo.data();
    std::copy(numero.cbegin(), numero.cend(), out);
    int at = int(numero.size());
    // m_inizio[c] is where cell c starts and m_inizio[c+1] where it ends. With three columns,
    // position 7 and fields "AB" and "", the text is "7AB" with starts 0, 1, 3 and end 3.
    m_inizio[0] = 0;
    const auto& table = tabella1252();
    for (int c = 1; c < kColonneGriglia; ++c) {
        m_inizio[size_t(c)] = at;
        for (char b : campi[size_t(c)])
            out[at++] = table[static_cast<unsigned char>(b)];
    }
    m_inizio[kColonneGriglia] = at;
}

int ModelloSchede::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloSchede::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColonneGriglia;
}

QVariant ModelloSchede::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Display and edit roles both return a copy of the cell, so an editor opens on the cell's
    // current text.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cella(index.row(), index.column());
    // The position column looks like the fixed column of a sheet.
    if (index.column() == 0) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::BackgroundRole)
            return QColor(0xEC, 0xEC, 0xEC);
    }
    return {};
}

bool ModelloSchede::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Edits are accepted only in the edit role and in columns the table marks editable; anything
    // else returns false and changes nothing.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_righe[size_t(index.row())].imposta(index.column(), value.toString());
    // Only this cell is reported as changed. The row's other cells keep their text, even though
    // their offsets moved inside the row.
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

QVariant ModelloSchede::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColonneGriglia)
        return colonneGriglia()[size_t(section)].titolo;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == 0)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModelloSchede::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editability comes from the column table, so it is the same for every row.
    if (index.isValid() && colonneGriglia()[size_t(index.column())].modificabile)
        f |= Qt::ItemIsEditable;
    return f;
}

void ModelloSchede::impostaRighe(std::vector<RigaGriglia> righe)
{
    // A full reset, because the whole row vector is replaced and earlier indexes and cell views no
    // longer apply.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

GrigliaSchede::GrigliaSchede(QWidget* parent, QRect geometry)
    : QTableView(parent)
    , m_modello(new ModelloSchede(this))
{
    setObjectName(QStringLiteral("grdRecords"));
    setGeometry(geometry);
    setModel(m_modello);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key typed in a selected cell starts editing, as do a double click, a click on the
    // selected cell and the platform edit key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(21);
    verticalHeader()->setMinimumSectionSize(21);
    horizontalHeader()->setFixedHeight(21);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths come from the column table; the position column is 60.
    for (int c = 0; c < kColonneGriglia; ++c)
        setColumnWidth(c, colonneGriglia()[size_t(c)].larghezza);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xE6, 0xEE, 0xF7));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setFont(carattere(QStringLiteral("Tahoma"), 9));
}

// What reaches the model depends on how the read ends. A completed read brings every row. An
// archive error keeps the rows already read, and the rest stay as empty rows. A refused size or
// running out of memory leaves no rows at all.
void GrigliaSchede::riempi(const QString& percorsoArchivio)
{
    std::vector<RigaGriglia> rows;
    // A diary too large for the memory is refused before its rows are made; running out of memory
    // on the way is reported too. Either way the grid stays empty.
    pesalibro::eseguiProtetto(window(), [&] {
        // Busy while reading, or while another program's save is waited for; never over a message.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every way out of the lambda, including a throw, so any
        // message eseguiProtetto shows afterwards appears with the normal cursor.
        const auto libera = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // An ArchivioError is swallowed with no message: the filling simply stops where it failed.
        try {
            auto file = ApriSchede(percorsoArchivio);
            const qint64 n = NumeroSchede(*file);
            // The memory check runs before the resize, using the row object's size plus
            // kMemoriaTestiRiga for each row. If the diary is too large it throws
            // ArchivioTroppoGrande while rows is still empty.
            ControllaMemoriaSchede(n, qint64(sizeof(RigaGriglia)) + kMemoriaTestiRiga);
            // Every sheet has its row from the start; a read that fails leaves the rest empty.
            rows.resize(size_t(n));
            char record[kDimensioneScheda];
            for (qint64 k = 0; k < n; ++k) {
                // Record k is counted from 0 and shown as position k+1.
                LeggiScheda(*file, k, record);
                rows[size_t(k)].riempi(k + 1, record);
            }
            ChiudiSchede(*file);
        } catch (const ArchivioTroppoGrande&) {
            // Rethrown so that eseguiProtetto reports it; rows is still empty, because the check
            // comes before the resize.
            throw;
        } catch (const ArchivioError&) {
        } catch (const std::bad_alloc&) {
            // A half-filled grid is dropped when memory runs out, so the grid stays empty; the
            // exception is then rethrown for the report.
            rows = {};
            throw;
        }
    });
    // Runs after a reported failure too, so the grid always replaces its previous rows, and is
    // left empty after a refusal.
    m_modello->impostaRighe(std::move(rows));
}

void GrigliaSchede::confermaModifica()
{
    // Acts only while a cell editor is open. The commit goes through setData, so text still being
    // typed is in the model before the export reads it.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}

} // namespace ui
