#pragma once

#include <QString>
#include <QUrl>

namespace pesalibro {

// The shell hand-off: asks the desktop to open a document path, a web address or a mail link,
// without waiting and without reporting.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void apri(const QString& command) = 0;
};

// The command as the desktop needs it: enclosing quotation marks stripped, a path made a file
// URL, a mail link percent-encoded.
QUrl urlPerComando(const QString& command);

class DesktopShell : public Shell
{
public:
    void apri(const QString& command) override;
};

Shell& shell();
void impostaShell(Shell* s); // nullptr restores the desktop

} // namespace pesalibro

// The program's name for the hand-off.
struct TMisc
{
    static void Open(const QString& sCommand) { pesalibro::shell().apri(sCommand); }
};
