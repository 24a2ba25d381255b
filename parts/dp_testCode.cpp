// dp_testCode.cpp -- the main effects part: entry points and frame sequencer.
#include "dp_testCode.h"

u32 g_CRT[160 * 120];

int KOR_DP_TestCode_Reset() { return 1; }
int KOR_DP_TestCode_Init(int) { return 1; }
int KOR_DP_TestCode_Paint(u32, u32, int) { return 0; }
int TestCode_OldTVFilter(u32) { return 0; }
void Draw_Noise(u32*, u32) {}
u32 Rand920() { return 0; }
int TestCode_BlurFilter(u32, u32, int) { return 1; }
int TestCode_StarField(u32, u32, int) { return 1; }
void Draw_AdvSprite(u32*, int, int, const u32*, int, int, int, int, int, int) {}
void Draw_Raster(u32*, int, const u32*, int) {}
void Draw_CRT(u32*, int) {}
void Draw_Terminal(u32*, u32) {}
void Draw_Terminal2(u32*, u32) {}
void Draw_Title(u32*, int) {}
