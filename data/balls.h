// balls.h -- the six 32x32 ball pictures of the cube's faces, 0xAARRGGBB with alpha 0 or 255:
// blue, red, green, yellow, orange and white.
#pragma once
#include "kor_types.h"

enum : u32 { BALL3D_SIZE = 32 };
extern const u32 BALL3D[32 * 32];
extern const u32 BALL3D2[32 * 32];
extern const u32 BALL3D3[32 * 32];
extern const u32 BALL3D4[32 * 32];
extern const u32 BALL3D5[32 * 32];
extern const u32 BALL3D6[32 * 32];
