// gears.h -- the machine room behind the gears (480x120, bytes blue, green, red) and the six gear
// sprites (0xAARRGGBB, anti-aliased edges), each with as many teeth as its name says.
#pragma once
#include "kor_types.h"

enum : u32 { GEARSROOM_WIDTH = 480, GEARSROOM_HEIGHT = 120 };
extern const u8 BMP_GEARSROOM[480 * 120 * 3];
extern const u32 GEAR7[24 * 24];
extern const u32 GEAR9[32 * 32];
extern const u32 GEAR13[40 * 40];
extern const u32 GEAR13B[40 * 40];
extern const u32 GEAR19[52 * 52];
extern const u32 GEAR31[80 * 80];
