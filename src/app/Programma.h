#pragma once

#include "ui/common/Finestre.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace app {

// The window set of one run: the six persistent windows, created once in the program's order,
// and the openers of the windows created on demand.
class Programma
{
public:
    // programFolder: where the diaries and the password store live. termina: how the program ends.
    explicit Programma(const QString& programFolder, std::function<void()> termina);
    ~Programma();
    Programma(const Programma&) = delete;
    Programma& operator=(const Programma&) = delete;

    // The window set, every persistent window built.
    Finestre& finestre();

    // Shows the login window, the only window visible at launch; the other persistent windows are
    // built as soon as it has been painted for the first time, so that it comes up sooner, and
    // then poi runs, if given: whatever else start-up can leave until the login is on screen.
    void avvia(std::function<void()> poi = {});

    // Whether the five windows after the login window have been built yet.
    bool completo() const { return m_completo; }

private:
    void completa();
    void collegaAperture();
    void esci();

    Finestre m_fin;
    std::function<void()> m_termina;
    bool m_terminato = false;
    bool m_completo = false;
    std::unique_ptr<QWidget> m_password, m_apriArchivio, m_avvio, m_cambiaPassword, m_creaArchivio, m_diario;
};

} // namespace app
