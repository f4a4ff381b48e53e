#pragma once

#include <QString>

class QWidget;

namespace pesalibro {

// The save-file dialog seam: windows ask here for the file to write, so that tests can answer.
class SceltaFile
{
public:
    virtual ~SceltaFile() = default;
    // The path chosen, or empty when the dialog was cancelled.
    virtual QString salva(QWidget* parent, const QString& titolo, const QString& proposto, const QString& filtro) = 0;
};

// The real one: the toolkit's save dialog, which asks before replacing a file.
class QtSceltaFile : public SceltaFile
{
public:
    QString salva(QWidget* parent, const QString& titolo, const QString& proposto, const QString& filtro) override;
};

// The seam in use; the real one unless a test has set another.
SceltaFile& sceltaFile();
void impostaSceltaFile(SceltaFile* s); // nullptr restores the real one

} // namespace pesalibro
