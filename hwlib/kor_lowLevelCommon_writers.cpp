// kor_lowLevelCommon_writers.cpp -- the writers of the OSD and SPU records in video memory, the
// same words in both builds; only the form of the addresses they store comes from the back end
// (kor_lowLevelCommon_writers.h).
#include "kor_lowLevel.h"
#include "kor_lowLevelCommon_writers.h"

// The words a writer stores at a video offset (rounded down to a multiple of 4), or null when
// they would not all lie inside video memory.
static u8* KOR_LowLevelAPI_WriterTarget(u32 ulOffset, u32 ulBytes)
{
    // An unaligned offset is moved down, not refused: 0x1003 writes at 0x1000.
    ulOffset &= ~3u;
    // The size is tested first so that the subtraction cannot wrap, and the offset is compared
    // with the difference because offset + size could overflow 32 bits.
    if (!g_GP2X_VIDEO_BASE_PTR || ulBytes > KOR_VIDEO_MEM_SIZE || ulOffset > KOR_VIDEO_MEM_SIZE - ulBytes)
        return nullptr;
    return g_GP2X_VIDEO_BASE_PTR + ulOffset;
}

// Storing byte by byte makes the result independent of the processor's byte order: 0x11223344 is
// stored as 44 33 22 11.
static void KOR_LowLevelAPI_StoreLE(u8* p, u32 v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (u8)(v >> (8 * i));
}

// The SPU reads its words most significant byte first.
static void KOR_LowLevelAPI_StoreBE(u8* p, u32 v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (u8)(v >> (24 - 8 * i));
}

int KOR_WriteOSDHeader(u32 ulOffset, u32 ulNextOffset, u16 x1, u16 y1, u16 x2, u16 y2,
                       u16 usBitsPerPixel, u32 bRLE, u32 bAlphaEnable, u32 bKeyEnable,
                       u16 usAlpha, u8 ucKeyIndex)
{
    // The whole record is checked before the first store, so a refused call leaves video memory
    // unchanged.
    u8* p = KOR_LowLevelAPI_WriterTarget(ulOffset, 12);
    if (!p)
        return KOR_ERR_PARAM;
    bool bLast;
    // The back end's helper returns the link word and also fills bLast, which becomes bit 31 of
    // w1.
    u32 w0 = KOR_LowLevelAPI_OSDLink(ulNextOffset, &bLast);
    u32 w1 = (u32)(y2 & 0x7FF) | (u32)(y1 & 0x3FF) << 11 | (u32)(usAlpha & 15) << 22 |
             (u32)(bAlphaEnable != 0) << 26 | (u32)(bRLE != 0) << 30;
    // Any depth other than 4 or 8 leaves bits 28 and 29 clear and is not reported as an error.
    if (usBitsPerPixel == 4)
        w1 |= 1u << 28;
    else if (usBitsPerPixel == 8)
        w1 |= 1u << 29;
    if (bLast)
        w1 |= 1u << 31;
    u32 w2 = (u32)(x2 & 0x7FF) | (u32)(x1 & 0x3FF) << 11 | (u32)ucKeyIndex << 22 |
             (u32)(bKeyEnable != 0) << 30;
    KOR_LowLevelAPI_StoreLE(p, w0);
    KOR_LowLevelAPI_StoreLE(p + 4, w1);
    KOR_LowLevelAPI_StoreLE(p + 8, w2);
    return KOR_OK;
}

int KOR_WriteSPUBaseCmd(u32 ulOffset, u32 bChange, u32 ulChangeListOffset, u16 usColor,
                        u16 usContrast, u16 usYStart, u16 usYEnd, u32 ulEvenDataOffset,
                        u32 ulOddDataOffset)
{
    u8* p = KOR_LowLevelAPI_WriterTarget(ulOffset, 28);
    if (!p)
        return KOR_ERR_PARAM;
    // The mode is read when the record is written, so a record made before a switch between LCD
    // and TV modes keeps the old values until it is written again.
    bool bLCD = g_ulDISPLAY_MODE < KOR_DISPLAY_MODE_FIRST_TV480;
    u32 w[7] = {
        (bLCD ? 0x280u : 0x5A0u) | (bChange != 0),
        (u32)usColor << 16 | usContrast,
        bLCD ? 319u : 719u,
        (u32)usYStart << 16 | usYEnd,
        KOR_LowLevelAPI_RecordAddress(ulEvenDataOffset),
        KOR_LowLevelAPI_RecordAddress(ulOddDataOffset),
        KOR_LowLevelAPI_RecordAddress(ulChangeListOffset),
    };
    for (int i = 0; i < 7; i++)
        KOR_LowLevelAPI_StoreBE(p + 4 * i, w[i]);
    return KOR_OK;
}

int KOR_WriteSPUChangeCmd(u32 ulOffset, u32 bEndOfList, u16 usYStart, u16 usYEnd, u16 usCount,
                          const u16* pusXStart, const u16* pusXEnd, const u16* pusColor,
                          const u16* pusContrast)
{
    // One header word, two words per change and an optional end word: 2 changes with the end mark
    // take 24 bytes.
    u8* p = KOR_LowLevelAPI_WriterTarget(ulOffset, 4 + 8 * (u32)usCount + (bEndOfList ? 4 : 0));
    if (!p)
        return KOR_ERR_PARAM;
    // Nothing is masked here, so the count must stay within 15 and usYEnd within 4095 to keep out
    // of the fields above them. Start 10, count 2, end 20 gives 0x000A2014.
    KOR_LowLevelAPI_StoreBE(p, (u32)usYStart << 16 | (u32)usCount << 12 | usYEnd);
    p += 4;
    for (u32 i = 0; i < usCount; i++, p += 8) {
        KOR_LowLevelAPI_StoreBE(p, (u32)pusColor[i] << 16 | pusContrast[i]);
        KOR_LowLevelAPI_StoreBE(p + 4, (u32)pusXStart[i] << 16 | pusXEnd[i]);
    }
    // The loop has left p just past the last change, so the end mark follows directly, even when
    // the count is 0.
    if (bEndOfList)
        KOR_LowLevelAPI_StoreBE(p, 0xFFFFFFFFu);
    return KOR_OK;
}

int KOR_WriteSPUHighlightInfo(u32 ulOffset, u16 x1, u16 y1, u16 x2, u16 y2, u16 usColor,
                              u16 usContrast)
{
    u8* p = KOR_LowLevelAPI_WriterTarget(ulOffset, 12);
    if (!p)
        return KOR_ERR_PARAM;
    KOR_LowLevelAPI_StoreBE(p, (u32)x1 << 16 | x2);
    KOR_LowLevelAPI_StoreBE(p + 4, (u32)y1 << 16 | y2);
    KOR_LowLevelAPI_StoreBE(p + 8, (u32)usColor << 16 | usContrast);
    return KOR_OK;
}
