/*
 * Reads and writes the six keys of section "Dati Personali" in an INI-style profile file. Reading
 * passes through the folder-link check and the small-file reader, then looks each key up with
 * ini::value; writing trims each value and hands all six to ini::writeValues in one call.
 */
#include "data/Profilo.h"

#include "data/Scheda.h"
#include "platform/IniFile.h"
#include "platform/SafeRead.h"

namespace {

const QString kSezione = QStringLiteral("Dati Personali");

} // namespace

Profilo LeggiProfilo(const QString& path)
{
    // A link out of the diary's folder is not the diary's profile.
    QByteArray content;
    if (!pesalibro::linkLeavesFolder(path)) {
        pesalibro::SmallFile file = pesalibro::readSmallFile(path);
        // Any other status leaves content empty, so every key below is looked up in empty content.
        if (file.status == pesalibro::SmallFile::Status::Read)
            content = std::move(file.bytes);
    }
    auto v = [&](const char* key) { return ini::value(content, kSezione, QString::fromLatin1(key)); };
    // The braces fill the struct in field order (nome, sesso, dataNasc, statura, recapito,
    // pesoObiettivo), so the key order here must match it.
    return Profilo { v("Nome"), v("Sesso"), v("Data Nascita"), v("Statura"), v("Recapito"), v("Peso Obiettivo") };
}

void ScriviProfilo(const QString& path, const Profilo& p)
{
    ini::writeValues(path, kSezione,
        { { QStringLiteral("Nome"), Rifila(p.nome) }, { QStringLiteral("Sesso"), Rifila(p.sesso) },
            { QStringLiteral("Data Nascita"), Rifila(p.dataNasc) }, { QStringLiteral("Statura"), Rifila(p.statura) },
            { QStringLiteral("Recapito"), Rifila(p.recapito) },
            { QStringLiteral("Peso Obiettivo"), Rifila(p.pesoObiettivo) } });
}
