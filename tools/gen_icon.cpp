// gen_icon.cpp -- draws the window icon: a round badge with a gold rim around a violet-to-blue
// dome, and a bold "Z" across it with a soft drop shadow. Every pixel is averaged over 4x4
// samples, so the rim fades out over the badge's edge instead of stepping. The alpha byte is
// written inverted because that is how the player reads the icon back.
#include <cmath>
#include "gen_strokefont.h"

constexpr int SIZE = 32, SUB = 4;

typedef struct {
    double r, g, b, a;  // premultiplied colour and coverage, 0..1
} SAMPLE;

// Distance to the letter: top bar, diagonal, bottom bar.
static double LetterDistance(double x, double y)
{
    double d = GenSegDist({9.5, 9.0, 22.5, 9.0}, x, y);
    d = std::fmin(d, GenSegDist({22.0, 9.5, 10.0, 22.5}, x, y));
    return std::fmin(d, GenSegDist({9.5, 23.0, 22.5, 23.0}, x, y));
}

static void Over(SAMPLE* dst, double r, double g, double b, double a)
{
    dst->r = r * a + dst->r * (1 - a);
    dst->g = g * a + dst->g * (1 - a);
    dst->b = b * a + dst->b * (1 - a);
    dst->a = a + dst->a * (1 - a);
}

// One sample of the badge at (x, y) in pixel units, centre (16, 16).
static SAMPLE Shade(double x, double y)
{
    SAMPLE s = {0, 0, 0, 0};
    const double cx = 16.0, cy = 16.0, outer = 15.5, rim = 2.2, stroke = 2.1;
    double dx = x - cx, dy = y - cy, dist = std::sqrt(dx * dx + dy * dy);
    if (dist > outer)
        return s;
    // Dome: lit from the upper left, darker towards the lower right.
    double light = GenClamp01(0.55 - 0.035 * (dx + dy) - 0.012 * dist);
    Over(&s, 0.20 + 0.35 * light, 0.08 + 0.20 * light, 0.45 + 0.50 * light, 1.0);
    // Gold rim with a brighter upper edge.
    if (dist > outer - rim) {
        double glint = GenClamp01(0.6 - 0.05 * (dx + dy));
        Over(&s, 0.75 + 0.25 * glint, 0.55 + 0.30 * glint, 0.12 + 0.20 * glint, 1.0);
    }
    // Shadow of the letter, offset down and to the right.
    if (LetterDistance(x - 1.0, y - 1.0) < stroke)
        Over(&s, 0.02, 0.0, 0.08, 0.55);
    // The letter: pale gold, whiter at the top.
    if (LetterDistance(x, y) < stroke) {
        double top = GenClamp01((24.0 - y) / 16.0);
        Over(&s, 0.95 + 0.05 * top, 0.80 + 0.18 * top, 0.35 + 0.55 * top, 1.0);
    }
    return s;
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "icon.h");
    static uint32_t icon[SIZE * SIZE];
    int nOpaque = 0, nClear = 0, nEdge = 0;
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            SAMPLE acc = {0, 0, 0, 0};
            for (int sy = 0; sy < SUB; sy++)
                for (int sx = 0; sx < SUB; sx++) {
                    SAMPLE s = Shade(x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB);
                    acc.r += s.r;
                    acc.g += s.g;
                    acc.b += s.b;
                    acc.a += s.a;
                }
            const double n = SUB * SUB;
            double a = acc.a / n;
            // Back from premultiplied: the colour of the covered part of the pixel.
            double r = a > 0 ? acc.r / n / a : 0, g = a > 0 ? acc.g / n / a : 0, b = a > 0 ? acc.b / n / a : 0;
            uint32_t A = (uint32_t)std::lround(a * 255), R = (uint32_t)std::lround(GenClamp01(r) * 255);
            uint32_t G = (uint32_t)std::lround(GenClamp01(g) * 255), B = (uint32_t)std::lround(GenClamp01(b) * 255);
            if (A == 0)
                R = G = B = 0;
            nOpaque += A == 255;
            nClear += A == 0;
            nEdge += A > 0 && A < 255;
            icon[y * SIZE + x] = (255 - A) << 24 | R << 16 | G << 8 | B;
        }
    // The player inverts the stored alpha: the corners must come back transparent and the
    // centre opaque, with a smooth edge between.
    GEN_CHECK(icon[0] >> 24 == 0xFF && icon[SIZE - 1] >> 24 == 0xFF && icon[SIZE * SIZE - 1] >> 24 == 0xFF,
              "corners are not transparent in the stored (inverted) alpha");
    GEN_CHECK(icon[16 * SIZE + 16] >> 24 == 0x00, "centre is not opaque in the stored alpha");
    GEN_CHECK(nOpaque > 600 && nClear > 100 && nEdge > 40, "opaque %d, clear %d, edge %d", nOpaque, nClear, nEdge);
    // The letter stands out from the dome: its bar is far brighter than the dome below it.
    uint32_t bar = icon[9 * SIZE + 16], dome = icon[13 * SIZE + 8];
    int barLuma = (int)((bar >> 16 & 255) + (bar >> 8 & 255)), domeLuma = (int)((dome >> 16 & 255) + (dome >> 8 & 255));
    GEN_CHECK(barLuma > domeLuma + 200, "letter %08X not distinct from dome %08X", bar, dome);
    GenWriteU32(&out, "DEMOICON", icon, SIZE * SIZE);
    return GenClose(&out);
}
