/*
 * Save-dialog seam: sceltaFile() returns the object set by impostaSceltaFile or, when none is set,
 * a QtSceltaFile that forwards to QFileDialog::getSaveFileName.
 */
#include "platform/gui/SceltaFile.h"

#include <QFileDialog>

namespace pesalibro {
namespace {

SceltaFile*& inUso()
{
    static SceltaFile* s = nullptr;
    return s;
}

} // namespace

QString QtSceltaFile::salva(QWidget* parent, const QString& titolo, const QString& proposto, const QString& filtro)
{
    return QFileDialog::getSaveFileName(parent, titolo, proposto, filtro);
}

SceltaFile& sceltaFile()
{
    static QtSceltaFile reale;
    return inUso() ? *inUso() : reale;
}

void impostaSceltaFile(SceltaFile* s)
{
    inUso() = s;
}

} // namespace pesalibro
