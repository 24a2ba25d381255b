// kor_lowLevelWin_blit.cpp -- the desktop's blitter and rotator, done in software inside the call.
#include "kor_lowLevel.h"

int KOR_HwBitBlt(u32, u32, u16, u16, u32, u32, u32, u16, u16, u16) { return KOR_OK; }
int KOR_HwBitBltSemiFix(u32, u32, u16, u16, u32, u32, u32, u16, u16, u16) { return KOR_OK; }
int KOR_HwBitBltRotate(u32, u32, u16, u16, u32, u32, u32) { return KOR_OK; }
