// overlay.h -- the overlay's pictures in the cursor's 2-bit format: four pixels a byte, the first
// in the low bits, rows padded to whole bytes; 0 colour 0 (the dark panel), 1 colour 1 (white),
// 2 transparent, 3 inverting.
#pragma once
#include "kor_types.h"

// Volume panels with the full bar, and the muted panels: 32x19 (8-byte rows) and 64x30 (16-byte
// rows). The bar is white over rows 13..15, columns 3..28 (small) and rows 20..24, columns 4..59
// (big); the control clears its right part to colour 0 for the lower levels.
extern const u8 BMP_VOLUMEBKG_SMALL[152];
extern const u8 BMP_VOLUMEBKG_MUTED_SMALL[152];
extern const u8 BMP_VOLUMEBKG_BIG[480];
extern const u8 BMP_VOLUMEBKG_MUTED_BIG[480];

// Digits 11x13 (3-byte rows) on a transparent ground: BMP_VOLUME_NUMBER_n shows the digit n - 1.
extern const u8 BMP_VOLUME_NUMBER_1[39];
extern const u8 BMP_VOLUME_NUMBER_2[39];
extern const u8 BMP_VOLUME_NUMBER_3[39];
extern const u8 BMP_VOLUME_NUMBER_4[39];
extern const u8 BMP_VOLUME_NUMBER_5[39];
extern const u8 BMP_VOLUME_NUMBER_6[39];
extern const u8 BMP_VOLUME_NUMBER_7[39];
extern const u8 BMP_VOLUME_NUMBER_8[39];
extern const u8 BMP_VOLUME_NUMBER_9[39];
extern const u8 BMP_VOLUME_NUMBER_10[39];

// Menu items: 1 Play, 2 Exit, 3 Camera. Icons 20x20 (5-byte rows) and 40x40 (10-byte rows),
// labels 32x12 (8-byte rows) and 64x24 (16-byte rows), on the dark panel.
extern const u8 BMP_TINYMENU_ICON_SMALL_1[100];
extern const u8 BMP_TINYMENU_ICON_SMALL_2[100];
extern const u8 BMP_TINYMENU_ICON_SMALL_3[100];
extern const u8 BMP_TINYMENU_LABEL_SMALL_1[96];
extern const u8 BMP_TINYMENU_LABEL_SMALL_2[96];
extern const u8 BMP_TINYMENU_LABEL_SMALL_3[96];
extern const u8 BMP_TINYMENU_ICON_BIG_1[400];
extern const u8 BMP_TINYMENU_ICON_BIG_2[400];
extern const u8 BMP_TINYMENU_ICON_BIG_3[400];
extern const u8 BMP_TINYMENU_LABEL_BIG_1[384];
extern const u8 BMP_TINYMENU_LABEL_BIG_2[384];
extern const u8 BMP_TINYMENU_LABEL_BIG_3[384];

// Arrows: 1 left, 2 right, 3 and 4 the same pressed. 6x20 (2-byte rows) and 12x40 (3-byte rows).
extern const u8 BMP_TINYMENU_ARROWS_SMALL_1[40];
extern const u8 BMP_TINYMENU_ARROWS_SMALL_2[40];
extern const u8 BMP_TINYMENU_ARROWS_SMALL_3[40];
extern const u8 BMP_TINYMENU_ARROWS_SMALL_4[40];
extern const u8 BMP_TINYMENU_ARROWS_BIG_1[120];
extern const u8 BMP_TINYMENU_ARROWS_BIG_2[120];
extern const u8 BMP_TINYMENU_ARROWS_BIG_3[120];
extern const u8 BMP_TINYMENU_ARROWS_BIG_4[120];
