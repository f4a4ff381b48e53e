#include "report/Caratteri.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace report {

namespace {

const QString kDejaVuSans = QStringLiteral("DejaVu Sans");

// A font file is a few hundred kilobytes; anything far larger is not one of ours.
constexpr qint64 kMaxFontBytes = 16 * 1024 * 1024;

} // namespace

const QList<CarattereSostituto>& caratteriSostituti()
{
    static const QList<CarattereSostituto> sostituti = {
        { QStringLiteral("Verdana"), kDejaVuSans },
        { QStringLiteral("Arial"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("Courier New"), QStringLiteral("Liberation Mono") },
        // The toolkit's own default family, for the texts no window sets a font on.
        { QStringLiteral("Sans Serif"), kDejaVuSans },
        { QStringLiteral("sans-serif"), kDejaVuSans },
    };
    return sostituti;
}

QStringList registraCaratteri(const QString& fontsFolder)
{
    QStringList registrate;
    const QFileInfoList files = QDir(fontsFolder).entryInfoList({ QStringLiteral("*.ttf") }, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        // Only regular files of a sensible size: a link, a device or a huge file is left alone.
        if (file.isSymLink() || !file.isFile() || file.size() > kMaxFontBytes)
            continue;
        const int id = QFontDatabase::addApplicationFont(file.filePath());
        if (id < 0)
            continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!registrate.contains(family))
                registrate.append(family);
    }
    if (registrate.isEmpty())
        return registrate;

    for (const CarattereSostituto& s : caratteriSostituti())
        if (registrate.contains(s.sostituto))
            QFont::insertSubstitution(s.famiglia, s.sostituto);

    // The default font of the windows names the carried family itself, at the size the toolkit
    // chose, so a machine without a "Sans Serif" alias draws the same letters. Its hinting is
    // the light, vertical-only one a Debian desktop chooses ("hintstyle slight"), not whatever
    // the machine's font configuration says: full hinting moves letters by a pixel and changes
    // the width of a text. Every font of the windows that does not say otherwise takes both.
    if (registrate.contains(kDejaVuSans) && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont predefinito = QGuiApplication::font();
        predefinito.setFamilies({ kDejaVuSans });
        predefinito.setHintingPreference(QFont::PreferVerticalHinting);
        QGuiApplication::setFont(predefinito);
    }
    return registrate;
}

} // namespace report
