/*
 * Hands a command to the desktop: urlPerComando turns it into a URL, and DesktopShell::apri passes
 * that URL to xdg-open, falling back to QDesktopServices; shell() returns the Shell set by
 * impostaShell or else the desktop one.
 */
#include "platform/gui/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace pesalibro {
namespace {

Shell*& installed()
{
    static Shell* s = nullptr;
    return s;
}

} // namespace

QUrl urlPerComando(const QString& command)
{
    QString c = command.trimmed();
    // Quotes are removed only as a pair enclosing the whole text; a lone quotation mark stays.
    if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
        c = c.mid(1, c.size() - 2);
    if (c.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        // "mailto:addr?subject=a b&body=c d": the parts are taken as written and encoded here.
        const QString rest = c.mid(7);
        const qsizetype q = rest.indexOf(QLatin1Char('?'));
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(q < 0 ? rest : rest.left(q));
        if (q >= 0) {
            QString query;
            const QStringList pairs = rest.mid(q + 1).split(QLatin1Char('&'));
            for (const QString& pair : pairs) {
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                if (!query.isEmpty())
                    query += QLatin1Char('&');
                if (eq < 0) {
                    query += QString::fromLatin1(QUrl::toPercentEncoding(pair));
                } else {
                    query += QString::fromLatin1(QUrl::toPercentEncoding(pair.left(eq))) + QLatin1Char('=')
                        + QString::fromLatin1(QUrl::toPercentEncoding(pair.mid(eq + 1)));
                }
            }
            // StrictMode, since every part of the query is already percent-encoded here.
            url.setQuery(query, QUrl::StrictMode);
        }
        return url;
    }
    if (c.contains(QLatin1String("://")))
        return QUrl(c);
    // With no scheme the text is a path, made absolute against the current folder, so "doc.pdf"
    // becomes a file URL under that folder.
    return QUrl::fromLocalFile(QFileInfo(c).absoluteFilePath());
}

void DesktopShell::apri(const QString& command)
{
    // xdg-open receives the fully encoded text; QDesktopServices is tried only when xdg-open could
    // not be started.
    const QUrl url = urlPerComando(command);
    // xdg-open detached: neither waits nor reports; fall back to the desktop services.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), { url.toString(QUrl::FullyEncoded) }))
        QDesktopServices::openUrl(url);
}

Shell& shell()
{
    static DesktopShell real;
    return installed() ? *installed() : real;
}

void impostaShell(Shell* s)
{
    installed() = s;
}

} // namespace pesalibro
