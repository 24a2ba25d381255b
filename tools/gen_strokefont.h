// gen_strokefont.h -- a display lettering for the generators: capitals and digits drawn as
// polylines on a 4x6 grid (chamfered corners instead of curves), laid out as segments that a
// picture measures its distance to, plus the few shading helpers the pictures share. Header only.
#pragma once
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "gen_util.h"

typedef struct {
    char ch;
    double width;          // advance without the spacing, grid units
    const char* strokes;   // polylines "x,y x,y ..." separated by '|'; y 0 is the top, 6 the baseline
} GEN_GLYPH;

static const GEN_GLYPH s_GEN_GLYPHS[] = {
    {'A', 4, "0,6 0,1 1,0 3,0 4,1 4,6|0,3.3 4,3.3"},
    {'B', 4, "0,0 0,6 3,6 4,5 4,4 3,3 0,3|0,0 3,0 4,1 4,2 3,3"},
    {'C', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', 4, "0,0 0,6 3,6 4,5 4,1 3,0 0,0"},
    {'E', 4, "4,0 0,0 0,6 4,6|0,3 3,3"},
    {'F', 4, "4,0 0,0 0,6|0,3 3,3"},
    {'G', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.3 2.3,3.3"},
    {'H', 4, "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', 2, "1,0 1,6|0,0 2,0|0,6 2,6"},
    {'J', 4, "4,0 4,5 3,6 1,6 0,5"},
    {'K', 4, "0,0 0,6|4,0 1.2,3 0,3|1.2,3 4,6"},
    {'L', 4, "0,0 0,6 4,6"},
    {'M', 5, "0,6 0,0 2.5,3.2 5,0 5,6"},
    {'N', 4, "0,6 0,0 4,6 4,0"},
    {'O', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
    {'Q', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.6,4.6 4,6.2"},
    {'R', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6"},
    {'S', 4, "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', 4, "0,0 4,0|2,0 2,6"},
    {'U', 4, "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', 4, "0,0 2,6 4,0"},
    {'W', 5, "0,0 1.2,6 2.5,2.2 3.8,6 5,0"},
    {'X', 4, "0,0 4,6|4,0 0,6"},
    {'Y', 4, "0,0 2,3 4,0|2,3 2,6"},
    {'Z', 4, "0,0 4,0 0,6 4,6"},
    {'0', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|3.2,1.6 0.8,4.4"},
    {'1', 3, "0.5,1 2,0 2,6|0.5,6 3,6"},
    {'2', 4, "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    {'3', 4, "0,1 1,0 3,0 4,1 4,2 3,3 1.5,3|3,3 4,4 4,5 3,6 1,6 0,5"},
    {'4', 4, "3,6 3,0 0,4 4,4"},
    {'5', 4, "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6"},
    {'6', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    {'7', 4, "0,0 4,0 1.5,6"},
    {'8', 4, "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', 4, "0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3"},
    {'.', 0.6, "0.3,6 0.3,6"},
    {',', 0.8, "0.5,5.8 0,7"},
    {'-', 3, "0,3 3,3"},
    {'!', 0.6, "0.3,0 0.3,4.2|0.3,6 0.3,6"},
    {':', 0.6, "0.3,2 0.3,2|0.3,5.6 0.3,5.6"},
    {'/', 3, "0,6 3,0"},
    {'&', 4.5, "4.5,6 1,2 1,1 2,0 3,0 4,1 4,2 0,4.5 0,5 1,6 3,6 4.5,4"},
    {'\'', 0.6, "0.3,0 0.3,1.6"},
    {' ', 2.2, ""},
};

typedef struct {
    double ax, ay, bx, by;
} GEN_SEGMENT;

static inline const GEN_GLYPH* GenGlyph(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch = (char)(ch - 'a' + 'A');
    for (const GEN_GLYPH& g : s_GEN_GLYPHS)
        if (g.ch == ch)
            return &g;
    GEN_CHECK(false, "no glyph for '%c'", ch);
    return nullptr;
}

// Width of a line of text in grid units, spacing grid units between the glyphs.
static inline double GenTextUnits(const char* str, double spacing)
{
    double w = 0;
    for (const char* p = str; *p; p++)
        w += GenGlyph(*p)->width + (p[1] ? spacing : 0);
    return w;
}

// Lays a line out: grid unit = scale pixels, left edge at x0, top at y0, slant pixels of shift to
// the right per pixel of height above the baseline.
static inline void GenLayoutText(std::vector<GEN_SEGMENT>* pSegs, const char* str, double x0, double y0, double scale,
                                 double spacing, double slant)
{
    double pen = 0;
    for (const char* p = str; *p; p++) {
        const GEN_GLYPH* g = GenGlyph(*p);
        const char* s = g->strokes;
        bool bHave = false;
        double lx = 0, ly = 0;
        while (*s) {
            if (*s == '|') {
                bHave = false;
                s++;
                continue;
            }
            if (*s == ' ') {
                s++;
                continue;
            }
            char* end;
            double gx = std::strtod(s, &end);
            s = end + 1;  // the comma
            double gy = std::strtod(s, &end);
            s = end;
            double x = x0 + (pen + gx) * scale + slant * (6 - gy) * scale;
            double y = y0 + gy * scale;
            // The first point of a polyline is a dot of its own, so one-point strokes show.
            pSegs->push_back(bHave ? GEN_SEGMENT{lx, ly, x, y} : GEN_SEGMENT{x, y, x, y});
            lx = x, ly = y, bHave = true;
        }
        pen += g->width + spacing;
    }
}

static inline double GenSegDist(const GEN_SEGMENT& sg, double px, double py)
{
    const double dx = sg.bx - sg.ax, dy = sg.by - sg.ay;
    const double ll = dx * dx + dy * dy;
    double t = ll > 0 ? ((px - sg.ax) * dx + (py - sg.ay) * dy) / ll : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double ex = sg.ax + t * dx - px, ey = sg.ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Distance from (px, py) to the nearest segment.
static inline double GenSegsDist(const std::vector<GEN_SEGMENT>& segs, double px, double py)
{
    double best = 1e9;
    for (const GEN_SEGMENT& sg : segs) {
        // Cheap reject: the box of the segment grown by the best distance so far.
        if (px < std::fmin(sg.ax, sg.bx) - best || px > std::fmax(sg.ax, sg.bx) + best ||
            py < std::fmin(sg.ay, sg.by) - best || py > std::fmax(sg.ay, sg.by) + best)
            continue;
        const double d = GenSegDist(sg, px, py);
        best = d < best ? d : best;
    }
    return best;
}

// Value noise on a lattice that repeats every period cells horizontally (fixed hash).
static inline double GenHashNoise(int ix, int iy, uint32_t seed)
{
    uint32_t h = (uint32_t)ix * 374761393u + (uint32_t)iy * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

static inline double GenNoise(double x, double y, int period, uint32_t seed)
{
    const int ix = (int)std::floor(x), iy = (int)std::floor(y);
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int cx, int cy) {
        int wx = period > 0 ? ((cx % period) + period) % period : cx;
        return GenHashNoise(wx, cy, seed);
    };
    const double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// A sample of a sprite picture: colour 0..1 and coverage 0..1.
typedef struct {
    double r, g, b, a;
} GEN_RGBA;

// Renders a w x h sprite of 0xAARRGGBB from a shader of sub-pixel positions, sub x sub samples
// a pixel; the colour is the coverage-weighted mean, the alpha the mean coverage.
template <typename SHADER>
static inline void GenRenderSprite(uint32_t* out, int w, int h, int sub, SHADER shade)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < sub; sy++)
                for (int sx = 0; sx < sub; sx++) {
                    GEN_RGBA c = shade(x + (sx + 0.5) / sub, y + (sy + 0.5) / sub);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            uint32_t px = 0;
            if (a > 0) {
                const int A = (int)std::lround(255.0 * a / (sub * sub));
                const int R = (int)std::lround(255.0 * GenClamp01(r / a));
                const int G = (int)std::lround(255.0 * GenClamp01(g / a));
                const int B = (int)std::lround(255.0 * GenClamp01(b / a));
                px = (uint32_t)A << 24 | (uint32_t)R << 16 | (uint32_t)G << 8 | (uint32_t)B;
                if (A == 0)
                    px = 0;
            }
            out[y * w + x] = px;
        }
}

// Mean over sub x sub samples of a scalar 0..1 (an intensity or a mask).
template <typename SHADER>
static inline double GenSampleGrey(double x, double y, int sub, SHADER shade)
{
    double acc = 0;
    for (int sy = 0; sy < sub; sy++)
        for (int sx = 0; sx < sub; sx++)
            acc += shade(x + (sx + 0.5) / sub, y + (sy + 0.5) / sub);
    return acc / (sub * sub);
}
