// dbgfont.h -- the debug console's 8x8 font: 256 glyphs in code page 437 order, 8 bytes a glyph
// (one per row from the top, most significant bit leftmost, a set bit the foreground).
#pragma once
#include "kor_types.h"

enum : u32 { KOR_DBG_GLYPHS = 256, KOR_DBG_GLYPH_BYTES = 8 };
extern const u8 g_uc_KOR_DBG_CHARSET[KOR_DBG_GLYPHS * KOR_DBG_GLYPH_BYTES];
