#pragma once

#include <QString>

#include <array>

// The diary's profile file: the person's data in section "Dati Personali".

struct Profilo
{
    QString nome, sesso, dataNasc, statura, recapito, pesoObiettivo;
    bool operator==(const Profilo&) const = default;
};

// Never fails: whatever cannot be found reads as the empty text.
Profilo LeggiProfilo(const QString& path);
// Writes the six keys, each value trimmed. Throws pesalibro::Failure "Unable to write to <path>";
// the file is then left as it was.
void ScriviProfilo(const QString& path, const Profilo& profilo);
