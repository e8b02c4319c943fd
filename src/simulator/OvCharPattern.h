// The board's built-in 8x8 font (2048 bytes, characters 0-255, top row first), linked in.
#pragma once

#include "CharPatternJP.h"
