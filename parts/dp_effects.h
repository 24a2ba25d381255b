// dp_effects.h -- drawing toolkit shared by the demo parts: clipped lines, integer rotation in
// 12-bit fixed point (angles in tenths of a degree), translation and a stable merge sort.
#pragma once
#include "kor_types.h"

// Clipped lines; never write outside the W x H surface.
void DrawLine32(u32* dst, int W, int H, int x1, int y1, int x2, int y2, u32 colour);
void DrawLine16(u16* dst, int W, int H, int x1, int y1, int x2, int y2, u16 colour);

// Integer rotation, 4096 = 1.0; products are normalised by >> 12 rounded toward zero.
void compute_irotation_matrix(int angleY, int angleX, int angleZ, int m[9]);
void apply_irotation_matrix(int* x, int* y, int* z, const int m[9]);
void combine_irotation(int a[9], const int b[9]);
void compute_translation(int* x, int* y, int* z, int dx, int dy, int dz);

// Stable sort of n records of size bytes; cmp > 0 means the first record must come after the second.
void kor_qsort(void* base, int n, int size, int (*cmp)(const void*, const void*));

// Single-precision twins of the rotation routines (1.0 = unity).
void compute_rotation_matrix(int angleY, int angleX, int angleZ, float m[9]);
void apply_rotation_matrix(int* x, int* y, int* z, const float m[9]);
void combine_rotation(float a[9], const float b[9]);
