/*
 * Builds the diary overview window. The constructor reads one summary row per diary into m_righe,
 * lays out the filter, the table and the buttons, and sorts by name. ordina reorders m_righe and
 * then calls aggiorna, which rebuilds m_mostrate through the name filter and refills the table.
 * Table row i is therefore always m_mostrate[i]. Opening, printing and CSV export all work on
 * m_mostrate, so they follow what is on screen.
 */
#include "ui/panoramica/TfrmPanoramica.h"

#include "data/Impostazioni.h"
#include "export/CsvPanoramica.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/SceltaFile.h"
#include "report/Designs.h"
#include "stampa/Stampa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

#include <algorithm>

using namespace panoramica;

namespace {

// The widths of the printed columns, in characters of the list's fixed-width font.
constexpr int kLarghezze[kNumeroColonne] = { 28, 8, 11, 11, 8, 8, 8, 8, 7, 7 };

// Cuts the text to the column width, then pads it with spaces: on the right when left-aligned, on
// the left when destra is set. For example, at width 8 "Rossi" gives "Rossi   ", right-aligned
// "72,5" gives "    72,5", and a longer name loses its tail. The result is always exactly
// larghezza characters, which keeps the printed columns lined up.
QString colonnaFissa(const QString& testo, int larghezza, bool destra)
{
    const QString t = testo.left(larghezza);
    return destra ? t.rightJustified(larghezza) : t.leftJustified(larghezza);
}

} // namespace

QStringList righeStampaPanoramica(const QList<Riga>& righe)
{
    QStringList out;
    // Builds one line by asking cella for each column's text. Every column but the diary name is
    // right-aligned, and the columns are joined by single spaces. With these widths a line is 104
    // characters of columns plus 9 separators, 113 in all.
    auto riga = [](const std::function<QString(int)>& cella) {
        QStringList celle;
        for (int c = 0; c < kNumeroColonne; ++c)
            celle << colonnaFissa(cella(c), kLarghezze[c], c != ColDiario);
        return celle.join(QLatin1Char(' '));
    };
    // Short headings for the fixed columns.
    static const char* const brevi[kNumeroColonne]
        = { "Diario", "Schede", "Prima", "Ultima", "Peso", "Obiett.", "Diff.", "30 gg", "I.M.C.", "Giorni" };
    // The heading line comes first, then one line per row in the order given, so callers pass rows
    // that are already sorted and filtered.
    out << riga([](int c) { return QString::fromUtf8(brevi[c]); });
    for (const Riga& r : righe)
        out << riga([&](int c) { return Testo(r, c); });
    return out;
}

TfrmPanoramica::TfrmPanoramica(
    QWidget* owner, const QString& cartella, const QStringList& diari, std::function<void(const QString&)> apri)
    : ui::Dialogo(owner, QStringLiteral("frmPanoramica"), QStringLiteral(" Panoramica dei diari"), QSize(980, 640),
        ui::colori::bluAcciaio, Qt::white, QSize(964, 624))
    , m_apri(std::move(apri))
{
    // Taken once, so every row is measured against the same day even if reading runs past
    // midnight.
    const QDate oggi = impostazioni::oggi();
    // Diaries held by other programs are waited for no longer in all than one would be alone: a
    // folder of many such diaries does not keep the window away for seconds each.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer lettura;
    lettura.start();
    // Each diary gets only what is left of one shared kAttesaBloccoMs budget. With a limit of,
    // say, 2000 ms and 1500 ms already spent, the next diary may wait 500 ms. Once the budget is
    // spent, the remainder is clamped to 0 instead of going negative.
    for (const QString& d : diari)
        m_righe << LeggiRiga(
            QDir(cartella).filePath(d), oggi, int(std::max<qint64>(0, kAttesaBloccoMs - lettura.elapsed())));
    QApplication::restoreOverrideCursor();

    QWidget* pan = pannello();
    auto* titolo = new QLabel(QStringLiteral("PANORAMICA DEI DIARI"), pan);
    titolo->setObjectName(QStringLiteral("lblTitolo"));
    titolo->setGeometry(8, 6, 948, 40);
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setFont(ui::carattere(QStringLiteral("Verdana"), 17, true));
    QPalette pal = titolo->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    titolo->setPalette(pal);

    auto* lblFiltro = new QLabel(QStringLiteral("Filtra per nome:"), pan);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    lblFiltro->setGeometry(8, 54, 140, 26);
    lblFiltro->setFont(ui::carattere(QStringLiteral("Verdana"), 9, true));
    lblFiltro->setPalette(pal);
    txtFiltro = new QLineEdit(pan);
    txtFiltro->setObjectName(QStringLiteral("txtFiltro"));
    txtFiltro->setGeometry(150, 54, 300, 26);
    txtFiltro->setFont(ui::carattere(QStringLiteral("Verdana"), 9));

    tblDiari = new QTableWidget(0, kNumeroColonne, pan);
    tblDiari->setObjectName(QStringLiteral("tblDiari"));
    tblDiari->setGeometry(8, 88, 948, 480);
    tblDiari->setFont(ui::carattere(QStringLiteral("Verdana"), 8));
    tblDiari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblDiari->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblDiari->setSelectionMode(QAbstractItemView::SingleSelection);
    tblDiari->setAlternatingRowColors(true);
    tblDiari->verticalHeader()->hide();
    tblDiari->setSortingEnabled(false); // ordered by our own rules, see ordina()
    // The headings of the CSV file, on two lines where they would not fit their column.
    QStringList intestazioni;
    for (int c = 0; c < kNumeroColonne; ++c)
        intestazioni << Intestazione(c);
    intestazioni[ColPrima] = QStringLiteral("Prima\nscheda");
    intestazioni[ColUltima] = QStringLiteral("Ultima\nscheda");
    intestazioni[ColPeso] = QStringLiteral("Ultimo peso\n(kg)");
    intestazioni[ColObiettivo] = QStringLiteral("Obiettivo\n(kg)");
    intestazioni[ColDifferenza] = QStringLiteral("Differenza\n(kg)");
    intestazioni[ColVariazione] = QStringLiteral("Ultimi 30\ngiorni (kg)");
    intestazioni[ColGiorni] = QStringLiteral("Giorni\ndall'ultima");
    tblDiari->setHorizontalHeaderLabels(intestazioni);
    tblDiari->horizontalHeader()->setFont(ui::carattere(QStringLiteral("Verdana"), 8, true));
    tblDiari->horizontalHeader()->setSectionsClickable(true);
    tblDiari->horizontalHeader()->setSortIndicatorShown(true);
    // The name column is wider, the others share one fixed width, and the last column stretches to
    // fill the table.
    tblDiari->setColumnWidth(ColDiario, 168);
    for (int c = 1; c < kNumeroColonne; ++c)
        tblDiari->setColumnWidth(c, 86);
    tblDiari->horizontalHeader()->setStretchLastSection(true);
    // Key presses on the table go through eventFilter first, which turns Return into opening the
    // current row.
    tblDiari->installEventFilter(this);

    auto* btnChiudi
        = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(8, 582, 150, 30), QStringLiteral("Chiudi"), 9);
    auto* btnEsporta
        = ui::pulsante(pan, QStringLiteral("btnEsporta"), QRect(648, 582, 150, 30), QStringLiteral("Esporta"), 9);
    auto* btnStampa
        = ui::pulsante(pan, QStringLiteral("btnStampa"), QRect(806, 582, 150, 30), QStringLiteral("Stampa"), 9);

    connect(txtFiltro, &QLineEdit::textChanged, this, [this] { aggiorna(); });
    // A click on the column already sorted reverses the direction; a click on another column
    // starts ascending. Because the window starts sorted by name ascending, the first click on the
    // name heading gives descending order.
    connect(tblDiari->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int c) { ordina(c, c == m_colonna ? !m_crescente : true); });
    connect(tblDiari, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { apriRiga(r); });
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmPanoramica::btnStampaClick);
    connect(btnEsporta, &QPushButton::clicked, this, &TfrmPanoramica::btnEsportaClick);
    setTabOrder(txtFiltro, tblDiari);
    setTabOrder(tblDiari, btnStampa);
    setTabOrder(btnStampa, btnEsporta);
    setTabOrder(btnEsporta, btnChiudi);

    // Sorting also calls aggiorna, so this fills the table for the first time. It must come after
    // txtFiltro and tblDiari are created, since both are used there.
    ordina(ColDiario, true);
    ui::centra(this, owner);
}

void TfrmPanoramica::ordina(int colonna, bool crescente)
{
    m_colonna = colonna;
    m_crescente = crescente;
    // Rows without the value stay at the bottom in either direction; ties keep the names' order.
    std::stable_sort(
        m_righe.begin(), m_righe.end(), [](const Riga& a, const Riga& b) { return Confronta(a, b, ColDiario) < 0; });
    // noto is compared before crescente is applied, which is how rows lacking the value end up
    // last in both directions. The name column counts as always known.
    std::stable_sort(m_righe.begin(), m_righe.end(), [colonna, crescente](const Riga& a, const Riga& b) {
        auto noto = [colonna](const Riga& r) {
            return colonna == ColDiario || (r.leggibile && !Testo(r, colonna).isEmpty());
        };
        if (noto(a) != noto(b))
            return noto(a);
        const int c = Confronta(a, b, colonna);
        return crescente ? c < 0 : c > 0;
    });
    tblDiari->horizontalHeader()->setSortIndicator(colonna, crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
    aggiorna();
}

void TfrmPanoramica::aggiorna()
{
    // Rebuilt from m_righe on every sort and every filter change, keeping m_righe's order.
    m_mostrate.clear();
    for (const Riga& r : m_righe)
        if (Passa(r, txtFiltro->text()))
            m_mostrate << r;
    // Items are created anew for every cell each time. The table owns them, and setItem deletes
    // any item already in that cell.
    tblDiari->setRowCount(int(m_mostrate.size()));
    for (int i = 0; i < m_mostrate.size(); ++i) {
        for (int c = 0; c < kNumeroColonne; ++c) {
            auto* item = new QTableWidgetItem(Testo(m_mostrate.at(i), c));
            item->setTextAlignment(
                c == ColDiario ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (!m_mostrate.at(i).leggibile)
                item->setForeground(ui::colori::cremisi);
            tblDiari->setItem(i, c, item);
        }
    }
    // Selecting the first row gives Return something to open. With no rows shown nothing is
    // selected, and apriRiga then receives -1.
    if (!m_mostrate.isEmpty())
        tblDiari->selectRow(0);
}

void TfrmPanoramica::apriRiga(int riga)
{
    // currentRow() is -1 when no row is current; an index past the filtered list is ignored as
    // well.
    if (riga < 0 || riga >= m_mostrate.size())
        return;
    // The name is copied before accept(), and the callback runs only after the window has closed.
    // An empty m_apri just closes the window.
    const QString file = m_mostrate.at(riga).nome + QStringLiteral(".dia");
    accept();
    if (m_apri)
        m_apri(file);
}

bool TfrmPanoramica::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tblDiari && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            apriRiga(tblDiari->currentRow());
            // Consumed, so Return does not also reach the dialog's own key handling.
            return true;
        }
    }
    return ui::Dialogo::eventFilter(watched, event);
}

void TfrmPanoramica::btnStampaClick()
{
    std::unique_ptr<report::Report> rep = report::creaRepRiepilogo();
    // Prints m_mostrate, so the paper shows the same rows in the same order as the table.
    report::preparaRiepilogo(*rep, QStringLiteral("Panoramica dei diari"), righeStampaPanoramica(m_mostrate));
    pesalibro::Print(this, *rep);
}

void TfrmPanoramica::btnEsportaClick()
{
    const QString file = pesalibro::sceltaFile().salva(this, QStringLiteral("Esporta la panoramica"),
        QDir::home().filePath(QStringLiteral("Panoramica dei diari.csv")), QStringLiteral("File CSV (*.csv)"));
    // An empty name means the file dialog was cancelled, and nothing is written.
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    // QSaveFile writes to a temporary file, and only commit() replaces the target. A failed open,
    // write or commit therefore leaves any existing file as it was. The checks short-circuit in
    // that order.
    if (!out.open(QIODevice::WriteOnly) || !ScriviCsv(out, m_mostrate) || !out.commit()) {
        pesalibro::Messaggio(this, pesalibro::TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: non è stato possibile scrivere il file %1.").arg(file));
        return;
    }
    pesalibro::Messaggio(this, pesalibro::TipoMessaggio::Informazione,
        QStringLiteral("La panoramica è stata esportata nel file %1.").arg(file));
}
