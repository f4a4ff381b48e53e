#pragma once

#include "data/Scheda.h"

#include <QString>

// What the other windows see of the diary editor: its 38 field texts, the open diary and the
// position label. The editor implements it; tests can implement it with a plain object.
class EditorScheda
{
public:
    virtual ~EditorScheda() = default;
    // The text of the edit field of a sheet field, as it is on screen.
    virtual QString testoCampo(int campo) const = 0;
    // Writes a field's edit field; none of the field's own handlers runs.
    virtual void impostaCampo(int campo, const QString& testo) = 0;
    // The open diary's file and name, and the number of the sheet on screen (1-based), which a
    // window that puts a sheet of the diary on screen sets.
    virtual QString fileArchivio() const = 0;
    virtual QString nomeDiario() const = 0;
    virtual void impostaPosizione(qint64 posizione) = 0;

    TScheda schedaSulloSchermo() const
    {
        TScheda s;
        for (int i = 0; i < kNumeroCampi; ++i)
            s[i] = testoCampo(i);
        return s;
    }
};
