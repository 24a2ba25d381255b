// gen_balls.cpp -- draws the six 32x32 balls of the cube's faces: lit spheres with a soft
// diffuse falloff, a rim of reflected light and a sharp highlight to the upper left. The edge is
// decided per pixel (opaque or transparent, nothing between) because the ball levels keep only
// fully opaque pixels; inside, the colour is averaged over 4x4 samples.
#include <cmath>
#include "gen_util.h"

constexpr int BALL = 32, SUB = 4;

typedef struct {
    const char* strName;
    double r, g, b;  // base colour, 0..1
} BALL_COLOUR;

// Face order of the cube: blue, red, green, yellow, orange, white.
static const BALL_COLOUR s_BALLS[6] = {
    {"BALL3D", 0.15, 0.30, 0.95},  {"BALL3D2", 0.90, 0.10, 0.10}, {"BALL3D3", 0.10, 0.75, 0.20},
    {"BALL3D4", 0.95, 0.85, 0.10}, {"BALL3D5", 1.00, 0.50, 0.05}, {"BALL3D6", 0.88, 0.88, 0.88},
};

// Colour of the sphere at (nx, ny) in the unit disc, seen from the front.
static void ShadeSphere(const BALL_COLOUR& c, double nx, double ny, double out[3])
{
    double nz = std::sqrt(GenClamp01(1.0 - nx * nx - ny * ny));
    // Key light from the upper left, in front of the ball.
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    double diffuse = GenClamp01((nx * lx + ny * ly + nz * lz) / ll);
    // Blinn highlight: half vector between the light and the viewer (0, 0, 1).
    double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0;
    double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    double specular = std::pow(GenClamp01((nx * hx + ny * hy + nz * hz) / hl), 60.0);
    // A faint bounce light from below right keeps the shadow side from going flat black.
    double rim = GenClamp01(0.35 * nx + 0.45 * ny - 0.1) * (1.0 - nz);
    double base[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; k++) {
        double v = base[k] * (0.16 + 0.84 * std::pow(diffuse, 1.15)) + 0.22 * rim * base[k];
        out[k] = GenClamp01(v + 0.95 * specular);
    }
}

static void DrawBall(const BALL_COLOUR& c, uint32_t* px)
{
    const double centre = BALL / 2.0, radius = BALL / 2.0 - 0.25;
    for (int y = 0; y < BALL; y++)
        for (int x = 0; x < BALL; x++) {
            double acc[3] = {0, 0, 0};
            int inside = 0;
            for (int sy = 0; sy < SUB; sy++)
                for (int sx = 0; sx < SUB; sx++) {
                    double nx = (x + (sx + 0.5) / SUB - centre) / radius;
                    double ny = (y + (sy + 0.5) / SUB - centre) / radius;
                    if (nx * nx + ny * ny > 1.0)
                        continue;
                    double col[3];
                    ShadeSphere(c, nx, ny, col);
                    for (int k = 0; k < 3; k++)
                        acc[k] += col[k];
                    inside++;
                }
            // At least half covered: opaque with the covered samples' mean; else transparent.
            if (inside * 2 < SUB * SUB) {
                px[y * BALL + x] = 0;
                continue;
            }
            uint32_t rgb = 0;
            for (int k = 0; k < 3; k++) {
                int v = (int)std::lround(255.0 * acc[k] / inside);
                rgb = (rgb << 8) | (uint32_t)(v < 1 ? 1 : v);  // never pure black: opaque stays visible
            }
            px[y * BALL + x] = 0xFF000000u | rgb;
        }
}

static int Channel(uint32_t p, int k)
{
    return (int)((p >> (16 - 8 * k)) & 0xFF);
}

// The properties the ball levels and the cube rely on.
static void CheckBall(const BALL_COLOUR& c, const uint32_t* px)
{
    int opaque = 0, brightest = -1, bx = 0, by = 0;
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < BALL * BALL; i++) {
        uint32_t a = px[i] >> 24;
        GEN_CHECK(a == 0 || a == 255, "%s pixel %d alpha %u", c.strName, i, a);
        GEN_CHECK(a != 0 || px[i] == 0, "%s pixel %d: transparent but coloured", c.strName, i);
        if (!a)
            continue;
        opaque++;
        int lum = Channel(px[i], 0) + Channel(px[i], 1) + Channel(px[i], 2);
        if (lum > brightest)
            brightest = lum, bx = i % BALL, by = i / BALL;
        for (int k = 0; k < 3; k++)
            sum[k] += Channel(px[i], k);
    }
    // A round ball filling the square: about pi/4 of it, corners clear, centre and edge midpoints set.
    GEN_CHECK(opaque > 760 && opaque < 850, "%s covers %d pixels", c.strName, opaque);
    GEN_CHECK(px[0] == 0 && px[BALL - 1] == 0 && px[BALL * BALL - 1] == 0 && px[(BALL - 1) * BALL] == 0,
              "%s corners must be clear", c.strName);
    GEN_CHECK(px[16 * BALL + 16] && px[16 * BALL] && px[16 * BALL + BALL - 1] && px[16] &&
                  px[(BALL - 1) * BALL + 16],
              "%s must reach all four edges", c.strName);
    for (int y = 0; y < BALL; y++)
        for (int x = 0; x < BALL; x++)
            GEN_CHECK(!px[y * BALL + x] == !px[y * BALL + (BALL - 1 - x)] &&
                          !px[y * BALL + x] == !px[(BALL - 1 - y) * BALL + x],
                      "%s outline must be symmetric at %d,%d", c.strName, x, y);
    // Highlight up and to the left of the centre, nearly white.
    GEN_CHECK(bx < 16 && by < 16 && brightest > 3 * 225, "%s highlight at %d,%d (%d)", c.strName, bx, by,
              brightest);
    // Shaded: the lower right is much darker than the upper left.
    GEN_CHECK(Channel(px[24 * BALL + 24], 0) + Channel(px[24 * BALL + 24], 1) + Channel(px[24 * BALL + 24], 2) * 1 <
                  (Channel(px[10 * BALL + 10], 0) + Channel(px[10 * BALL + 10], 1) + Channel(px[10 * BALL + 10], 2)) / 2,
              "%s is not shaded", c.strName);
    // The mean colour keeps the face's hue: its strongest channel is the base colour's strongest.
    double base[3] = {c.r, c.g, c.b};
    int want = 0, got = 0;
    for (int k = 1; k < 3; k++) {
        if (base[k] > base[want] + 1e-9)
            want = k;
        if (sum[k] > sum[got])
            got = k;
    }
    if (c.r != c.g || c.g != c.b)
        GEN_CHECK(want == got, "%s mean colour has the wrong hue", c.strName);
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "balls.h");
    static uint32_t px[BALL * BALL];
    for (const BALL_COLOUR& c : s_BALLS) {
        DrawBall(c, px);
        CheckBall(c, px);
        GenWriteU32(&out, c.strName, px, BALL * BALL);
    }
    return GenClose(&out);
}
