// sim_blitter.h -- the simulated blitter and rotator doing the work: the words a start finds in
// their registers are read back into the arguments of the library's blit call, which the software
// blitter (kor_blitcore.h, the desktop's) carries out over the simulated video memory, so that
// the console's programming can be compared with the desktop's result.
#pragma once
#include "kor_types.h"

// On: from now on a start of the blitter (bit 0 of word 0x34) or of the rotator (bit 0 of word
// 0x100) runs the decoded call through the software blitter at once and reads idle after it.
// Off gives the units back their register-only model (kor_sim_blitter.cpp).
void KOR_SimBlitterSoftware(bool bOn);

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
