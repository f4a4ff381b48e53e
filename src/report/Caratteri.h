#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The windows and the printouts are laid out for Verdana, Arial and Courier New. The program
// folder carries free fonts that stand in for them (Liberation Sans and Liberation Mono have the
// metrics of Arial and Courier New, DejaVu Sans is the closest to Verdana), so a window looks
// the same whatever fonts a machine has.
struct CarattereSostituto
{
    QString famiglia; // the family the code asks for
    QString sostituto; // the family of the carried font
};
const QList<CarattereSostituto>& caratteriSostituti();

// The font files of the folder (the "fonts" folder beside the executable) are registered with
// the toolkit, and each of the families above, and the toolkit's default families, is mapped to
// its stand-in. Returns the families registered; none when the folder holds no font, in which
// case the system's fonts serve as before.
QStringList registraCaratteri(const QString& fontsFolder);

} // namespace report
