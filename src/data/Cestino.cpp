#include "data/Cestino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cestino {
namespace {

// A name not yet taken in the folder of deleted diaries: "Rossi.dia", then "Rossi (2).dia"...
QString posto(const QString& dir, const QString& voce)
{
    const QString nome = voce.chopped(4);
    QString candidato = voce;
    for (int k = 2; QFileInfo::exists(dir + candidato) || QFileInfo(dir + candidato).isSymLink(); ++k)
        candidato = QStringLiteral("%1 (%2).dia").arg(nome).arg(k);
    return dir + candidato;
}

} // namespace

EsitoEliminazione EliminaDiario(const QString& cartella, const QString& voce)
{
    const QString file = cartella + voce;
    if (QFile::moveToTrash(file))
        return EsitoEliminazione::Cestino;
    // No trash for this disk (or none that takes the file): the program folder keeps it instead.
    const QString dir = cartella + kDiariEliminati + QLatin1Char('/');
    if (QFileInfo(file).isFile() && QDir().mkpath(dir) && QFile::rename(file, posto(dir, voce)))
        return EsitoEliminazione::DiariEliminati;
    return EsitoEliminazione::NonRiuscita;
}

} // namespace cestino
