// gen_pixelfont.h -- blocky lettering for the generators' small pictures: each letter a few rows
// of '#' ink and '.' paper, looked up by character and set with one free column between letters.
// Header only; each generator keeps its own table, of the height its pictures want.
#pragma once
#include <cstddef>
#include <cstring>
#include "gen_util.h"

// One letter: its rows top to bottom, all of the letter's width, separated by '/'.
typedef struct {
    char ch;
    const char* rows;
} PIXEL_GLYPH;

// A letter the table lacks fails the build: a missing one would silently leave a gap.
template <size_t N>
static inline const PIXEL_GLYPH* GenPixelGlyph(const PIXEL_GLYPH (&font)[N], char ch)
{
    for (const PIXEL_GLYPH& g : font)
        if (g.ch == ch)
            return &g;
    GEN_CHECK(false, "no pixel glyph for '%c'", ch);
    return nullptr;
}

static inline int GenPixelGlyphWidth(const PIXEL_GLYPH* g)
{
    return (int)(std::strchr(g->rows, '/') - g->rows);
}

static inline bool GenPixelInk(const PIXEL_GLYPH* g, int row, int col)
{
    return g->rows[row * (GenPixelGlyphWidth(g) + 1) + col] == '#';
}

// Width in font pixels of a line of text: its letters and the one free column between each two.
template <size_t N>
static inline int GenPixelTextWidth(const PIXEL_GLYPH (&font)[N], const char* str)
{
    int w = 0;
    for (const char* p = str; *p; p++)
        w += GenPixelGlyphWidth(GenPixelGlyph(font, *p)) + (p[1] ? 1 : 0);
    return w;
}
