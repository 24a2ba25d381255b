// dp_testCode.h -- the main effects part: entry points, frame sequencer and its hand-off to the
// second processor, TV noise, the sprite blitter, the CRT intro, the text terminals and the title.
#pragma once
#include "kor_types.h"

// Entry points of the part table.
int KOR_DP_TestCode_Reset();
int KOR_DP_TestCode_Init(int displayMode);
int KOR_DP_TestCode_Paint(u32 tInPart, u32 partDuration, int displayMode);

// One frame of the sequencer: 1 when a frame was drawn, 0 when the second processor was busy.
int TestCode_OldTVFilter(u32 t);

void Draw_Noise(u32* frame, u32 t);
u32 Rand920();

// Test routines that draw straight into the frame buffers; the presentation does not call them.
int TestCode_BlurFilter(u32 t, u32 duration, int displayMode);
int TestCode_StarField(u32 t, u32 duration, int displayMode);

// Affine sprite blit of a 0xAARRGGBB sprite centred on (cx, cy); a..d in 18.14 fixed point.
void Draw_AdvSprite(u32* frame, int cx, int cy, const u32* sprite, int w, int h, int a, int b, int c, int d);
void Draw_Raster(u32* frame, int y, const u32* colours, int n);
void Draw_CRT(u32* frame, int t);
extern u32 g_CRT[160 * 120];

// Text terminals: the opening one (white on blue) and the closing one (green ink only).
void Draw_Terminal(u32* frame, u32 t);
void Draw_Terminal2(u32* frame, u32 t);

void Draw_Title(u32* frame, int t);

#if __has_include("dp_scenes2.h")
#include "dp_scenes2.h"
#endif
#if __has_include("dp_scenes3.h")
#include "dp_scenes3.h"
#endif
