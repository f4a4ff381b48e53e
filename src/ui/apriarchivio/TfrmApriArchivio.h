#pragma once

#include "ui/common/Finestre.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// The window that lists the diaries of the program folder, opens one in the editor or deletes one.
class TfrmApriArchivio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmApriArchivio(Finestre& finestre, QWidget* parent = nullptr);

    // The list order: character by character, with only the letters a-z folded to A-Z.
    static bool precede(const QString& a, const QString& b);
    // The names of the "*.dia" files directly in the folder, in list order.
    static QStringList elencoDiari(const QString& folder);
    // Opens the diary of that file name ("Rossi.dia") in the editor: the hand-over Apri archivio
    // makes, also used by the overview.
    void apriDiario(const QString& voce);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Where closing the window leads: back to the start screen, or into the editor with the
    // selected diary. lblMemory shows the word of each ("avvio", "password").
    enum class Uscita { Avvio, Diario };
    void impostaUscita(Uscita uscita);

    void riempiElenco();
    QString voceSelezionata() const;
    void btnApriClick();
    void btnEliminaClick();
    void btnVersioniClick();
    void btnPanoramicaClick();
    void consegnaAlDiario(const QString& voce);

    Finestre& m_fin;
    QListWidget* m_lstFiles;
    QLabel* m_lblCreati;
    QLabel* m_lblFile;
    QLabel* m_lblMemory;
    QPushButton* m_btnVersioni;
    Uscita m_uscita = Uscita::Avvio;
};
