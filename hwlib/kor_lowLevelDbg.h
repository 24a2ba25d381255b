// kor_lowLevelDbg.h -- the 40x25 debug text console: printf-style printing into a character
// grid, drawn into video memory scaled to the display, in its colour depth, with a border and
// four levels of blending over what is already there. The same in both back ends.
#pragma once
#include "kor_types.h"

enum : int {
    KOR_DBG_COLS = 40,
    KOR_DBG_ROWS = 25,
    KOR_DBG_CELLS = KOR_DBG_COLS * KOR_DBG_ROWS,
    KOR_DBG_TEXT_MAX = 160,  // formatting buffer, terminator included
};

// Cell (x, y) at y x 40 + x; character 0 is an empty cell; colours foreground << 4 | background.
extern u8 g_ucKOR_DBG_CHAR_SCREEN[KOR_DBG_CELLS];
extern u8 g_ucKOR_DBG_CHARCOLOR_TABLE[KOR_DBG_CELLS];
// Print position y x 40 + x; 1000 and beyond: the next character scrolls first.
extern int g_nKOR_DBG_CURPOS;
extern u8 g_ucKOR_DBG_TEXT_COLOR;    // foreground << 4 | background of new text
extern u8 g_ucKOR_DBG_SCREEN_COLOR;  // border << 4 | screen background

// The 16-colour palette: 0x00RRGGBB for 24-bit targets, RGB565 for 16-bit ones.
extern const u32 g_ulKOR_DBG_COLOR_TABLE32[16];
extern const u16 g_ulKOR_DBG_COLOR_TABLE16[16];

int KOR_DbgClrScr(u32 border, u32 background);
int KOR_DbgPrint(const char* format, ...);
int KOR_DbgGotoXY(int x, int y);
int KOR_DbgColor(u32 foreground, u32 background);
// mode & 3 blend level; 4 and above: no border, empty cells skipped; 8 and above: glyph
// background pixels kept.
int KOR_DbgDrawScr(u32 mode, u32 offset);
int KOR_OUTPUT_DEBUG(u32 mode, u32 offset, const char* format, ...);

// Fill helpers: runs of pixel pairs from the first pointer up to the second (exclusive), the
// value already scaled by the blend weight.
int KOR_DbgDrawScr_Fill4bit(u8 value, u8* from, u8* to);
int KOR_DbgDrawScr_Fill8bit(u16 value, u16* from, u16* to);
int KOR_DbgDrawScr_Fill16bit(int level, u32 value, u32* from, u32* to);
int KOR_DbgDrawScr_Fill24bit(int level, u16 w0, u16 w1, u16 w2, u8* from, u8* to);
