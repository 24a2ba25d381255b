// Ball cube: its pre-scaled ball levels, the level chosen for a depth, the clipped ball copy, the
// slice turns that move the face colours, the checkerboard floor, and the scene through the real
// program.
#include "scenes2_util.h"
#include <algorithm>
#include <map>

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

const u32 FLOOR_LIGHT = 0xA0A070, FLOOR_DARK = 0x505030, SKY = 0x334275;

int Width(const u32* level) { return (int)level[0]; }
int Height(const u32* level) { return (int)level[1]; }

// A 32x32 source whose pixels say where they came from, with a chosen alpha by column.
std::vector<u32> Source(u32 (*alpha)(int x, int y))
{
    std::vector<u32> src(32 * 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            src[y * 32 + x] = alpha(x, y) << 24 | (u32)(y + 1) << 8 | (u32)(x + 1);
    return src;
}

u32 Opaque(int, int) { return 255; }

// The level records of one set, built from src.
struct Levels {
    std::vector<u32*> table = std::vector<u32*>(BALL_MIP_COUNT);
    std::vector<u32> records = std::vector<u32>(0x10000 / 4, 0xDEADBEEF);
    explicit Levels(const std::vector<u32>& src, int n = BALL_MIP_COUNT)
    {
        Compute_Mipmap(table.data(), records.data(), src.data(), 32, 32, n, 4, 32, 4, 32);
    }
};

bool IsFloor(u32 p) { return p == FLOOR_LIGHT || p == FLOOR_DARK; }

}  // namespace

TEST(BallLevels, SizesRunFromFourToThirtyThenThirtyTwo) {
    Levels lv(Source(Opaque));
    int expectOffset = 0;
    for (int i = 0; i < (int)BALL_MIP_COUNT; i++) {
        const int want = i < 27 ? 4 + i : 32;
        ASSERT_EQ(Width(lv.table[i]), want) << "level " << i;
        ASSERT_EQ(Height(lv.table[i]), want) << "level " << i;
        // Records follow one another: two size words, then the pixels.
        ASSERT_EQ(lv.table[i] - lv.records.data(), expectOffset) << "level " << i;
        expectOffset += 2 + want * want;
    }
    EXPECT_EQ(expectOffset * 4, 42084) << "bytes of records in one set";
    EXPECT_EQ(lv.records[expectOffset], 0xDEADBEEFu) << "nothing written past the last record";
}

TEST(BallLevels, NearestNeighbourKeepsBothEnds) {
    Levels lv(Source(Opaque));
    const u32* l0 = lv.table[0];  // 4x4: source columns and rows 0, 10, 20, 31
    const int pick[4] = {0, 10, 20, 31};
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(l0[2 + r * 4 + c], 0xFF000000u | (u32)(pick[r] + 1) << 8 | (u32)(pick[c] + 1)) << r << "," << c;
    const u32* l27 = lv.table[27];  // 32x32: the source itself
    for (int i = 0; i < 32 * 32; i++)
        ASSERT_EQ(l27[2 + i], 0xFF000000u | (u32)(i / 32 + 1) << 8 | (u32)(i % 32 + 1)) << i;
}

TEST(BallLevels, OnlyFullyOpaquePixelsSurvive) {
    static const u32 alphas[8] = {0, 1, 127, 128, 200, 254, 255, 255};
    Levels lv(Source([](int x, int) { return alphas[x % 8]; }));
    const u32* l27 = lv.table[27];
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const u32 p = l27[2 + y * 32 + x];
            if (alphas[x % 8] == 255)
                ASSERT_EQ(p, 0xFF000000u | (u32)(y + 1) << 8 | (u32)(x + 1)) << x << "," << y;
            else
                ASSERT_EQ(p, 0u) << "alpha " << alphas[x % 8] << " at " << x << "," << y;
        }
}

TEST(BallLevels, OneLevelIsTheSmallestSize) {
    Levels lv(Source(Opaque), 1);
    EXPECT_EQ(Width(lv.table[0]), 4);
    EXPECT_EQ(Height(lv.table[0]), 4);
    EXPECT_EQ(lv.records[2 + 16], 0xDEADBEEFu);
}

TEST(BallPictures, OpaqueOrClearInTheSixFaceColours) {
    const u32* balls[6] = {BALL3D, BALL3D2, BALL3D3, BALL3D4, BALL3D5, BALL3D6};
    for (int k = 0; k < 6; k++) {
        double sum[3] = {0, 0, 0};
        int opaque = 0;
        for (int i = 0; i < 32 * 32; i++) {
            const u32 a = balls[k][i] >> 24;
            ASSERT_TRUE(a == 0 || a == 255) << "ball " << k << " pixel " << i << " alpha " << a;
            if (!a)
                continue;
            opaque++;
            for (int c = 0; c < 3; c++)
                sum[c] += (balls[k][i] >> (16 - 8 * c)) & 255;
        }
        EXPECT_GT(opaque, 700) << "ball " << k;
        const double r = sum[0] / opaque, g = sum[1] / opaque, b = sum[2] / opaque;
        switch (k) {
        case 0: EXPECT_TRUE(b > 1.5 * r && b > 1.5 * g) << "blue"; break;
        case 1: EXPECT_TRUE(r > 2 * g && r > 2 * b) << "red"; break;
        case 2: EXPECT_TRUE(g > 2 * r && g > 2 * b) << "green"; break;
        case 3: EXPECT_TRUE(r > 2 * b && g > 2 * b && std::abs(r - g) < 0.25 * r) << "yellow"; break;
        case 4: EXPECT_TRUE(r > 1.4 * g && g > 2 * b) << "orange"; break;
        case 5: EXPECT_TRUE(std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 100) << "white"; break;
        }
    }
}

TEST(BallDepth, NearerBallsTakeLargerLevels) {
    struct Case { int z, size; };
    Levels lv(Source(Opaque));
    for (Case c : {Case{0, 16}, Case{500, 10}, Case{-1381, 32}, Case{-1380, 30}, Case{-100000, 32},
                   Case{100000, 4}}) {
        const int level = Balls_LevelForDepth(c.z);
        ASSERT_GE(level, 0);
        ASSERT_LT(level, 28);
        EXPECT_EQ(Width(lv.table[level]), c.size) << "z = " << c.z;
    }
    for (int z = -2000; z < 2000; z++)
        ASSERT_GE(Balls_LevelForDepth(z), Balls_LevelForDepth(z + 1)) << "farther never larger, z = " << z;
}

TEST(BallDrawing, ClippedCopiesStayAlignedAndInsideTheFrame) {
    Levels lv(Source(Opaque));
    u32** t = lv.table.data();
    struct Case {
        int cx, cy;
        int x0, y0, x1, y1;  // frame area drawn, ends exclusive
        int skipX, skipY;    // level columns and rows cut off at the left and top
    };
    // Level 27 is 32x32, centred at (cx, cy): top left at (cx - 16, cy - 16).
    for (Case c : {Case{80, 60, 64, 44, 96, 76, 0, 0},      // whole
                   Case{80, 5, 64, 0, 96, 21, 0, 11},       // past the top: the lower rows show
                   Case{3, 60, 0, 44, 19, 76, 13, 0},       // past the left
                   Case{150, 110, 134, 94, 159, 119, 0, 0},  // never column 159 nor row 119
                   Case{-20, 60, 0, 0, 0, 0, 0, 0},         // wholly outside
                   Case{80, 200, 0, 0, 0, 0, 0, 0}}) {
        S2_Frame f;
        f.fill(0x123456);
        Draw_Mipmap(f.px(), S2_FW, S2_FH, t, 27, c.cx, c.cy);
        EXPECT_EQ(f.touchedGuard(), -1) << c.cx << "," << c.cy;
        for (int y = 0; y < S2_FH; y++)
            for (int x = 0; x < S2_FW; x++) {
                const bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                const int lx = x - c.x0 + c.skipX, ly = y - c.y0 + c.skipY;
                const u32 want = in ? ((u32)(ly + 1) << 8 | (u32)(lx + 1)) : 0x123456;
                ASSERT_EQ(f.at(x, y), want) << "ball at " << c.cx << "," << c.cy << ": pixel " << x << "," << y;
            }
    }
}

TEST(BallDrawing, ClearPixelsLeaveTheFrame) {
    Levels lv(Source([](int x, int y) { return (u32)(((x + y) & 1) ? 255 : 0); }));
    S2_Frame f;
    f.fill(0x123456);
    Draw_Mipmap(f.px(), S2_FW, S2_FH, lv.table.data(), 27, 80, 60);
    for (int y = 44; y < 76; y++)
        for (int x = 64; x < 96; x++)
            ASSERT_EQ(f.at(x, y) == 0x123456u, ((x - 64 + y - 44) & 1) == 0) << x << "," << y;
}

TEST(BallDrawing, NearerBallsCoverFartherOnes) {
    S2_BuildBallLevels();
    // Sorted as the scene sorts them: ascending z, the nearest first.
    const s32 balls[3][4] = {{-4, 0, -300, 1}, {0, 0, 0, 0}, {4, 0, 400, 2}};
    S2_Frame f;
    f.fill(0);
    Balls_DrawFarToNear(f.px(), &balls[0][0], 3, 4);
    EXPECT_EQ(f.touchedGuard(), -1);
    // At the centre all three overlap: the red ball, nearest, shows.
    const u32 p = f.at(80, 60);
    EXPECT_GT((p >> 16) & 255, 2 * ((p >> 8) & 255)) << std::hex << p;
    EXPECT_GT((p >> 16) & 255, 2 * (p & 255)) << std::hex << p;
    // Right of the red ball's edge the blue one shows over the green.
    int blue = 0;
    for (int x = 80; x < 100; x++) {
        const u32 q = f.at(x, 60);
        blue += (q & 255) > 2 * ((q >> 8) & 255) && (q & 255) > ((q >> 16) & 255);
    }
    EXPECT_GT(blue, 0);
}

namespace {

// Exact quarter turns of a position about the script's axes (0 Y, 1 X, 2 Z), as the rotation
// matrix turns it for +900.
void QuarterTurn(int axis, int q, int& x, int& y, int& z)
{
    for (int k = 0; k < ((q % 4) + 4) % 4; k++) {
        const int ox = x, oy = y, oz = z;
        if (axis == 0)
            x = -oz, z = ox;
        else if (axis == 1)
            y = oz, z = -oy;
        else
            x = oy, y = -ox;
    }
}

std::map<int, int> ColourCounts(const RUBIC_SLOT* s)
{
    std::map<int, int> n;
    for (int i = 0; i < (int)RUBIC_SLOTS; i++)
        n[s[i].face]++;
    return n;
}

}  // namespace

TEST(Cube, SlotsSitOnTheirFacesWithTheirSliceMasks) {
    RUBIC_SLOT s[RUBIC_SLOTS];
    u16 mask[RUBIC_SLOTS];
    Rubic_BuildCube(s, mask);
    struct Case { int slot, x, y, z; u16 mask; };
    for (Case c : {Case{0, -18, -18, -28, 1 << 0 | 1 << 3 | 1 << 6}, Case{13, 0, 0, 28, 1 << 1 | 1 << 4 | 1 << 8},
                   Case{26, 18, -28, 18, 1 << 0 | 1 << 5 | 1 << 8}, Case{36, -28, -18, -18, 1 << 0 | 1 << 3 | 1 << 6},
                   Case{53, 28, 18, 18, 1 << 2 | 1 << 5 | 1 << 8}}) {
        EXPECT_EQ(s[c.slot].x, c.x) << c.slot;
        EXPECT_EQ(s[c.slot].y, c.y) << c.slot;
        EXPECT_EQ(s[c.slot].z, c.z) << c.slot;
        EXPECT_EQ(s[c.slot].face, c.slot / 9) << c.slot;
        EXPECT_EQ(mask[c.slot], c.mask) << c.slot;
    }
    // Every slice of the cube: 21 or 12 slots (a middle slice has no face of its own).
    for (int bit = 0; bit < 9; bit++) {
        int n = 0;
        for (int i = 0; i < (int)RUBIC_SLOTS; i++)
            n += (mask[i] >> bit) & 1;
        EXPECT_EQ(n, bit % 3 == 1 ? 12 : 21) << "bit " << bit;
    }
}

TEST(Cube, FinishedTurnShowsOnEachSlotTheColourCarriedOntoIt) {
    for (int axis = 0; axis < 3; axis++)
        for (int layer = 0; layer < 3; layer++)
            for (int q : {1, -1, 2, -3}) {
                RUBIC_SLOT s[RUBIC_SLOTS], before[RUBIC_SLOTS];
                u16 mask[RUBIC_SLOTS];
                Rubic_BuildCube(s, mask);
                for (int i = 0; i < (int)RUBIC_SLOTS; i++)
                    s[i].face = i;  // a label per slot, to follow each one
                memcpy(before, s, sizeof(s));
                const RUBIC_INS turn = {0, axis, layer, q, 800};
                Rubic_RemapTurn(s, mask, &turn);
                const u16 bit = (u16)(1u << (3 * axis + layer));
                for (int i = 0; i < (int)RUBIC_SLOTS; i++) {
                    EXPECT_EQ(s[i].x, before[i].x);
                    EXPECT_EQ(s[i].y, before[i].y);
                    EXPECT_EQ(s[i].z, before[i].z);
                    if (!(mask[i] & bit)) {
                        EXPECT_EQ(s[i].face, i) << "slot " << i << " is not in the slice";
                        continue;
                    }
                    // The slot whose home position the turn carries onto slot i.
                    int from = -1;
                    for (int j = 0; j < (int)RUBIC_SLOTS; j++) {
                        int x = before[j].x, y = before[j].y, z = before[j].z;
                        QuarterTurn(axis, q, x, y, z);
                        if ((mask[j] & bit) && x == before[i].x && y == before[i].y && z == before[i].z)
                            from = j;
                    }
                    ASSERT_GE(from, 0);
                    EXPECT_EQ(s[i].face, from) << "axis " << axis << " layer " << layer << " q " << q << " slot " << i;
                }
            }
}

TEST(Cube, TheScriptLeavesNineSlotsOfEveryColour) {
    RUBIC_SLOT s[RUBIC_SLOTS];
    u16 mask[RUBIC_SLOTS];
    Rubic_BuildCube(s, mask);
    int moved = 0;
    for (const RUBIC_INS& turn : g_RubicScript) {
        Rubic_RemapTurn(s, mask, &turn);
        for (auto [face, n] : ColourCounts(s))
            EXPECT_EQ(n, 9) << "face " << face;
    }
    for (int i = 0; i < (int)RUBIC_SLOTS; i++)
        moved += s[i].face != i / 9;
    EXPECT_GT(moved, 20) << "the turns mix the faces";
}

// The scene's statics are set on its first frame, so this plays the scene as the presentation
// does, from its first frame at 41500 ms, at 16 ms a frame.
TEST(CubeScene, PlaysItsScriptAndStaysInsideTheFrame) {
    S2_BuildBallLevels();
    S2_Frame f;
    std::vector<int> done;
    int index = Rubic_GetTurnIndex(), floorRows = 0, coloured = 0;
    ASSERT_EQ(index, 0) << "the scene must not have been drawn before";
    for (int t = 41500; t < 61500; t += 16) {
        Draw_3DBalls2(f.px(), t);
        ASSERT_EQ(f.touchedGuard(), -1) << "t = " << t;
        if (Rubic_GetTurnIndex() != index) {
            index = Rubic_GetTurnIndex();
            done.push_back(t - 41500);
            for (auto [face, n] : ColourCounts(Rubic_GetCube()))
                EXPECT_EQ(n, 9) << "face " << face << " after turn " << index;
        }
        if (t >= 48300 && t <= 60000) {
            // A ball never covers the last row, so the floor shows there whole.
            for (int x = 0; x < S2_FW; x++)
                floorRows += IsFloor(f.at(x, 119));
        }
        if (t >= 52000 && t < 52016) {
            // The gathered cube: many ball pixels in all six colours over sky and floor.
            for (int i = 0; i < S2_FW * S2_FH; i++)
                coloured += f.px()[i] != SKY && !IsFloor(f.px()[i]);
        }
    }
    EXPECT_EQ(floorRows, ((60000 - 48300) / 16 + 1) * S2_FW);
    EXPECT_GT(coloured, 1500);
    // Each turn ends on the first frame after its delay and duration, counted from the end of
    // the previous one: about 11800, 13700, 14600, 16400 and 19100 ms into the scene.
    ASSERT_EQ(done.size(), 5u);
    const int ends[5] = {11800, 13700, 14600, 16400, 19100};
    for (int k = 0; k < 5; k++) {
        EXPECT_GE(done[k], ends[k]) << "turn " << k;
        EXPECT_LE(done[k], ends[k] + 16 * (k + 1)) << "turn " << k;
    }
    // The last frame: the floor has sunk and the sky has gone black.
    Draw_3DBalls2(f.px(), 61499);
    for (int x = 0; x < S2_FW; x++)
        EXPECT_EQ(f.at(x, 119), 0u) << x;
}

TEST(Floor, RisesFromNothingToFiftyTwoRows) {
    S2_Frame f;
    Draw_CheckBoard(f.px(), 41500);  // e = 0
    for (int i = 0; i < S2_FW * S2_FH; i++)
        ASSERT_EQ(f.px()[i], SKY) << i;
    Draw_CheckBoard(f.px(), 41500 + 900);  // half risen: the far rows show at the bottom
    int risen = 0;
    while (risen < S2_FH && IsFloor(f.at(0, 119 - risen)))
        risen++;
    EXPECT_GT(risen, 10);
    EXPECT_LT(risen, 42);
    for (int e : {1800, 5000, 13500}) {
        f.fill(0);
        Draw_CheckBoard(f.px(), 41500 + e);
        for (int y = 0; y < S2_FH; y++)
            for (int x = 0; x < S2_FW; x++)
                ASSERT_TRUE(y < 68 ? f.at(x, y) == SKY : IsFloor(f.at(x, y))) << "e " << e << " at " << x << "," << y;
        EXPECT_EQ(f.touchedGuard(), -1);
    }
}

TEST(Floor, SquaresWidenTowardsTheViewer) {
    S2_Frame f;
    Draw_CheckBoard(f.px(), 41500 + 2000);
    for (int row : {68, 119}) {
        // Runs of one colour, leaving out the two cut by the frame's edges and the one where the
        // halves meet at the centre.
        std::vector<int> runs;
        int start = 0;
        for (int x = 1; x <= S2_FW; x++) {
            if (x < S2_FW && f.at(x, row) == f.at(x - 1, row))
                continue;
            if (start > 0 && x < S2_FW && !(start <= 80 && x > 79))
                runs.push_back(x - start);
            start = x;
        }
        ASSERT_GE(runs.size(), 4u) << row;
        for (int n : runs) {
            if (row == 68)
                EXPECT_EQ(n, 8) << "squares are 8 columns wide at the horizon";
            else
                EXPECT_TRUE(n == 16 || n == 17) << "about 16 columns wide at the bottom, not " << n;
        }
    }
}

TEST(Floor, SinkingFloorFadesTheSkyAndNeverRunsPastTheFrame) {
    int sawPartial = 0, sawBlack = 0;
    for (int T = 55000; T <= 56499; T += 7) {
        S2_Frame f;
        Draw_CheckBoard(f.px(), T);
        ASSERT_EQ(f.touchedGuard(), -1) << "T = " << T;
        int rows = 0;
        while (rows < S2_FH && IsFloor(f.at(0, 119 - rows)))
            rows++;
        if (rows == 0) {
            for (int i = 0; i < S2_FW * S2_FH; i++)
                ASSERT_EQ(f.px()[i], 0u) << "T = " << T << ": a sunk floor leaves black";
            sawBlack++;
            continue;
        }
        const u32 sky = (u32)(51 * rows / 52) << 16 | (u32)(66 * rows / 52) << 8 | (u32)(117 * rows / 52);
        for (int y = 0; y < S2_FH - rows; y++)
            ASSERT_EQ(f.at(17, y), sky) << "T = " << T << " with " << rows << " floor rows, row " << y;
        sawPartial += rows < 52;
    }
    EXPECT_GT(sawPartial, 50);
    EXPECT_GT(sawBlack, 30);
}

TEST(Floor, OneRowOnItsOwn) {
    const u32 pair[2] = {0x111111, 0x222222};
    S2_Frame f;
    f.fill(0x777777);
    EXPECT_EQ(Draw_CheckBoardLine(f.px(), 30, 16, 1000, 65536, pair), 80);
    for (int x = 0; x < S2_FW; x++) {
        // Scale 65536: one position per column, squares of 8 from position 1000 at column 80.
        const int pos = x >= 80 ? 1000 + (x - 80) : 1000 - (79 - x) - 1;
        EXPECT_EQ(f.at(x, 30), pair[(pos / 8) & 1]) << x;
        EXPECT_EQ(f.at(x, 29), 0x777777u);
        EXPECT_EQ(f.at(x, 31), 0x777777u);
    }
    for (int y : {-1, 120, 5000})
        EXPECT_EQ(Draw_CheckBoardLine(f.px(), y, 16, 1000, 65536, pair), 80);
    EXPECT_EQ(Draw_CheckBoardLine(f.px(), 40, 1, 1000, 65536, pair), 80);  // squares of no width
    EXPECT_EQ(f.touchedGuard(), -1);
    for (int x = 0; x < S2_FW; x++)
        EXPECT_EQ(f.at(x, 40), 0x777777u);
}

TEST(BallSheet, DrawsBallsOverTheFloorInsideTheFrame) {
    S2_BuildBallLevels();
    for (int t : {0, 20000, 43000, 50000}) {
        S2_Frame f;
        Draw_3DBalls(f.px(), t);
        EXPECT_EQ(f.touchedGuard(), -1) << t;
        int blue = 0;
        for (int i = 0; i < S2_FW * S2_FH; i++) {
            const u32 p = f.px()[i];
            ASSERT_NE(p, S2_SENTINEL) << "every pixel drawn, t = " << t;
            blue += (p & 0xFF) > ((p >> 16) & 0xFF) + 40 && p != SKY;
        }
        EXPECT_GT(blue, 500) << "blue balls expected at t = " << t;
    }
}

// Last: it starts the emulation thread. The cube gathering over the floor as it reaches the
// screen through the second processor's TV filter and the compositor.
TEST(RealFrames, TheScreenShowsTheBallCube) {
    const u32 t = 50000;
    const std::vector<u8> screen = S2_ShownAt(t);
    ASSERT_EQ(screen.size(), 320u * 240u * 3u);
    S2_Frame ref;
    Draw_3DBalls2(ref.px(), (int)t);  // no turn is running at this time: the same picture again
    EXPECT_GT(S2_ScreenShows(screen, ref.px()), 0.99);
    S2_Frame other;
    Draw_CheckBoard(other.px(), 41500 + 5000);  // the floor alone: not what is shown
    EXPECT_LT(S2_ScreenShows(screen, other.px()), 0.95);
    // The floor at the bottom of the screen (light and dark squares, more red and green than
    // blue), the blue sky at the top.
    double floor[3], sky[3];
    S2_ScreenMean(screen, 100, 190, 220, 230, floor);
    S2_ScreenMean(screen, 100, 10, 220, 40, sky);
    EXPECT_TRUE(floor[0] > floor[2] + 15 && floor[1] > floor[2] + 15) << floor[0] << " " << floor[1] << " " << floor[2];
    EXPECT_TRUE(sky[2] > sky[0] + 20 && sky[2] > sky[1]) << sky[0] << " " << sky[1] << " " << sky[2];
}
