// intro.h -- pictures of the opening scenes: the oscilloscope monitor of the CRT intro, the title
// picture with its two subtitle bands, and the terminal's 6x8 font.
#pragma once
#include "kor_types.h"

// 160x120, 3 bytes a pixel stored B, G, R, row-major.
enum : u32 { CRT_WIDTH = 160, CRT_HEIGHT = 120 };
extern const u8 CRT[160 * 120 * 3];

// 160x120, B, G, R: artwork in rows 0..69 (blue never below green there), light grey 0xDDDDDD
// from row 70 with the subtitle bands in rows 70..87 and 89..106.
enum : u32 { TITLE_WIDTH = 160, TITLE_HEIGHT = 120, TITLE_ART_ROWS = 70, TITLE_BAND1 = 70, TITLE_BAND2 = 89,
             TITLE_BAND_ROWS = 18 };
extern const u8 TITLE[160 * 120 * 3];

// 96 glyphs of 6x8 bytes (0 background, 1 ink), rows top to bottom; glyph 94 is the cursor block.
enum : u32 { CHARSET_GLYPHS = 96, CHARSET_GLYPH_W = 6, CHARSET_GLYPH_H = 8 };
extern const u8 CHARSET_BITMAP[96 * 48];
