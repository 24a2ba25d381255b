// dp_effects_more.h -- further drawing routines of the parts' common module that the
// presentation does not call: a frame-buffer flip, a pixel-morph preparation, 8-bit sprite
// copies, a curlicue walk, and a zooming text scroller with its text encoder.
#pragma once
#include "kor_types.h"

// Index (0..2) of the frame buffer that SetRGBBuffer shows next.
extern int g_nRGB_Buffer_Index;
// Scroller font: 32x32 u16 glyphs, 1024 u16 each. Null until somebody gives one.
extern const u16* g_usFontTable;

// Shows frame buffer g_nRGB_Buffer_Index, advances it and returns the offset it now names.
u32 SetRGBBuffer();

// Builds n positions (byte 0 | byte 1 << 16) and n spread colours from 4-byte records used
// cyclically. Both arrays are allocated here and freed by MorphPixels_UnPrepare.
void MorphPixels_Prepare(const u8* records, int recordCount, u32** positions, u32** colours, int n);
void MorphPixels_UnPrepare(u32** positions, u32** colours);

// Copies the part of a srcW x srcH byte sprite with its top-left at (x, y) that lies on the
// destination; with useKey, bytes equal to key are transparent. The W form stores b * 257.
void DrawSprite8(u8* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key);
void DrawSpriteW8(u16* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key);

// A winding walk that darkens the pixels of a u16 surface by AND masks.
void DrawCurlicueFractal(int t, u16* dst, int W, int H, int x0, int y0, int steps, u16 stepLength, u16 mask,
                         u16 edgeMask, int phase0, int period);

// A line of count glyphs of g_usFontTable, zoomed by step (8.8; 256 = one font pixel a pixel).
void DrawText16(u16* dst, int W, int H, const s8* text, int count, int scroll, int row, int step);

// Encodes str as indices into "abcdefghijklmnopqrstuvwxyz " (either case); other characters are
// skipped. Writes at most outSize indices and returns how many it wrote.
int GetScrollerString(const char* str, u8* out, int outSize);
