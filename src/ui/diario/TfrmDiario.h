#pragma once

#include "data/Scheda.h"
#include "ui/calendario/TfrmCalendario.h"
#include "ui/common/EditorScheda.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class FileSchede;
struct Finestre;

namespace ui {
class Immagine;
class RigaStato;
} // namespace ui

// The diary editor: one sheet of the open diary at a time, the record navigation, save and the
// commands that open the other windows. A persistent window, only shown and hidden.
class TfrmDiario : public QWidget, public EditorScheda
{
    Q_OBJECT
public:
    explicit TfrmDiario(Finestre& finestre, QWidget* parent = nullptr);

    // EditorScheda
    QString testoCampo(int campo) const override;
    void impostaCampo(int campo, const QString& testo) override;
    QString fileArchivio() const override;
    QString nomeDiario() const override;
    QString fileProfilo() const;
    void impostaPosizione(qint64 posizione) override;

    // What the open-diary window hands over before it shows the editor: the diary's file, its
    // profile file and its name, shown in lblFile, lblFileIni and lblNome.
    void impostaDiario(const QString& file, const QString& fileIni, const QString& nome);

    QLineEdit* campo(int campo) const { return m_campi[size_t(campo)]; }
    // lblPosizione as it reads: the sheet's number, empty on a new sheet.
    QString posizione() const;

    // The four navigation commands.
    enum class Spostamento { Primo, Indietro, Avanti, Ultimo };

    // The new, empty sheet dated today; the person's data stay.
    void PreparaNuovaScheda();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the screen.
    void creaSfondo(QWidget* pan);
    void creaComandi(QWidget* pan);
    void creaCampi(QWidget* pan);
    void creaPasti(QWidget* pan);
    void creaStato(QWidget* pan);
    void impostaOrdineTab();
    QLineEdit* creaCampo(QWidget* parent, int campo, QRect geometry, bool centrato, int pointSize = 12);
    ui::Immagine* comando(QWidget* parent, const QString& name, QRect geometry, const QString& picture,
        const QString& hint, void (TfrmDiario::*handler)());

    // Field rules.
    bool tastoCampo(int campo, QKeyEvent* key);
    void uscitaCampo(int campo);
    void tabula(QObject* from, bool indietro);
    void vaiA(int campo);
    void spostaFuocoSuBtnFocus();
    int campoSuccessivo(int campo) const;

    // Operations.
    void FormShow();
    void FormClose();
    void MostraScheda(const TScheda& scheda);
    void calcolaDiff();
    void calcolaTotKcal();
    bool operazioneArchivio(const std::function<void()>& azione);
    std::unique_ptr<FileSchede> apriArchivio() const;
    void sposta(Spostamento verso);
    void mostraPosizione(std::optional<qint64> posizione);
    void apriCalendario(TfrmCalendario::Modo modo);
    void apriFinestra(const std::function<void(QWidget*, EditorScheda*)>& apertura);

    void cmdNuovoClick();
    void cmdSalvaClick();
    bool copiaDelGiorno() const;
    void cmdTrovaClick();
    void cmdStampaSchedaClick();
    void cmdStampaDiarioClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdExcelClick();
    void cmdIMCClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void impDataNascClick();
    void btnCalcolaDiffClick();
    void btnCalcolaTotKcal_G1Click();
    void btnFocusClick();
    void txtSessoChange();

    Finestre& m_finestre;
    // The open diary, and the sheet on screen: its 1-based number, none for a new sheet.
    QString m_file;
    QString m_fileIni;
    QString m_nome;
    std::optional<qint64> m_posizione;
    std::array<QLineEdit*, kNumeroCampi> m_campi {};
    QHash<QObject*, int> m_indiceCampo;
    std::array<int, kNumeroCampi> m_ordineTab {};
    QLabel* m_lblNome = nullptr;
    QLabel* m_lblPosizione = nullptr;
    QLabel* m_lblFile = nullptr;
    QLabel* m_lblFileIni = nullptr;
    QLabel* m_panInfo = nullptr;
    QPushButton* m_btnFocus = nullptr;
    QPushButton* m_btnCalcolaDiff = nullptr;
    QPushButton* m_btnCalcolaTotKcal = nullptr;
    ui::RigaStato* m_stato = nullptr;
    bool m_senzaGestori = false;
    bool m_copiaNonRiuscita = false; // warned once in a run, not at every save
    int m_modificatore = 0; // a modifier key down alone in a field, not yet a key of its own
    int m_campoModificatore = -1;
};
