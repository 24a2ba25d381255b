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

// One slot of the ball cube: home position (fixed) and the face colour it shows (0..5).
typedef struct {
    s32 x, y, z, face;
} RUBIC_SLOT;

// One slice turn of the cube's script.
typedef struct {
    s32 lDelay;         // ms to wait after the previous turn ended
    s32 lAxis;          // 0 about Y, 1 about X, 2 about Z
    s32 lLayer;         // 0 the negative slice, 1 the middle, 2 the positive
    s32 lQuarterTurns;  // signed, 900 tenths of a degree each
    s32 lDuration;      // ms
} RUBIC_INS;

enum : u32 { RUBIC_SLOTS = 54, RUBIC_TURNS = 5 };
extern const RUBIC_INS g_RubicScript[RUBIC_TURNS];

// Builds the 54 slots at their home positions with their own faces, and their slice masks.
void Rubic_BuildCube(RUBIC_SLOT slots[RUBIC_SLOTS], u16 mask[RUBIC_SLOTS]);
// Moves the faces of the slice that a finished turn carried round; positions stay at home.
void Rubic_RemapTurn(RUBIC_SLOT slots[RUBIC_SLOTS], const u16 mask[RUBIC_SLOTS], const RUBIC_INS* pTurn);
// The cube as the scene keeps it (home positions and the faces the turns produced so far), and
// the index of its next turn (RUBIC_TURNS when the script is done).
const RUBIC_SLOT* Rubic_GetCube();
int Rubic_GetTurnIndex();

// Ball cube, for the main part's time t (41500..61499).
void Draw_3DBalls2(u32* frame, int t);
// Index of the ball level (in a set of 28) for a ball at depth z: nearer balls get larger ones.
int Balls_LevelForDepth(int z);
// Draws projected balls sorted by ascending z (records of nInts i32: x and y from the frame's
// centre, z, and the face when nInts > 3, else face 0) from the far end of the array, so that a
// nearer ball covers a farther one.
void Balls_DrawFarToNear(u32* frame, const s32* records, int n, int nInts);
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
// Its curtain depth (rows at the top and at the bottom) and the room column at frame column 0.
int Gears_CurtainDepth(int t);
int Gears_WindowColumn(int t);
