// gen_xray.cpp -- draws XRAYM, an X-ray of a left hand with a ring, 160x218: bones as solids
// whose X-ray brightness is the length of the ray through them (denser cortex at the rims, gaps
// at the joints), soft tissue as a faint glow, air as empty pixels. The top byte of each pixel
// carries a smooth key that grows downwards and to the right; the X-ray mix lights the picture
// by waves running through that key.
#include <cmath>
#include "gen_util.h"

constexpr int W = 160, H = 218, SUB = 3;

typedef struct {
    double x, y;
} PT;

// One bone: an axis from a to b, shaft radius r, the ends swollen to rEnd (condyles).
typedef struct {
    PT a, b;
    double r, rEnd;
} BONE;

// Soft tissue: capsules blended smoothly.
typedef struct {
    PT a, b;
    double r;
} CAPSULE;

static BONE s_bones[64];
static int s_nBones;
static CAPSULE s_flesh[32];
static int s_nFlesh;

static void AddBone(PT a, PT b, double r, double rEnd)
{
    GEN_CHECK(s_nBones < 64, "too many bones");
    s_bones[s_nBones++] = {a, b, r, rEnd};
}

static void AddFlesh(PT a, PT b, double r)
{
    GEN_CHECK(s_nFlesh < 32, "too much flesh");
    s_flesh[s_nFlesh++] = {a, b, r};
}

// A finger from the head of its metacarpal along a direction, its phalanges separated by joint
// gaps; the tissue around it runs a little past the last bone.
static void AddFinger(PT base, double dirDeg, const double* len, int n, double r0, double fleshR)
{
    double dx = std::sin(dirDeg * M_PI / 180.0), dy = -std::cos(dirDeg * M_PI / 180.0);
    PT p = base;
    double r = r0;
    for (int i = 0; i < n; i++) {
        PT s = {p.x + 2.2 * dx, p.y + 2.2 * dy};
        PT e = {s.x + len[i] * dx, s.y + len[i] * dy};
        AddBone(s, e, r, r * 1.22);
        p = e;
        r *= 0.82;
    }
    AddFlesh(base, {p.x + 4.0 * dx, p.y + 4.0 * dy}, fleshR);
}

static void BuildHand()
{
    // Forearm: radius (thumb side) and ulna, leaving through the bottom edge.
    AddBone({60, 236}, {63, 184}, 6.0, 8.2);
    AddBone({101, 236}, {97, 188}, 4.6, 5.8);
    // Carpals: two rows of small rounded bones.
    const double carpals[][3] = {{64, 174, 5.0}, {76, 176, 4.6}, {88, 175, 4.2}, {98, 177, 3.8},
                                 {60, 162, 4.6}, {71, 161, 4.6}, {83, 160, 4.8}, {95, 163, 4.4}};
    for (const auto& c : carpals)
        AddBone({c[0], c[1]}, {c[0] + 0.5, c[1] - 2.0}, c[2], c[2]);
    // Metacarpals and fingers: index, middle, ring, little.
    const double meta[4][5] = {
        {67, 153, 63, 102, 4.0}, {79, 151, 79, 97, 4.2}, {90, 153, 94, 102, 3.9}, {99, 157, 107, 112, 3.5}};
    const double dir[4] = {-5, 0, 5, 11};
    const double phal[4][3] = {{32, 19, 13}, {35, 22, 15}, {32, 20, 14}, {25, 15, 12}};
    const double fleshR[4] = {7.4, 7.8, 7.4, 6.6};
    for (int f = 0; f < 4; f++) {
        PT a = {meta[f][0], meta[f][1]}, b = {meta[f][2], meta[f][3]};
        AddBone(a, b, meta[f][4], meta[f][4] * 1.3);
        AddFinger(b, dir[f], phal[f], 3, meta[f][4] * 0.92, fleshR[f]);
        AddFlesh(a, b, 9.5);
    }
    // Thumb: its metacarpal leans out to the left, two phalanges.
    AddBone({58, 158}, {41, 128}, 4.2, 5.4);
    const double thumb[2] = {22, 16};
    AddFinger({41, 128}, -38, thumb, 2, 4.0, 8.2);
    AddFlesh({58, 160}, {41, 128}, 10.5);
    // Palm and wrist.
    AddFlesh({82, 152}, {82, 128}, 21.0);
    AddFlesh({80, 168}, {80, 240}, 25.0);
}

static double SegParam(PT p, PT a, PT b, double* dist)
{
    double vx = b.x - a.x, vy = b.y - a.y;
    double l2 = vx * vx + vy * vy;
    double s = l2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / l2 : 0;
    double sc = s < 0 ? 0 : (s > 1 ? 1 : s);
    double qx = a.x + sc * vx - p.x, qy = a.y + sc * vy - p.y;
    *dist = std::sqrt(qx * qx + qy * qy);
    return sc;
}

// Length of a ray straight through a round solid of radius r at distance d from its axis.
static double Chord(double r, double d)
{
    return d < r ? 2.0 * std::sqrt(r * r - d * d) : 0.0;
}

static double BoneDensity(PT p)
{
    double sum = 0;
    for (int i = 0; i < s_nBones; i++) {
        const BONE& b = s_bones[i];
        double d;
        double s = SegParam(p, b.a, b.b, &d);
        // The shaft swells smoothly into both ends.
        double e = std::fabs(2.0 * s - 1.0);
        double r = b.r + (b.rEnd - b.r) * std::pow(e, 3.0);
        double outer = Chord(r, d), inner = Chord(r * 0.62, d);
        // Cortex (outer - inner) is far denser than the marrow.
        sum += 0.025 * inner + 0.13 * (outer - inner);
    }
    return sum;
}

// Signed distance to the tissue outline (negative inside), smoothly blended.
static double FleshDistance(PT p)
{
    double k = 5.0, res = 1e9;
    for (int i = 0; i < s_nFlesh; i++) {
        double d;
        SegParam(p, s_flesh[i].a, s_flesh[i].b, &d);
        d -= s_flesh[i].r;
        double h = 0.5 + 0.5 * (d - res) / k;
        h = h < 0 ? 0 : (h > 1 ? 1 : h);
        res = d * (1 - h) + res * h - k * h * (1 - h);  // smooth minimum
    }
    return res;
}

// A plain gold band on the ring finger, seen edge-on: metal stops nearly all rays, most at the
// band's sides where the ray runs along it.
static double RingDensity(PT p)
{
    const BONE& prox = s_bones[2 + 8 + 2 * 4 + 1];  // ring finger's proximal phalanx
    double d;
    double s = SegParam(p, prox.a, prox.b, &d);
    if (s < 0.22 || s > 0.40)
        return 0;
    return 0.55 * (Chord(7.8, d) - Chord(6.4, d));
}

static void Ramp(double t, double rgb[3])
{
    // Film response from black through deep blue and cyan to white.
    static const double stops[][4] = {{0.00, 0, 0, 0},        {0.12, 14, 30, 62},   {0.35, 40, 92, 150},
                                      {0.62, 130, 190, 228},  {0.85, 215, 238, 252}, {1.00, 252, 254, 255}};
    for (int i = 1; i < 6; i++)
        if (t <= stops[i][0] || i == 5) {
            double u = (t - stops[i - 1][0]) / (stops[i][0] - stops[i - 1][0]);
            u = u < 0 ? 0 : (u > 1 ? 1 : u);
            for (int k = 0; k < 3; k++)
                rgb[k] = stops[i - 1][k + 1] + u * (stops[i][k + 1] - stops[i - 1][k + 1]);
            return;
        }
}

// The key: 0 at the top left, 255 at the bottom right, linear in both directions.
static uint32_t Key(int x, int y)
{
    return (uint32_t)std::lround(255.0 * (0.62 * y / (H - 1) + 0.38 * x / (W - 1)));
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "xray.h");
    BuildHand();
    static uint32_t px[W * H];
    uint32_t seed = 0x5EED1234u;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            double dens = 0, cover = 0;
            for (int sy = 0; sy < SUB; sy++)
                for (int sx = 0; sx < SUB; sx++) {
                    PT p = {x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB};
                    double fd = FleshDistance(p);
                    if (fd >= 0)
                        continue;
                    // Tissue grows thicker away from its outline.
                    double tissue = 0.42 * std::sqrt(std::fmin(1.0, -fd / 7.0));
                    dens += tissue + BoneDensity(p) + RingDensity(p);
                    cover += 1;
                }
            uint32_t word = 0;
            if (cover > 0) {
                dens /= SUB * SUB;
                dens *= 1.0 + 0.06 * (GenRandUnit(&seed) - 0.5);  // film grain
                double rgb[3];
                Ramp(1.0 - std::exp(-0.75 * dens), rgb);
                uint32_t colour = 0;
                for (int k = 0; k < 3; k++)
                    colour = (colour << 8) | (uint32_t)std::lround(rgb[k]);
                if (colour)
                    word = Key(x, y) << 24 | colour;
            }
            px[y * W + x] = word;
        }
    // What the mix relies on: empty pixels exactly 0, a smooth key growing down and right.
    int empty = 0, bright = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint32_t p = px[y * W + x];
            GEN_CHECK((p & 0xFFFFFF) != 0 || p == 0, "pixel %d,%d: key without colour", x, y);
            if (!p) {
                empty++;
                continue;
            }
            if ((p & 0xFF) > 200)
                bright++;
            GEN_CHECK(p >> 24 == Key(x, y), "pixel %d,%d: key %u", x, y, p >> 24);
            if (x > 0)
                GEN_CHECK(Key(x, y) >= Key(x - 1, y) && Key(x, y) - Key(x - 1, y) <= 1, "key steps at %d,%d", x, y);
            if (y > 0)
                GEN_CHECK(Key(x, y) >= Key(x, y - 1) && Key(x, y) - Key(x, y - 1) <= 1, "key steps at %d,%d", x, y);
        }
    GEN_CHECK(Key(0, 0) == 0 && Key(W - 1, H - 1) == 255, "key range");
    GEN_CHECK(px[0] == 0 && px[W - 1] == 0, "the top corners are air");
    GEN_CHECK(empty > W * H / 4 && empty < W * H * 3 / 4, "%d empty pixels", empty);
    GEN_CHECK(bright > 800, "only %d bright bone pixels", bright);
    GenWriteU32(&out, "XRAYM", px, W * H);
    return GenClose(&out);
}
