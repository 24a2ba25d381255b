// sim_blitter.h -- the simulated blitter and rotator doing the work: the words a start finds in
// their registers are read back into the arguments of the library's blit call, and a software
// blitter of the caller's choice (the desktop's, in the tests) carries it out over the simulated
// video memory, so that the console's programming can be compared with the desktop's result.
#pragma once
#include "kor_types.h"

// The library's blit calls, with video offsets, strides in pixels and the flags word.
typedef int (*KOR_SIM_BLIT)(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                            u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0,
                            u16 usColor1);
typedef int (*KOR_SIM_ROTATE)(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                              u32 ulSrcStride, u32 ulMode);

// From now on a start of the blitter (bit 0 of word 0x34) or of the rotator (bit 0 of word
// 0x100) runs the decoded call through these at once and reads idle after it. Null
// gives the units back their register-only model (kor_sim_blitter.cpp).
void KOR_SimBlitterSoftware(KOR_SIM_BLIT pfnBlit, KOR_SIM_ROTATE pfnRotate);

// The call that the blitter's registers describe now.
typedef struct {
    u32 ulDst, ulDstStride;
    u16 usWidth, usHeight;
    u32 ulSrc, ulSrcStride;
    u32 ulFlags;
    u16 usTransparent, usColor0, usColor1;
} KOR_SIM_BLIT_ARGS;
KOR_SIM_BLIT_ARGS KOR_SimBlitDecode();

// The call that the rotator's registers describe now.
typedef struct {
    u32 ulDst, ulDstStride;
    u16 usWidth, usHeight;
    u32 ulSrc, ulSrcStride;
    u32 ulMode;
} KOR_SIM_ROTATE_ARGS;
KOR_SIM_ROTATE_ARGS KOR_SimRotateDecode();

// Starts run so far, counted while the software blitter is in place.
u32 KOR_SimBlitterRuns();
