// dp_effects.cpp -- drawing toolkit shared by the demo parts: clipped lines, integer rotation in
// 12-bit fixed point, translation and a stable merge sort that moves each record only once.
#include "dp_effects.h"
#include "main_trig.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

// N(v): >> 12 rounded toward zero, so that N(-v) = -N(v) and turning back and forth is symmetric.
static inline s32 KORFL_MUL_NORM(s64 v)
{
    return (s32)(v >= 0 ? (v >> 12) : -((-v) >> 12));
}

// 16.16 to integer rounded toward zero ((a + 65535) >> 16 with an arithmetic shift when negative).
static inline s64 trunc16(s64 a)
{
    return a >= 0 ? (a >> 16) : ((a + 65535) >> 16);
}

// The clipping runs in 64 bits so that ends far outside the surface cannot overflow the 16.16
// products; the stepped range is always inside 0..W-1 (or 0..H-1), and plot() drops the few
// pixels that the truncated slope carries outside.
template <typename PIX>
static void DrawLineT(PIX* dst, int W, int H, int x1, int y1, int x2, int y2, PIX colour)
{
    if (!dst || W <= 0 || H <= 0)
        return;
    auto plot = [&](s64 x, s64 y) {
        if (x >= 0 && x < W && y >= 0 && y < H)
            dst[y * W + x] = colour;
    };

    // Vertical and horizontal lines: a clipped span along one axis at a fixed other coordinate.
    auto span = [&](int fixed, int limitFixed, int a, int b, int limitRun, bool bVertical) {
        if (fixed < 0 || fixed >= limitFixed)
            return;
        int lo = a < b ? a : b, hi = a < b ? b : a;
        lo = lo < 0 ? 0 : lo;
        hi = hi > limitRun - 1 ? limitRun - 1 : hi;
        for (int v = lo; v <= hi; v++)
            bVertical ? plot(fixed, v) : plot(v, fixed);
    };
    if (x1 == x2) {
        span(x1, W, y1, y2, H, true);
        return;
    }
    if (y1 == y2) {
        span(y1, H, x1, x2, W, false);
        return;
    }

    s64 dx = (s64)x2 - x1, dy = (s64)y2 - y1;
    bool steep = (dx < 0 ? -dx : dx) <= (dy < 0 ? -dy : dy);
    // Major axis u, minor axis v; the steep case is the shallow one with the axes exchanged.
    s64 us, vs, ue, ve;
    s64 U = steep ? H : W, V = steep ? W : H;
    if (!steep) {
        us = x1 < x2 ? x1 : x2;  vs = x1 < x2 ? y1 : y2;
        ue = x1 < x2 ? x2 : x1;  ve = x1 < x2 ? y2 : y1;
    } else {
        us = y1 < y2 ? y1 : y2;  vs = y1 < y2 ? x1 : x2;
        ue = y1 < y2 ? y2 : y1;  ve = y1 < y2 ? x2 : x1;
    }
    if (us >= U || ue < 0)
        return;
    s64 slope = ((ve - vs) * 65536) / (ue - us);  // truncates toward zero

    if (us < 0) {
        vs += trunc16(-us * slope);
        us = 0;
    }
    if (ue >= U) {
        ve += trunc16((U - 1 - ue) * slope);
        ue = U - 1;
    }
    if (slope == 0) {
        // Slopes flatter than 1/65536 keep the minor coordinate for the whole line: the clip
        // along the minor axis would divide by zero, and is not needed.
        if (vs < 0 || vs >= V)
            return;
    } else if (vs >= ve) {
        if (ve < 0)
            ue -= (-ve * 65536) / (-slope);
        if (vs >= V) {
            us += ((vs - V + 1) * 65536) / (-slope);
            vs = V - 1;
        }
    } else {
        if (vs < 0) {
            us += (-vs * 65536) / slope;
            vs = 0;
        }
        if (ve >= V)
            ue -= ((ve - V + 1) * 65536) / slope;
    }
    s64 acc = 0;
    for (s64 u = us; u <= ue; u++) {
        if (steep)
            plot(vs + trunc16(acc), u);
        else
            plot(u, vs + trunc16(acc));
        acc += slope;
    }
}

void DrawLine32(u32* dst, int W, int H, int x1, int y1, int x2, int y2, u32 colour)
{
    DrawLineT<u32>(dst, W, H, x1, y1, x2, y2, colour);
}

void DrawLine16(u16* dst, int W, int H, int x1, int y1, int x2, int y2, u16 colour)
{
    DrawLineT<u16>(dst, W, H, x1, y1, x2, y2, colour);
}

void compute_irotation_matrix(int angleY, int angleX, int angleZ, int m[9])
{
    const s32 cY = _intcos(4096, angleY, 3600), sY = _intsin(4096, angleY, 3600);
    const s32 cX = _intcos(4096, angleX, 3600), sX = _intsin(4096, angleX, 3600);
    const s32 cZ = _intcos(4096, angleZ, 3600), sZ = _intsin(4096, angleZ, 3600);
    // The three-factor products are normalised after their first pair, as the tables were tuned.
    const s32 sXsY = KORFL_MUL_NORM((s64)sX * sY);
    const s32 cXsY = KORFL_MUL_NORM((s64)cX * sY);
    m[0] = KORFL_MUL_NORM((s64)cY * cZ);
    m[1] = KORFL_MUL_NORM((s64)cX * sZ) + KORFL_MUL_NORM((s64)sXsY * cZ);
    m[2] = KORFL_MUL_NORM((s64)sX * sZ) - KORFL_MUL_NORM((s64)cXsY * cZ);
    m[3] = -KORFL_MUL_NORM((s64)cY * sZ);
    m[4] = KORFL_MUL_NORM((s64)cX * cZ) - KORFL_MUL_NORM((s64)sXsY * sZ);
    m[5] = KORFL_MUL_NORM((s64)sX * cZ) + KORFL_MUL_NORM((s64)cXsY * sZ);
    m[6] = sY;
    m[7] = -KORFL_MUL_NORM((s64)sX * cY);
    m[8] = KORFL_MUL_NORM((s64)cX * cY);
}

// Sum of three products in 32-bit two's-complement arithmetic (wrapping, never undefined).
static inline s32 dot32(const int* row, s32 x, s32 y, s32 z)
{
    u32 s = (u32)row[0] * (u32)x + (u32)row[1] * (u32)y + (u32)row[2] * (u32)z;
    return (s32)s;
}

void apply_irotation_matrix(int* x, int* y, int* z, const int m[9])
{
    const s32 ox = *x, oy = *y, oz = *z;
    *x = KORFL_MUL_NORM(dot32(m + 0, ox, oy, oz));
    *y = KORFL_MUL_NORM(dot32(m + 3, ox, oy, oz));
    *z = KORFL_MUL_NORM(dot32(m + 6, ox, oy, oz));
}

void combine_irotation(int a[9], const int b[9])
{
    int r[9];
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++)
            r[3 * row + col] = KORFL_MUL_NORM((s64)a[3 * row] * b[col] + (s64)a[3 * row + 1] * b[3 + col] +
                                              (s64)a[3 * row + 2] * b[6 + col]);
    memcpy(a, r, sizeof(r));
}

void compute_translation(int* x, int* y, int* z, int dx, int dy, int dz)
{
    *x += dx;
    *y += dy;
    *z += dz;
}

// Fallback when the temporary arrays cannot be had: a stable insertion sort by swapping
// neighbours in place (slow, but it needs no memory and still keeps equal records in order).
static void kor_qsort_inplace(u8* base, int n, int size, int (*cmp)(const void*, const void*))
{
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && cmp(base + (size_t)(j - 1) * size, base + (size_t)j * size) > 0; j--)
            for (int k = 0; k < size; k++) {
                u8 t = base[(size_t)(j - 1) * size + k];
                base[(size_t)(j - 1) * size + k] = base[(size_t)j * size + k];
                base[(size_t)j * size + k] = t;
            }
}

enum { QSORT_FIXED_N = 64, QSORT_FIXED_BYTES = 64 * 16 };

void kor_qsort(void* base, int n, int size, int (*cmp)(const void*, const void*))
{
    if (n <= 0 || size < 1 || !base || !cmp)
        return;
    u8* const rec = (u8*)base;
    // The presentation sorts at most 64 records of 16 bytes: those sizes never allocate.
    u32 fixedA[QSORT_FIXED_N], fixedB[QSORT_FIXED_N];
    alignas(16) u8 fixedOut[QSORT_FIXED_BYTES];
    const size_t bytes = (size_t)n * (size_t)size;
    const bool bFixed = n <= QSORT_FIXED_N && bytes <= QSORT_FIXED_BYTES;
    u32* A = bFixed ? fixedA : (u32*)malloc(sizeof(u32) * (size_t)n);
    u32* B = bFixed ? fixedB : (u32*)malloc(sizeof(u32) * (size_t)n);
    u8* out = bFixed ? fixedOut : (u8*)malloc(bytes);
    if (!A || !B || !out) {
        free(bFixed ? nullptr : A);
        free(bFixed ? nullptr : B);
        free(bFixed ? nullptr : out);
        kor_qsort_inplace(rec, n, size, cmp);
        return;
    }

    int i = 0;
    for (; i + 1 < n; i += 2) {
        const u32 o0 = (u32)i * size, o1 = (u32)(i + 1) * size;
        const bool swap = cmp(rec + o0, rec + o1) > 0;
        A[i] = swap ? o1 : o0;
        A[i + 1] = swap ? o0 : o1;
    }
    if (n & 1)
        A[n - 1] = (u32)(n - 1) * size;

    u32* src = A;
    u32* dstOrd = B;
    for (int w = 2; w < n; w *= 2) {
        int p = 0;
        for (; p + w < n; p += 2 * w) {
            int l = p, le = p + w, r = p + w, re = (p + 2 * w < n) ? p + 2 * w : n, k = p;
            while (l < le && r < re)
                dstOrd[k++] = cmp(rec + src[l], rec + src[r]) > 0 ? src[r++] : src[l++];
            while (l < le)
                dstOrd[k++] = src[l++];
            while (r < re)
                dstOrd[k++] = src[r++];
        }
        for (; p < n; p++)
            dstOrd[p] = src[p];  // a last run without a partner
        u32* t = src;
        src = dstOrd;
        dstOrd = t;
    }

    for (int k = 0; k < n; k++)
        memcpy(out + (size_t)k * size, rec + src[k], (size_t)size);
    memcpy(rec, out, bytes);
    if (!bFixed) {
        free(A);
        free(B);
        free(out);
    }
}

void compute_rotation_matrix(int angleY, int angleX, int angleZ, float m[9])
{
    const float k = 6.2831855f / 3600.0f;
    const float cY = cosf(angleY * k), sY = sinf(angleY * k);
    const float cX = cosf(angleX * k), sX = sinf(angleX * k);
    const float cZ = cosf(angleZ * k), sZ = sinf(angleZ * k);
    m[0] = cY * cZ;
    m[1] = cX * sZ + sX * sY * cZ;
    m[2] = sX * sZ - cX * sY * cZ;
    m[3] = -cY * sZ;
    m[4] = cX * cZ - sX * sY * sZ;
    m[5] = sX * cZ + cX * sY * sZ;
    m[6] = sY;
    m[7] = -sX * cY;
    m[8] = cX * cY;
}

void apply_rotation_matrix(int* x, int* y, int* z, const float m[9])
{
    const float ox = (float)*x, oy = (float)*y, oz = (float)*z;
    *x = (int)(m[0] * ox + m[1] * oy + m[2] * oz);
    *y = (int)(m[3] * ox + m[4] * oy + m[5] * oz);
    *z = (int)(m[6] * ox + m[7] * oy + m[8] * oz);
}

// Plain single-precision product: a becomes a x b (applying it equals applying b, then a).
void combine_rotation(float a[9], const float b[9])
{
    float r[9];
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++)
            r[3 * row + col] = a[3 * row] * b[col] + a[3 * row + 1] * b[3 + col] + a[3 * row + 2] * b[6 + col];
    memcpy(a, r, sizeof(r));
}
