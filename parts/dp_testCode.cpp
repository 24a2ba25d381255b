// dp_testCode.cpp -- the main effects part: entry points and frame sequencer.
#include "dp_testCode.h"


int KOR_DP_TestCode_Reset() { return 1; }
int KOR_DP_TestCode_Init(int) { return 1; }
int KOR_DP_TestCode_Paint(u32, u32, int) { return 0; }
int TestCode_OldTVFilter(u32) { return 0; }
void Draw_Noise(u32*, u32) {}
u32 Rand920() { return 0; }
int TestCode_BlurFilter(u32, u32, int) { return 1; }
int TestCode_StarField(u32, u32, int) { return 1; }
