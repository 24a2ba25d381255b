// main940t.cpp -- the second-core engine: arithmetic helpers, TV-map builder, pixel passes and
// the work of each command word. Freestanding on purpose: no C library, no heap, no division
// operator and no state of its own, only the shared block and video memory it is handed, so the
// second processor's program is built from this same file.
//
// Signed arithmetic that may leave 32 bits (shifts of negative values, products of the map's
// intermediate values) is done modulo 2^32, as the second processor's registers do it.
#include "main940t.h"

static inline s32 Shl940(s32 v, u32 s)
{
    return (s32)((u32)v << s);
}

static inline s32 Neg940(s32 v)
{
    return (s32)(0u - (u32)v);
}

static inline s32 Mul940(s32 a, s32 b)
{
    return (s32)((u32)a * (u32)b);
}

static inline s32 Add940(s32 a, s32 b)
{
    return (s32)((u32)a + (u32)b);
}

// The 17 restoring steps shared by Div940 and Mod940: subtracts b << s from a whenever it is not
// greater, for s = 16 down to 0; *pA keeps what remains. The comparison is signed, so a negative
// divisor (and a quotient of 2^17 or more) subtracts at every step: the quotient saturates.
static inline s32 Steps940(s32* pA, s32 b)
{
    s32 a = *pA;
    s32 q = 0;
    for (s32 s = 16; s >= 0; s--) {
        s32 bs = Shl940(b, (u32)s);
        if (bs <= a) {
            a = (s32)((u32)a - (u32)bs);
            q += 1 << s;
        }
    }
    *pA = a;
    return q;
}

s32 Div940(s32 a, s32 b)
{
    if (b == 0)
        return 0x7FFFFFFF;
    bool bNegative = false;
    if (a < 0) {
        bNegative = true;
        a = Neg940(a);
    }
    if (b < 0)
        bNegative = !bNegative;
    s32 q = Steps940(&a, b);
    return bNegative ? -q : q;
}

s32 Mod940(s32 a, s32 b)
{
    if (b == 0)
        return 0x7FFFFFFF;
    if (a < 0)
        a = Neg940(a);
    Steps940(&a, b);
    return a;
}

// Toward zero, unlike a plain arithmetic shift, which floors.
static inline s32 ShrTowardZero940(s32 v, u32 s)
{
    return v >= 0 ? v >> s : Neg940((s32)((0u - (u32)v) >> s));
}

s32 DivINTFL940(s32 v)
{
    return ShrTowardZero940(v, 12);
}

s32 DIV2_940(s32 v)
{
    return ShrTowardZero940(v, 1);
}

s32 DIV8_940(s32 v)
{
    return ShrTowardZero940(v, 3);
}

s32 IntTable940(const s32* plTable, s32 amp, s32 num, s32 den)
{
    s32 index = Div940(Shl940(num, 12), den) & 4095;
    // No rounding of the angle and none of the product: the second core's plain form.
    return (Mul940(Mul940(2, amp), plTable[index]) >> 16) - amp;
}

u32 RandSeed940(u32* pulSeed)
{
    u32 ulSeed = *pulSeed * 1173u;
    *pulSeed = ulSeed;
    // Modulo 65535 without a division: 2^16 is 1 modulo 65535, so the halves add up.
    u32 ulSum = (ulSeed >> 16) + (ulSeed & 0xFFFF);
    ulSum = (ulSum >> 16) + (ulSum & 0xFFFF);
    return ulSum >= 65535 ? ulSum - 65535 : ulSum;
}

u32 SelectFrame940(u32 ulBufferIndex)
{
    return ulBufferIndex < 2 ? ulBufferIndex : 2;
}

// ---------------------------------------------------------------------------------------------
// TV map

// One tap of the map for output pair x of row y (pair counter n), tap B when bGhost is set.
static inline TV_TAP Tap940(const s32* S, s32 W, s32 H, s32 m, s32 x, s32 y, s32 n,
                            s32 rowShift, s32 colShift, bool bGhost)
{
    s32 xs = Shl940(2 * (x + m) - 360, 12) + (bGhost ? colShift : 0);
    s32 ys = Shl940(2 * y - H, 12) + (bGhost ? rowShift : 0);
    s32 X = Div940(xs, 360);
    s32 Y = Div940(ys, H);

    // Curvature of the screen: a cubic in X, then each axis bent by the other.
    s32 X1 = DIV8_940(2 * (3 * X + DivINTFL940(Mul940(DivINTFL940(Mul940(X, X)), X))));
    s32 Y1 = DivINTFL940(Mul940(DIV8_940(DivINTFL940(Mul940(X1, X1))) + 4096, Y));
    s32 X2 = DivINTFL940(
        Mul940(DivINTFL940(Mul940(DIV8_940(DivINTFL940(Mul940(Y1, Y1))) + 4096, X1)), 3776));
    s32 Y2 = DivINTFL940(Mul940(Y1, 4304));

    // Brightness falls with the distance from the centre (>> 8 floors).
    s32 r = Add940(Mul940(Mul940(Y2, Y2) >> 8, 364), Mul940(Mul940(X2, X2) >> 8, 140));
    s32 d = Add940(Mul940(DivINTFL940(r), 230), 0x1A000) >> 8;
    s32 b = Div940(0x100000, d);

    s32 col = Div940(Mul940(DivINTFL940(Mul940((X2 + 4096) >> 1, W)), 159), W - 1);
    s32 row = Div940(Mul940(DivINTFL940(Mul940(H, (Y2 + 4096) >> 1)), 119), H - 1);
    // Rows beyond the picture are mirrored back into it, a little darker.
    if (row > 119) {
        row = 238 - row;
        b = b - (b >> 4);
    } else if (row < 0) {
        row = 1 - row;
        b = b - (b >> 4);
    }
    if (b < 130)
        b = b >> 1;
    else if (b > 255)
        b = 255;

    s32 g = ((S[Div940(Shl940(x, 12), Mul940(2, W)) & 4095] * 254) >> 16) + 32;
    if (g > 255)
        g = 255;
    s32 rd = ((S[Div940(Shl940(y, 12), Mul940(2, H)) & 4095] * 222) >> 16) + 32;
    // On the lower half this quotient saturates at 131071 (index 4095): the tint is kept as the
    // console shows it.
    s32 bl = ((((S[Div940(Shl940(y, 18), H) & 4095] << 6) >> 16) + 191) * g) >> 8;
    if (bl < 40)
        bl = 40;

    // The mask pattern of the tube.
    if ((n & 1) == (y & 1))
        b = (b * 58) >> 6;
    if ((y & n) < (x & n))
        b = (b * 61) >> 6;
    if ((y & (n >> 1)) != 0)
        g = (g * 67) >> 6;

    // Green that overflows spills into red and blue.
    if (g > 255) {
        rd = g + rd - 255;
        bl = g + bl - 255;
        g = 255;
    }
    if (bl > 255)
        bl = 255;
    if (rd > 255)
        rd = 255;
    if (b > 255)
        b = 255;

    s32 c = col > 159 ? 159 : col < 0 ? 0 : col;
    TV_TAP tap;
    tap.w0 = (u32)Add940(Mul940(row, 160), c) << 8 | (u32)((b * rd) >> 8);
    tap.w1 = ((u32)(b * bl) & 0xFF00) | (u32)((g * b) >> 8);
    return tap;
}

void BuildTVMap940(DUALCORE_SHARED_MEM* pMem)
{
    s32 W = (s32)pMem->ulWidth;
    s32 H = (s32)pMem->ulHeight;
    const s32* S = pMem->lSinTable;
    // Without rows, or without a pair in a row, there is nothing to write.
    if (H <= 0 || W <= 0)
        return;
    // The LCD picture samples the middle 320 of 360 virtual columns.
    s32 m = W == 320 ? 20 : 0;
    // The pair counter runs on across rows: it is the entry's index, and the mask uses it.
    s32 n = 0;
    for (s32 y = 0; y < H; y++) {
        s32 rowShift = ((S[Div940(Shl940(Add940(H >> 1, y), 12), H) & 4095] * 12288) >> 16) + 416;
        for (s32 x = 0; x < W; x += 2) {
            // An output size beyond the largest the map holds stops at the map's end.
            if (n >= (s32)TV_MAP_MAX_ENTRIES)
                return;
            s32 colShift = ((S[Div940(Shl940(x + m + 180, 12), W) & 4095] << 14) >> 16) + 4096;
            TV_MAP_ENTRY* pEntry = &pMem->TVMap[n];
            pEntry->tapA = Tap940(S, W, H, m, x, y, n, rowShift, colShift, false);
            pEntry->tapB = Tap940(S, W, H, m, x, y, n, rowShift, colShift, true);
            n++;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Pixel passes

// The source frame and frame buffer of a pass, both chosen by the buffer index read once.
typedef struct {
    const u32* pSrc;
    u32* pDst;
} PASS_FRAMES;

static inline PASS_FRAMES Frames940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo)
{
    u32 ulFrame = SelectFrame940(pMem->ulBufferIndex);
    PASS_FRAMES f = {pMem->SrcFrame[ulFrame].pixels, (u32*)(pVideo + FRAME_BUFFER_OFFSET(ulFrame))};
    return f;
}

// Words of a pass through the map: one per entry, never more than the map and a frame buffer
// hold.
static inline u32 MapWords940(const DUALCORE_SHARED_MEM* pMem)
{
    u32 ulWords = pMem->ulPixelCount >> 1;
    return ulWords > TV_MAP_MAX_ENTRIES ? (u32)TV_MAP_MAX_ENTRIES : ulWords;
}

void PassFx940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo)
{
    PASS_FRAMES f = Frames940(pMem, pVideo);
    u32 ulWords = MapWords940(pMem);
    for (u32 k = 0; k < ulWords; k++) {
        const TV_MAP_ENTRY* e = &pMem->TVMap[k];
        u32 A = f.pSrc[e->tapA.w0 >> 8];
        u32 B = f.pSrc[e->tapB.w0 >> 8];
        u32 sr = (A >> 16) * (e->tapA.w0 & 0xFF) + (B >> 16) * (e->tapB.w0 & 0xFF);
        u32 sg = ((A >> 8) & 0xFF) * (e->tapA.w1 & 0xFF) + ((B >> 8) & 0xFF) * (e->tapB.w1 & 0xFF);
        u32 sb = (A & 0xFF) * ((e->tapA.w1 >> 8) & 0xFF) + (B & 0xFF) * ((e->tapB.w1 >> 8) & 0xFF);
        // Each channel truncated to its field.
        u32 p = ((sr & 0x1F000) >> 1) | (((sg << 8) & 0x1F80000) >> 14) | ((sb << 8) >> 20);
        f.pDst[k] = p | p << 16;
    }
}

void PassFxFast940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo)
{
    PASS_FRAMES f = Frames940(pMem, pVideo);
    u32 ulWords = MapWords940(pMem);
    for (u32 k = 0; k < ulWords; k++) {
        const TV_TAP* t = &pMem->TVMap[k].tapA;
        u32 A = f.pSrc[t->w0 >> 8];
        u32 r = (A >> 16) * (t->w0 & 0xFF);
        u32 g = ((A >> 8) & 0xFF) * (t->w1 & 0xFF);
        u32 b = (A & 0xFF) * ((t->w1 >> 8) & 0xFF);
        // One tap at twice the gain: each field takes one bit more of its product.
        u32 p = (r & 0xF800) | (((g << 8) & 0xFC0000) >> 13) | ((b << 8) >> 19);
        f.pDst[k] = p | p << 16;
    }
}

// RGB565 of a source pixel by truncation, at half brightness when mirrored: each channel c
// becomes c - floor(c / 2).
static inline u32 Pixel565_940(u32 s, bool bMirrored)
{
    u32 p = ((s & 0xF80000) >> 8) | ((s & 0xFC00) >> 5) | ((s & 0xF8) >> 3);
    if (bMirrored)
        p = p - ((p >> 1) & 0x7BEF);
    return p;
}

// A source coordinate of the doubled picture: outside the picture it is mirrored without
// repeating the edge; the final limit only matters for output sizes below the LCD's.
static inline s32 Mirror940(s32 v, s32 nLast, bool* pbMirrored)
{
    if (v < 0) {
        v = -v;
        *pbMirrored = true;
    } else if (v > nLast) {
        v = 2 * nLast - v;
        *pbMirrored = true;
    }
    return v < 0 ? 0 : v > nLast ? nLast : v;
}

void PassHD60_940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo)
{
    PASS_FRAMES f = Frames940(pMem, pVideo);
    u32 W = pMem->ulWidth;
    u32 H = pMem->ulHeight;
    // A size beyond one frame buffer (360x288) would write past it: such a frame is not drawn.
    if (W == 0 || (((u64)W + 1) >> 1) * H > TV_MAP_MAX_ENTRIES)
        return;
    s32 offY = (s32)((H - 240) >> 2);
    s32 offX = (s32)((W - 320) >> 2);
    u32 ulRowWords = W >> 1;
    for (u32 y = 0; y < H; y += 2) {
        bool bRowMirrored = false;
        s32 sy = Mirror940((s32)(y >> 1) - offY, 119, &bRowMirrored);
        const u32* pRow = f.pSrc + sy * 160;
        u32* pOut0 = f.pDst + y * ulRowWords;
        u32* pOut1 = y + 1 < H ? pOut0 + ulRowWords : pOut0;
        for (u32 x = 0; x < W; x += 2) {
            bool bMirrored = bRowMirrored;
            s32 sx = Mirror940((s32)(x >> 1) - offX, 159, &bMirrored);
            u32 p = Pixel565_940(pRow[sx], bMirrored);
            u32 w = p | p << 16;
            pOut0[x >> 1] = w;
            pOut1[x >> 1] = w;
        }
    }
}

void RunCmd940(DUALCORE_SHARED_MEM* pMem, u8* pVideo, u32 ulCmd)
{
    switch (ulCmd) {
    case DUALCORE_CMD_INIT_TV:
        BuildTVMap940(pMem);
        break;
    case DUALCORE_CMD_TV_FX:
        PassFx940(pMem, pVideo);
        break;
    case DUALCORE_CMD_TV_FX_FAST:
        PassFxFast940(pMem, pVideo);
        break;
    case DUALCORE_CMD_HD60:
        PassHD60_940(pMem, pVideo);
        break;
    default:
        break;
    }
}
