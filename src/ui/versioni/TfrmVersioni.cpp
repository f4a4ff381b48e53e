/*
 * A modal window that lists the dated copies of one diary, as returned by copie::ElencoCopie, and
 * restores a chosen copy as a new diary. Each row of the tree is one copy, in the order of
 * m_copies; the row index is the link between the tree and m_copies. Copies that cannot be read
 * show in crimson and cannot be restored. Ripristina is enabled only for a readable current copy.
 * A successful restore stores the new diary's file name and accepts the dialog. apriVersioni
 * returns that name.
 */
#include "ui/versioni/TfrmVersioni.h"

#include "platform/Failure.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/common/Aperture.h"
#include "ui/common/Modale.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using pesalibro::Messaggio;
using pesalibro::TipoMessaggio;

namespace {

// The column indices follow the order of the header labels set in the constructor.
enum Colonna { ColData, ColSchede, ColUltima, ColPeso };

// Formats the day with a two-digit day and month and a four-digit year; the list and the messages
// share it, so both show a copy's day the same way.
QString testoGiorno(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrmVersioni::TfrmVersioni(QWidget* owner, const QString& cartella, const QString& nome, ui::ApriGuida guida)
    : ui::Dialogo(owner, QStringLiteral("frmVersioni"), QStringLiteral(" Pesalibro - Versioni precedenti"),
        QSize(760, 540), ui::colori::bluAcciaio, Qt::white, QSize(730, 510))
    , m_cartella(cartella)
    , m_nome(nome)
    , m_guida(std::move(guida))
{
    QWidget* pan = pannello();
    new ui::Rettangolo(pan, QStringLiteral("shpTitolo"), QRect(8, 8, 714, 96), Qt::white, ui::colori::grano);
    new ui::Immagine(pan, QStringLiteral("icoIcona04"), QRect(20, 16, 80, 80), QStringLiteral(":/diari/icona04.svg"));
    QLabel* titolo = ui::etichetta(pan, QStringLiteral("lblTitolo"), QPoint(116, 18),
        QStringLiteral("Versioni precedenti del diario"), ui::carattere(QStringLiteral("Verdana"), 14, true),
        ui::colori::bluAcciaio);
    titolo->setFixedWidth(560);
    QLabel* lblNome = ui::etichetta(pan, QStringLiteral("lblNome"), QPoint(116, 44), nome,
        ui::carattere(QStringLiteral("Verdana"), 12, true), ui::colori::cremisi);
    lblNome->setFixedWidth(560);
    QLabel* spiega = ui::etichetta(pan, QStringLiteral("lblSpiegazione"), QPoint(116, 68),
        QStringLiteral("Ogni giorno, prima del primo salvataggio, il diario viene copiato così com'era. "
                       "Sono conservati gli ultimi %1 giorni.")
            .arg(copie::kGiorniConservati),
        ui::carattere(QStringLiteral("Verdana"), 8), Qt::black);
    spiega->setGeometry(116, 68, 560, 32);
    spiega->setWordWrap(true);
    spiega->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* imgGuida = new ui::Immagine(
        pan, QStringLiteral("imgGuida"), QRect(686, 16, 29, 28), QStringLiteral(":/avvio/guida.svg"), true);
    // When no guide callback was given, a click on the icon does nothing.
    connect(imgGuida, &ui::Immagine::clicked, this, [this] {
        if (m_guida)
            m_guida(this, ui::Guida::Versioni);
    });

    auto* shpLista = new ui::Rettangolo(
        pan, QStringLiteral("shpLista"), QRect(8, 112, 714, 330), ui::colori::bluAcciaio, ui::colori::grano);
    shpLista->impostaGradiente(ui::colori::bluAcciaio, Qt::white);
    m_lstCopie = new QTreeWidget(pan);
    m_lstCopie->setObjectName(QStringLiteral("lstCopie"));
    m_lstCopie->setGeometry(16, 120, 698, 314);
    // With no root decoration, single selection and uniform heights, the tree shows a flat list of
    // copies where one copy is chosen at a time.
    m_lstCopie->setRootIsDecorated(false);
    m_lstCopie->setUniformRowHeights(true);
    m_lstCopie->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstCopie->setFont(ui::carattere(QStringLiteral("Verdana"), 10));
    m_lstCopie->setHeaderLabels({ QStringLiteral("Copia del"), QStringLiteral("Schede"),
        QStringLiteral("Ultima scheda del"), QStringLiteral("Peso (kg)") });
    m_lstCopie->header()->setFont(ui::carattere(QStringLiteral("Verdana"), 10, true));
    m_lstCopie->header()->setSectionsMovable(false);
    m_lstCopie->setColumnWidth(ColData, 170);
    m_lstCopie->setColumnWidth(ColSchede, 150);
    // The peso column gets no width of its own and takes whatever space the header leaves it.
    m_lstCopie->setColumnWidth(ColUltima, 200);

    QLabel* nota = ui::etichetta(pan, QStringLiteral("lblNota"), QPoint(8, 450),
        QStringLiteral("La copia ripristinata diventa un nuovo diario: il diario attuale resta com'è."),
        ui::carattere(QStringLiteral("Verdana"), 10, true), ui::colori::cremisi);
    nota->setFixedWidth(714);
    nota->setAlignment(Qt::AlignCenter);

    auto* btnChiudi
        = ui::pulsante(pan, QStringLiteral("btnChiudi"), QRect(8, 472, 150, 30), QStringLiteral("Chiudi"), 9);
    m_btnRipristina
        = ui::pulsante(pan, QStringLiteral("btnRipristina"), QRect(572, 472, 150, 30), QStringLiteral("Ripristina"), 9);
    // Neither button becomes the default, so Return in the list neither restores a copy nor closes
    // the window.
    btnChiudi->setAutoDefault(false);
    m_btnRipristina->setAutoDefault(false);

    // Chiudi rejects without touching m_ripristinato, so the caller gets no restored name.
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnRipristina, &QPushButton::clicked, this, &TfrmVersioni::btnRipristinaClick);
    connect(m_lstCopie, &QTreeWidget::itemSelectionChanged, this, &TfrmVersioni::aggiornaPulsanti);
    // A double click goes straight to the restore, bypassing the button's enabled state;
    // btnRipristinaClick therefore checks the row itself.
    connect(m_lstCopie, &QTreeWidget::itemDoubleClicked, this, &TfrmVersioni::btnRipristinaClick);

    riempi();
    ui::centra(this, owner);
}

void TfrmVersioni::riempi()
{
    // m_copie is replaced first, and the tree is rebuilt in the same order; this keeps tree row i
    // matched to m_copie[i].
    m_copie = copie::ElencoCopie(m_cartella, m_nome);
    m_lstCopie->clear();
    for (const copie::Copia& c : m_copie) {
        auto* item = new QTreeWidgetItem(m_lstCopie);
        item->setText(ColData, testoGiorno(c.giorno));
        // An unreadable copy shows only its day and "copia illeggibile"; every column is crimson,
        // and the last two columns stay empty.
        if (!c.leggibile) {
            item->setText(ColSchede, QStringLiteral("copia illeggibile"));
            for (int col = 0; col < m_lstCopie->columnCount(); ++col)
                item->setForeground(col, ui::colori::cremisi);
            continue;
        }
        // Exactly 1 reads "1 scheda"; 3 reads "3 schede". A copy with 0 sheets reads "0 schede",
        // with "-" in the last two columns.
        item->setText(
            ColSchede, c.schede == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(c.schede));
        item->setText(ColUltima, c.schede > 0 ? c.dataUltima : QStringLiteral("-"));
        item->setText(ColPeso, c.schede > 0 ? c.pesoUltimo : QStringLiteral("-"));
    }
    // The first copy becomes current, so the button reflects it at once. With no copies nothing is
    // current and Ripristina stays disabled.
    if (!m_copie.isEmpty())
        m_lstCopie->setCurrentItem(m_lstCopie->topLevelItem(0));
    aggiornaPulsanti();
}

void TfrmVersioni::aggiornaPulsanti()
{
    // With no current item the row is -1. The bounds check against m_copie also covers a tree that
    // does not yet match the list.
    const int row = m_lstCopie->currentItem() ? m_lstCopie->indexOfTopLevelItem(m_lstCopie->currentItem()) : -1;
    m_btnRipristina->setEnabled(row >= 0 && row < m_copie.size() && m_copie[row].leggibile);
}

void TfrmVersioni::btnRipristinaClick()
{
    // The restore works from the selected item rather than the current one; with nothing selected
    // it warns and returns.
    const QList<QTreeWidgetItem*> selected = m_lstCopie->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_lstCopie->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= m_copie.size()) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: selezionare dall'elenco la copia da ripristinare prima di premere il "
                           "pulsante Ripristina."));
        return;
    }
    const copie::Copia& copia = m_copie[row];
    // The check is repeated here because a double click reaches this point even on an unreadable
    // copy.
    if (!copia.leggibile) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: la copia del %1 non è leggibile e non può essere ripristinata.")
                .arg(testoGiorno(copia.giorno)));
        return;
    }
    QString nuovo;
    try {
        // RipristinaCopia returns the new diary's name, without the extension.
        nuovo = copie::RipristinaCopia(m_cartella, m_nome, copia);
    } catch (const pesalibro::Failure&) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: non è stato possibile ripristinare la copia del %1.\r\n\r\nAccertarsi di "
                           "possedere i privilegi di scrittura nella cartella di installazione del programma.")
                .arg(testoGiorno(copia.giorno)));
        // After a failure the copies are read again through ElencoCopie, and the tree and button
        // are rebuilt from them.
        riempi();
        return;
    }
    // The caller receives the name with ".dia"; the message shows it without the extension.
    m_ripristinato = nuovo + QStringLiteral(".dia");
    Messaggio(this, TipoMessaggio::Informazione,
        QStringLiteral("La copia del %1 è stata ripristinata nel nuovo diario %2.")
            .arg(testoGiorno(copia.giorno), nuovo));
    accept();
}

QString apriVersioni(QWidget* owner, const QString& cartella, const QString& nome, ui::ApriGuida guida)
{
    // The window lives on the stack, and its result is read before it is destroyed. m_ripristinato
    // is set only by a successful restore in btnRipristinaClick.
    TfrmVersioni finestra(owner, cartella, nome, std::move(guida));
    ui::eseguiModale(&finestra);
    return finestra.ripristinato();
}
