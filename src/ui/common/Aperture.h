#pragma once

#include <QString>

#include <functional>

class QWidget;
class EditorScheda;

namespace ui {

enum class Guida {
    Avvio, // "Uno sguardo a Pesalibro"
    GestioneDiari, // "Gestione diari Pesalibro"
    Esportazione, // "Esportazione diario Pesalibro in Excel"
    Versioni, // "Versioni precedenti di un diario"
};

// Opens the help window on one text, owned by the given window.
using ApriGuida = std::function<void(QWidget* owner, Guida guida)>;

// How a window opens the windows of other folders: each opener creates a fresh instance owned
// by the caller, shows it modally and destroys it. Start-up wires them; an opener not wired does
// nothing, and a test may wire its own to see the call.
struct Aperture
{
    std::function<void(QWidget* owner, EditorScheda* editor)> riepDiario; // TfrmRiepDiario
    std::function<void(QWidget* owner, EditorScheda* editor)> stampaDiario; // TfrmStampaDiario
    std::function<void(QWidget* owner, EditorScheda* editor)> stampaScheda; // TfrmStampaScheda
    std::function<void(QWidget* owner, EditorScheda* editor)> expDiario; // TfrmExpDiario
    ApriGuida guida; // TfrmGuida
    std::function<void(QWidget* owner)> info; // TfrmInfo
    std::function<void(QWidget* owner)> splash; // TfrmSplash
};

} // namespace ui
