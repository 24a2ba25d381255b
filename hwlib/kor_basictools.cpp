// kor_basictools.cpp -- word-wise memory tools and bit-addressed block copies; shared by both
// back ends.
#include "kor_lowLevel.h"
#include <cstring>

void KOR_MEMORY_XFER_32BIT_FUNC(const u32* pulSource, u32* pulDest, int nBytes)
{
    // The test follows the copy, as callers always pass at least one word; below that nothing
    // is copied here rather than a word past what was asked for.
    if (nBytes < 4)
        return;
    const u32* pulEnd = pulSource + (nBytes >> 2);
    do {
        *pulDest++ = *pulSource++;
    } while (pulSource < pulEnd);
}

void KOR_MEMCPY(void* pDest, const void* pSource, u32 ulCount)
{
    u8* d = (u8*)pDest;
    const u8* s = (const u8*)pSource;
    if ((((uintptr_t)d ^ (uintptr_t)s) & 3) == 0) {
        while (ulCount && ((uintptr_t)s & 3)) {
            *d++ = *s++;
            ulCount--;
        }
        // Word moves through memcpy keep the compiler's aliasing rules and still compile to
        // plain 32-bit loads and stores on aligned addresses.
        for (; ulCount >= 4; ulCount -= 4, d += 4, s += 4)
            memcpy(d, s, 4);
    }
    while (ulCount--)
        *d++ = *s++;
}

void KOR_FAST_MEMSET(void* pDest, u32 ulValue, int nBytes)
{
    if (nBytes < 4)
        return;
    u32* p = (u32*)pDest;
    u32* pEnd = p + (nBytes >> 2);
    while (p < pEnd)
        *p++ = ulValue;
}

void KOR_MEMSET(void* pDest, u8 ucValue, u32 ulCount)
{
    u8* d = (u8*)pDest;
    while (ulCount && ((uintptr_t)d & 3)) {
        *d++ = ucValue;
        ulCount--;
    }
    u32 ulWord = ucValue * 0x01010101u;
    for (; ulCount >= 4; ulCount -= 4, d += 4)
        memcpy(d, &ulWord, 4);
    while (ulCount--)
        *d++ = ucValue;
}

// Copies one row of width bits from a byte-aligned source to destination bit position d.
static void KOR_LowLevelAPI_BitRow(u8* pBase, u32 d, const u8* pSource, u32 ulWidth)
{
    u32 s = 0;
    while (s < ulWidth) {
        if ((s & 7) == 0 && (d & 7) == 0 && ulWidth - s >= 8) {
            pBase[d >> 3] = pSource[s >> 3];
            s += 8;
            d += 8;
            continue;
        }
        u32 n = 8 - (s & 7);
        if (ulWidth - s < n)
            n = ulWidth - s;
        if (8 - (d & 7) < n)
            n = 8 - (d & 7);
        u32 ulMask = ((1u << n) - 1) << (d & 7);
        u32 ulBits = ((u32)(pSource[s >> 3] >> (s & 7)) << (d & 7)) & ulMask;
        u8* p = &pBase[d >> 3];
        *p = (u8)((*p & ~ulMask) | ulBits);
        s += n;
        d += n;
    }
}

void KOR_BLKMEMCPY(u8* pDest, u32 ulBitOffset, u32 ulBitStride, const u8* pSource, u32 ulWidth,
                   u32 ulRows)
{
    u8* pBase = pDest + ulBitOffset / 8;
    u32 d = ulBitOffset % 8;
    for (u32 r = 0; r < ulRows; r++, d += ulBitStride, pSource += (ulWidth + 7) / 8)
        KOR_LowLevelAPI_BitRow(pBase, d, pSource, ulWidth);
}

void KOR_BLKMEMCPY_INTERLACE(u8* pEvenDest, u8* pOddDest, u32 ulBitOffset, u32 ulBitStride,
                             const u8* pSource, u32 ulWidth, u32 ulRows)
{
    u8* pBase[2] = {pEvenDest + ulBitOffset / 8, pOddDest + ulBitOffset / 8};
    u32 d[2] = {ulBitOffset % 8, ulBitOffset % 8};
    for (u32 r = 0; r < ulRows; r++, pSource += (ulWidth + 7) / 8) {
        KOR_LowLevelAPI_BitRow(pBase[r & 1], d[r & 1], pSource, ulWidth);
        d[r & 1] += ulBitStride;
    }
}
