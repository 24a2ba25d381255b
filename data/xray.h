// xray.h -- the keyed X-ray picture: 160x218, colour in bits 0-23 (0 = empty), an 8-bit key in
// bits 24-31 that grows downwards and to the right.
#pragma once
#include "kor_types.h"

enum : u32 { XRAYM_WIDTH = 160, XRAYM_HEIGHT = 218 };
extern const u32 XRAYM[160 * 218];
