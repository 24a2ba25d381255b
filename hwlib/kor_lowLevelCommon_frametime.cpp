// kor_lowLevelCommon_frametime.cpp -- the frame timer of both back ends, counted on the library's
// clock (KOR_GetTime), which each back end reads from its own source.
#include "kor_lowLevel.h"

u32 g_ulGP2X_FRAME_COUNT;     // KOR_GetFrameTime calls since the last reset
static u32 ulBaseFrameTime;   // clock at the first KOR_GetFrameTime after a reset

int KOR_ResetFrameTime()
{
    g_ulGP2X_FRAME_COUNT = 0;
    return KOR_OK;
}

int KOR_GetFrameTime(u32* pulMS)
{
    u32 t;
    KOR_GetTime(&t);
    if (g_ulGP2X_FRAME_COUNT == 0)
        ulBaseFrameTime = t;
    *pulMS = t - ulBaseFrameTime;
    g_ulGP2X_FRAME_COUNT++;
    return KOR_OK;
}

int KOR_GetFrameCount(u32* pulCount)
{
    *pulCount = g_ulGP2X_FRAME_COUNT;
    return KOR_OK;
}
