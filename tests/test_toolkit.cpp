// Drawing toolkit: clipped lines that never leave their surface, integer rotation that rounds
// toward zero, and the stable merge sort.
#include <gtest/gtest.h>
#include "dp_effects.h"
#include "main_trig.h"
#include <algorithm>
#include <vector>

namespace {

// The surface is 160 x 120 words with 4096 guard words on either side. At 160 words a row the
// guard spans 25 full rows, so a write that misses by up to 25 rows still lands in memory the test
// owns and can inspect.
const int W = 160, H = 120, GUARD = 4096;
const u32 INK = 0x00ABCDEF, PAPER = 0x11111111, SENTINEL = 0xDEADBEEF;

// A W x H surface with guard words before and after it.
struct Surface {
    // Everything starts as SENTINEL. The constructor body, which runs after this initialiser,
    // paints just the middle with PAPER, so the guards keep their value.
    std::vector<u32> mem = std::vector<u32>(GUARD + W * H + GUARD, SENTINEL);
    Surface() { std::fill(mem.begin() + GUARD, mem.begin() + GUARD + W * H, PAPER); }
    u32* px() { return mem.data() + GUARD; }
    u32 at(int x, int y) { return px()[y * W + x]; }
    bool guardsIntact()
    {
        for (int i = 0; i < GUARD; i++)
            if (mem[i] != SENTINEL || mem[GUARD + W * H + i] != SENTINEL)
                return false;
        return true;
    }
    // Lists the ink pixels row by row, top to bottom. A pixel drawn twice appears once, so counts
    // based on this list are counts of distinct pixels.
    std::vector<std::pair<int, int>> inked()
    {
        std::vector<std::pair<int, int>> v;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (at(x, y) == INK)
                    v.push_back({x, y});
        return v;
    }
};

// One seed serves all the tests in this file, so the values a test draws depend on which tests ran
// before it in the same process.
u32 s_seed = 12345;
// Both bounds are inclusive and hi must not be below lo, or the modulus breaks. The low eight bits
// of the seed are dropped before the modulus.
int RandIn(int lo, int hi)
{
    s_seed = s_seed * 1103515245u + 12345u;
    return lo + (int)((s_seed >> 8) % (u32)(hi - lo + 1));
}

}  // namespace

TEST(DrawLine32, WorkedClippingCases) {
    struct Case { int x1, y1, x2, y2; int count; int firstX, firstY, lastX, lastY; };
    // In the sloped case the step is 65536 x 10 / 400 = 1638. The clipped line restarts on whole
    // row 52 with no fraction, and 159 x 1638 / 65536 = 3.97 more rows end it on row 55. Carrying
    // the fraction from column -100 would give 56. In the 0,0 to 159,1 case the step is 412, and
    // 159 x 412 = 65508 stays just short of one row.
    for (Case c : {Case{10, 5, 10, 200, 115, 10, 5, 10, 119},        // vertical, bottom clipped
                   Case{-5, 3, 500, 3, 160, 0, 3, 159, 3},           // horizontal, both ends clipped
                   Case{0, 0, 159, 1, 160, 0, 0, 159, 0},            // truncated slope stays on row 0
                   Case{159, 1, 0, 0, 160, 0, 0, 159, 0},            // ends swapped: same pixels
                   Case{-100, 50, 300, 60, 160, 0, 52, 159, 55},     // 50 + trunc16(100 x 1638) = 52
                   Case{7, 7, 7, 7, 1, 7, 7, 7, 7},                  // a point inside
                   Case{-3, 7, -3, 7, 0, 0, 0, 0, 0},                // a point outside
                   Case{200, -50, 200, 500, 0, 0, 0, 0, 0}}) {       // vertical, right of the surface
        Surface s;
        DrawLine32(s.px(), W, H, c.x1, c.y1, c.x2, c.y2, INK);
        auto px = s.inked();
        std::string where = "(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + ")-(" +
                            std::to_string(c.x2) + "," + std::to_string(c.y2) + ")";
        ASSERT_EQ((int)px.size(), c.count) << where;
        EXPECT_TRUE(s.guardsIntact()) << where;
        // An empty list has no front or back, so cases that draw nothing stop here.
        if (c.count == 0)
            continue;
        // Pairs sort by x and then y, which turns the row order of inked() into left to right, or
        // top to bottom for a vertical line.
        std::sort(px.begin(), px.end());
        EXPECT_EQ(px.front(), std::make_pair(c.firstX, c.firstY)) << where;
        EXPECT_EQ(px.back(), std::make_pair(c.lastX, c.lastY)) << where;
    }
}

TEST(DrawLine32, ShallowLineStepsOncePerColumn) {
    Surface s;
    DrawLine32(s.px(), W, H, -100, 50, 300, 60, INK);
    for (int x = 0; x < W; x++) {
        int n = 0;
        for (int y = 0; y < H; y++)
            n += s.at(x, y) == INK;
        EXPECT_EQ(n, 1) << "column " << x;
    }
}

// Both ends lie on the surface, so no clipping shortens the line and its length follows from the
// longer axis alone: from (0,0) to (10,3) it is 11 pixels.
TEST(DrawLine32, LinesInsideDrawMajorAxisPlusOnePixels) {
    for (int i = 0; i < 300; i++) {
        int x1 = RandIn(0, W - 1), y1 = RandIn(0, H - 1), x2 = RandIn(0, W - 1), y2 = RandIn(0, H - 1);
        Surface s;
        DrawLine32(s.px(), W, H, x1, y1, x2, y2, INK);
        int want = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
        EXPECT_EQ((int)s.inked().size(), want) << x1 << "," << y1 << " " << x2 << "," << y2;
        // The end with the smaller major coordinate is where the stepping starts: it is drawn.
        bool steep = std::abs(x2 - x1) <= std::abs(y2 - y1) && x1 != x2;
        bool firstIsStart = steep ? y1 <= y2 : x1 <= x2;
        // Horizontal and vertical lines take part in the count above but not in the check of the
        // starting end.
        if (y1 == y2 || x1 == x2)
            continue;
        // Just the starting end is checked. The truncated step can leave the other end a pixel
        // short, as in the 0,0 to 159,1 case above.
        EXPECT_EQ(firstIsStart ? s.at(x1, y1) : s.at(x2, y2), INK) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST(DrawLine32, FarEndsNeverWriteOutsideAndStayNearTheLine) {
    for (int i = 0; i < 3000; i++) {
        int x1 = RandIn(-16384, 16383), y1 = RandIn(-16384, 16383);
        int x2 = RandIn(-400, 560), y2 = RandIn(-300, 420);
        // Odd rounds swap the ends, so the far point is sometimes the first argument and sometimes
        // the second.
        if (i & 1)
            std::swap(x1, x2), std::swap(y1, y2);
        Surface s;
        DrawLine32(s.px(), W, H, x1, y1, x2, y2, INK);
        ASSERT_TRUE(s.guardsIntact()) << x1 << "," << y1 << " " << x2 << "," << y2;
        // Every drawn pixel lies within one pixel of the true line's span.
        for (auto [x, y] : s.inked()) {
            // The limit is the box around the two ends, widened by one pixel for rounding. A line
            // that misses the surface has no pixels and passes on the guard check alone.
            ASSERT_GE(x, std::min(x1, x2) - 1);
            ASSERT_LE(x, std::max(x1, x2) + 1);
            ASSERT_GE(y, std::min(y1, y2) - 1);
            ASSERT_LE(y, std::max(y1, y2) + 1);
        }
    }
}

TEST(DrawLine32, ExtremeSlopesDoNotDivideByZero) {
    // 65536 x 1 / 200000 truncates to a slope of 0: the clip along the minor axis must not divide.
    struct Case { int x1, y1, x2, y2; int count; int row; };
    // With a step of 0 the line keeps the row of its starting end: 5, then 6. The last two lie
    // wholly above or below the surface and must draw nothing, so their row value is never
    // compared.
    for (Case c : {Case{-100000, 5, 100000, 6, 160, 5}, Case{0, 6, 200000, 5, 160, 6},
                   Case{-100000, -3, 100000, -2, 0, 0}, Case{-100000, 130, 100000, 129, 0, 0}}) {
        Surface s;
        DrawLine32(s.px(), W, H, c.x1, c.y1, c.x2, c.y2, INK);
        auto px = s.inked();
        EXPECT_EQ((int)px.size(), c.count) << c.x1 << "," << c.y1;
        for (auto [x, y] : px)
            EXPECT_EQ(y, c.row);
        EXPECT_TRUE(s.guardsIntact());
    }
    // The steep twin: a column that hardly leans.
    Surface s;
    DrawLine32(s.px(), W, H, 40, -100000, 41, 100000, INK);
    EXPECT_EQ((int)s.inked().size(), H);
    EXPECT_TRUE(s.guardsIntact());
}

// The 32-bit drawing serves as the reference: a pixel must be set in both surfaces or in neither.
// This line enters and leaves through the sides, so clipping at both ends is compared too.
TEST(DrawLine16, SamePixelsOnSixteenBitSurfaces) {
    std::vector<u16> mem(W * H + 2 * GUARD, 0x5555);
    Surface s;
    DrawLine32(s.px(), W, H, -30, 100, 170, 10, INK);
    DrawLine16(mem.data() + GUARD, W, H, -30, 100, 170, 10, 0x1234);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            ASSERT_EQ(mem[GUARD + y * W + x] == 0x1234, s.at(x, y) == INK) << x << "," << y;
    for (int i = 0; i < GUARD; i++)
        ASSERT_TRUE(mem[i] == 0x5555 && mem[GUARD + W * H + i] == 0x5555);
}

class Rotation : public ::testing::Test {
protected:
    // The matrix functions rely on these tables, so they are built once before the first test of
    // the suite.
    static void SetUpTestSuite() { KOR_BuildSinCosTables(); }
};

// Angles are in tenths of a degree, given in the order y, x, z, and 4096 stands for 1.0. Each
// group of three elements yields one output coordinate: the z turn has 4096 in m[1] and -4096 in
// m[3], so x' = y and y' = -x.
TEST_F(Rotation, QuarterTurnMatrices) {
    struct Case { int y, x, z; int m[9]; };
    for (Case c : {Case{0, 0, 0, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},
                   Case{0, 900, 0, {4096, 0, 0, 0, 0, 4096, 0, -4096, 0}},
                   Case{900, 0, 0, {0, 0, -4096, 0, 4096, 0, 4096, 0, 0}},
                   Case{0, 0, 900, {0, 4096, 0, -4096, 0, 0, 0, 0, 4096}}}) {
        int m[9];
        compute_irotation_matrix(c.y, c.x, c.z, m);
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(m[i], c.m[i]) << "angles " << c.y << "," << c.x << "," << c.z << " element " << i;
    }
}

TEST_F(Rotation, NormalisationRoundsTowardZero) {
    // Entries of 1 instead of 4096 pass the raw value to the final division by 4096, so the
    // rounding is seen by itself. For -8191 the result must be -1, where an arithmetic shift right
    // by 12 would give -2.
    const int unit[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};  // x' = N(x), y' = N(-y), z' = N(z)
    struct Case { int v, want; };
    for (Case c : {Case{4095, 0}, Case{-4095, 0}, Case{-4096, -1}, Case{4096, 1}, Case{-8191, -1}, Case{12288, 3}}) {
        int x = c.v, y = c.v, z = c.v;
        apply_irotation_matrix(&x, &y, &z, unit);
        EXPECT_EQ(x, c.want) << c.v;
        EXPECT_EQ(y, -c.want) << c.v;  // N(-v) = -N(v)
        EXPECT_EQ(z, c.want) << c.v;
    }
}

// Applying combine(a, b) equals applying b, then a. The two turns are about different axes, so a
// product formed in the other order moves the point elsewhere.
template <typename M>
static void ExpectProductAppliesBThenA(void (*compute)(int, int, int, M*), void (*combine)(M*, const M*),
                                       void (*apply)(int*, int*, int*, const M*))
{
    M a[9], b[9], ab[9];
    compute(300, 0, 0, a);
    compute(0, 450, 120, b);
    // The product is written over the first argument, so a copy is combined and a stays intact for
    // the two-step path.
    std::copy(a, a + 9, ab);
    combine(ab, b);
    int p1[3] = {100, -50, 70}, p2[3] = {100, -50, 70};
    apply(&p1[0], &p1[1], &p1[2], b);
    apply(&p1[0], &p1[1], &p1[2], a);
    apply(&p2[0], &p2[1], &p2[2], ab);
    // The two-step path cuts to whole numbers after each turn and the combined matrix does so
    // once, hence the tolerance of 2.
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(p1[i], p2[i], 2) << i;
}

TEST_F(Rotation, AppliedToPointsAndCombined) {
    int m[9];
    compute_irotation_matrix(0, 0, 900, m);
    int x = 10, y = 20, z = 30;
    // The point is updated in place, so the old x must be read before it is overwritten; otherwise
    // y would become -20 instead of -10.
    apply_irotation_matrix(&x, &y, &z, m);  // about Z: (x, y) -> (y, -x)
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, -10);
    EXPECT_EQ(z, 30);
    compute_translation(&x, &y, &z, 1, -2, 3);
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, -12);
    EXPECT_EQ(z, 33);

    ExpectProductAppliesBThenA(compute_irotation_matrix, combine_irotation, apply_irotation_matrix);
}

TEST_F(Rotation, FloatTwinsMatchTheIntegerMatrices) {
    float f[9];
    int m[9];
    for (int angles : {0, 900, 450, -1234, 3600 + 77}) {
        // Three different angles bring all the axes into play, and the list includes a negative
        // angle and one beyond a full turn of 3600. The tolerance of 24 in 4096 is about 0.006.
        compute_rotation_matrix(angles, angles / 2, -angles / 3, f);
        compute_irotation_matrix(angles, angles / 2, -angles / 3, m);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(f[i] * 4096, m[i], 24) << angles << " element " << i;
    }
    // Results are truncated toward zero: rotating (10, 0, 0) by 45 degrees about Z gives 7.07, -7.07.
    compute_rotation_matrix(0, 0, 450, f);
    int x = 10, y = 0, z = 0;
    apply_rotation_matrix(&x, &y, &z, f);
    EXPECT_EQ(x, 7);
    // Rounding down would give -8 here, so the negative coordinate is the one that shows
    // truncation toward zero.
    EXPECT_EQ(y, -7);
    EXPECT_EQ(z, 0);
    // The product applies b first, then a: two eighth turns make a quarter turn.
    float a[9], b[9];
    compute_rotation_matrix(0, 0, 450, a);
    compute_rotation_matrix(0, 0, 450, b);
    combine_rotation(a, b);
    x = 100, y = 0, z = 0;
    apply_rotation_matrix(&x, &y, &z, a);
    // A tolerance is needed because truncation turns a float result such as -99.99 into -99.
    EXPECT_NEAR(x, 0, 1);
    EXPECT_NEAR(y, -100, 1);
    // Turns about the same axis commute; these do not, so the order of the product shows.
    ExpectProductAppliesBThenA(compute_rotation_matrix, combine_rotation, apply_rotation_matrix);
}

namespace {

// The order field equals the starting index, which lets the comparison detect a record that has
// moved and lets the test check stability. The pad values are derived from it, so they must travel
// with it.
struct Rec {
    int key;
    int order;  // input position
    int pad[2];
};
// The comparison callback receives just two pointers, so its context lives in these globals. A
// test must set them before each sort.
int s_nCompares;
bool s_bEarlierFirst;
const Rec* s_pBase;
int s_n;

// Expects pointers into the caller's own array, with every record still at its input index. A sort
// that moved records before its last comparison, or passed the later record first, would clear the
// flag. The range tests come first, so order is read only from records inside the array.
int CompareRec(const void* a, const void* b)
{
    const Rec* ra = (const Rec*)a;
    const Rec* rb = (const Rec*)b;
    s_nCompares++;
    // The records are seen where the caller left them, the earlier one first.
    if (ra < s_pBase || ra >= s_pBase + s_n || rb < s_pBase || rb >= s_pBase + s_n || ra->order >= rb->order ||
        ra != s_pBase + ra->order || rb != s_pBase + rb->order)
        s_bEarlierFirst = false;
    return ra->key - rb->key;
}

}  // namespace

TEST(KorQsort, StableForEverySizeUpToAndBeyondThePresentations) {
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 33, 54, 64, 65, 200}) {
        std::vector<Rec> v(n);
        // Six possible keys guarantee duplicates from seven records up, and without equal keys
        // stability could not be observed.
        for (int i = 0; i < n; i++)
            v[i] = {RandIn(0, 5), i, {i * 7, -i}};
        std::vector<Rec> want = v;
        std::stable_sort(want.begin(), want.end(), [](const Rec& a, const Rec& b) { return a.key < b.key; });
        // The vector is not resized after this point, so the base pointer stays valid for the
        // whole sort.
        s_pBase = v.data();
        s_n = n;
        s_bEarlierFirst = true;
        s_nCompares = 0;
        kor_qsort(v.data(), n, sizeof(Rec), CompareRec);
        EXPECT_TRUE(s_bEarlierFirst) << "n = " << n;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(v[i].key, want[i].key) << "n = " << n << " at " << i;
            EXPECT_EQ(v[i].order, want[i].order) << "n = " << n << " at " << i;
            EXPECT_EQ(v[i].pad[0], want[i].order * 7) << "record moved whole";
        }
    }
}

TEST(KorQsort, ThreeRecordsSortThePairThenMergeOnce) {
    // Sorting the pair gives (1, 5). In the merge 1 against 3 takes 1, 5 against 3 takes 3, and
    // the remaining 5 is copied without a compare.
    Rec v[3] = {{5, 0, {}}, {1, 1, {}}, {3, 2, {}}};
    s_pBase = v;
    s_n = 3;
    s_bEarlierFirst = true;
    s_nCompares = 0;
    kor_qsort(v, 3, sizeof(Rec), CompareRec);
    EXPECT_EQ(v[0].key, 1);
    EXPECT_EQ(v[1].key, 3);
    EXPECT_EQ(v[2].key, 5);
    // One compare for the pair, two for the merge of (1, 5) with (3).
    EXPECT_EQ(s_nCompares, 3);
}

TEST(KorQsort, OddRecordSizesAndEmptyInput) {
    unsigned char bytes[7 * 3];
    // The keys run 9, 8, 7, 9, 8, 7, 9 and the second byte holds the input position. A stable
    // result lists positions 2, 5, 1, 4, 0, 3, 6. The constant third byte shows whether three-byte
    // records move whole.
    for (int i = 0; i < 7; i++) {
        bytes[i * 3] = (unsigned char)(9 - i % 3);
        bytes[i * 3 + 1] = (unsigned char)i;
        bytes[i * 3 + 2] = 0xEE;
    }
    kor_qsort(bytes, 7, 3, [](const void* a, const void* b) {
        return (int)*(const unsigned char*)a - (int)*(const unsigned char*)b;
    });
    for (int i = 1; i < 7; i++) {
        EXPECT_LE(bytes[(i - 1) * 3], bytes[i * 3]);
        if (bytes[(i - 1) * 3] == bytes[i * 3]) {
            EXPECT_LT(bytes[(i - 1) * 3 + 1], bytes[i * 3 + 1]) << "equal keys keep their order";
        }
        EXPECT_EQ(bytes[i * 3 + 2], 0xEE);
    }
    // The callback claims every pair is out of order, so a sort that did any work on a zero or
    // negative count would be likely to disturb the value.
    int untouched = 42;
    kor_qsort(&untouched, 0, 4, [](const void*, const void*) { return 1; });
    kor_qsort(&untouched, -3, 4, [](const void*, const void*) { return 1; });
    EXPECT_EQ(untouched, 42);
}
