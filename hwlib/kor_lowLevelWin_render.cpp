// kor_lowLevelWin_render.cpp -- the desktop's software compositor: builds each frame what the
// console's display controller would show from the recorded display state and video memory.
// This file holds the frame as a whole and its YUV, colour-adjustment, RGB, cursor and gamma
// stages; the OSD and SPU layers are in kor_lowLevelWin_osd.cpp, the window in
// kor_lowLevelWin_present.cpp.
#include "kor_lowLevel.h"
#include "main940t.h"
#include <SDL.h>
#include <cstring>

u8 g_ucByteWriteOnPlane[KOR_OUT_MAX_PIXELS];
u8* g_pucComposePicture;
int g_nComposeWidth;
int g_nComposeHeight;
int g_bComposeTV;

u8* KOR_LowLevelAPI_VideoBytes(u64 ulOffset, u32 n)
{
    if (!g_GP2X_VIDEO_BASE_PTR || ulOffset > KOR_VIDEO_MEM_SIZE || n > KOR_VIDEO_MEM_SIZE - ulOffset)
        return nullptr;
    return g_GP2X_VIDEO_BASE_PTR + ulOffset;
}

static inline u8* KOR_LowLevelAPI_Pixel(int x, int y)
{
    return g_pucComposePicture + 3 * (y * g_nComposeWidth + x);
}

static inline u8& KOR_LowLevelAPI_Flag(int x, int y)
{
    return g_ucByteWriteOnPlane[y * g_nComposeWidth + x];
}

// ---------------------------------------------------------------------------------------------
// YUV planes

void KOR_LowLevelAPI_SoftRender_YUV_Layer(u32 bFirstPlane, u32 bRegionA)
{
    const YUV_PLANE& P = g_YUVPlane[bFirstPlane ? 0 : 1];
    const YUV_SCALER& S = g_YUVScaler[(bFirstPlane ? 0 : 2) + (bRegionA ? 0 : 1)];
    if (!P.bEnable || !g_pucComposePicture)
        return;

    int nStart = bRegionA ? P.y1 : P.y2;
    int nEnd = bRegionA ? P.y2 : P.y3;
    u32 ulSource = bRegionA ? P.offsetA : P.offsetB;
    u32 bHFlip = bRegionA ? P.hflipA : P.hflipB;
    u32 bVFlip = bRegionA ? P.vflipA : P.vflipB;
    if (g_bComposeTV) {  // field lines to output rows
        nStart *= 2;
        nEnd *= 2;
    }
    if (nEnd <= nStart)
        return;

    s64 lStride = 2 * (s64)P.width;
    if (bVFlip)
        lStride = -lStride;
    const u32 ulStartPhase = bHFlip ? 2 : 0;
    const s64 lPairStep = bHFlip ? -4 : 4;
    const int nLastX = P.x2 < g_nComposeWidth ? P.x2 : g_nComposeWidth - 1;
    const int nLastRow = nEnd - 1 < g_nComposeHeight ? nEnd - 1 : g_nComposeHeight - 1;

    for (int r = nStart; r <= nLastRow; r++) {
        // >> 10 floors; on TV the line keeps the output row's parity, so each field reads its own.
        u32 k = (u32)(((u64)(r - nStart) * S.vStep) >> 10);
        if (g_bComposeTV)
            k = (k & ~1u) + (u32)(r & 1);
        s64 lPair = (s64)ulSource + (s64)k * lStride;
        u32 ulPhase = ulStartPhase;
        u32 a = 0;
        for (int x = P.x1; x <= nLastX; x++) {
            const u8* pPair = lPair >= 0 ? KOR_LowLevelAPI_VideoBytes((u64)lPair, 4) : nullptr;
            if (pPair) {
                u8* pOut = KOR_LowLevelAPI_Pixel(x, r);
                pOut[0] = pPair[ulPhase];
                pOut[1] = pPair[1];
                pOut[2] = pPair[3];
                KOR_LowLevelAPI_Flag(x, r) = 1;
            }
            u32 aNext = a + S.hStep;
            for (u32 n = (aNext >> 10) - (a >> 10); n > 0; n--) {
                ulPhase = (ulPhase + 2) & 3;
                if (ulPhase == ulStartPhase)
                    lPair += lPairStep;
            }
            a = aNext;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Colour adjustment and conversion to blue, green, red

static void KOR_LowLevelAPI_SoftRender_Convert(int nPixels)
{
    const int nBrightness = g_scYUVBrightness;
    const int nGain = g_ucYUVContrast + 8;
    // Most of a frame is a few flat colours: the last conversion is kept.
    u32 ulLastYUV = 0xFFFFFFFF;
    u8 ucB = 0, ucG = 0, ucR = 0;
    u8* p = g_pucComposePicture;
    for (int i = 0; i < nPixels; i++, p += 3) {
        u32 ulYUV = p[0] | p[1] << 8 | p[2] << 16;
        if (ulYUV != ulLastYUV) {
            ulLastYUV = ulYUV;
            // The divisions truncate toward zero, as the controller's arithmetic does.
            int Y = KOR_LowLevelAPI_Clamp255(((p[0] - 128 + nBrightness) * nGain) / 8 + 128);
            int u = p[1] - 128, v = p[2] - 128;
            int q = u >= 0 ? (v >= 0 ? 0 : 3) : (v >= 0 ? 1 : 2);
            int Cb = KOR_LowLevelAPI_Clamp255((g_sMLC_HUECb_A[q] * u + g_sMLC_HUECb_B[q] * v) / 64 + 128);
            int Cr = KOR_LowLevelAPI_Clamp255((g_sMLC_HUECr_A[q] * u + g_sMLC_HUECr_B[q] * v) / 64 + 128);
            int R, G, B;
            KOR_YUY2toRGBColor((u32)Y | (u32)Cb << 8 | (u32)Cr << 24, &R, &G, &B);
            ucB = (u8)B;
            ucG = (u8)G;
            ucR = (u8)R;
        }
        p[0] = ucB;
        p[1] = ucG;
        p[2] = ucR;
    }
}

// ---------------------------------------------------------------------------------------------
// RGB layer

// Reads source pixel n of the RGB picture as blue, green, red; false when it lies outside video
// memory.
static bool KOR_LowLevelAPI_ReadRGBPixel(u64 n, u8* pBGR)
{
    u32 ulEntry;
    switch (g_nColorBitDepth) {
    case 4: {
        const u8* p = KOR_LowLevelAPI_VideoBytes(g_ulRGBVideoMemOffset + n / 2, 1);
        if (!p)
            return false;
        ulEntry = g_ulRGBColorTable[(n & 1) ? *p >> 4 : *p & 15];
        break;
    }
    case 8: {
        const u8* p = KOR_LowLevelAPI_VideoBytes(g_ulRGBVideoMemOffset + n, 1);
        if (!p)
            return false;
        ulEntry = g_ulRGBColorTable[*p];
        break;
    }
    case 16: {
        const u8* p = KOR_LowLevelAPI_VideoBytes(g_ulRGBVideoMemOffset + 2 * n, 2);
        if (!p)
            return false;
        u32 v = p[0] | p[1] << 8;
        pBGR[0] = (u8)((v << 3) & 0xF8);
        pBGR[1] = (u8)((v >> 3) & 0xFC);
        pBGR[2] = (u8)((v >> 8) & 0xF8);
        return true;
    }
    default: {
        const u8* p = KOR_LowLevelAPI_VideoBytes(g_ulRGBVideoMemOffset + 3 * n, 3);
        if (!p)
            return false;
        pBGR[0] = p[0];
        pBGR[1] = p[1];
        pBGR[2] = p[2];
        return true;
    }
    }
    pBGR[0] = (u8)ulEntry;
    pBGR[1] = (u8)(ulEntry >> 8);
    pBGR[2] = (u8)(ulEntry >> 16);
    return true;
}

void KOR_LowLevelAPI_SoftRender_RGB_Layer()
{
    if (!g_pucComposePicture)
        return;
    const int W = g_nComposeWidth, H = g_nComposeHeight;
    const RGB_LAYER_REGION& R5 = g_RGBLayerRegion[4];
    const u32 bDefShow = R5.bEnable && R5.bShow;
    const u32 ulDefMode = R5.mode;
    const int nDefAlpha = R5.mode ? R5.alpha : 15;
    const int nRowScale = g_bComposeTV ? 2 : 1;
    const u32 ulKey16 = g_ulRegionColorKey & 0xF8FCF8;
    // Every row reads the same source columns: mapped once, not once a pixel.
    int nSrcColumn[KOR_OUT_TV_W];
    for (int x = 0; x < W; x++)
        nSrcColumn[x] = (x * g_nScreenSizeX) / W;

    for (int y = 0; y < H; y++) {
        const RGB_LAYER_REGION* pActive[4];
        int nActive = 0;
        for (int i = 3; i >= 0; i--) {  // regions 4, 3, 2, 1: the lowest-numbered decides last
            const RGB_LAYER_REGION& R = g_RGBLayerRegion[i];
            if (R.bEnable && nRowScale * R.y1 <= y && y <= nRowScale * R.y2)
                pActive[nActive++] = &R;
        }
        const u64 ulSrcRow = (u64)((y * g_nScreenSizeY) / H) * (u64)g_nScreenSizeX;
        for (int x = 0; x < W; x++) {
            u32 bShow = bDefShow, ulMode = ulDefMode;
            int nAlpha = nDefAlpha;
            for (int i = 0; i < nActive; i++) {
                const RGB_LAYER_REGION& R = *pActive[i];
                if (R.x1 <= x && x <= R.x2) {
                    bShow = R.bShow;
                    if (R.bShow && R.mode) {
                        ulMode = R.mode;
                        nAlpha = R.alpha;
                    }
                }
            }
            if (!bShow)
                continue;
            u8 bgr[3];
            if (!KOR_LowLevelAPI_ReadRGBPixel(ulSrcRow + (u64)nSrcColumn[x], bgr))
                continue;
            if (ulMode == 1) {
                u32 c = (u32)bgr[0] << 16 | (u32)bgr[1] << 8 | bgr[2];
                // RGB565 loses the low bits, so its key is compared without them.
                if (c == (g_nColorBitDepth == 16 ? ulKey16 : g_ulRegionColorKey))
                    nAlpha = 0;
            }
            u8* pOut = KOR_LowLevelAPI_Pixel(x, y);
            u8& flag = KOR_LowLevelAPI_Flag(x, y);
            if (!flag || nAlpha == 15) {
                // Nothing below to blend with: even a keyed pixel is drawn.
                pOut[0] = bgr[0];
                pOut[1] = bgr[1];
                pOut[2] = bgr[2];
                flag = 1;
            } else if (nAlpha != 0) {
                for (int b = 0; b < 3; b++)
                    pOut[b] = KOR_LowLevelAPI_Blend15(bgr[b], pOut[b], nAlpha);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Cursor

// One byte of the cursor's blend over 240 steps (the alpha nibble times 16), truncated.
static inline u8 KOR_LowLevelAPI_Blend240(u32 ulNew, u32 ulOld, u32 a)
{
    return (u8)((ulNew * a + ulOld * (240 - a)) / 240);
}

void KOR_LowLevelAPI_SoftRender_Cursor_Layer()
{
    if (!g_pucComposePicture)
        return;
    const CURSOR_LAYER& C = g_cursorLayer;
    const int S = C.bLarge ? 64 : 32;
    const int nRowBytes = S / 4;
    int nLeft = C.x, nTop, nWidth = S, nHeight;
    if (!g_bComposeTV) {
        nTop = C.y;
        nHeight = S;
        if (C.y + S > KOR_OUT_LCD_H)
            nHeight = KOR_OUT_LCD_H - C.y;
    } else {
        const int F = g_nComposeHeight / 2;
        nTop = 2 * C.y;
        nHeight = 2 * S;
        if (C.y + S > F)
            nHeight = 2 * (F - C.y);
    }
    if (C.x + S > g_nComposeWidth)
        nWidth = g_nComposeWidth - C.x;
    if (nHeight <= 0 || nWidth <= 0)
        return;

    for (int j = 0; j < nHeight; j++) {
        // On TV the even output rows show the first S image rows, the odd rows the second S.
        int nImageRow = !g_bComposeTV ? j : (j & 1) ? S + j / 2 : j / 2;
        const u8* pRow = KOR_LowLevelAPI_VideoBytes((u64)C.bitmapOffset + (u64)nImageRow * nRowBytes,
                                                    (u32)nRowBytes);
        for (int i = 0; i < nWidth; i++) {
            u8* pOut = KOR_LowLevelAPI_Pixel(nLeft + i, nTop + j);
            KOR_LowLevelAPI_Flag(nLeft + i, nTop + j) = 1;
            if (!pRow)
                continue;
            u32 code = (pRow[i >> 2] >> ((i & 3) * 2)) & 3;
            if (code == CURSOR_PIXEL_TRANSPARENT)
                continue;
            if (code == CURSOR_PIXEL_INVERT) {
                pOut[0] = (u8)(255 - pOut[0]);
                pOut[1] = (u8)(255 - pOut[1]);
                pOut[2] = (u8)(255 - pOut[2]);
                continue;
            }
            u32 c = code == CURSOR_PIXEL_FG ? C.colour1 : C.colour0;
            u32 a = (c >> 24) & 0xF0;
            pOut[0] = KOR_LowLevelAPI_Blend240((c >> 16) & 0xFF, pOut[0], a);
            pOut[1] = KOR_LowLevelAPI_Blend240((c >> 8) & 0xFF, pOut[1], a);
            pOut[2] = KOR_LowLevelAPI_Blend240(c & 0xFF, pOut[2], a);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Gamma

void KOR_LowLevelAPI_GammaCorrection()
{
    if (!g_pucComposePicture)
        return;
    const int nPixels = g_nComposeWidth * g_nComposeHeight;
    u8* p = g_pucComposePicture;
    for (int i = 0; i < nPixels; i++, p += 3) {
        if (!g_ucByteWriteOnPlane[i])
            continue;
        p[0] = (u8)(g_ulGammaTable[p[0]] >> 16);
        p[1] = (u8)(g_ulGammaTable[p[1]] >> 8);
        p[2] = (u8)g_ulGammaTable[p[2]];
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void KOR_LowLevelAPI_SoftRender()
{
    // Without a window or video memory there is nothing to compose into or from.
    if (!g_Screen || !g_GP2X_VIDEO_BASE_PTR)
        return;
    const int W = KOR_LowLevelAPI_OutputWidth(g_ulDISPLAY_MODE);
    const int H = KOR_LowLevelAPI_OutputHeight(g_ulDISPLAY_MODE);
    const int nPixels = W * H;
    // A surface smaller than the mode's window (a refused mode change) cannot hold the picture.
    if (g_Screen->format->BytesPerPixel != 3 || g_Screen->h < H || g_Screen->pitch < 3 * W ||
        (s64)g_Screen->pitch * g_Screen->h < 3 * (s64)nPixels)
        return;
    if (SDL_MUSTLOCK(g_Screen) && SDL_LockSurface(g_Screen) < 0)
        return;

    g_pucComposePicture = (u8*)g_Screen->pixels;
    g_nComposeWidth = W;
    g_nComposeHeight = H;
    g_bComposeTV = KOR_LowLevelAPI_IsTVMode(g_ulDISPLAY_MODE);

    u8* p = g_pucComposePicture;
    for (int i = 0; i < nPixels; i++, p += 3) {
        p[0] = 0x10;
        p[1] = 0x80;
        p[2] = 0x80;
    }
    memset(g_ucByteWriteOnPlane, 0, (size_t)nPixels);

    // The plane on top is drawn last.
    u32 bBottom = g_bYUVFirstPlanePriority ? 0 : 1;
    KOR_LowLevelAPI_SoftRender_YUV_Layer(bBottom, 1);
    KOR_LowLevelAPI_SoftRender_YUV_Layer(bBottom, 0);
    KOR_LowLevelAPI_SoftRender_YUV_Layer(!bBottom, 1);
    KOR_LowLevelAPI_SoftRender_YUV_Layer(!bBottom, 0);

    if (g_bSPUonTopOfOSDLayer) {
        KOR_LowLevelAPI_SoftRender_OSD_Layer();
        KOR_LowLevelAPI_SoftRender_SPU_Layer();
    } else {
        KOR_LowLevelAPI_SoftRender_SPU_Layer();
        KOR_LowLevelAPI_SoftRender_OSD_Layer();
    }

    KOR_LowLevelAPI_SoftRender_Convert(nPixels);
    KOR_LowLevelAPI_SoftRender_RGB_Layer();
    if (g_cursorLayer.bEnable)
        KOR_LowLevelAPI_SoftRender_Cursor_Layer();
    if (g_bEnableGamma)
        KOR_LowLevelAPI_GammaCorrection();

    // The stages draw only inside a frame: the window surface may be replaced before the next.
    g_pucComposePicture = nullptr;
    if (SDL_MUSTLOCK(g_Screen))
        SDL_UnlockSurface(g_Screen);
    KOR_LowLevelAPI_Present();
}
