#pragma once

#include <QString>

// Deleting a diary never destroys it: its archive goes to the desktop's trash, or, where no trash
// serves the disk of the program folder, into "Diari eliminati" in the program folder.
namespace cestino {

inline const QString kDiariEliminati = QStringLiteral("Diari eliminati");

enum class EsitoEliminazione {
    Cestino, // in the desktop's trash
    DiariEliminati, // in the program folder's own folder of deleted diaries
    NonRiuscita, // nothing moved: the diary is still in its place
};

// Moves the archive `voce` ("<name>.dia") of the program folder `cartella` (ending with '/') out
// of the list of diaries. The profile stays where it is.
EsitoEliminazione EliminaDiario(const QString& cartella, const QString& voce);

} // namespace cestino
