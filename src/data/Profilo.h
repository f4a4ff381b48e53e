#pragma once

#include <QString>

#include <array>

// The diary's profile file: the person's data in section "Dati Personali".

struct Profilo
{
    QString nome, sesso, dataNasc, statura, recapito, pesoObiettivo;
    bool operator==(const Profilo&) const = default;
};

// Never fails: whatever cannot be found reads as the empty text, and so does everything when the
// file is not a readable regular file within pesalibro::kMaxSmallFile bytes, or is a symbolic
// link out of its folder.
Profilo LeggiProfilo(const QString& path);
// Writes the six keys, each value trimmed. Throws pesalibro::Failure "Unable to write to <path>"
// (also for a file that cannot be read, or a link out of its folder); the file is then left as it
// was.
void ScriviProfilo(const QString& path, const Profilo& profilo);
