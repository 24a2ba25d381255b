// kor_lowLevelWin_blit.cpp -- the desktop's blitter and rotator: the software blitter
// (kor_blitcore.cpp) run inside the call over the emulated video memory.
#include "kor_lowLevel.h"
#include "kor_blitcore.h"

// Each call passes its arguments on unchanged, with the base pointer of the video memory in front,
// and the software routine does the whole job. The result is KOR_OK whatever the arguments are,
// since nothing here checks them and no status comes back.
int KOR_HwBitBlt(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                 u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0, u16 usColor1)
{
    KOR_SoftBitBlt(g_GP2X_VIDEO_BASE_PTR, ulDst, ulDstStride, usWidth, usHeight, ulSrc, ulSrcStride,
                   ulFlags, usTransparent, usColor0, usColor1);
    return KOR_OK;
}

// Goes through KOR_HwBitBlt, so a change made there reaches both entry points.
int KOR_HwBitBltSemiFix(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                        u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0,
                        u16 usColor1)
{
    return KOR_HwBitBlt(ulDst, ulDstStride, usWidth, usHeight, ulSrc, ulSrcStride, ulFlags,
                        usTransparent, usColor0, usColor1);
}

int KOR_HwBitBltRotate(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                       u32 ulSrcStride, u32 ulMode)
{
    KOR_SoftBitBltRotate(g_GP2X_VIDEO_BASE_PTR, ulDst, ulDstStride, usWidth, usHeight, ulSrc,
                         ulSrcStride, ulMode);
    // The routine has returned by now, so there is no pending rotation to wait for.
    return KOR_OK;
}
