// kor_blitter.h -- the 2-D blitter (16 raster operations over 8- or 16-bit pixels, 1-bit sources,
// a transparent colour) and the rotator. Addresses are byte offsets into video memory, strides
// are counted in pixels of their own surface (in bits for a 1-bit source).
#pragma once
#include "kor_types.h"

// Flags of KOR_HwBitBlt.
enum : u32 {
    BLIT_ROP_MASK = 0xFF,           // raster operation 0..15
    BLIT_8BIT = 0x100,              // 8-bit pixels, else 16-bit
    BLIT_1BIT_SOURCE = 0x200,       // each source bit selects colour1 (1) or colour0 (0)
    BLIT_TRANSPARENT_MASK = 0xFC00, // any of these bits: the transparent colour is on
};

// Combines width x height source pixels into the destination through the raster operation.
int KOR_HwBitBlt(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                 u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0, u16 usColor1);
// Copies the width x height source turned by (mode & 3) quarter turns clockwise, with 1 (modes
// 0..3), 2 (4..7) or 3 (8 and up) bytes per pixel.
int KOR_HwBitBltRotate(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                       u32 ulSrcStride, u32 ulMode);

#ifndef KOR_GP2X
// The desktop's own: the same work as KOR_HwBitBlt.
int KOR_HwBitBltSemiFix(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                        u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0,
                        u16 usColor1);

// The desktop's raster operations (BlitterOp_0 .. BlitterOp_F).
#include "kor_blitcore.h"
#endif
