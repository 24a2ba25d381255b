// main_trig.h -- the sine and cosine tables (4096 steps a turn) and the integer trigonometry
// that the effects use instead of floating point. Angles are fractions num/den of a turn.
#pragma once
#include "kor_types.h"

// 32768 + trunc(32768 sin) per step, 1..65535; g_COS[i] = g_SIN[(i + 1024) & 4095].
extern s32 g_SIN[4096];
extern s32 g_COS[4096];

// amp x sin (cos) of num/den of a turn: rounded, and the fast forms truncated. amp 0..32768,
// |num| below 2^19, den not 0.
int _intsin(int amp, int num, int den);
int _intsinFast(int amp, int num, int den);
int _intcos(int amp, int num, int den);
int _intcosFast(int amp, int num, int den);
// 1024 x cos of num/den of a turn, -1024..1023.
int _intcosFast1024(int num, int den);

// Builds both tables and copies them into the block shared with the second processor.
void precalc_sincos();
// The same without the copy: the tables alone.
void KOR_BuildSinCosTables();
