#pragma once

#include "data/Scheda.h"

// The fixed-width line of one sheet in the record lists.
QString RigaElenco(const TScheda& scheda);
