// credits.h -- the three credits pictures of the vector tunnel: 160x120, 3 bytes a pixel
// (B, G, R), grey; the first byte is the mask intensity of the credited names.
#pragma once
#include "kor_types.h"

enum { CREDITS_W = 160, CREDITS_H = 120 };
extern const u8 BMP_CREDITS[160 * 120 * 3];
extern const u8 BMP_CREDITS2[160 * 120 * 3];
extern const u8 BMP_CREDITS3[160 * 120 * 3];
