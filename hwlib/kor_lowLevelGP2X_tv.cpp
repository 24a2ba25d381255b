// kor_lowLevelGP2X_tv.cpp -- console back end of the hardware library: the TV encoder on its
// two-wire bus and the closed captions sent through it.
// Not programmed yet: every function reports that it is not available.
#include "kor_lowLevel.h"
#include "kor_gp2x.h"

int KOR_GetCurrentTVFieldOutput(u32*) { return KOR_NOT_AVAILABLE; }
int KOR_InCX25874(u8, u8*) { return KOR_NOT_AVAILABLE; }
int KOR_OutCX25874(u16, u16) { return KOR_NOT_AVAILABLE; }
int KOR_WriteCloseCaption(u16) { return KOR_NOT_AVAILABLE; }
int KOR_CC_SetChannel(u32) { return KOR_NOT_AVAILABLE; }
int KOR_CC_SetCommand(u16) { return KOR_NOT_AVAILABLE; }
int KOR_CC_SetPosition(...) { return KOR_NOT_AVAILABLE; }
int KOR_CC_SetColor(u8, u8) { return KOR_NOT_AVAILABLE; }
int KOR_CC_printf(const char*, ...) { return KOR_NOT_AVAILABLE; }
int KOR_CC_OutputToTV() { return KOR_NOT_AVAILABLE; }
