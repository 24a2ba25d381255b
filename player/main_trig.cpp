// main_trig.cpp -- the sine and cosine tables and the integer trigonometry read through them.
#include "main_trig.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include <cmath>

s32 g_SIN[4096];
s32 g_COS[4096];

void KOR_BuildSinCosTables()
{
    // The turn is computed as written, with the short 2 pi and 1/4096: the second processor's
    // copies and every effect depend on exactly these entries.
    for (int i = 0; i < 1024; i++) {
        s32 v = (s32)(sin(i * 6.28318530718 * 0.000244140625) * 32768.0);
        // Mirrored about 1023.5 and 3071.5, so 1023 and 1024 are both the peak.
        g_SIN[i] = g_SIN[2047 - i] = 32768 + v;
        g_SIN[2048 + i] = g_SIN[4095 - i] = 32768 - v;
    }
    for (int i = 0; i < 4096; i++)
        g_COS[i] = g_SIN[(i + 1024) & 4095];
}

void precalc_sincos()
{
    KOR_BuildSinCosTables();
    DUALCORE_SHARED_MEM* pShared = KOR_SharedMem();
    for (int i = 0; i < 4096; i++) {
        pShared->lSinTable[i] = g_SIN[i];
        pShared->lCosTable[i] = g_COS[i];
    }
}

// The products are formed in unsigned 32 bits: 2 x 32768 x 65535 still fits there, and an
// amplitude out of range wraps instead of overflowing.
static inline int KOR_TrigScale(int amp, s32 entry, u32 ulRound)
{
    u32 product = 2u * (u32)amp * (u32)entry;
    return (int)((product + ulRound) >> 16) - amp;
}

// num << 12 in 32 bits; the quotient truncates toward zero and its low 12 bits wrap negative
// angles into the table. The rounding term den >> 1 floors (arithmetic shift).
static inline int KOR_TrigIndexRounded(int num, int den)
{
    return (int)((s32)(((u32)num << 12) + (u32)(den >> 1)) / den) & 4095;
}

static inline int KOR_TrigIndex(int num, int den)
{
    return (int)((s32)((u32)num << 12) / den) & 4095;
}

int _intsin(int amp, int num, int den)
{
    return KOR_TrigScale(amp, g_SIN[KOR_TrigIndexRounded(num, den)], 0x8000);
}

int _intsinFast(int amp, int num, int den)
{
    return KOR_TrigScale(amp, g_SIN[KOR_TrigIndex(num, den)], 0);
}

int _intcos(int amp, int num, int den)
{
    return KOR_TrigScale(amp, g_COS[KOR_TrigIndexRounded(num, den)], 0x8000);
}

int _intcosFast(int amp, int num, int den)
{
    return KOR_TrigScale(amp, g_COS[KOR_TrigIndex(num, den)], 0);
}

int _intcosFast1024(int num, int den)
{
    return (g_COS[KOR_TrigIndex(num, den)] >> 5) - 1024;
}
