// gen_finale.cpp -- sprites of the closing scene: a mountain strip with snow caps that repeats
// every 160 columns and fades into the ground's green at its foot, a retro-futurist tower with an
// observation pod and flared fins, and a finned rocket ship with a glass cockpit and an exhaust
// flame. All 0xAARRGGBB, drawn with 4x4 samples a pixel for soft edges.
#include <cmath>
#include "gen_strokefont.h"

static const double PI = 3.14159265358979;

static GEN_RGBA Mix3(const double* a, const double* b, double t, double k = 1.0, double alpha = 1.0)
{
    t = GenClamp01(t);
    return {GenClamp01((a[0] + (b[0] - a[0]) * t) * k), GenClamp01((a[1] + (b[1] - a[1]) * t) * k),
            GenClamp01((a[2] + (b[2] - a[2]) * t) * k), alpha};
}

// ------------------------------------------------------------------------------------------------
// Mountains, 160x22. Every term of the ridge repeats after 160 columns, so the strip tiles.

enum { MW = 160, MH = 22 };

// Peaks: position, summit row and flank steepness (rows per column). The ridge is the lowest of
// the cones' flanks, taken with the distance around the strip so that it repeats.
typedef struct {
    double x, top, slope;
} PEAK;

static const PEAK s_PEAKS[] = {
    {8, 3.0, 0.55}, {36, 6.5, 0.5}, {60, 2.4, 0.42}, {88, 5.5, 0.6}, {111, 3.0, 0.47}, {137, 6.0, 0.5}, {150, 2.6, 0.7},
};

static double PeakDx(const PEAK& p, double x)
{
    const double w = MW;
    double dx = std::fmod(x - p.x, w);
    dx += dx < -w / 2 ? w : (dx > w / 2 ? -w : 0);
    return dx;
}

// Row of the ridge at x, and which peak forms it.
static double Ridge(double x, int* pPeak = nullptr)
{
    double best = 1e9;
    int which = 0;
    for (int i = 0; i < (int)(sizeof(s_PEAKS) / sizeof(s_PEAKS[0])); i++) {
        const double y = s_PEAKS[i].top + std::fabs(PeakDx(s_PEAKS[i], x)) * s_PEAKS[i].slope;
        if (y < best)
            best = y, which = i;
    }
    if (pPeak)
        *pPeak = which;
    best += 1.4 * (GenNoise(x / 2.0, 0.5, MW / 2, 7) - 0.5) + 0.6 * (GenNoise(x, 2.5, MW, 11) - 0.5);
    return best < 1.3 ? 1.3 : (best < 17 ? best : 17);
}

static GEN_RGBA MountainShade(double x, double y)
{
    int peak;
    const double top = Ridge(x, &peak);
    if (y < top)
        return {0, 0, 0, 0};
    const PEAK& p = s_PEAKS[peak];
    const double dx = PeakDx(p, x), depth = y - top;
    // The light comes from the upper left: the left flanks are lit, the right ones in shade, with
    // gullies running down the fall line.
    const double gully = GenNoise((dx + (dx < 0 ? -1 : 1) * depth * 0.5) * 0.9 + p.x, depth * 0.15, 0, 3);
    double k = (dx < 0 ? 0.98 : 0.58) + 0.22 * (gully - 0.5) - 0.02 * depth;
    static const double rock[3] = {0.42, 0.35, 0.52}, foot[3] = {0.33, 0.45, 0.15};
    static const double snow[3] = {0.88, 0.9, 1.0};
    const double snowLine = p.top + 3.2 + 1.8 * GenNoise(x / 1.5, 1.5, 0, 5);
    if (y < snowLine)
        return Mix3(snow, snow, 0, dx < 0 ? 1.0 : 0.72);
    // Haze towards the foot, which takes on the ground's green so that the two meet.
    return Mix3(rock, foot, GenSmooth(11, 21.5, y), k);
}

// ------------------------------------------------------------------------------------------------
// Tower, 36x100: needle and beacon, a round pod with windows, a tapering shaft with bands, three
// flared fins and a base.

enum { TW = 36, TH = 100 };

// Lit cylinder: n is the horizontal position across the radius, -1..1.
static double Cylinder(double n)
{
    const double nz = std::sqrt(GenClamp01(1 - n * n));
    return 0.3 + 0.75 * GenClamp01(-0.55 * n + 0.8 * nz) + 0.35 * std::pow(GenClamp01(-0.35 * n + 0.94 * nz), 30);
}

static GEN_RGBA TowerShade(double x, double y)
{
    static const double metal[3] = {0.78, 0.80, 0.86}, red[3] = {0.85, 0.16, 0.12}, dark[3] = {0.25, 0.25, 0.32};
    static const double glow[3] = {1.0, 0.9, 0.45};
    const double cx = (double)TW / 2.0, dx = x - cx;
    // Beacon and needle.
    if (std::hypot(dx, y - 4) < 2.2)
        return Mix3(glow, glow, 0, 0.8 + 0.25 * Cylinder(dx / 2.2));
    if (std::fabs(dx) < 0.7 && y > 4 && y < 16)
        return Mix3(metal, metal, 0, Cylinder(dx / 0.7));
    // Pod.
    const double pod = std::hypot(dx / 8.0, (y - 21) / 5.5);
    if (pod < 1) {
        if (std::fabs(y - 21) < 1.3 && std::fabs(std::fmod(dx + 40.5, 3.0) - 1.5) < 0.8 && std::fabs(dx) < 7)
            return Mix3(glow, glow, 0, 0.7 + 0.3 * Cylinder(dx / 8));
        return Mix3(metal, red, (y - 21) > 2.5 ? 1 : 0, Cylinder(dx / (8 * std::sqrt(GenClamp01(1 - (y - 21) * (y - 21) / 30.25)) + 0.01)));
    }
    // Fins: flat plates out to the sides, flaring towards the base.
    if (y > 56 && y < 99) {
        const double v = (y - 56) / 43.0;
        const double reach = 4 + 13.5 * std::pow(v, 1.8);
        if (std::fabs(dx) < reach && std::fabs(dx) > 2 && y < 99 - 3 * (std::fabs(dx) / 17.5)) {
            const double edge = reach - std::fabs(dx);
            return Mix3(red, red, 0, (dx < 0 ? 1.05 : 0.62) + (edge < 1 ? 0.3 : 0));
        }
    }
    // Shaft.
    if (y > 25 && y < 99) {
        const double r = 2.6 + 4.2 * std::pow((y - 25) / 74.0, 1.3);
        if (std::fabs(dx) < r) {
            const double k = Cylinder(dx / r);
            if (std::fabs(std::fmod(y + 100, 12.0) - 6) < 1.0)
                return Mix3(red, red, 0, k);
            if (std::fabs(std::fmod(y + 103, 12.0) - 6) < 0.5 && std::fabs(dx) < r * 0.5)
                return Mix3(glow, glow, 0, 0.6 + 0.3 * k);
            return Mix3(metal, dark, (y - 25) / 120.0, k);
        }
    }
    return {0, 0, 0, 0};
}

// ------------------------------------------------------------------------------------------------
// Spaceship, 48x30, nose to the right.

enum { SW = 48, SH = 30 };

static GEN_RGBA ShipShade(double x, double y)
{
    static const double hull[3] = {0.86, 0.87, 0.92}, red[3] = {0.9, 0.18, 0.1}, glass[3] = {0.35, 0.8, 1.0};
    static const double flameHot[3] = {1.0, 0.95, 0.6}, flameCool[3] = {1.0, 0.35, 0.05};
    const double cy = 16;
    // Cockpit bubble on the back, in front of the hull line.
    const double dome = std::hypot((x - 30) / 6.5, (y - 11) / 4.5);
    if (dome < 1 && y < 13.5) {
        const double hl = std::hypot(x - 28, y - 9.2);
        return Mix3(glass, glass, 0, 0.55 + 0.45 * (1 - dome) + (hl < 1.3 ? 0.8 : 0));
    }
    // Body: a spindle from the tail at x 9 to the nose at x 46.
    if (x > 9 && x < 46) {
        const double u = (x - 9) / 37.0;
        const double r = 5.6 * std::pow(std::sin(PI * std::pow(u, 0.8)), 0.7) + (u < 0.2 ? 1.8 * (1 - u / 0.2) : 0);
        const double n = (y - cy) / (r + 0.01);
        if (std::fabs(n) < 1) {
            const double k = Cylinder(n * 0.95) * (u > 0.88 ? 1.0 : 0.95);
            if (u > 0.86)
                return Mix3(red, red, 0, k);  // painted nose cone
            if (std::fabs(n - 0.15) < 0.14)
                return Mix3(red, red, 0, k);  // stripe along the side
            for (int i = 0; i < 3; i++)
                if (std::hypot(x - (20 + 5.5 * i), y - 14.2) < 1.1)
                    return Mix3(glass, glass, 0, 0.7);
            return Mix3(hull, hull, 0, k);
        }
    }
    // Fins at the tail, above and below, swept back.
    static const double finTop[] = {9, 13, 20, 11, 13, 2, 7, 3};
    static const double finBottom[] = {9, 19, 20, 21, 13, 29, 7, 28};
    static const double finMid[] = {10, 15.2, 24, 15.2, 10, 17.2};
    auto inPoly = [](double px, double py, const double* p, int n) {
        bool in = false;
        for (int i = 0, j = n - 1; i < n; j = i++)
            if ((p[2 * i + 1] > py) != (p[2 * j + 1] > py) &&
                px < (p[2 * j] - p[2 * i]) * (py - p[2 * i + 1]) / (p[2 * j + 1] - p[2 * i + 1]) + p[2 * i])
                in = !in;
        return in;
    };
    if (inPoly(x, y, finTop, 4))
        return Mix3(red, red, 0, 1.0 - 0.04 * (13 - y));
    if (inPoly(x, y, finBottom, 4))
        return Mix3(red, red, 0, 0.65);
    if (inPoly(x, y, finMid, 3))
        return Mix3(red, red, 0, 0.8);
    // Exhaust flame out of the tail: hot core, soft cooler fringe.
    const double fl = std::hypot((x - 9) / 7.2, (y - cy) / 2.6);
    if (x < 9.5 && fl < 1)
        return Mix3(flameHot, flameCool, fl * 1.2, 1.0, GenClamp01(1.3 - fl));
    return {0, 0, 0, 0};
}

static uint32_t s_MOUNTAIN[MW * MH], s_TOWER[TW * TH], s_SPACESHIP[SW * SH];

static int Chan(uint32_t p, int k)
{
    return (int)(p >> (8 * k) & 255);
}

// A sprite with a clear border all round (nothing of it is cut at the box) and some solid body.
static void CheckSprite(const char* strName, const uint32_t* px, int w, int h, int minOpaque)
{
    int opaque = 0, soft = 0;
    for (int i = 0; i < w * h; i++) {
        opaque += (px[i] >> 24) == 255;
        soft += (px[i] >> 24) > 0 && (px[i] >> 24) < 255;
    }
    GEN_CHECK(opaque >= minOpaque && soft > 20, "%s: %d opaque, %d soft pixels", strName, opaque, soft);
    for (int x = 0; x < w; x++)
        GEN_CHECK(px[x] == 0, "%s reaches its top row", strName);
    for (int y = 0; y < h; y++)
        GEN_CHECK(px[y * w] == 0 && px[y * w + w - 1] == 0, "%s reaches its side", strName);
}

int main(int argc, char** argv)
{
    GenRenderSprite(s_MOUNTAIN, MW, MH, 4, MountainShade);
    GenRenderSprite(s_TOWER, TW, TH, 4, TowerShade);
    GenRenderSprite(s_SPACESHIP, SW, SH, 4, ShipShade);

    // The mountains' foot meets the ground: the last rows are opaque across the whole width, and
    // the first row is sky. Tiling: the column left of the strip, drawn 160 columns further on,
    // is the strip's last column.
    for (int x = 0; x < MW; x++) {
        GEN_CHECK((s_MOUNTAIN[(MH - 1) * MW + x] >> 24) == 255 && (s_MOUNTAIN[(MH - 4) * MW + x] >> 24) == 255,
                  "mountain foot not solid at column %d", x);
        GEN_CHECK(s_MOUNTAIN[x] == 0, "mountain reaches the top row at column %d", x);
    }
    uint32_t wrapped[MH];
    GenRenderSprite(wrapped, 1, MH, 4, [](double x, double y) { return MountainShade(x - 1.0, y); });
    for (int y = 0; y < MH; y++)
        for (int k = 0; k < 4; k++)
            GEN_CHECK(std::abs(Chan(wrapped[y], k) - Chan(s_MOUNTAIN[y * MW + MW - 1], k)) <= 1,
                      "mountain does not repeat after %d columns (row %d)", (int)MW, y);

    CheckSprite("TOWER", s_TOWER, TW, TH, 600);
    CheckSprite("SPACESHIP", s_SPACESHIP, SW, SH, 300);

    GEN_OUT out = GenOpen(argc, argv, "finale.h");
    GenWriteU32(&out, "MOUNTAIN", s_MOUNTAIN, MW * MH);
    GenWriteU32(&out, "TOWER", s_TOWER, TW * TH);
    GenWriteU32(&out, "SPACESHIP", s_SPACESHIP, SW * SH);
    return GenClose(&out);
}
