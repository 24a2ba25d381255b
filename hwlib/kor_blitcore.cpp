// kor_blitcore.cpp -- the blitter and rotator in software over a block of video memory. Pixels
// that would lie outside it are left out: the console's hardware wraps or faults there, and a
// host write outside the block would corrupt it.
#include "kor_blitcore.h"
#include "kor_blitter.h"

u16 BlitterOp_0(u16 S, u16 D) { (void)S; (void)D; return 0; }
u16 BlitterOp_1(u16 S, u16 D) { return (u16)~(S | D); }
u16 BlitterOp_2(u16 S, u16 D) { return (u16)(~S & D); }
u16 BlitterOp_3(u16 S, u16 D) { (void)D; return (u16)~S; }
u16 BlitterOp_4(u16 S, u16 D) { return (u16)(S & ~D); }
u16 BlitterOp_5(u16 S, u16 D) { (void)S; return (u16)~D; }
u16 BlitterOp_6(u16 S, u16 D) { return (u16)(S ^ D); }
u16 BlitterOp_7(u16 S, u16 D) { return (u16)~(S & D); }
u16 BlitterOp_8(u16 S, u16 D) { return (u16)(S & D); }
u16 BlitterOp_9(u16 S, u16 D) { return (u16)~(S ^ D); }
u16 BlitterOp_A(u16 S, u16 D) { (void)S; return D; }
u16 BlitterOp_B(u16 S, u16 D) { return (u16)(~S | D); }
u16 BlitterOp_C(u16 S, u16 D) { (void)D; return S; }
u16 BlitterOp_D(u16 S, u16 D) { return (u16)(S | ~D); }
u16 BlitterOp_E(u16 S, u16 D) { return (u16)(S | D); }
u16 BlitterOp_F(u16 S, u16 D) { (void)S; (void)D; return 0xFFFF; }

typedef u16 (*BLITTER_OP)(u16, u16);
static const BLITTER_OP s_pfnBlitterOp[16] = {
    BlitterOp_0, BlitterOp_1, BlitterOp_2, BlitterOp_3, BlitterOp_4, BlitterOp_5,
    BlitterOp_6, BlitterOp_7, BlitterOp_8, BlitterOp_9, BlitterOp_A, BlitterOp_B,
    BlitterOp_C, BlitterOp_D, BlitterOp_E, BlitterOp_F,
};

// Addresses are computed in 64 bits so that large offsets and strides cannot wrap back inside.
static bool KOR_LowLevelAPI_InVideo(u64 ullAddr, u32 ulBytes)
{
    return ullAddr + ulBytes <= KOR_VIDEO_MEM_SIZE;
}

// Pixels are read and stored byte by byte, little-endian: blit addresses need not be aligned.
static u16 KOR_LowLevelAPI_LoadPixel(const u8* p, u32 ulBytes)
{
    return ulBytes == 1 ? p[0] : (u16)(p[0] | p[1] << 8);
}

static void KOR_LowLevelAPI_StorePixel(u8* p, u32 ulBytes, u16 usValue)
{
    p[0] = (u8)usValue;
    if (ulBytes == 2)
        p[1] = (u8)(usValue >> 8);
}

void KOR_SoftBitBlt(u8* pVideo, u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                    u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0, u16 usColor1)
{
    u32 op = ulFlags & BLIT_ROP_MASK;
    // The console hands the whole byte to its hardware; here only the 16 operations exist.
    if (!pVideo || op > 15)
        return;
    BLITTER_OP pfnOp = s_pfnBlitterOp[op];
    u32 b = (ulFlags & BLIT_8BIT) ? 1 : 2;
    bool b1Bit = (ulFlags & BLIT_1BIT_SOURCE) != 0;
    bool bTransparent = (ulFlags & BLIT_TRANSPARENT_MASK) != 0;
    u16 usMask = b == 1 ? 0xFF : 0xFFFF;
    for (u32 y = 0; y < usHeight; y++) {
        u64 ullDstRow = ulDst + (u64)y * ulDstStride * b;
        u64 ullSrcRow = b1Bit ? ulSrc + ((u64)y * ulSrcStride >> 3) : ulSrc + (u64)y * ulSrcStride * b;
        for (u32 x = 0; x < usWidth; x++) {
            u64 ullD = ullDstRow + (u64)x * b;
            u64 ullS = b1Bit ? ullSrcRow + (x >> 3) : ullSrcRow + (u64)x * b;
            if (!KOR_LowLevelAPI_InVideo(ullD, b) || !KOR_LowLevelAPI_InVideo(ullS, b1Bit ? 1 : b))
                continue;
            u16 S;
            if (b1Bit)
                S = ((pVideo[ullS] >> (7 - (x & 7))) & 1) ? usColor1 : usColor0;
            else
                S = KOR_LowLevelAPI_LoadPixel(pVideo + ullS, b);
            S &= usMask;
            if (bTransparent && S == usTransparent)
                continue;
            u16 D = KOR_LowLevelAPI_LoadPixel(pVideo + ullD, b);
            KOR_LowLevelAPI_StorePixel(pVideo + ullD, b, pfnOp(S, D));
        }
    }
}

void KOR_SoftBitBltRotate(u8* pVideo, u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight,
                          u32 ulSrc, u32 ulSrcStride, u32 ulMode)
{
    if (!pVideo)
        return;
    u32 r = ulMode & 3;
    u32 n = ulMode < 4 ? 1 : ulMode < 8 ? 2 : 3;
    // Quarter turns exchange the rectangle's sides: the result has width rows of height pixels.
    u32 ulRows = (r & 1) ? usWidth : usHeight;
    u32 ulCols = (r & 1) ? usHeight : usWidth;
    for (u32 k = 0; k < ulRows; k++) {
        for (u32 j = 0; j < ulCols; j++) {
            u32 sx, sy;
            switch (r) {
            case 0: sx = j; sy = k; break;
            case 1: sx = k; sy = usHeight - 1 - j; break;
            case 2: sx = usWidth - 1 - j; sy = usHeight - 1 - k; break;
            default: sx = usWidth - 1 - k; sy = j; break;
            }
            u64 ullS = ulSrc + ((u64)sy * ulSrcStride + sx) * n;
            u64 ullD = ulDst + ((u64)k * ulDstStride + j) * n;
            if (!KOR_LowLevelAPI_InVideo(ullS, n) || !KOR_LowLevelAPI_InVideo(ullD, n))
                continue;
            for (u32 i = 0; i < n; i++)
                pVideo[ullD + i] = pVideo[ullS + i];
        }
    }
}
