#pragma once

// One guard for every seam a window test replaces: it installs the doubles it is given and, when
// it goes, puts back the real message boxes, shell, printer, save dialog, clock and modal handling,
// whatever the test changed in between.

#include "common/Finti.h"
#include "data/Impostazioni.h"
#include "platform/gui/SceltaFile.h"
#include "ui/common/Modale.h"

#include <QDate>

#include <functional>

struct Sostituti
{
    pesalibro::MessageBoxes* messaggi = nullptr;
    pesalibro::Shell* shell = nullptr;
    pesalibro::Stampante* stampante = nullptr;
    pesalibro::SceltaFile* sceltaFile = nullptr;
    std::function<QDate()> oggi = {}; // empty: the system clock
};

class SeamGuard
{
public:
    explicit SeamGuard(const Sostituti& s = {})
    {
        pesalibro::impostaMessaggi(s.messaggi);
        pesalibro::impostaShell(s.shell);
        pesalibro::impostaStampante(s.stampante);
        pesalibro::impostaSceltaFile(s.sceltaFile);
        impostazioni::impostaOrologio(s.oggi);
    }
    ~SeamGuard()
    {
        ui::impostaGestoreModale({});
        impostazioni::impostaOrologio({});
        pesalibro::impostaSceltaFile(nullptr);
        pesalibro::impostaStampante(nullptr);
        pesalibro::impostaShell(nullptr);
        pesalibro::impostaMessaggi(nullptr);
    }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;
};
