// gen_intro.cpp -- draws the pictures of the opening scenes: the terminal's 6x8 font, the
// oscilloscope monitor shown by the CRT intro and the title picture with its subtitle bands.
// Plain geometry, 4x4 supersampling, a fixed seed: the same bytes on every run.
#include "gen_strokefont.h"
#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Font: 5x7 glyphs, drawn into columns 1..5 and rows 1..7 of each 6x8 cell so that neighbouring
// cells keep one blank column and one blank row between them. Order of the terminal's character
// set: 0x20..0x5F, pound, a..z, braces and bar, the cursor block, the circled C.
static const char* const s_strFont[96] = {
    "..... ..... ..... ..... ..... ..... .....", // space
    "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..", // !
    ".#.#. .#.#. .#.#. ..... ..... ..... .....", // "
    ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.", // #
    "..#.. .#### #.#.. .###. ..#.# ####. ..#..", // $
    "##... ##..# ...#. ..#.. .#... #..## ...##", // %
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#", // &
    "..#.. ..#.. .#... ..... ..... ..... .....", // '
    "...#. ..#.. .#... .#... .#... ..#.. ...#.", // (
    ".#... ..#.. ...#. ...#. ...#. ..#.. .#...", // )
    "..... ..#.. #.#.# .###. #.#.# ..#.. .....", // *
    "..... ..#.. ..#.. ##### ..#.. ..#.. .....", // +
    "..... ..... ..... ..... .##.. ..#.. .#...", // ,
    "..... ..... ..... ##### ..... ..... .....", // -
    "..... ..... ..... ..... ..... .##.. .##..", // .
    "..... ....# ...#. ..#.. .#... #.... .....", // /
    ".###. #...# #..## #.#.# ##..# #...# .###.", // 0
    "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.", // 1
    ".###. #...# ....# ...#. ..#.. .#... #####", // 2
    "##### ...#. ..#.. ...#. ....# #...# .###.", // 3
    "...#. ..##. .#.#. #..#. ##### ...#. ...#.", // 4
    "##### #.... ####. ....# ....# #...# .###.", // 5
    "..##. .#... #.... ####. #...# #...# .###.", // 6
    "##### ....# ...#. ..#.. .#... .#... .#...", // 7
    ".###. #...# #...# .###. #...# #...# .###.", // 8
    ".###. #...# #...# .#### ....# ...#. .##..", // 9
    "..... .##.. .##.. ..... .##.. .##.. .....", // :
    "..... .##.. .##.. ..... .##.. ..#.. .#...", // ;
    "...#. ..#.. .#... #.... .#... ..#.. ...#.", // <
    "..... ..... ##### ..... ##### ..... .....", // =
    ".#... ..#.. ...#. ....# ...#. ..#.. .#...", // >
    ".###. #...# ....# ...#. ..#.. ..... ..#..", // ?
    ".###. #...# ....# .##.# #.#.# #.#.# .###.", // @
    ".###. #...# #...# ##### #...# #...# #...#", // A
    "####. #...# #...# ####. #...# #...# ####.", // B
    ".###. #...# #.... #.... #.... #...# .###.", // C
    "###.. #..#. #...# #...# #...# #..#. ###..", // D
    "##### #.... #.... ####. #.... #.... #####", // E
    "##### #.... #.... ####. #.... #.... #....", // F
    ".###. #...# #.... #.### #...# #...# .####", // G
    "#...# #...# #...# ##### #...# #...# #...#", // H
    ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.", // I
    "..### ...#. ...#. ...#. ...#. #..#. .##..", // J
    "#...# #..#. #.#.. ##... #.#.. #..#. #...#", // K
    "#.... #.... #.... #.... #.... #.... #####", // L
    "#...# ##.## #.#.# #.#.# #...# #...# #...#", // M
    "#...# #...# ##..# #.#.# #..## #...# #...#", // N
    ".###. #...# #...# #...# #...# #...# .###.", // O
    "####. #...# #...# ####. #.... #.... #....", // P
    ".###. #...# #...# #...# #.#.# #..#. .##.#", // Q
    "####. #...# #...# ####. #.#.. #..#. #...#", // R
    ".#### #.... #.... .###. ....# ....# ####.", // S
    "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..", // T
    "#...# #...# #...# #...# #...# #...# .###.", // U
    "#...# #...# #...# #...# #...# .#.#. ..#..", // V
    "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.", // W
    "#...# #...# .#.#. ..#.. .#.#. #...# #...#", // X
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..", // Y
    "##### ....# ...#. ..#.. .#... #.... #####", // Z
    ".###. .#... .#... .#... .#... .#... .###.", // [
    "..... #.... .#... ..#.. ...#. ....# .....", // backslash
    ".###. ...#. ...#. ...#. ...#. ...#. .###.", // ]
    "..#.. .#.#. #...# ..... ..... ..... .....", // ^
    "..... ..... ..... ..... ..... ..... #####", // _
    "..##. .#..# .#... ###.. .#... .#..# #.##.", // pound
    "..... ..... .###. ....# .#### #...# .####", // a
    "#.... #.... #.##. ##..# #...# #...# ####.", // b
    "..... ..... .###. #.... #.... #...# .###.", // c
    "....# ....# .##.# #..## #...# #...# .####", // d
    "..... ..... .###. #...# ##### #.... .###.", // e
    "..##. .#..# .#... ###.. .#... .#... .#...", // f
    "..... ..... .#### #...# .#### ....# .###.", // g
    "#.... #.... #.##. ##..# #...# #...# #...#", // h
    "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.", // i
    "...#. ..... ..##. ...#. ...#. #..#. .##..", // j
    "#.... #.... #..#. #.#.. ##... #.#.. #..#.", // k
    ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.", // l
    "..... ..... ##.#. #.#.# #.#.# #...# #...#", // m
    "..... ..... #.##. ##..# #...# #...# #...#", // n
    "..... ..... .###. #...# #...# #...# .###.", // o
    "..... ..... ####. #...# ####. #.... #....", // p
    "..... ..... .#### #...# .#### ....# ....#", // q
    "..... ..... #.##. ##..# #.... #.... #....", // r
    "..... ..... .###. #.... .###. ....# ####.", // s
    ".#... .#... ###.. .#... .#... .#..# ..##.", // t
    "..... ..... #...# #...# #...# #..## .##.#", // u
    "..... ..... #...# #...# #...# .#.#. ..#..", // v
    "..... ..... #...# #...# #.#.# #.#.# .#.#.", // w
    "..... ..... #...# .#.#. ..#.. .#.#. #...#", // x
    "..... ..... #...# #...# .#### ....# .###.", // y
    "..... ..... ##### ...#. ..#.. .#... #####", // z
    "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#.", // {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..", // |
    ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#...", // }
    "##### ##### ##### ##### ##### ##### #####", // cursor block
    ".###. #...# #.### ##..# #.### #...# .###.", // circled C
};

static uint8_t s_CHARSET[96 * 48];

static void BuildCharset()
{
    for (int g = 0; g < 96; g++) {
        const char* s = s_strFont[g];
        GEN_CHECK(std::strlen(s) == 41, "glyph %d: 7 rows of 5 expected", g);
        for (int r = 0; r < 7; r++) {
            GEN_CHECK(r == 6 || s[r * 6 + 5] == ' ', "glyph %d row %d: separator", g, r);
            for (int c = 0; c < 5; c++) {
                char ch = s[r * 6 + c];
                GEN_CHECK(ch == '.' || ch == '#', "glyph %d row %d: bad pixel '%c'", g, r, ch);
                s_CHARSET[g * 48 + (r + 1) * 6 + (c + 1)] = ch == '#';
            }
        }
    }
    // What the terminal relies on: a blank glyph 0, the block cursor filling columns 1..5 of rows
    // 1..7, ink only as bytes 0 or 1, and no two characters sharing one picture.
    for (int i = 0; i < 48; i++) {
        GEN_CHECK(s_CHARSET[i] == 0, "glyph 0 must be blank");
        int x = i % 6, y = i / 6;
        GEN_CHECK(s_CHARSET[94 * 48 + i] == (x >= 1 && y >= 1), "cursor block pixel %d", i);
    }
    for (int g = 1; g < 96; g++) {
        int ink = 0;
        for (int i = 0; i < 48; i++)
            ink += s_CHARSET[g * 48 + i];
        GEN_CHECK(ink > 0, "glyph %d is empty", g);
        for (int h = 0; h < g; h++)
            GEN_CHECK(std::memcmp(s_CHARSET + g * 48, s_CHARSET + h * 48, 48) != 0, "glyphs %d and %d equal", g, h);
    }
}

// Glyph index of a character of the terminal's set (plain ASCII letters, digits, punctuation).
static int GlyphOf(char ch)
{
    unsigned char c = (unsigned char)ch;
    if (c >= 0x20 && c <= 0x5F)
        return c - 0x20;
    if (c >= 'a' && c <= 'z')
        return 65 + (c - 'a');
    if (c >= 0x7B && c <= 0x7D)
        return 91 + (c - 0x7B);
    return 0;
}

// Ink coverage of a text line at scale s (one font pixel = s x s picture pixels, drawn as a
// rounded square so that enlarged text does not look blocky), origin at its top-left.
static double TextInk(const char* str, double x0, double y0, double s, double px, double py)
{
    double lx = (px - x0) / s, ly = (py - y0) / s;
    if (lx < 0 || ly < 0 || ly >= 8)
        return 0;
    int cell = (int)(lx / 6);
    if (cell >= (int)std::strlen(str))
        return 0;
    int g = GlyphOf(str[cell]);
    int cx = (int)lx - cell * 6, cy = (int)ly;
    if (!s_CHARSET[g * 48 + cy * 6 + cx])
        return 0;
    double fx = lx - (int)lx, fy = ly - (int)ly;
    // Round only the corners that do not join a neighbouring ink pixel.
    auto ink = [&](int dx, int dy) {
        int x = cx + dx, y = cy + dy;
        return x >= 0 && x < 6 && y >= 0 && y < 8 && s_CHARSET[g * 48 + y * 6 + x];
    };
    double ex = fx < 0.5 ? 0.5 - fx : fx - 0.5, ey = fy < 0.5 ? 0.5 - fy : fy - 0.5;
    int sx = fx < 0.5 ? -1 : 1, sy = fy < 0.5 ? -1 : 1;
    if (!ink(sx, 0) && !ink(0, sy) && !ink(sx, sy) && ex * ex + ey * ey > 0.25 * 1.05)
        return 0;
    return 1;
}

static double TextWidth(const char* str, double s)
{
    return (std::strlen(str) * 6 - 1) * s;
}

// ---------------------------------------------------------------------------------------------
// Shared drawing helpers.

// Signed distance to a rounded rectangle (negative inside).
static double RoundRectDist(double x, double y, double x0, double y0, double x1, double y1, double rad)
{
    double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
    double hx = (x1 - x0) * 0.5 - rad, hy = (y1 - y0) * 0.5 - rad;
    double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - rad;
}

// Renders a picture with 4x4 supersampling into 3-byte B, G, R pixels.
template <typename SHADER>
static void Render(uint8_t* out, int W, int y0, int y1, SHADER shade)
{
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < W; x++) {
            GEN_RGB acc = {0, 0, 0};
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++) {
                    GEN_RGB c = shade(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                    acc.r += c.r;
                    acc.g += c.g;
                    acc.b += c.b;
                }
            uint8_t* p = out + (y * W + x) * 3;
            p[0] = (uint8_t)std::lround(std::clamp(acc.b / 16, 0.0, 255.0));
            p[1] = (uint8_t)std::lround(std::clamp(acc.g / 16, 0.0, 255.0));
            p[2] = (uint8_t)std::lround(std::clamp(acc.r / 16, 0.0, 255.0));
        }
}

// ---------------------------------------------------------------------------------------------
// The oscilloscope monitor: a beige casing, a recessed tube with a green phosphor graticule, and
// a control panel with the maker's label, a speaker grille, a power lamp and three knobs.
static uint8_t s_CRT[160 * 120 * 3];
static float s_CasingGrain[120 * 4][160 * 4];

static GEN_RGB CrtShade(double x, double y)
{
    const GEN_RGB room = {14, 13, 12};
    // Casing: the whole frame, rounded corners showing the dark room behind.
    double dCase = RoundRectDist(x, y, 0.5, 0.5, 159.5, 119.5, 9);
    if (dCase > 0)
        return room;
    GEN_RGB plastic = GenMix(GEN_RGB{214, 204, 178}, GEN_RGB{170, 160, 136}, y / 120.0);
    plastic = GenScale(plastic, 1.0 + s_CasingGrain[(int)(y * 4)][(int)(x * 4)]);
    // Bevel of the outer edge: lit from the top left.
    if (dCase > -3) {
        double k = (dCase + 3) / 3;
        bool topLeft = (x + y) < (160 - x) + (120 - y);
        plastic = topLeft ? GenMix(plastic, GEN_RGB{245, 238, 220}, k * 0.6)
                          : GenMix(plastic, GEN_RGB{90, 84, 70}, k * 0.7);
    }

    // Recess around the tube.
    double dRecess = RoundRectDist(x, y, 9, 4, 151, 94, 13);
    double dTube = RoundRectDist(x, y, 13, 8, 147, 90, 11);
    if (dRecess > 0) {
        // Soft shadow that the recess casts on the casing below it.
        if (dRecess < 3 && y > 90)
            plastic = GenScale(plastic, 0.85 + 0.05 * dRecess);
        // Control panel below the tube.
        if (y >= 97 && y < 117) {
            // Maker's label, engraved.
            double ink = TextInk("KORVALUNE", 15, 97.5, 1, x, y);
            double inkShadow = TextInk("KORVALUNE", 15, 98.5, 1, x, y);
            if (ink > 0)
                return GenScale(plastic, 0.45);
            if (inkShadow > 0)
                return GenMix(plastic, GEN_RGB{250, 246, 232}, 0.6);
            double ink2 = TextInk("OSC-940", 15, 106, 1, x, y);
            if (ink2 > 0)
                return GEN_RGB{150, 40, 30};
            // Speaker grille: slots.
            if (x >= 72 && x < 89 && y >= 99 && y < 115) {
                double fy = std::fmod(y - 99, 3.0);
                if (fy < 1.5 && RoundRectDist(x, y, 72, 99, 89, 114.5, 0.75) < 0)
                    return GenScale(plastic, 0.35 + 0.1 * (fy / 1.5));
            }
            // Power lamp: a red glow in a chrome ring.
            double dl = std::hypot(x - 98, y - 106);
            if (dl < 2.2)
                return GenMix(GEN_RGB{255, 120, 90}, GEN_RGB{210, 20, 10}, dl / 2.2);
            if (dl < 3.2)
                return GEN_RGB{120, 118, 112};
            if (dl < 6)
                plastic = GenMix(plastic, GEN_RGB{255, 80, 50}, 0.35 * (1 - (dl - 3.2) / 2.8));
            // Knobs: dark domes with a light rim, a highlight and a pointer.
            static const double kx[3] = {112, 127, 142};
            static const double ka[3] = {-0.9, 0.3, 1.6};
            for (int k = 0; k < 3; k++) {
                double dx = x - kx[k], dy = y - 106, d = std::hypot(dx, dy);
                if (d < 6.5) {
                    if (d > 5.5)
                        return GenScale(plastic, 0.45);  // the gap around the knob
                    double lit = GenClamp01(1.0 - std::hypot(dx + 2, dy + 2) / 6.0);
                    GEN_RGB knob = GenMix(GEN_RGB{28, 27, 26}, GEN_RGB{120, 118, 114}, lit * lit);
                    double ux = std::sin(ka[k]), uy = -std::cos(ka[k]);
                    double along = dx * ux + dy * uy, across = std::fabs(dx * uy - dy * ux);
                    if (along > 1 && along < 5 && across < 0.6)
                        return GEN_RGB{235, 232, 220};
                    return knob;
                }
                if (d < 8)
                    plastic = GenScale(plastic, 0.8 + 0.2 * (d - 6.5) / 1.5);
            }
        }
        return plastic;
    }
    if (dTube > 0) {
        // Walls of the recess: dark near the tube, lit on the lower edge.
        double k = GenClamp01(dTube / (dTube - dRecess));
        GEN_RGB wall = y > 49 ? GEN_RGB{96, 90, 78} : GEN_RGB{40, 38, 34};
        return GenMix(GEN_RGB{18, 18, 16}, wall, k);
    }

    // The tube: dark phosphor, brighter in the middle, falling off toward the curved edge.
    double nx = (x - 80) / 67, ny = (y - 49) / 41;
    double r2 = nx * nx + ny * ny;
    GEN_RGB glass = GenMix(GEN_RGB{34, 58, 42}, GEN_RGB{8, 16, 12}, GenClamp01(r2 * 0.8));
    glass = GenScale(glass, GenSmooth(0, 4, -dTube) * 0.6 + 0.4);
    // Graticule: 16-pixel divisions from the centre, finer ticks on the two axes.
    double gx = std::fabs(std::fmod(x - 80 + 800, 16.0) - 8), gy = std::fabs(std::fmod(y - 49 + 800, 16.0) - 8);
    double line = std::max(GenSmooth(7.4, 8.0, gx), GenSmooth(7.4, 8.0, gy));
    double tx = std::fabs(std::fmod(x - 80 + 800, 4.0) - 2), ty = std::fabs(std::fmod(y - 49 + 800, 4.0) - 2);
    if (std::fabs(y - 49) < 1.5)
        line = std::max(line, GenSmooth(1.5, 2.0, tx));
    if (std::fabs(x - 80) < 1.5)
        line = std::max(line, GenSmooth(1.5, 2.0, ty));
    if (-dTube > 2)
        glass = GenMix(glass, GEN_RGB{70, 130, 90}, line * 0.55);
    // Glass reflections: a soft window glare at the top left and a thin streak.
    double glare = std::exp(-(std::pow((x - 42) / 26, 2) + std::pow((y - 22) / 10, 2)));
    double streak = std::exp(-std::pow(((x - 100) + (y - 20) * 0.9) / 3.0, 2)) * GenClamp01(1 - std::fabs(y - 30) / 22);
    glass = GenMix(glass, GEN_RGB{230, 240, 235}, GenClamp01(glare * 0.16 + streak * 0.07));
    return glass;
}

static void BuildCrt()
{
    uint32_t seed = 0x5EED0CA7;
    for (int y = 0; y < 120 * 4; y++)
        for (int x = 0; x < 160 * 4; x++)
            s_CasingGrain[y][x] = (float)((GenRandUnit(&seed) - 0.5) * 0.06);
    Render(s_CRT, 160, 0, 120, CrtShade);
    // The intro's traces run between columns 27 and 140 and rows 16 and 76: they must lie on the
    // dark tube, and the casing must frame it.
    for (int y = 16; y <= 76; y++)
        for (int x = 27; x <= 140; x++) {
            const uint8_t* p = s_CRT + (y * 160 + x) * 3;
            GEN_CHECK(p[0] < 120 && p[1] < 160 && p[2] < 120, "tube too bright at (%d, %d)", x, y);
        }
    const uint8_t* c = s_CRT + (110 * 160 + 2) * 3;
    GEN_CHECK(c[2] > 120, "casing expected at the lower left");
}

// ---------------------------------------------------------------------------------------------
// The title: chrome letters over a sunset with a striped sun and a perspective grid, and below
// them two subtitle lines on light grey. Blue is never below green in the artwork, because the
// title scene tints each pixel by how far its blue exceeds its green: the chrome (grey) stays,
// the sky and the grid take the moving colours.
static uint8_t s_TITLE[160 * 120 * 3];

static const char* const s_strTitleBand1 = "A GP2X DEMO";
static const char* const s_strTitleBand2 = "BY KORVALUNE";

// Letters Z, Y, L, A in a 28x40 box each.
static const GEN_SEGMENT s_Letters[4][3] = {
    {{0, 0, 28, 0}, {28, 0, 0, 40}, {0, 40, 28, 40}},
    {{0, 0, 14, 20}, {28, 0, 14, 20}, {14, 20, 14, 40}},
    {{0, 0, 0, 40}, {0, 40, 26, 40}, {0, 40, 0, 40}},
    {{0, 40, 14, 0}, {14, 0, 28, 40}, {6, 27, 22, 27}},
};
static const double s_LetterX[4] = {19, 53, 86, 116};
static const double s_LetterTop = 10, s_LetterScale = 0.85, s_Stroke = 3.8, s_Slant = 0.18;

static double TitleLetterDist(double x, double y)
{
    double best = 1e9;
    for (int l = 0; l < 4; l++) {
        double ly = (y - s_LetterTop) / s_LetterScale;
        double lx = (x - s_LetterX[l]) / s_LetterScale + (ly - 20) * s_Slant;  // italic lean
        for (const GEN_SEGMENT& s : s_Letters[l])
            best = std::min(best, GenSegDist(s, lx, ly));
    }
    return best * s_LetterScale - s_Stroke;
}

static GEN_RGB TitleBackground(double x, double y)
{
    const double horizon = 55;
    if (y < horizon) {
        double t = y / horizon;
        GEN_RGB sky = t < 0.55 ? GenMix(GEN_RGB{10, 8, 46}, GEN_RGB{60, 22, 120}, t / 0.55)
                              : GenMix(GEN_RGB{60, 22, 120}, GEN_RGB{200, 50, 170}, (t - 0.55) / 0.45);
        // Stars in the upper sky.
        uint32_t seed = 1 + (uint32_t)((int)y * 977 + (int)x * 131);
        GenRand(&seed);
        if (t < 0.6 && (GenRand(&seed) & 255) < 3)
            sky = GenMix(sky, GEN_RGB{255, 255, 255}, 0.8 * (1 - t / 0.6));
        // The sun, cut by widening stripes toward the horizon.
        double ds = std::hypot(x - 80, y - horizon) - 30;
        if (ds < 0) {
            double v = (y - (horizon - 30)) / 30;
            GEN_RGB sun = GenMix(GEN_RGB{255, 190, 245}, GEN_RGB{235, 40, 170}, GenClamp01(v));
            bool cut = v > 0.45 && std::fmod(horizon - y, 5.0) < 1.0 + (v - 0.45) * 3;
            if (!cut)
                return sun;
        } else if (ds < 10) {
            sky = GenMix(sky, GEN_RGB{255, 90, 210}, 0.35 * (1 - ds / 10));
        }
        return sky;
    }
    // Ground: dark violet with a glowing grid running to the vanishing point.
    double d = y - horizon + 0.6;
    GEN_RGB ground = GenMix(GEN_RGB{40, 6, 60}, GEN_RGB{16, 4, 34}, GenClamp01(d / 15));
    double z = 60 / d;                   // depth of this row
    double fz = std::fabs(std::fmod(z * 2.0, 1.0) - 0.5);
    double wx = (x - 80) / d;            // ground position across
    double fx = std::fabs(std::fmod(wx * 0.9 + 100.5, 1.0) - 0.5);
    double lineZ = GenSmooth(0.5 - 0.09 * d / 15 - 0.03, 0.5, fz);
    double lineX = GenSmooth(0.5 - 0.06, 0.5, fx);
    double glow = std::max(lineZ, lineX) * GenClamp01((d - 1) / 8);  // no moire at the horizon
    ground = GenMix(ground, GEN_RGB{230, 70, 255}, glow);
    return GenMix(GEN_RGB{255, 120, 230}, ground, GenClamp01(d / 1.5));  // the bright horizon line
}

static GEN_RGB TitleArtShade(double x, double y)
{
    double d = TitleLetterDist(x, y);
    if (d < 0) {
        // Chrome: bright sky reflection above the waist, a dark horizon line, a lit floor below.
        double v = (y - s_LetterTop + s_Stroke) / (40 * s_LetterScale + 2 * s_Stroke);
        double g = v < 0.5 ? 250 - 130 * (v / 0.5) : 55 + 170 * ((v - 0.5) / 0.5);
        if (v >= 0.48 && v < 0.52)
            g = 40;
        double edge = GenSmooth(-1.2, 0, d);
        g = g + (30 - g) * edge * 0.6;
        return GEN_RGB{g, g, g};
    }
    if (d < 1.3)
        return GEN_RGB{16, 16, 24};  // outline
    GEN_RGB bg = TitleBackground(x, y);
    // Drop shadow of the letters, down and to the right.
    double ds = TitleLetterDist(x - 2.5, y - 2.5);
    if (ds < 1.3)
        bg = GenScale(bg, 0.35 + 0.3 * GenSmooth(-1, 1.3, ds));
    return bg;
}

static GEN_RGB TitleBandShade(double x, double y)
{
    const GEN_RGB grey = {0xDD, 0xDD, 0xDD};
    const char* str = y < 88 ? s_strTitleBand1 : s_strTitleBand2;
    double top = (y < 88 ? 70 : 89) + 2;
    double w = TextWidth(str, 2);
    double x0 = std::floor((160 - w) / 2);
    if (TextInk(str, x0, top, 2, x, y) > 0)
        return GEN_RGB{30, 40, 72};
    if (TextInk(str, x0 - 1, top - 1, 2, x, y) > 0)
        return GEN_RGB{255, 255, 255};  // light edge: the letters look pressed into the band
    if (TextInk(str, x0 + 1, top + 1, 2, x, y) > 0)
        return GEN_RGB{150, 150, 160};
    // Short rules either side of the text.
    double mid = top + 7;
    if (std::fabs(y - mid) < 0.5 && ((x > x0 - 14 && x < x0 - 4) || (x > x0 + w + 4 && x < x0 + w + 14)))
        return GEN_RGB{120, 60, 150};
    return grey;
}

static void BuildTitle()
{
    Render(s_TITLE, 160, 0, 70, TitleArtShade);
    for (int i = 70 * 160; i < 120 * 160; i++)
        s_TITLE[i * 3] = s_TITLE[i * 3 + 1] = s_TITLE[i * 3 + 2] = 0xDD;
    Render(s_TITLE, 160, 70, 88, TitleBandShade);
    Render(s_TITLE, 160, 89, 107, TitleBandShade);
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < 160; x++) {
            const uint8_t* p = s_TITLE + (y * 160 + x) * 3;
            GEN_CHECK(p[0] >= p[1], "title pixel (%d, %d) has less blue than green", x, y);
        }
    for (int y = 70; y < 120; y++) {
        bool band = (y >= 70 && y < 88) || (y >= 89 && y < 107);
        for (int x = 0; x < 160; x++) {
            const uint8_t* p = s_TITLE + (y * 160 + x) * 3;
            bool grey = p[0] == 0xDD && p[1] == 0xDD && p[2] == 0xDD;
            GEN_CHECK(band || grey, "row %d outside the bands must be 0xDDDDDD", y);
        }
    }
    // Each band carries its text: ink in the middle rows.
    for (int band = 0; band < 2; band++) {
        int ink = 0;
        for (int y = 0; y < 18; y++)
            for (int x = 0; x < 160; x++)
                ink += s_TITLE[(((band ? 89 : 70) + y) * 160 + x) * 3] < 0x80;
        GEN_CHECK(ink > 200, "subtitle band %d carries no text", band + 1);
    }
    // The grey must reach the bands' edges: the bands slide over plain grey.
    for (int y : {70, 87, 89, 106})
        for (int x : {0, 159}) {
            const uint8_t* p = s_TITLE + (y * 160 + x) * 3;
            GEN_CHECK(p[0] == 0xDD && p[1] == 0xDD && p[2] == 0xDD, "band edge (%d, %d) must be grey", x, y);
        }
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "intro.h");
    BuildCharset();
    BuildCrt();
    BuildTitle();
    static_assert(sizeof(s_CHARSET) == 4608);
    static_assert(sizeof(s_CRT) == 57600 && sizeof(s_TITLE) == 57600);
    GenWriteU8(&out, "CHARSET_BITMAP", s_CHARSET, sizeof(s_CHARSET));
    GenWriteU8(&out, "CRT", s_CRT, sizeof(s_CRT));
    GenWriteU8(&out, "TITLE", s_TITLE, sizeof(s_TITLE));
    return GenClose(&out);
}
