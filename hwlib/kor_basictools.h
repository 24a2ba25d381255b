// kor_basictools.h -- word-wise memory tools and the bit-addressed block copies that build the
// overlay's 2-bit cursor images. The same on the console and the desktop.
#pragma once
#include "kor_types.h"

// Copies bytes & ~3 bytes as 32-bit words; both pointers word-aligned; at least one word.
void KOR_MEMORY_XFER_32BIT_FUNC(const u32* pulSource, u32* pulDest, int nBytes);
// Copies n bytes, word-wise where source and destination share their alignment.
void KOR_MEMCPY(void* pDest, const void* pSource, u32 ulCount);
// Stores the 32-bit value into bytes & ~3 bytes from a word-aligned destination.
void KOR_FAST_MEMSET(void* pDest, u32 ulValue, int nBytes);
// Fills n bytes with the value, word-wise in the middle.
void KOR_MEMSET(void* pDest, u8 ucValue, u32 ulCount);
// Copies rows of width bits (each source row starts on a byte and takes (width + 7) / 8 bytes)
// into a destination addressed in bits: row r starts at bit ulBitOffset + r x ulBitStride, bits
// counted from the least significant bit of each byte. Bits outside the copied ranges are kept.
void KOR_BLKMEMCPY(u8* pDest, u32 ulBitOffset, u32 ulBitStride, const u8* pSource, u32 ulWidth,
                   u32 ulRows);
// The same, even source rows into one destination and odd rows into the other.
void KOR_BLKMEMCPY_INTERLACE(u8* pEvenDest, u8* pOddDest, u32 ulBitOffset, u32 ulBitStride,
                             const u8* pSource, u32 ulWidth, u32 ulRows);
