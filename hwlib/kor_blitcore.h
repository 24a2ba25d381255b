// kor_blitcore.h -- the blitter and rotator done in software over a block of video memory of
// KOR_VIDEO_MEM_SIZE bytes: the desktop's blitter, and the simulated console's when it is asked
// to do the work, so that the console's register programming can be checked against it.
#pragma once
#include "kor_types.h"

// The raster operations: result bit = bit (2s + d) of the operation number.
u16 BlitterOp_0(u16 S, u16 D);
u16 BlitterOp_1(u16 S, u16 D);
u16 BlitterOp_2(u16 S, u16 D);
u16 BlitterOp_3(u16 S, u16 D);
u16 BlitterOp_4(u16 S, u16 D);
u16 BlitterOp_5(u16 S, u16 D);
u16 BlitterOp_6(u16 S, u16 D);
u16 BlitterOp_7(u16 S, u16 D);
u16 BlitterOp_8(u16 S, u16 D);
u16 BlitterOp_9(u16 S, u16 D);
u16 BlitterOp_A(u16 S, u16 D);
u16 BlitterOp_B(u16 S, u16 D);
u16 BlitterOp_C(u16 S, u16 D);
u16 BlitterOp_D(u16 S, u16 D);
u16 BlitterOp_E(u16 S, u16 D);
u16 BlitterOp_F(u16 S, u16 D);

// KOR_HwBitBlt's and KOR_HwBitBltRotate's work, with the same arguments, over the video memory
// at pVideo (nothing is done when it is null). Pixels that would lie outside it are left out.
void KOR_SoftBitBlt(u8* pVideo, u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                    u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0, u16 usColor1);
void KOR_SoftBitBltRotate(u8* pVideo, u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight,
                          u32 ulSrc, u32 ulSrcStride, u32 ulMode);
