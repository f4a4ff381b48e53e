#include "data/Cestino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

// The toolkit's trash, when it finds no trash for a disk and cannot make the home one (a data folder
// that does not exist yet), falls back to the current folder: a diary would end up in a "files"
// folder wherever the program was started. The home trash is therefore made here first, as the
// trash rules allow, and the trash is not used at all when even that fails.
bool cestinoDiCasaPronto()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        return false;
    const QString trash = data + QStringLiteral("/Trash");
    if (QFileInfo(trash).isDir())
        return true;
    return QDir().mkpath(trash)
        && QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool nelCestino(const QString& file)
{
    if (!cestinoDiCasaPronto())
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(file, &inTrash))
        return false;
    if (QDir::isAbsolutePath(inTrash))
        return true;
    // Not a trash at all: the diary goes back to its place.
    QFile::rename(inTrash, file);
    return false;
}

} // namespace

EsitoEliminazione EliminaDiario(const QString& cartella, const QString& voce)
{
    const QString file = cartella + voce;
    // Only a diary is moved: whatever has taken its place since the list was read stays.
    if (!QFileInfo(file).isFile())
        return EsitoEliminazione::NonRiuscita;
    if (nelCestino(file))
        return EsitoEliminazione::Cestino;
    // No trash for this disk (or none that takes the file): the program folder keeps it instead.
    const QString dir = cartella + kDiariEliminati + QLatin1Char('/');
    if (QDir().mkpath(dir) && QFile::rename(file, posto(dir, voce)))
        return EsitoEliminazione::DiariEliminati;
    return EsitoEliminazione::NonRiuscita;
}

} // namespace cestino
