// kor_lowLevelWin_osd.cpp -- the two layers of the desktop compositor that decode command
// structures from video memory: the OSD's lists of palette areas and the SPU's run-length
// sub-picture with its colour changes and highlight. Both write Y, Cb, Cr into the frame being
// composed. The structures come from video memory that anything may have written, so every walk
// is bounded and every read checked; a structure that leaves video memory ends its layer.
#include "kor_lowLevel.h"
#include "main940t.h"

// A real OSD list has a handful of areas; a list that links back on itself stops here.
enum : int { KOR_OSD_MAX_AREAS = 256 };
// Change commands of one SPU list; each covers at least one line of at most 4096.
enum : int { KOR_SPU_MAX_CHANGES = 4096 };

static inline u32 KOR_LowLevelAPI_LE32(const u8* p)
{
    return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
}

static inline u32 KOR_LowLevelAPI_BE32(const u8* p)
{
    return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | (u32)p[3];
}

// Writes one OSD or SPU pixel: opaque over a pixel that nothing wrote yet, else blended.
static inline void KOR_LowLevelAPI_PutYUV(int x, int y, u8 Y, u8 Cb, u8 Cr, int a)
{
    u8* pOut = g_pucComposePicture + 3 * (y * g_nComposeWidth + x);
    u8& flag = g_ucByteWriteOnPlane[y * g_nComposeWidth + x];
    if (!flag) {
        a = 15;
        flag = 1;
    }
    if (a == 15) {
        pOut[0] = Y;
        pOut[1] = Cb;
        pOut[2] = Cr;
    } else {
        pOut[0] = KOR_LowLevelAPI_Blend15(Y, pOut[0], a);
        pOut[1] = KOR_LowLevelAPI_Blend15(Cb, pOut[1], a);
        pOut[2] = KOR_LowLevelAPI_Blend15(Cr, pOut[2], a);
    }
}

// ---------------------------------------------------------------------------------------------
// OSD

void KOR_LowLevelAPI_SoftRender_OSD_Layer_Area(const u8* pHeader, u32 field)
{
    if (!g_GP2X_VIDEO_BASE_PTR || !g_pucComposePicture || pHeader < g_GP2X_VIDEO_BASE_PTR)
        return;
    const u64 ulHeader = (u64)(pHeader - g_GP2X_VIDEO_BASE_PTR);
    if (!KOR_LowLevelAPI_VideoBytes(ulHeader, 12))
        return;
    const u32 w1 = KOR_LowLevelAPI_LE32(pHeader + 4);
    const u32 w2 = KOR_LowLevelAPI_LE32(pHeader + 8);
    const int y2 = w1 & 0x7FF, y1 = (w1 >> 11) & 0x3FF;
    const int x2 = w2 & 0x7FF, x1 = (w2 >> 11) & 0x3FF;
    const u32 ulAlpha = (w1 >> 22) & 15;
    const bool bAlphaEnable = (w1 >> 26) & 1;
    const u32 nBits = (w1 >> 28) & 1 ? 4 : (w1 >> 29) & 1 ? 8 : 2;
    const bool bRLE = (w1 >> 30) & 1;
    const u32 ulKey = (w2 >> 22) & 0xFF;
    // The key works only together with the area's own alpha.
    const bool bKey = ((w2 >> 30) & 1) && bAlphaEnable;
    if (y2 <= y1 || x2 < x1)
        return;

    const u8* pVideoEnd = g_GP2X_VIDEO_BASE_PTR + KOR_VIDEO_MEM_SIZE;
    const u8* pData = pHeader + 12;
    u32 ulBit = 0;          // bit position in the current byte, without run-length coding
    u32 ulRunLeft = 0;      // pixels of the pending run still to give
    bool bRunToEnd = false; // the pending run lasts to the end of the area
    u32 ulRunValue = 0;

    for (int y = y1; y < y2; y++) {
        const int nRow = g_bComposeTV ? 2 * y + (int)field : y;
        // Rows below the picture have no later visible row to keep in step with.
        if (nRow >= g_nComposeHeight)
            return;
        for (int x = x1; x <= x2; x++) {
            u32 ulValue;
            if (!bRLE) {
                if (pData >= pVideoEnd)
                    return;
                ulValue = (*pData >> ulBit) & ((1u << nBits) - 1);
                ulBit += nBits;
                if (ulBit == 8) {
                    ulBit = 0;
                    pData++;
                }
            } else if (bRunToEnd || ulRunLeft) {
                ulValue = ulRunValue;
                if (ulRunLeft)
                    ulRunLeft--;
            } else {
                if (pData >= pVideoEnd)
                    return;
                u8 b = *pData++;
                if (b < 0xC0) {
                    ulValue = b;
                } else {
                    if (pData >= pVideoEnd)
                        return;
                    ulRunValue = ulValue = *pData++;
                    u32 n = b & 0x3F;
                    if (n == 0)
                        bRunToEnd = true;
                    else
                        ulRunLeft = n - 1;
                }
            }
            // Clipped pixels are decoded all the same, so that the rows after them stay in step.
            if (x >= g_nComposeWidth)
                continue;
            if (bKey && ulValue == ulKey)
                continue;
            u32 c = g_ulOSDPalette[ulValue];
            if (bAlphaEnable)
                c = (c & 0x00FFFFFF) | ulAlpha << 28;
            KOR_LowLevelAPI_PutYUV(x, nRow, (u8)c, (u8)(c >> 8), (u8)(c >> 16), (int)(c >> 28));
        }
    }
}

static void KOR_LowLevelAPI_SoftRender_OSD_List(u32 ulHeader, u32 field)
{
    for (int n = 0; n < KOR_OSD_MAX_AREAS; n++) {
        const u8* pHeader = KOR_LowLevelAPI_VideoBytes(ulHeader, 12);
        if (!pHeader)
            return;
        const u32 w1 = KOR_LowLevelAPI_LE32(pHeader + 4);
        ulHeader = KOR_LowLevelAPI_LE32(pHeader);
        KOR_LowLevelAPI_SoftRender_OSD_Layer_Area(pHeader, field);
        if (w1 >> 31)
            return;
    }
}

void KOR_LowLevelAPI_SoftRender_OSD_Layer()
{
    if (!g_bOSDLayerEnable || !g_pucComposePicture)
        return;
    KOR_LowLevelAPI_SoftRender_OSD_List(g_ulOSDHeaderEvenField, 0);
    // The LCD shows one field only.
    if (g_bComposeTV)
        KOR_LowLevelAPI_SoftRender_OSD_List(g_ulOSDHeaderOddField, 1);
}

// ---------------------------------------------------------------------------------------------
// SPU

// A nibble reader over one data stream. A stream that runs off video memory is spent: the bands
// that would read it draw nothing more.
typedef struct {
    u32 ulOffset;   // video offset of the current byte
    u32 bLow;       // the high nibble of the current byte has been taken
    u32 bSpent;
} SPU_STREAM;

static bool KOR_LowLevelAPI_SPUNibble(SPU_STREAM* s, u32* pulNibble)
{
    const u8* p = KOR_LowLevelAPI_VideoBytes(s->ulOffset, 1);
    if (!p) {
        s->bSpent = 1;
        return false;
    }
    if (!s->bLow) {
        *pulNibble = *p >> 4;
        s->bLow = 1;
    } else {
        *pulNibble = *p & 15;
        s->bLow = 0;
        s->ulOffset++;
    }
    return true;
}

// One code of the nibble run-length code: 4, 8, 12 or 16 bits, as long as its value needs.
static bool KOR_LowLevelAPI_SPUCode(SPU_STREAM* s, u32* pulCode)
{
    u32 v = 0, n;
    static const u32 s_ulThreshold[3] = {4, 16, 64};
    for (int i = 0; i < 4; i++) {
        if (!KOR_LowLevelAPI_SPUNibble(s, &n))
            return false;
        v = v << 4 | n;
        if (i < 3 && v >= s_ulThreshold[i])
            break;
    }
    *pulCode = v;
    return true;
}

void KOR_LowLevelAPI_SoftRender_SPU_Layer_SubProc(u32 parity, u32 xStart, u32 yStart, u32 xEnd,
                                                  u32 yEnd, u16 colour, u16 contrast, int nRanges,
                                                  const u16* pusRangeStart, const u16* pusRangeEnd,
                                                  const u16* pusRangeColour,
                                                  const u16* pusRangeContrast, u32* pulReadOffset)
{
    u32 ulRow, ulRowEnd, ulRowStep;
    if (!g_bComposeTV) {
        // The sub-picture counts the lines of a TV frame: halved on the LCD, both streams alike.
        ulRow = yStart / 2;
        ulRowEnd = yEnd / 2;
        ulRowStep = 1;
    } else {
        ulRow = yStart + ((yStart & 1) != (parity & 1));
        ulRowEnd = yEnd;
        ulRowStep = 2;
    }
    if (ulRow >= ulRowEnd || xEnd < xStart || !g_pucComposePicture)
        return;

    SPU_STREAM s = {*pulReadOffset, 0, 0};
    for (; ulRow < ulRowEnd && !s.bSpent; ulRow += ulRowStep) {
        const bool bRowVisible = ulRow < (u32)g_nComposeHeight;
        u32 x = xStart;
        while (x <= xEnd) {
            u32 code;
            if (!KOR_LowLevelAPI_SPUCode(&s, &code))
                break;
            const u32 p = code & 3;
            // A run of 0 ends the line; counted in 64 bits so that an xEnd of 65535 cannot wrap.
            u64 ulRunEnd = (code >> 2) ? (u64)x + (code >> 2) - 1 : (u64)xEnd;
            if (ulRunEnd > xEnd)
                ulRunEnd = xEnd;
            // Only the visible columns of a visible row are drawn; the others are skipped at once.
            u64 ulDrawEnd = ulRunEnd < (u64)g_nComposeWidth ? ulRunEnd : (u64)g_nComposeWidth - 1;
            for (u64 xx = x; bRowVisible && xx <= ulDrawEnd; xx++) {
                u32 ulColour = colour, ulContrast = contrast;
                for (int i = 0; i < nRanges; i++) {
                    if (pusRangeStart[i] <= xx && xx <= pusRangeEnd[i]) {
                        ulColour = pusRangeColour[i];
                        ulContrast = pusRangeContrast[i];
                    }
                }
                const u32 ulIndex = (ulColour >> (4 * p)) & 15;
                const int a = (int)((ulContrast >> (4 * p)) & 15);
                const u32 e = g_ulSPUColorPalette[ulIndex];
                KOR_LowLevelAPI_PutYUV((int)xx, (int)ulRow, (u8)e, (u8)(e >> 8), (u8)(e >> 24), a);
            }
            x = (u32)(ulRunEnd + 1);
            if (ulRunEnd == xEnd)
                break;
        }
        // Every line starts on a byte boundary; a run still pending is dropped.
        if (s.bLow) {
            s.bLow = 0;
            s.ulOffset++;
        }
    }
    *pulReadOffset = s.bSpent ? KOR_VIDEO_MEM_SIZE : s.ulOffset;
}

// The two streams of one band: the odd lines first, then the even lines over them.
static void KOR_LowLevelAPI_SPUBand(u32 ulYStart, u32 ulYEnd, u32 xStart, u32 xEnd, u16 colour,
                                    u16 contrast, int nRanges, const u16* pusStart,
                                    const u16* pusEnd, const u16* pusColour,
                                    const u16* pusContrast, u32* pulOdd, u32* pulEven)
{
    KOR_LowLevelAPI_SoftRender_SPU_Layer_SubProc(1, xStart, ulYStart, xEnd, ulYEnd, colour, contrast,
                                                 nRanges, pusStart, pusEnd, pusColour, pusContrast,
                                                 pulOdd);
    KOR_LowLevelAPI_SoftRender_SPU_Layer_SubProc(0, xStart, ulYStart, xEnd, ulYEnd, colour, contrast,
                                                 nRanges, pusStart, pusEnd, pusColour, pusContrast,
                                                 pulEven);
}

void KOR_LowLevelAPI_SoftRender_SPU_Layer()
{
    if (!g_bSPULayerEnable || !g_pucComposePicture)
        return;
    const u8* pBase = KOR_LowLevelAPI_VideoBytes(g_ulSPUBaseCmdMemOffset & ~3u, 28);
    if (!pBase)
        return;
    const u32 bChange = KOR_LowLevelAPI_BE32(pBase) & 1;
    const u32 w1 = KOR_LowLevelAPI_BE32(pBase + 4);
    const u32 w2 = KOR_LowLevelAPI_BE32(pBase + 8);
    const u32 w3 = KOR_LowLevelAPI_BE32(pBase + 12);
    const u16 C = (u16)(w1 >> 16), K = (u16)w1;
    const u32 xStart = w2 >> 16, xEnd = w2 & 0xFFFF;
    const u32 yStart = w3 >> 16, yEnd = w3 & 0xFFFF;
    // The read positions start afresh every frame and carry on from band to band.
    u32 ulEven = KOR_LowLevelAPI_BE32(pBase + 16);
    u32 ulOdd = KOR_LowLevelAPI_BE32(pBase + 20);
    u32 ulChange = KOR_LowLevelAPI_BE32(pBase + 24) & ~3u;

    if (bChange && g_bSPUHighlight) {
        KOR_LowLevelAPI_SPUBand(yStart, yEnd, xStart, xEnd, C, K, 0, nullptr, nullptr, nullptr,
                                nullptr, &ulOdd, &ulEven);
    } else if (bChange) {
        u32 cur = yStart;
        for (int nCmd = 0; nCmd < KOR_SPU_MAX_CHANGES; nCmd++) {
            const u8* pCmd = KOR_LowLevelAPI_VideoBytes(ulChange, 4);
            if (!pCmd)
                return;
            const u32 w = KOR_LowLevelAPI_BE32(pCmd);
            if (w == 0xFFFFFFFF) {
                KOR_LowLevelAPI_SPUBand(cur, yEnd, xStart, xEnd, C, K, 0, nullptr, nullptr, nullptr,
                                        nullptr, &ulOdd, &ulEven);
                return;
            }
            const u32 start = w >> 16, end = w & 0xFFF;
            const int n = (int)((w >> 12) & 15);
            if (cur < start)
                KOR_LowLevelAPI_SPUBand(cur, start, xStart, xEnd, C, K, 0, nullptr, nullptr, nullptr,
                                        nullptr, &ulOdd, &ulEven);
            const u8* pPairs = KOR_LowLevelAPI_VideoBytes((u64)ulChange + 4, 8 * (u32)n);
            if (!pPairs)
                return;
            u16 usStart[15], usEnd[15], usColour[15], usContrast[15];
            for (int i = 0; i < n; i++) {
                const u32 a = KOR_LowLevelAPI_BE32(pPairs + 8 * i);
                const u32 b = KOR_LowLevelAPI_BE32(pPairs + 8 * i + 4);
                usColour[i] = (u16)(a >> 16);
                usContrast[i] = (u16)a;
                usStart[i] = (u16)(b >> 16);
                usEnd[i] = (u16)b;
            }
            KOR_LowLevelAPI_SPUBand(start, end, xStart, xEnd, C, K, n, usStart, usEnd, usColour,
                                    usContrast, &ulOdd, &ulEven);
            cur = end;
            ulChange += 4 + 8 * (u32)n;
        }
    } else if (g_bSPUHighlight) {
        const u8* pInfo = KOR_LowLevelAPI_VideoBytes(g_ulSPUHighlightInfoMemOffset & ~3u, 12);
        if (!pInfo)
            return;
        const u32 h0 = KOR_LowLevelAPI_BE32(pInfo);
        const u32 h1 = KOR_LowLevelAPI_BE32(pInfo + 4);
        const u32 h2 = KOR_LowLevelAPI_BE32(pInfo + 8);
        const u16 hx1 = (u16)(h0 >> 16), hx2 = (u16)h0;
        const u32 hy1 = h1 >> 16, hy2 = h1 & 0xFFFF;
        // Later ranges win, so the highlight colours cover hx1 up to hx2 - 1.
        const u16 usStart[3] = {(u16)xStart, hx1, hx2};
        const u16 usEnd[3] = {hx1, hx2, (u16)xEnd};
        const u16 usColour[3] = {C, (u16)(h2 >> 16), C};
        const u16 usContrast[3] = {K, (u16)h2, K};
        KOR_LowLevelAPI_SPUBand(yStart, hy1, xStart, xEnd, C, K, 0, nullptr, nullptr, nullptr,
                                nullptr, &ulOdd, &ulEven);
        KOR_LowLevelAPI_SPUBand(hy1, hy2, xStart, xEnd, C, K, 3, usStart, usEnd, usColour,
                                usContrast, &ulOdd, &ulEven);
        KOR_LowLevelAPI_SPUBand(hy2, yEnd, xStart, xEnd, C, K, 0, nullptr, nullptr, nullptr,
                                nullptr, &ulOdd, &ulEven);
    } else {
        KOR_LowLevelAPI_SPUBand(yStart, yEnd, xStart, xEnd, C, K, 0, nullptr, nullptr, nullptr,
                                nullptr, &ulOdd, &ulEven);
    }
}
