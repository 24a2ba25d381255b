// dp_testCode_balls.cpp -- the cube of balls: its pre-scaled ball levels, the spiral that gathers
// into the cube, the scripted slice turns, the tumbling and the checkerboard floor below it.
#include "dp_scenes2.h"
#include "dp_effects.h"
#include "dp_testCode.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main_trig.h"

enum { FRAME_W = 160, FRAME_H = 120 };

const RUBIC_INS g_RubicScript[RUBIC_TURNS] = {
    {11000, 0, 0, +1, 800}, {300, 1, 1, -2, 1600}, {100, 2, 2, -1, 800},
    {200, 0, 1, +2, 1600},  {300, 2, 0, -3, 2400},
};

static RUBIC_SLOT nRubicCube[RUBIC_SLOTS];
static u16 rotmask[RUBIC_SLOTS];
static int s_bInitRubic;
static int s_rubicInsIndex;
static int s_curInsStartTime;

void Compute_Mipmap(u32** levels, u32* out, const u32* src, int srcW, int srcH, int n, int minW,
                    int maxW, int minH, int maxH)
{
    const int dn = n == 1 ? 1 : n - 1;
    for (int i = 0; i < n; i++) {
        const int w = minW + (i * (maxW - minW)) / dn;
        const int h = minH + (i * (maxH - minH)) / dn;
        levels[i] = out;
        *out++ = (u32)w;
        *out++ = (u32)h;
        // Nearest neighbour with both ends included; only fully opaque pixels survive, so that
        // each frame needs one test per pixel and no blending.
        const int dw = w - 1 > 1 ? w - 1 : 1, dh = h - 1 > 1 ? h - 1 : 1;
        for (int r = 0; r < h; r++) {
            const u32* row = src + ((r * (srcH - 1)) / dh) * srcW;
            for (int c = 0; c < w; c++) {
                const u32 p = row[(c * (srcW - 1)) / dw];
                *out++ = (p >> 24) == 255 ? p : 0;
            }
        }
    }
}

// Copies a level with its top left at (x0, y0) into a W x H frame. The right and bottom limits
// are W - 1 and H - 1: the last column and row are never drawn by a ball.
static void DrawLevelAt(u32* frame, int W, int H, const u32* level, int x0, int y0)
{
    const int w = (int)level[0], h = (int)level[1];
    const u32* px = level + 2;
    if (x0 < -w || x0 >= W || y0 < -h || y0 >= H)
        return;
    int x1 = x0 + w, y1 = y0 + h;
    if (x1 >= W)
        x1 = W - 1;
    if (y1 >= H)
        y1 = H - 1;
    int skipX = 0, skipY = 0;
    if (x0 < 0)
        skipX = -x0, x0 = 0;
    if (y0 < 0)
        skipY = -y0, y0 = 0;
    for (int y = y0; y < y1; y++) {
        const u32* src = px + (skipY + y - y0) * w + skipX;
        u32* dst = frame + y * W;
        for (int x = x0; x < x1; x++, src++)
            if (*src >> 24)
                dst[x] = *src & 0xFFFFFF;
    }
}

void Draw_Mipmap(u32* frame, int W, int H, u32** levels, int level, int cx, int cy)
{
    const u32* lev = levels[level];
    DrawLevelAt(frame, W, H, lev, cx - (((int)lev[0] + 1) >> 1), cy - (((int)lev[1] + 1) >> 1));
}

int Balls_LevelForDepth(int z)
{
    int L = 25 * z + 36864;
    if (L < 1)
        L = 1;
    L = (L * 28) >> 16;
    if (L > 27)
        L = 27;
    return 27 - L;
}

void Balls_DrawFarToNear(u32* frame, const s32* rec, int n, int nInts)
{
    DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
    for (int i = n - 1; i >= 0; i--) {
        const s32* b = rec + i * nInts;
        const int face = nInts > 3 ? b[3] : 0;
        Draw_Mipmap(frame, FRAME_W, FRAME_H, (u32**)pMem->BallMipLevels[face], Balls_LevelForDepth(b[2]),
                    b[0] + FRAME_W / 2, b[1] + FRAME_H / 2);
    }
}

int comparator_3dballs(const void* a, const void* b)
{
    const s32 za = ((const s32*)a)[2], zb = ((const s32*)b)[2];
    return za > zb ? 1 : (za < zb ? -1 : 0);
}

static int Layer(int v)
{
    return v < 0 ? 0 : (v == 0 ? 1 : 2);
}

void Rubic_BuildCube(RUBIC_SLOT slots[RUBIC_SLOTS], u16 mask[RUBIC_SLOTS])
{
    for (int f = 0; f < 6; f++)
        for (int n = 0; n < 9; n++) {
            const int c = (f & 1) ? 28 : -28, a = (n % 3) * 18 - 18, b = (n / 3) * 18 - 18;
            RUBIC_SLOT& s = slots[9 * f + n];
            if (f < 2)
                s = {a, b, c, f};
            else if (f < 4)
                s = {a, c, b, f};
            else
                s = {c, a, b, f};
            mask[9 * f + n] = (u16)(1u << Layer(s.y) | 1u << (3 + Layer(s.x)) | 1u << (6 + Layer(s.z)));
        }
}

// The matrix of a slice turn: the angle about the turn's own axis, the other two 0.
static void TurnMatrix(int axis, int angle, int m[9])
{
    compute_irotation_matrix(axis == 0 ? angle : 0, axis == 1 ? angle : 0, axis == 2 ? angle : 0, m);
}

void Rubic_RemapTurn(RUBIC_SLOT slots[RUBIC_SLOTS], const u16 mask[RUBIC_SLOTS], const RUBIC_INS* pTurn)
{
    const u16 bit = (u16)(1u << (3 * pTurn->lAxis + pTurn->lLayer));
    int old[RUBIC_SLOTS];
    for (int i = 0; i < (int)RUBIC_SLOTS; i++)
        old[i] = slots[i].face;
    int m[9];
    TurnMatrix(pTurn->lAxis, pTurn->lQuarterTurns * -900, m);
    // Each slot takes the face of the slot that the turn carried onto it: the one found by
    // turning back. The matrix is only nearly exact, so the nearest home position is taken.
    for (int i = 0; i < (int)RUBIC_SLOTS; i++) {
        if (!(mask[i] & bit))
            continue;
        int x = slots[i].x, y = slots[i].y, z = slots[i].z;
        apply_irotation_matrix(&x, &y, &z, m);
        int best = 0, bestDist = 0x100000;
        for (int j = 0; j < (int)RUBIC_SLOTS; j++) {
            if (!(mask[j] & bit))
                continue;
            const int dx = slots[j].x - x, dy = slots[j].y - y, dz = slots[j].z - z;
            const int dist = dx * dx + dy * dy + dz * dz;
            if (dist < bestDist)
                bestDist = dist, best = j;
        }
        slots[i].face = old[best];
    }
}

const RUBIC_SLOT* Rubic_GetCube()
{
    return nRubicCube;
}

int Rubic_GetTurnIndex()
{
    return s_rubicInsIndex;
}

// Step of the turn script for frame time t: turns the slice of the local copy while a turn runs
// and moves the faces when it has ended.
static void Rubic_ScriptStep(RUBIC_SLOT* local, int t)
{
    if (s_rubicInsIndex > 4)
        return;
    const RUBIC_INS& R = g_RubicScript[s_rubicInsIndex];
    const int s0 = s_curInsStartTime;
    if (t <= s0 + R.lDelay)
        return;
    const u16 bit = (u16)(1u << (3 * R.lAxis + R.lLayer));
    if (t < s0 + R.lDelay + R.lDuration) {
        const int eased = (3600 - _intcos(3600, t - s0 - R.lDelay, 2 * R.lDuration)) >> 1;
        int m[9];
        TurnMatrix(R.lAxis, R.lQuarterTurns * eased / 4, m);
        for (int i = 0; i < (int)RUBIC_SLOTS; i++)
            if (rotmask[i] & bit)
                apply_irotation_matrix(&local[i].x, &local[i].y, &local[i].z, m);
        return;
    }
    Rubic_RemapTurn(nRubicCube, rotmask, &R);
    for (int i = 0; i < (int)RUBIC_SLOTS; i++)
        local[i].face = nRubicCube[i].face;
    s_rubicInsIndex++;
    s_curInsStartTime = t;
}

void Draw_3DBalls2(u32* frame, int t)
{
    const int tt = t - 41500;
    if (!s_bInitRubic) {
        Rubic_BuildCube(nRubicCube, rotmask);
        s_bInitRubic = 1;
        s_curInsStartTime = t;
    }
    RUBIC_SLOT local[RUBIC_SLOTS];
    for (int i = 0; i < (int)RUBIC_SLOTS; i++)
        local[i] = nRubicCube[i];

    // The opening spiral: every ball on a turning spiral, blended into its slot over 6..10 s.
    if (tt <= 9999) {
        const int b = tt > 6000 ? (3600 - _intcos(3600, t - 47500, 8000)) >> 1 : 0;
        const int s = 3600 - b;
        for (int i = 0; i < (int)RUBIC_SLOTS; i++) {
            const int ti = t + 170 * i;
            local[i].x = (b * local[i].x + _intcos(i + 12, ti, 4000) * s) / 3600;
            local[i].y = (b * local[i].y + _intsin(i + 12, ti, 4000) * s) / 3600;
            local[i].z = (b * local[i].z + (s * (58 - i) * (58 - i)) / 24) / 3600;
        }
    }

    Rubic_ScriptStep(local, t);

    // Tumbling and bobbing; at the end the cube drops and comes towards the viewer.
    int m[9];
    compute_irotation_matrix(_intsin(3600, t, 40000), _intsin(3600, t, 36000), _intsin(3600, t, 24000), m);
    int dy = _intsin(30, t, 5000) - 20, dz = _intsin(150, t, 6000) + 500;
    if (t > 59500) {
        dy += 80 - _intcos(80, t - 59500, 4000);
        dz += _intcos(300, t - 59500, 4000) - 300;
    }
    for (RUBIC_SLOT& b : local) {
        apply_irotation_matrix(&b.x, &b.y, &b.z, m);
        compute_translation(&b.x, &b.y, &b.z, 0, dy, dz);
        b.x = b.x * 800 / (b.z + 800);
        b.y = b.y * 800 / (b.z + 800);
    }
    kor_qsort(local, RUBIC_SLOTS, sizeof(RUBIC_SLOT), comparator_3dballs);

    if (t <= 46499) {
        Draw_Title(frame, t);
        if (tt < 3000) {
            // The balls rise from 150 rows below into place.
            const int rise = (_intcos(150, tt, 6000) + 150) >> 1;
            for (RUBIC_SLOT& b : local)
                b.y += rise;
        }
    } else {
        Draw_CheckBoard(frame, t - 5000);
    }
    Balls_DrawFarToNear(frame, &local[0].x, RUBIC_SLOTS, 4);
}

// One floor row outward from the centre: one position value per column pair serves both halves.
static void FloorRow(u32* row, int pos, int scale, int half, const u32 pair[2])
{
    for (int i = 0; i < 80; i++) {
        const int d = (i * 65536) / scale;
        row[80 + i] = pair[((pos + d) / half) & 1];
        row[79 - i] = pair[((pos - d - 1) / half) & 1];
    }
}

int Draw_CheckBoardLine(u32* frame, int y, int size, int pos, int scale, const u32 pair[2])
{
    const int half = size >> 1;
    // Off the frame, or a size or scale that would divide by zero: nothing to draw.
    if (y < 0 || y >= FRAME_H || half <= 0 || scale <= 0)
        return 80;
    FloorRow(frame + y * FRAME_W, pos, scale, half, pair);
    return 80;
}

void Draw_CheckBoard(u32* frame, int T)
{
    const int e = T - 41500;
    int rows;
    u32 sky = 0x334275;
    if (e <= 1799) {
        rows = (52 - _intcosFast(52, e, 3600)) >> 1;
    } else if (e <= 13500) {
        rows = 52;
    } else {
        rows = _intcosFast(104, T - 55000, 5000) >> 1;
        sky = rows <= 0 ? 0
                        : ((u32)((51 * rows / 52) & 0xFF) << 16) | ((u32)((66 * rows / 52) & 0xFF) << 8) |
                              (u32)((117 * rows / 52) & 0xFF);
    }
    // A sunk floor has a negative row count: the sky then covers exactly the frame, no more.
    const int skyRows = rows <= 0 ? FRAME_H : FRAME_H - rows;
    KOR_FAST_MEMSET(frame, sky, skyRows * FRAME_W * 4);
    if (rows <= 0)
        return;
    const int base = T / 28 + 100;
    const int wobble = _intsinFast(3200, T, 4000);
    for (int r = 0; r < rows; r++) {
        const int k = 52 - r;
        const int P = (wobble + k * k + k * k * k / 52 + 3200 + T) / 1200;
        const u32 pair[2] = {(P & 1) ? 0xA0A070u : 0x505030u, (P & 1) ? 0x505030u : 0xA0A070u};
        FloorRow(frame + (FRAME_H - rows + r) * FRAME_W, base, 32768 + 656 * r, 16, pair);
    }
}

void Draw_3DBalls(u32* frame, int t)
{
    s32 balls[64][3];
    int mYX[9], mZ[9];
    compute_irotation_matrix(_intsin(3600, t, 30000), 450, 0, mYX);
    compute_irotation_matrix(0, 0, _intsin(3600, t, 14000), mZ);
    combine_irotation(mZ, mYX);  // the sheet's own turn first, then the roll about Z
    const int ox = _intsin(10, t, 6000), oy = _intcos(8, t, 6000), oz = _intsin(200, t, 8000) + 500;
    for (int i = 0; i < 64; i++) {
        int x = (i % 8) * 12 - 48, y = (i / 8) * 12 - 48;
        int z = _intcos(5, (i / 8) * 400 + t, 2000) + _intsin(30, (i % 8) * 450 + t, 4000);
        apply_irotation_matrix(&x, &y, &z, mZ);
        compute_translation(&x, &y, &z, ox, oy, oz);
        balls[i][0] = x * 800 / (z + 800);
        balls[i][1] = y * 800 / (z + 800);
        balls[i][2] = z;
    }
    Draw_CheckBoard(frame, t);
    kor_qsort(balls, 64, sizeof(balls[0]), comparator_3dballs);
    Balls_DrawFarToNear(frame, &balls[0][0], 64, 3);
}
