// icon.h -- the 32x32 window icon of the desktop program: 0xAARRGGBB words, row after row,
// whose alpha byte is stored inverted (0 opaque, 255 transparent).
#pragma once
#include "kor_types.h"

enum : u32 { DEMOICON_SIZE = 32 };
extern const u32 DEMOICON[DEMOICON_SIZE * DEMOICON_SIZE];
