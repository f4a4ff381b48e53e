#pragma once

// Things another program, or another user of a shared folder, can leave where the program expects
// one of its files: a FIFO, a folder, a link to a device, an oversized file, a link out of the
// folder, a link to a missing file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

namespace insoliti {

enum class Tipo {
    Fifo, // a named pipe: opening it for reading waits for a writer
    Cartella, // a folder
    LinkDevZero, // a link to /dev/zero, endless
    Enorme, // a regular file of 2 MB, the given content at its start
    LinkFuori, // a link to a file in another folder, holding the given content
    LinkMancante, // a link to a missing file in another folder
    LinkDentro, // a link to a file in the same folder, holding the given content
};

// Makes the odd thing at path; `altrove` is a folder other than the one holding path.
inline bool crea(Tipo tipo, const QString& path, const QString& altrove, const QByteArray& contenuto = {})
{
    auto scrivi = [](const QString& p, const QByteArray& b) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
    };
    switch (tipo) {
    case Tipo::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Tipo::Cartella:
        return QDir().mkpath(path);
    case Tipo::LinkDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Tipo::Enorme: {
        QFile f(path);
        return scrivi(path, contenuto) && f.resize(2 * 1024 * 1024);
    }
    case Tipo::LinkFuori:
        return scrivi(QDir(altrove).filePath(QStringLiteral("bersaglio")), contenuto)
            && QFile::link(QDir(altrove).filePath(QStringLiteral("bersaglio")), path);
    case Tipo::LinkMancante:
        return QFile::link(QDir(altrove).filePath(QStringLiteral("mancante")), path);
    case Tipo::LinkDentro: {
        const QString target = path + QStringLiteral(".vero");
        return scrivi(target, contenuto) && QFile::link(QFileInfo(target).fileName(), path);
    }
    }
    return false;
}

// The file a link made by crea points to, in the other folder.
inline QString bersaglio(const QString& altrove)
{
    return QDir(altrove).filePath(QStringLiteral("bersaglio"));
}

} // namespace insoliti
