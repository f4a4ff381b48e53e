#pragma once

// The editor as the other windows see it, as plain texts: what the window tests hand to a window
// in place of the real editor, and read back afterwards.

#include "data/Scheda.h"
#include "ui/common/EditorScheda.h"

#include <QString>

#include <array>

class EditorFinto : public EditorScheda
{
public:
    QString testoCampo(int campo) const override { return campi[size_t(campo)]; }
    void impostaCampo(int campo, const QString& testo) override
    {
        campi[size_t(campo)] = testo;
        ++scritture;
    }
    QString fileArchivio() const override { return file; }
    QString nomeDiario() const override { return nome; }
    void impostaPosizione(qint64 p) override { posizione = QString::number(p); }

    std::array<QString, kNumeroCampi> campi;
    QString file;
    QString nome = QStringLiteral("Diario di prova");
    QString posizione = QStringLiteral("-");
    int scritture = 0;
};
