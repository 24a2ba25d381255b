// main940t_extra.h -- further routines of the desktop's second-core module that the presentation
// does not call: a copy of the ball-level builder on the second core's arithmetic, the pieces of
// a blob-field effect, and 8-bit sprite copies.
#pragma once
#include "kor_types.h"

// The copy behind the 8-bit sprite routines of both modules: the part of a srcW x srcH byte sprite
// (top-left at x, y) that lies on the dstW x dstH surface, key bytes skipped when useKey is set,
// each byte b stored as b * nSpread (1 for bytes, 257 for b in both halves of a u16).
template <typename PIX>
static inline void KOR_CopySprite8(PIX* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH,
                                   int useKey, u8 key, u32 nSpread)
{
    if (!dst || !src || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return;
    // Clip in 64 bits: a far-off position must not wrap back onto the surface.
    const s64 c0 = x < 0 ? -(s64)x : 0, r0 = y < 0 ? -(s64)y : 0;
    const s64 c1 = (s64)dstW - x < srcW ? (s64)dstW - x : srcW;
    const s64 r1 = (s64)dstH - y < srcH ? (s64)dstH - y : srcH;
    for (s64 r = r0; r < r1; r++) {
        const u8* s = src + r * srcW;
        PIX* d = dst + (y + r) * dstW + x;
        for (s64 c = c0; c < c1; c++)
            if (!useKey || s[c] != key)
                d[c] = (PIX)(s[c] * nSpread);
    }
}

// Compute_Mipmap with every division done by Div940; nothing for n <= 0.
void Compute_Mipmap940(u32** levels, u32* out, const u32* src, int srcW, int srcH, int n, int minW, int maxW,
                       int minH, int maxH);
// One quadrant of a round blob of radius r (r x r values); returns the element after the last.
u16* PreComputeIIBlob(u16* out, int r);
void PreComputeIIBlobs();
void AddIIBlob(u16* dst, int W, int H, int cx, int cy, int r);
// Colours a W x H field through a palette: 0 and 1..10 give palette[0], v gives palette[v - 10].
void DrawSurface(u16* dst, int W, int H, const u16* palette, int maxIndex, const u16* field);
void Draw940Sprite8(u8* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key);
void Draw940SpriteW8(u16* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey,
                     u8 key);
