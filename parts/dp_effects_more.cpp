// dp_effects_more.cpp -- further drawing routines of the parts' common module.
#include "dp_effects_more.h"

int g_nRGB_Buffer_Index = 0;
const u16* g_usFontTable = nullptr;

u32 SetRGBBuffer() { return 0; }
void MorphPixels_Prepare(const u8*, int, u32**, u32**, int) {}
void MorphPixels_UnPrepare(u32**, u32**) {}
void DrawSprite8(u8*, int, int, int, int, const u8*, int, int, int, u8) {}
void DrawSpriteW8(u16*, int, int, int, int, const u8*, int, int, int, u8) {}
void DrawCurlicueFractal(int, u16*, int, int, int, int, int, u16, u16, u16, int, int) {}
void DrawText16(u16*, int, int, const s8*, int, int, int, int) {}
int GetScrollerString(const char*, u8*, int) { return 0; }
