// dp_effects.cpp -- drawing toolkit shared by the demo parts.
#include "dp_effects.h"

void DrawLine32(u32*, int, int, int, int, int, int, u32) {}
void DrawLine16(u16*, int, int, int, int, int, int, u16) {}
void compute_irotation_matrix(int, int, int, int m[9])
{
    for (int i = 0; i < 9; i++)
        m[i] = (i % 4 == 0) ? 4096 : 0;
}
void apply_irotation_matrix(int*, int*, int*, const int[9]) {}
void combine_irotation(int[9], const int[9]) {}
void compute_translation(int* x, int* y, int* z, int dx, int dy, int dz)
{
    *x += dx;
    *y += dy;
    *z += dz;
}
void kor_qsort(void*, int, int, int (*)(const void*, const void*)) {}
void compute_rotation_matrix(int, int, int, float m[9])
{
    for (int i = 0; i < 9; i++)
        m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
}
void apply_rotation_matrix(int*, int*, int*, const float[9]) {}
void combine_rotation(float[9], const float[9]) {}
