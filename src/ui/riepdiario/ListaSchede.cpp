#include "ui/riepdiario/ListaSchede.h"

#include "data/Archivio.h"
#include "data/RigaElenco.h"
#include "platform/Cp1252.h"
#include "platform/gui/ErrorHandler.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Widgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <memory>
#include <new>
#include <optional>

namespace ui {
namespace {

constexpr int kLarghezzaRiga = 1600;

// The fields the list line and the row filter look at.
constexpr int kCampiRiga[] = { Paziente, Data, Peso, Obiettivo, Differenza, TotKcal_G1, Girovita, Note };

// One field of a record, decoded and trimmed as DecodificaScheda does, without decoding the rest.
QString campo(const char* record, int c)
{
    const std::string_view bytes = BytesCampo(record, c);
    return cp1252::decode(bytes.data(), int(bytes.size()));
}

// The part of a record the list line needs.
TScheda schedaPerRiga(const char* record)
{
    TScheda s;
    for (int c : kCampiRiga)
        s[c] = campo(record, c);
    return s;
}

// Every row the same size: 1600 pixels wide, as tall as a line of the list's font.
class DelegatoRiga : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(kLarghezzaRiga, QStyledItemDelegate::sizeHint(option, index).height());
    }
};

} // namespace

int ModelloRighe::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

QVariant ModelloRighe::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_righe.size())
        return {};
    return m_righe.at(index.row());
}

void ModelloRighe::impostaRighe(QStringList righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

ListaSchede::ListaSchede(QWidget* parent, QRect geometry)
    : QListView(parent)
    , m_modello(new ModelloRighe(this))
{
    setObjectName(QStringLiteral("lstRecords"));
    setGeometry(geometry);
    setModel(m_modello);
    setItemDelegate(new DelegatoRiga(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(carattere(QStringLiteral("Courier New"), 12));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

int ListaSchede::s_sogliaAvanzamentoMs = 1000;

void ListaSchede::riempi(const QString& percorsoArchivio)
{
    QStringList rows;
    QElapsedTimer tempo;
    tempo.start();
    std::unique_ptr<QProgressDialog> avanzamento;
    bool occupato = false;
    const auto fineAttesa = [&occupato] {
        if (occupato)
            QGuiApplication::restoreOverrideCursor();
        occupato = false;
    };
    const auto avanti = [&](qint64 lette, qint64 totale) {
        if (!avanzamento) {
            if (tempo.elapsed() < s_sogliaAvanzamentoMs)
                return true;
            fineAttesa();
            avanzamento = std::make_unique<QProgressDialog>(QStringLiteral("Lettura delle schede in corso..."),
                QStringLiteral("Annulla"), 0, int(totale), window());
            avanzamento->setObjectName(QStringLiteral("dlgLettura"));
            avanzamento->setWindowTitle(window()->windowTitle());
            avanzamento->setWindowModality(Qt::WindowModal);
            avanzamento->setMinimumDuration(0);
            avanzamento->setAutoReset(false);
            avanzamento->setAutoClose(false);
            avanzamento->show();
        }
        avanzamento->setValue(int(lette));
        QCoreApplication::processEvents();
        return !avanzamento->wasCanceled();
    };
    pesalibro::eseguiProtetto(window(), [&] {
        // Busy while reading, or while another program's save is waited for, until the progress
        // window shows; never over a message.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        occupato = true;
        const auto libera = qScopeGuard(fineAttesa);
        try {
            leggiRighe(percorsoArchivio, rows, avanti);
        } catch (const ArchivioTroppoGrande&) {
            throw;
        } catch (const ArchivioError&) {
            // A diary that cannot be read shows what could be read, without a word.
        } catch (const std::bad_alloc&) {
            rows = {};
            throw;
        }
    });
    avanzamento.reset();
    m_modello->impostaRighe(std::move(rows));
    selectionModel()->clearSelection();
}

void ListaSchede::svuota()
{
    m_modello->impostaRighe({});
}

int ListaSchede::rigaSelezionata() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListaSchede::selezionaRiga(int riga)
{
    const QModelIndex index = m_modello->index(riga, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void ListaSchede::richiamaSelezionata(EditorScheda& editor) const
{
    const int row = rigaSelezionata();
    if (row < 0)
        return;
    try {
        richiamaScheda(editor, righe().at(row));
    } catch (const std::exception&) {
    }
}

void ListaSchede::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doppioClic();
}

void leggiRighe(
    const QString& percorsoArchivio, QStringList& righe, const std::function<bool(qint64 lette, qint64 totale)>& avanti)
{
    constexpr qint64 kMemoriaRiga = qint64(sizeof(QString)) + 512;
    constexpr qint64 kOgni = 1024; // records read between two calls of avanti
    righe.clear();
    auto file = ApriSchede(percorsoArchivio);
    const qint64 n = NumeroSchede(*file);
    ControllaMemoriaSchede(n, kMemoriaRiga);
    righe.reserve(qsizetype(n));
    char record[kDimensioneScheda];
    for (qint64 k = 0; k < n; ++k) {
        if (avanti && k % kOgni == kOgni - 1 && !avanti(k, n))
            break;
        LeggiScheda(*file, k, record);
        if (BytesCampo(record, Paziente).empty())
            continue;
        righe.append(RigaElenco(schedaPerRiga(record)));
    }
    ChiudiSchede(*file);
}

namespace {

// Every list line starts with "Data: " and the date padded with spaces to ten columns, and no
// trimming reaches back that far: a record can give the wanted line only if its date bytes are
// the ones of those columns. Empty when the line is too short to tell, and then every record is
// compared in full.
std::optional<QByteArray> dataDellaRiga(const QString& wanted)
{
    constexpr qsizetype kInizio = 6;
    constexpr qsizetype kColonne = 10;
    if (wanted.size() < kInizio + kColonne || !wanted.startsWith(QLatin1String("Data: ")))
        return std::nullopt;
    QStringView data = QStringView(wanted).mid(kInizio, kColonne);
    while (!data.isEmpty() && data.back() == QLatin1Char(' '))
        data.chop(1);
    return cp1252::encode(data.toString());
}

} // namespace

bool richiamaScheda(EditorScheda& editor, const QString& riga)
{
    const QString wanted = Rifila(riga);
    const std::optional<QByteArray> data = dataDellaRiga(wanted);
    auto file = ApriSchede(Rifila(editor.fileArchivio()));
    const qint64 n = NumeroSchede(*file);
    bool found = false;
    char record[kDimensioneScheda];
    for (qint64 k = 0; k < n; ++k) {
        LeggiScheda(*file, k, record);
        if (data && BytesCampo(record, Data) != std::string_view(data->constData(), size_t(data->size())))
            continue;
        if (Rifila(RigaElenco(schedaPerRiga(record))) != wanted)
            continue;
        const TScheda scheda = DecodificaScheda(record);
        for (int c = 0; c < kNumeroCampi; ++c)
            editor.impostaCampo(c, scheda[c]);
        editor.impostaPosizione(k + 1);
        found = true;
    }
    ChiudiSchede(*file);
    return found;
}

} // namespace ui
