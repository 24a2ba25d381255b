// gen_gears.cpp -- draws the gear room: BMP_GEARSROOM, a 480x120 machine room (pipes, panels,
// rivets, gauges and lamps), and the six gear sprites with their teeth laid out so that the
// scene's fifteen gears mesh at their centre distances and turning phases. The generator turns
// the scene's gear train through the whole scene and fails when two meshing gears collide or
// when their teeth do not reach into each other.
#include <cmath>
#include "gen_strokefont.h"

constexpr double PI = 3.14159265358979323846;

static double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// One gear picture. Its teeth are a polar profile: tip radius T over the middle 2*at of each
// tooth period, root radius R beyond ar, a cosine flank between; tooth j points at the sprite
// angle 2*pi*(q + j)/N (y downwards).
typedef struct {
    const char* strName;
    int nTeeth, nSize;
    double T, R, at, ar, q;
    double rgb[3];      // metal colour
    int nHoles;         // lightening holes in the web, 0 for a solid wheel
    double rHub;        // hub boss radius
} GEAR_SHAPE;

enum { SH_7, SH_9, SH_13, SH_13B, SH_19, SH_31, SH_COUNT };

static GEAR_SHAPE s_SHAPES[SH_COUNT] = {
    {"GEAR7", 7, 24, 10.82, 6.64, 0.082, 0.214, 0.010, {0.72, 0.74, 0.78}, 0, 3.6},
    {"GEAR9", 9, 32, 14.30, 10.10, 0.111, 0.267, 0.911, {0.80, 0.64, 0.28}, 0, 4.6},
    {"GEAR13", 13, 40, 19.49, 15.38, 0.167, 0.383, 0.845, {0.66, 0.70, 0.76}, 5, 5.2},
    {"GEAR13B", 13, 40, 19.16, 15.19, 0.163, 0.404, 0.859, {0.78, 0.48, 0.30}, 5, 5.2},
    {"GEAR19", 19, 52, 25.50, 21.32, 0.115, 0.277, 0.145, {0.82, 0.66, 0.30}, 6, 6.0},
    {"GEAR31", 31, 80, 38.76, 34.58, 0.143, 0.365, 0.220, {0.60, 0.54, 0.46}, 6, 8.0},
};

// The scene's gear train: room centre, angle numerator sign*g + offset over the period, and the
// size factor of the blit (16384 / scale constant).
typedef struct {
    int nShape;
    int x, y, nSign, nOffset, nPeriod;
    double dScale;
} GEAR_PLACE;

static const GEAR_PLACE s_TRAIN[15] = {
    {SH_13, 39, 69, 1, -400, 2000, 1.0},   {SH_9, 64, 49, -1, -800, 1384, 1.0},
    {SH_9, 90, 56, 1, -400, 1384, 1.0},    {SH_13B, 120, 63, -1, 240, 2000, 1.0},
    {SH_7, 141, 82, 1, 0, 1076, 1.0},      {SH_7, 158, 89, -1, 0, 1076, 1.0},
    {SH_7, 174, 78, 1, -400, 1076, 1.0},   {SH_31, 219, 58, -1, 500, 4769, 16384.0 / 15872.0},
    {SH_9, 268, 41, 1, 0, 1384, 1.0},      {SH_19, 296, 67, -1, 400, 2923, 1.0},
    {SH_13, 337, 57, 1, 400, 2000, 1.0},   {SH_7, 351, 80, -1, 0, 1076, 1.0},
    {SH_9, 373, 72, 1, 0, 1384, 1.0},      {SH_7, 388, 54, -1, -100, 1076, 1.0},
    {SH_19, 420, 61, 1, 0, 2923, 1.0},
};

// Radius of the tooth outline at a sprite angle.
static double GearProfile(const GEAR_SHAPE& s, double phi)
{
    double u = std::fmod(phi * s.nTeeth / (2 * PI) - s.q, 1.0);
    if (u < 0)
        u += 1.0;
    if (u > 0.5)
        u = 1.0 - u;
    if (u <= s.at)
        return s.T;
    if (u >= s.ar)
        return s.R;
    double w = (u - s.at) / (s.ar - s.at);
    return s.T + (s.R - s.T) * (0.5 - 0.5 * std::cos(PI * w));
}

// The blit turns the sprite by theta: a sprite angle phi shows at the frame angle phi - theta.
static double GearTurn(const GEAR_PLACE& p, int g)
{
    return 2 * PI * (p.nSign * g + p.nOffset) / p.nPeriod;
}

// The scene's gear clock, g = t/2 + 1000*cos(2*pi*t/6000), over its 16 s: its range.
static void GearClockRange(int* pMin, int* pMax)
{
    *pMin = 1 << 30, *pMax = -(1 << 30);
    for (int t = 0; t < 16000; t++) {
        int g = t / 2 + (int)std::floor(1000.0 * std::cos(2 * PI * t / 6000.0));
        *pMin = g < *pMin ? g : *pMin;
        *pMax = g > *pMax ? g : *pMax;
    }
}

constexpr double MESH_MIN_CLEARANCE = 0.15, MESH_MIN_ENGAGE = 1.5;  // pixels

typedef struct {
    double dClear;   // smallest radial gap between the two outlines (negative: they collide)
    double dEngage;  // how far the tip circles reach into each other
} MESH;

// Walks the outline of one gear near the line of centres and measures how far it stays outside
// the other gear's outline, both ways round, for every g of the scene.
static MESH MeshPair(int i, int gMin, int gMax, int gStep, int nSamples)
{
    const GEAR_PLACE& A = s_TRAIN[i];
    const GEAR_PLACE& B = s_TRAIN[i + 1];
    const GEAR_SHAPE& sa = s_SHAPES[A.nShape];
    const GEAR_SHAPE& sb = s_SHAPES[B.nShape];
    double d = std::hypot(B.x - A.x, B.y - A.y);
    double beta = std::atan2(B.y - A.y, B.x - A.x);
    MESH m = {1e9, sa.T * A.dScale + sb.T * B.dScale - d};
    for (int g = gMin; g <= gMax; g += gStep) {
        for (int side = 0; side < 2; side++) {
            const GEAR_PLACE& P1 = side ? B : A;
            const GEAR_PLACE& P2 = side ? A : B;
            const GEAR_SHAPE& s1 = side ? sb : sa;
            const GEAR_SHAPE& s2 = side ? sa : sb;
            double t1 = GearTurn(P1, g), t2 = GearTurn(P2, g);
            double dir = side ? beta + PI : beta;
            for (int k = -nSamples; k <= nSamples; k++) {
                double fa = dir + k * (1.5 * 2 * PI / s1.nTeeth) / nSamples;
                double r = GearProfile(s1, fa + t1) * P1.dScale;
                double dx = P1.x + r * std::cos(fa) - P2.x, dy = P1.y + r * std::sin(fa) - P2.y;
                double fb = std::atan2(dy, dx);
                double cl = std::hypot(dx, dy) - GearProfile(s2, fb + t2) * P2.dScale;
                m.dClear = cl < m.dClear ? cl : m.dClear;
            }
        }
    }
    return m;
}


// ---- The gear sprites ----------------------------------------------------------------------

// Colour of the gear's metal at radius r (angle phi in the sprite) or false where it is clear:
// outside the teeth, in the lightening holes and in the axle bore. The shading is made of rings
// about the hub, so that it stays right however the gear is turned.
static bool GearSample(const GEAR_SHAPE& s, double dx, double dy, double rgb[3])
{
    double r = std::hypot(dx, dy), phi = std::atan2(dy, dx);
    double edge = GearProfile(s, phi) - r;  // depth inside the outline
    if (edge < 0)
        return false;
    double rimIn = s.R - 2.4, hub = s.rHub, bore = s.rHub * 0.36;
    double k;
    if (r < bore) {
        k = 0.30 + 0.35 * Clamp(1.0 - r / bore, 0, 1);  // the axle's end, solid and dark
    } else if (r < hub) {
        // Hub boss with a hex nut on it.
        double a = std::fmod(phi + 4 * PI, PI / 3) - PI / 6;
        double hex = r * std::cos(a);
        if (hex < hub * 0.72)
            k = (hex > hub * 0.62) ? 1.25 : 1.05 - 0.25 * (hub * 0.62 - hex) / hub;
        else
            k = (r > hub - 0.8) ? 0.55 : 0.95;
    } else if (r < rimIn) {
        // Recessed web; the holes sit half way between hub and rim.
        k = (r < hub + 0.9 || r > rimIn - 0.9) ? 0.50 : 0.72;
        if (s.nHoles) {
            double mid = 0.5 * (hub + rimIn), hr = 0.34 * (rimIn - hub);
            double slot = 2 * PI / s.nHoles;
            double a = std::fmod(phi + 4 * PI, slot) - 0.5 * slot;
            double hx = r * std::cos(a) - mid, hy = r * std::sin(a);
            double hd = std::hypot(hx, hy);
            if (hd < hr)
                return false;
            if (hd < hr + 0.9)
                k = 0.42;  // the holes' cut edges
        }
    } else {
        // Rim and teeth: bright metal, a fine lathe ring, darker at the outline.
        k = 1.0 + 0.06 * std::sin(r * 3.1);
        if (r < rimIn + 0.8)
            k = 1.25;
        if (edge < 0.9)
            k *= 0.70;
    }
    for (int c = 0; c < 3; c++)
        rgb[c] = Clamp(s.rgb[c] * k + (k > 1.15 ? 0.12 : 0.0), 0, 1);
    return true;
}

static void DrawGear(const GEAR_SHAPE& s, uint32_t* px)
{
    const double c = s.nSize / 2.0;  // the hub: the corner of pixel (w>>1, h>>1), the blit's pivot
    GenRenderSprite(px, s.nSize, s.nSize, 5, [&](double x, double y) {
        double rgb[3];
        if (!GearSample(s, x - c, y - c, rgb))
            return GEN_RGBA{0, 0, 0, 0};
        return GEN_RGBA{rgb[0], rgb[1], rgb[2], 1};
    });
}

// Alpha of a drawn sprite at a point, interpolated between the four nearest pixel centres.
static double SpriteAlpha(const GEAR_SHAPE& s, const uint32_t* px, double x, double y)
{
    x -= 0.5, y -= 0.5;
    int ix = (int)std::floor(x), iy = (int)std::floor(y);
    double fx = x - ix, fy = y - iy, sum = 0;
    for (int k = 0; k < 4; k++) {
        int xx = ix + (k & 1), yy = iy + (k >> 1);
        double w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        if (xx >= 0 && yy >= 0 && xx < s.nSize && yy < s.nSize)
            sum += w * (px[yy * s.nSize + xx] >> 24);
    }
    return sum;
}

// Counts the teeth of a drawn sprite: solid runs along a circle 60 % up the teeth, with a
// margin between "solid" and "clear" so that one ragged pixel does not split a tooth.
static int CountTeeth(const GEAR_SHAPE& s, const uint32_t* px)
{
    double rad = s.R + 0.6 * (s.T - s.R), c = s.nSize / 2.0;
    // Start in a gap, so that every tooth is entered once on the way round.
    int k0 = 0;
    while (k0 < 2880 && SpriteAlpha(s, px, c + rad * std::cos(2 * PI * k0 / 2880), c + rad * std::sin(2 * PI * k0 / 2880)) >= 100)
        k0++;
    int runs = 0, on = 0;
    for (int k = k0; k < k0 + 2880; k++) {
        double a = 2 * PI * k / 2880;
        double al = SpriteAlpha(s, px, c + rad * std::cos(a), c + rad * std::sin(a));
        if (!on && al > 160)
            on = 1, runs++;
        else if (on && al < 100)
            on = 0;
    }
    return runs;
}

static void CheckGear(const GEAR_SHAPE& s, const uint32_t* px)
{
    int w = s.nSize, h = s.nSize;
    GEN_CHECK(CountTeeth(s, px) == s.nTeeth, "%s has %d teeth, not %d", s.strName, CountTeeth(s, px), s.nTeeth);
    GEN_CHECK(s.T <= w / 2.0 - 0.3, "%s: teeth reach past the sprite", s.strName);
    // The hub at (w>>1, h>>1) is solid metal, and the outline is centred on it.
    GEN_CHECK((px[(h >> 1) * w + (w >> 1)] >> 24) == 255, "%s hub pixel", s.strName);
    double sx = 0, sy = 0, sa = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double a = px[y * w + x] >> 24;
            sx += a * (x + 0.5), sy += a * (y + 0.5), sa += a;
        }
    GEN_CHECK(std::fabs(sx / sa - w / 2.0) < 0.25 && std::fabs(sy / sa - h / 2.0) < 0.25,
              "%s: centre of mass %.2f,%.2f is off the hub", s.strName, sx / sa, sy / sa);
    for (int i = 0; i < w * h; i++)
        GEN_CHECK((px[i] >> 24) || px[i] == 0, "%s pixel %d: colour without alpha", s.strName, i);
}

// ---- The machine room -------------------------------------------------------------------------

constexpr int ROOM_W = 480, ROOM_H = 120;

typedef GEN_RGB RGB;


// Value noise on an unrepeating lattice, fixed by the hash: the same picture on every run.
static double Noise2(double x, double y)
{
    return GenNoise(x, y, 0, 0);
}

// A rivet head: a small lit dome, light from the upper left.
static bool Rivet(double x, double y, double cx, double cy, double r, RGB base, RGB* out)
{
    double dx = (x - cx) / r, dy = (y - cy) / r;
    double d2 = dx * dx + dy * dy;
    if (d2 > 1)
        return false;
    double nz = std::sqrt(1 - d2);
    double l = Clamp(0.35 + 0.65 * (-0.5 * dx - 0.6 * dy + 0.62 * nz), 0, 1.2);
    *out = GenScale(base, 0.55 + 0.75 * l);
    return true;
}

// Shade of a horizontal or vertical round pipe at the offset n (-1..1) across it.
static RGB PipeShade(RGB base, double n)
{
    double nz = std::sqrt(Clamp(1 - n * n, 0, 1));
    double diff = Clamp(-0.55 * n + 0.8 * nz, 0, 1);
    double specular = std::pow(Clamp(1 - std::fabs(n + 0.45) * 3.2, 0, 1), 3) * 0.55;
    RGB c = GenScale(base, 0.25 + 0.85 * diff);
    return {c.r + specular, c.g + specular, c.b + specular};
}

typedef struct {
    double x, y;       // lamp centre
    RGB colour;
} LAMP;

static const LAMP s_LAMPS[] = {
    {36, 34, {1.0, 0.62, 0.25}},  {150, 30, {1.0, 0.66, 0.30}}, {236, 38, {0.30, 1.00, 0.40}},
    {318, 32, {1.0, 0.64, 0.28}}, {446, 36, {1.0, 0.30, 0.20}},
};

// Control panels with dials and indicator lights: x0, y0, x1, y1.
static const double s_PANELS[][4] = {{92, 70, 132, 98}, {236, 60, 290, 98}, {372, 66, 420, 98}};

static RGB RoomWall(double x, double y)
{
    // Riveted plates of a dark blue-grey steel, lighter towards the middle of the room's height.
    RGB steel = {0.22, 0.27, 0.31};
    double v = 0.78 + 0.32 * std::sin(PI * Clamp((y - 8) / 96.0, 0, 1));
    double grain = 0.92 + 0.08 * Noise2(x * 0.9, y * 0.08) + 0.05 * (Noise2(x * 0.15, y * 0.15) - 0.5);
    RGB c = GenScale(steel, v * grain);
    double px = std::fmod(x, 60.0), py = y;
    // Plate seams: a dark groove with a light lower/right lip.
    bool seamV = px < 1.2, seamH = std::fabs(py - 52) < 0.8;
    if (seamV || seamH)
        c = GenScale(c, 0.45);
    else if (px < 2.0 || (py > 52.8 && py < 53.6))
        c = GenScale(c, 1.25);
    RGB rv;
    for (int k = 0; k < 4; k++) {
        double ry = 16 + 24 * k + (k >= 2 ? 6 : 0);
        if (Rivet(px, py, 4.2, ry, 1.3, steel, &rv) || Rivet(px, py, 56.0, ry, 1.3, steel, &rv))
            return GenScale(rv, v);
    }
    return c;
}

static RGB RoomGirder(double x, double y, RGB c)
{
    // An I-beam along the ceiling, with a rivet every 20 columns.
    RGB rust = {0.36, 0.24, 0.17};
    if (y < 3)
        return GenScale(rust, 0.55 + 0.1 * Noise2(x * 0.3, y));
    if (y < 9) {
        double n = (y - 6) / 3.0;
        RGB g = PipeShade(rust, n * 0.6);
        RGB rv;
        if (Rivet(std::fmod(x, 20.0), y, 10, 6, 1.4, rust, &rv))
            return rv;
        return GenScale(g, 0.9 + 0.15 * Noise2(x * 0.5, y * 2));
    }
    if (y < 10.5)
        return GenScale(c, 0.45);  // shadow under the beam
    return c;
}

static RGB RoomPipes(double x, double y, RGB c)
{
    // The main steam pipe under the ceiling, flanged every 80 columns.
    RGB copper = {0.62, 0.34, 0.20}, green = {0.20, 0.38, 0.30}, grey = {0.48, 0.50, 0.52};
    double fl = std::fmod(x + 30, 80.0);
    double r = (fl < 4) ? 6.2 : 4.8;
    if (std::fabs(y - 17) < r) {
        RGB p = PipeShade(fl < 4 ? grey : copper, (y - 17) / r);
        RGB rv;
        if (fl < 4 && (Rivet(fl, y, 2, 13, 0.9, grey, &rv) || Rivet(fl, y, 2, 21, 0.9, grey, &rv)))
            return rv;
        return p;
    }
    if (y > 17 + r && y < 17 + r + 2.5)
        c = GenScale(c, 0.6);  // its shadow on the wall
    // A second, green pipe low on the wall.
    if (std::fabs(y - 101) < 3.2)
        return PipeShade(green, (y - 101) / 3.2);
    // Vertical pipes that drop from the steam pipe into the floor.
    static const double vx[] = {70, 196, 342, 468};
    for (double px : vx) {
        if (std::fabs(x - px) < 3.0 && y > 17) {
            RGB p = PipeShade(copper, (x - px) / 3.0);
            if (std::fmod(y, 30.0) < 2.2)
                p = PipeShade(grey, (x - px) / 3.0);  // pipe clamps
            return p;
        }
        if (x > px + 3 && x < px + 5 && y > 17)
            c = GenScale(c, 0.65);
    }
    return c;
}

static RGB RoomPanel(double x, double y, RGB c)
{
    for (const auto& p : s_PANELS) {
        if (x < p[0] - 1 || x > p[2] + 2 || y < p[1] - 1 || y > p[3] + 2)
            continue;
        if (x > p[2] || y > p[3])
            return GenScale(c, 0.5);  // drop shadow
        RGB face = {0.30, 0.33, 0.30};
        double e = std::fmin(std::fmin(x - p[0], p[2] - x), std::fmin(y - p[1], p[3] - y));
        if (e < 1.0)
            return (x - p[0] < 1.0 || y - p[1] < 1.0) ? GenScale(face, 1.6) : GenScale(face, 0.6);
        RGB col = GenScale(face, 0.95 + 0.1 * Noise2(x * 0.7, y * 0.7));
        // One dial per 18 columns in the panel's upper half, a row of lamps below.
        double w = p[2] - p[0];
        int nDial = (int)(w / 18);
        for (int k = 0; k < nDial; k++) {
            double cx = p[0] + (k + 0.5) * w / nDial, cy = p[1] + 9;
            double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
            if (d < 6.5) {
                if (d > 5.5)
                    return GenScale(RGB{0.7, 0.7, 0.66}, 1.1 - 0.4 * (dy / 6.5));
                RGB dial = {0.86, 0.84, 0.74};
                double a = std::atan2(dy, dx);
                // Scale marks and a red zone, the needle at a different place on each dial.
                double mark = std::fmod(a + 4 * PI, PI / 6);
                if (d > 3.8 && d < 5.2 && mark < 0.12 && dy < 2)
                    dial = {0.15, 0.15, 0.15};
                if (d > 4.2 && d < 5.2 && a > -0.9 && a < -0.2)
                    dial = {0.8, 0.15, 0.1};
                double na = -2.4 + 1.3 * k + 0.5 * (p[0] / 100);
                double nx = std::cos(na), ny = std::sin(na);
                double along = dx * nx + dy * ny, across = std::fabs(-dx * ny + dy * nx);
                if (along > -0.5 && along < 4.6 && across < 0.55)
                    dial = {0.1, 0.1, 0.1};
                if (d < 0.9)
                    dial = {0.2, 0.2, 0.2};
                return dial;
            }
        }
        int nLamp = (int)(w / 9);
        for (int k = 0; k < nLamp; k++) {
            double cx = p[0] + (k + 0.5) * w / nLamp, cy = p[3] - 6;
            double d = std::hypot(x - cx, y - cy);
            if (d < 2.2) {
                static const RGB on[] = {{1.0, 0.2, 0.15}, {0.2, 1.0, 0.3}, {1.0, 0.8, 0.2}};
                RGB l = on[(k + (int)p[0]) % 3];
                if ((k * 7 + (int)p[1]) % 4 == 0)
                    l = GenScale(l, 0.3);  // an unlit one
                return GenMix(l, RGB{1, 1, 1}, Clamp(0.8 - d, 0, 1) * 0.7);
            }
        }
        // Hazard stripes along the panel's foot.
        if (y > p[3] - 2.5)
            return (std::fmod(x - y + 400, 6.0) < 3) ? RGB{0.85, 0.66, 0.1} : RGB{0.08, 0.08, 0.08};
        return col;
    }
    return c;
}

static RGB RoomFloor(double x, double y, RGB c)
{
    if (y < 106)
        return c;
    if (y < 107.5)
        return {0.55, 0.52, 0.40};  // the kick plate's top edge
    // Chequer plate: rows of raised diagonal lozenges.
    RGB plate = {0.26, 0.26, 0.27};
    double u = std::fmod(x + 400, 6.0), v = std::fmod(y, 4.0);
    bool odd = ((int)std::floor((x + 400) / 6.0) + (int)std::floor(y / 4.0)) & 1;
    double lx = u - 3, ly = v - 2;
    double k = odd ? (lx + ly * 1.5) : (lx - ly * 1.5);
    RGB f = GenScale(plate, 0.85 + 0.15 * Noise2(x * 0.2, y * 0.5));
    if (std::fabs(k) < 0.8 && std::fabs(lx) < 2.2)
        f = GenScale(plate, 1.5);
    return GenScale(f, 0.8 + 0.2 * (120 - y) / 14.0);
}

// The lamps: a caged bulb on a wall plate and the glow it throws on everything behind the gears.
static RGB RoomLamps(double x, double y, RGB c)
{
    for (const LAMP& l : s_LAMPS) {
        double dx = x - l.x, dy = y - l.y, d = std::hypot(dx, dy);
        double glow = 0.75 * std::exp(-d * d / (2 * 20.0 * 20.0));
        c = {c.r + glow * l.colour.r * 0.55, c.g + glow * l.colour.g * 0.55, c.b + glow * l.colour.b * 0.55};
        if (d < 5.2) {
            if (d > 4.4)
                return {0.12, 0.11, 0.10};  // the cage's ring
            if (std::fabs(dx) < 0.3 || std::fabs(dy) < 0.3)
                return GenScale(l.colour, 0.45);  // its wires across the bulb
            return GenMix(l.colour, RGB{1.0, 1.0, 0.92}, Clamp(1.3 - d / 3.2, 0, 1));
        }
    }
    return c;
}

static RGB RoomPixel(double x, double y)
{
    RGB c = RoomWall(x, y);
    c = RoomLamps(x, y, c);
    c = RoomPanel(x, y, c);
    c = RoomPipes(x, y, c);
    c = RoomGirder(x, y, c);
    c = RoomFloor(x, y, c);
    // A soft darkening towards the floor and the ceiling keeps the gears in front.
    double vig = 0.82 + 0.18 * std::sin(PI * y / ROOM_H);
    return GenScale(c, vig);
}

static void DrawRoom(uint8_t* bgr)
{
    constexpr int SS = 3;
    for (int y = 0; y < ROOM_H; y++)
        for (int x = 0; x < ROOM_W; x++) {
            RGB acc = {0, 0, 0};
            for (int sy = 0; sy < SS; sy++)
                for (int sx = 0; sx < SS; sx++) {
                    RGB c = RoomPixel(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS);
                    acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b};
                }
            acc = GenScale(acc, 1.0 / (SS * SS));
            uint8_t* p = bgr + 3 * (y * ROOM_W + x);
            p[0] = (uint8_t)std::lround(255 * Clamp(acc.b, 0, 1));
            p[1] = (uint8_t)std::lround(255 * Clamp(acc.g, 0, 1));
            p[2] = (uint8_t)std::lround(255 * Clamp(acc.r, 0, 1));
        }
}

// The room must read as a room behind the gears in every window the scene pans over: shaded,
// neither flat nor washed out, with lit lamps.
static void CheckRoom(const uint8_t* bgr)
{
    for (int s = 0; s <= 320; s += 40) {
        double sum = 0, sum2 = 0;
        int lit = 0;
        for (int y = 0; y < ROOM_H; y++)
            for (int x = s; x < s + 160; x++) {
                const uint8_t* p = bgr + 3 * (y * ROOM_W + x);
                double l = 0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2];
                sum += l, sum2 += l * l;
                lit += l > 200;
            }
        double n = 160.0 * ROOM_H, mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
        GEN_CHECK(mean > 35 && mean < 140 && sd > 18, "room window at %d: mean %.1f, spread %.1f", s, mean, sd);
        GEN_CHECK(lit > 20, "room window at %d has no light", s);
    }
}

#ifndef GEN_GEARS_NO_MAIN
int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "gears.h");
    int gMin, gMax;
    GearClockRange(&gMin, &gMax);
    // Every pair of neighbours in the train, at every turn of the scene: the teeth must reach into
    // each other's gaps by a visible depth and never overlap.
    for (int i = 0; i < 14; i++) {
        MESH m = MeshPair(i, gMin, gMax, 2, 40);
        GEN_CHECK(m.dClear >= MESH_MIN_CLEARANCE, "gears %d and %d collide (clearance %.2f)", i + 1, i + 2, m.dClear);
        GEN_CHECK(m.dEngage >= MESH_MIN_ENGAGE, "gears %d and %d do not mesh (engagement %.2f)", i + 1, i + 2,
                  m.dEngage);
    }
    for (const GEAR_SHAPE& s : s_SHAPES) {
        static uint32_t px[80 * 80];
        DrawGear(s, px);
        CheckGear(s, px);
        GenWriteU32(&out, s.strName, px, (size_t)s.nSize * s.nSize);
    }
    static uint8_t room[ROOM_W * ROOM_H * 3];
    DrawRoom(room);
    CheckRoom(room);
    GenWriteU8(&out, "BMP_GEARSROOM", room, sizeof room);
    return GenClose(&out);
}
#endif
