// main940t_extra.cpp -- routines of the desktop's second-core module that the presentation does
// not call: the ball-level builder on the second core's own division, the pieces of a blob-field
// effect (fields of a round blob, their sum, and a palette pass), and 8-bit sprite copies.
#include "main940t_extra.h"
#include "main940t.h"

void Compute_Mipmap940(u32** levels, u32* out, const u32* src, int srcW, int srcH, int n, int minW, int maxW,
                       int minH, int maxH)
{
    if (n <= 0 || !levels || !out || !src)
        return;
    const s32 dn = n == 1 ? 1 : n - 1;
    for (int i = 0; i < n; i++) {
        const s32 w = minW + Div940(i * (maxW - minW), dn);
        const s32 h = minH + Div940(i * (maxH - minH), dn);
        levels[i] = out;
        *out++ = (u32)w;
        *out++ = (u32)h;
        for (s32 r = 0; r < h; r++) {
            const s32 sr = Div940(r * (srcH - 1), h - 1 > 1 ? h - 1 : 1);
            for (s32 c = 0; c < w; c++) {
                const u32 p = src[sr * srcW + Div940(c * (srcW - 1), w - 1 > 1 ? w - 1 : 1)];
                *out++ = (p >> 24) == 255 ? p : 0;
            }
        }
    }
}

u16* PreComputeIIBlob(u16* out, int r)
{
    if (r < 1 || !out)
        return out;
    const s32* cosTable = KOR_SharedMem()->lCosTable;
    // Radii past 724 would overflow the products; they wrap like the second core's arithmetic.
    const s32 rr = (s32)((u32)r * (u32)r);
    for (s32 y = 0; y < r; y++)
        for (s32 x = 0; x < r; x++) {
            const s32 d = (s32)((u32)x * (u32)x + (u32)y * (u32)y);
            s32 v = 0;
            if (d < rr) {
                const s32 q = Div940((s32)((u32)d * 4096u), (s32)((u32)rr * 5u) >> 2) & 4095;
                const s32 c = ((cosTable[q] * 2000) >> 16) - 1000;
                v = Div940(c * (1 << 20), (s32)((u32)d * 4u + 1024u));
            }
            *out++ = (u16)v;
        }
    return out;
}

// The blob effect's own table of per-radius fields, filled by PreComputeIIBlobs. The effect was
// never finished; the table makes AddIIBlob usable once the fields are there.
enum { IIBLOB_MIN_R = 32, IIBLOB_MAX_R = 96 };
static u16 s_IIBlobFields[(IIBLOB_MAX_R * (IIBLOB_MAX_R + 1) * (2 * IIBLOB_MAX_R + 1) -
                           (IIBLOB_MIN_R - 1) * IIBLOB_MIN_R * (2 * IIBLOB_MIN_R - 1)) / 6];
static u16* s_pIIBlob[IIBLOB_MAX_R + 1];

void PreComputeIIBlobs()
{
    u16* p = s_IIBlobFields;
    for (int r = IIBLOB_MIN_R; r <= IIBLOB_MAX_R; r++) {
        s_pIIBlob[r] = p;
        p = PreComputeIIBlob(p, r);
    }
}

void AddIIBlob(u16* dst, int W, int H, int cx, int cy, int r)
{
    if (!dst || r < IIBLOB_MIN_R || r > IIBLOB_MAX_R || !s_pIIBlob[r])
        return;
    if (cx - r < 0 || cy - r < 0 || cx + r > W || cy + r > H)
        return;
    const u16* field = s_pIIBlob[r];
    for (int y = 0; y < r; y++)
        for (int x = 0; x < r; x++) {
            const u16 v = field[y * r + x];
            dst[(cy + y) * W + cx + x] += v;
            dst[(cy + y) * W + cx - 1 - x] += v;
            dst[(cy - 1 - y) * W + cx + x] += v;
            dst[(cy - 1 - y) * W + cx - 1 - x] += v;
        }
}

void DrawSurface(u16* dst, int W, int H, const u16* palette, int maxIndex, const u16* field)
{
    if (!dst || !palette || !field || W <= 0 || H <= 0)
        return;
    const int top = maxIndex < 0 ? 0 : maxIndex;
    for (s64 i = 0; i < (s64)W * H; i++) {
        const s16 v = (s16)field[i];
        int idx = 0;
        if (v != 0) {
            idx = (s16)(v - 10);
            idx = idx < 0 ? 0 : (idx > top ? top : idx);
        }
        dst[i] = palette[idx];
    }
}

void Draw940Sprite8(u8* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key)
{
    KOR_CopySprite8(dst, dstW, dstH, x, y, src, srcW, srcH, useKey, key, 1);
}

void Draw940SpriteW8(u16* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey,
                     u8 key)
{
    KOR_CopySprite8(dst, dstW, dstH, x, y, src, srcW, srcH, useKey, key, 257);
}
