// dp_testCode_balls.cpp -- the cube of balls, its pre-scaled ball levels and the checkerboard floor.
#include "dp_scenes2.h"

void Compute_Mipmap(u32** levels, u32* out, const u32* src, int srcW, int srcH, int n, int minW,
                    int maxW, int minH, int maxH)
{
    (void)levels; (void)out; (void)src; (void)srcW; (void)srcH; (void)n;
    (void)minW; (void)maxW; (void)minH; (void)maxH;
}

void Draw_3DBalls2(u32* frame, int t) { (void)frame; (void)t; }
int comparator_3dballs(const void* a, const void* b) { (void)a; (void)b; return 0; }
void Draw_CheckBoard(u32* frame, int t) { (void)frame; (void)t; }
int Draw_CheckBoardLine(u32* frame, int y, int size, int pos, int scale, const u32 pair[2])
{
    (void)frame; (void)y; (void)size; (void)pos; (void)scale; (void)pair;
    return 80;
}
void Draw_Mipmap(u32* frame, int W, int H, u32** levels, int level, int cx, int cy)
{
    (void)frame; (void)W; (void)H; (void)levels; (void)level; (void)cx; (void)cy;
}
void Draw_3DBalls(u32* frame, int t) { (void)frame; (void)t; }
