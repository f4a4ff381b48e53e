#pragma once

#include "data/Panoramica.h"
#include "ui/common/Widgets.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QTableWidget;

// " Panoramica dei diari": every diary of the program folder in one table, for the specialist who
// follows many people. It only reads. Sorted by a click on a heading, filtered by name; a double
// click or Return on a row opens that diary through the open-diary window's own hand-over.
class TfrmPanoramica : public ui::Dialogo
{
    Q_OBJECT
public:
    // apri receives the chosen diary's file name ("Rossi.dia"); the window closes first.
    TfrmPanoramica(
        QWidget* owner, const QString& cartella, const QStringList& diari, std::function<void(const QString&)> apri);

    // The rows as shown: sorted and filtered.
    const QList<panoramica::Riga>& righeMostrate() const { return m_mostrate; }
    int colonnaOrdine() const { return m_colonna; }
    bool crescente() const { return m_crescente; }

    void ordina(int colonna, bool crescente);
    void btnStampaClick();
    void btnEsportaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aggiorna();
    void apriRiga(int riga);

    QList<panoramica::Riga> m_righe;
    QList<panoramica::Riga> m_mostrate;
    std::function<void(const QString&)> m_apri;
    int m_colonna = panoramica::ColDiario;
    bool m_crescente = true;
    QLineEdit* txtFiltro;
    QTableWidget* tblDiari;
};

// The lines of the printed overview: the headings, then one line per row, in fixed columns.
QStringList righeStampaPanoramica(const QList<panoramica::Riga>& righe);
