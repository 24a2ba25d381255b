// dp_scenes2.h -- scenes of the main effects part between the title and the greetings: the cube
// of balls over its checkerboard floor, the X-ray mix, the gear room and the checker distortion.
#pragma once
#include "kor_types.h"

// One pre-scaled ball picture: ulWidth, ulHeight, then ulWidth*ulHeight pixels row-major, each 0
// (transparent) or 0xFF000000 | 0xRRGGBB (opaque). The pixels follow the two words directly.
typedef struct {
    u32 ulWidth;
    u32 ulHeight;
} MIP_LEVEL;

static inline const u32* MIP_LEVEL_PIXELS(const MIP_LEVEL* pLevel)
{
    return (const u32*)pLevel + 2;
}

// The ball levels in the shared block: six sets of 0x10000 bytes, each a table of
// BALL_MIP_COUNT pointers at its start and the records from BALL_MIP_RECORDS on.
enum : u32 {
    BALL_MIP_SETS = 6,
    BALL_MIP_COUNT = 28,
    BALL_MIP_SET_SIZE = 0x10000,
    BALL_MIP_RECORDS = 0x1000,
    BALL_MIP_MIN = 4,
    BALL_MIP_MAX = 32,
};

// Builds n records of src one after another from out, level i of the size
// minW + i*(maxW - minW)/(n - 1) by minH + i*(maxH - minH)/(n - 1), and points levels[i] at each.
void Compute_Mipmap(u32** levels, u32* out, const u32* src, int srcW, int srcH, int n, int minW,
                    int maxW, int minH, int maxH);

// Ball cube, for the main part's time t (41500..61499).
void Draw_3DBalls2(u32* frame, int t);
// Orders records whose third i32 is the depth: 1 when the first lies farther, -1 nearer, 0 equal.
int comparator_3dballs(const void* a, const void* b);
// Sky and perspective floor over the whole frame.
void Draw_CheckBoard(u32* frame, int t);
// One floor row at frame row y; returns 80.
int Draw_CheckBoardLine(u32* frame, int y, int size, int pos, int scale, const u32 pair[2]);
// Draws levels[level] centred on (cx, cy) in a W x H frame with the balls' clipping.
void Draw_Mipmap(u32* frame, int W, int H, u32** levels, int level, int cx, int cy);
// A turning sheet of 8x8 balls over the floor.
void Draw_3DBalls(u32* frame, int t);

// X-ray mix of four copies of a 160-wide keyed picture of the given height (at least 120).
void Draw_LighterMixImages(u32* frame, int t, const u32* picture, int height);
// Row-wise zooming checker pattern, t in ms from 0.
void Draw_CheckerDistorsion(u32* frame, int t);

// Gear room, t in ms from 0.
void Draw_Gears(u32* frame, int t);
