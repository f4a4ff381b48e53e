/*
 * Returns one process-wide Aperture, built on first call and shared by reference.
 */
#include "ui/common/Aperture.h"

namespace ui {

Aperture& aperture()
{
    static Aperture a;
    return a;
}

} // namespace ui
