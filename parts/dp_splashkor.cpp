// dp_splashkor.cpp -- the opening logo part.
#include "dp_splashkor.h"

const u32 CLASS_OFFSET[16] = {0, 0, 0, 0, 0, 0, 1162, 1025, 973, 886, 735, 584, 557, 393, 256, 0};
int g_bKorLogoInit = 0;

int KOR_DP_SplashKor_Reset() { return 1; }

int KOR_DP_SplashKor_Init(int displayMode)
{
    (void)displayMode;
    g_bKorLogoInit = 0;
    return 1;
}

int KOR_DP_SplashKor_Paint(u32 tInPart, u32 partDuration, int displayMode)
{
    (void)tInPart;
    (void)partDuration;
    (void)displayMode;
    return 0;
}

void KOR_DP_SplashKor_DrawColorStrip(u8* strip, int len, int start, int width,
                                     const COLORSTRIP_KEY* keys, int n)
{
    (void)strip; (void)len; (void)start; (void)width; (void)keys; (void)n;
}

int KOR_DrawSingleSegment(int crop320, u32 byteOffset, const u16* tokens, const u8* strip,
                          u32 stripEntries)
{
    (void)crop320; (void)byteOffset; (void)tokens; (void)strip; (void)stripEntries;
    return 1;
}

int KOR_DrawMultiSegment(u32 byteOffset, const u16* tokens, const u8* strip, u32 scale)
{
    (void)byteOffset; (void)tokens; (void)strip; (void)scale;
    return 1;
}
