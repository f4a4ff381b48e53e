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

    Finestre& finestre() { return m_fin; }

    // Shows the login window, the only window visible at launch.
    void avvia();

private:
    void collegaAperture();
    void esci();

    Finestre m_fin;
    std::function<void()> m_termina;
    bool m_terminato = false;
    std::unique_ptr<QWidget> m_password, m_apriArchivio, m_avvio, m_cambiaPassword, m_creaArchivio, m_diario;
};

} // namespace app
