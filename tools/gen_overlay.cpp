// gen_overlay.cpp -- draws the overlay's cursor pictures: the volume panels (a speaker, its sound
// waves and the level bar, or the speaker struck out for mute), the level digits, and the menu's
// icons, labels and arrows, each in a small and a big size. The cursor has four codes only (dark
// panel, white, see-through, inverting), so every shape is sampled 4x4 a pixel and takes its code
// where it covers at least half of the pixel. Words would smear at seven pixels of height, so
// they are set in a pixel font; the digits, a little larger, are drawn strokes.
#include <cmath>
#include <string>
#include <vector>
#include "gen_pixelfont.h"
#include "gen_strokefont.h"
#include "gen_util.h"

enum { C_DARK = 0, C_WHITE = 1, C_CLEAR = 2, C_INVERT = 3 };
constexpr int SUB = 4;

typedef struct {
    int w, h;
    std::vector<uint8_t> px;  // one code a pixel, row after row
} PICTURE;

static PICTURE NewPicture(int w, int h, int code)
{
    return PICTURE{w, h, std::vector<uint8_t>((size_t)w * h, (uint8_t)code)};
}

static int At(const PICTURE& p, int x, int y)
{
    return p.px[(size_t)y * p.w + x];
}

// Paints the code wherever the shape (a predicate of sub-pixel positions) covers at least half
// of a pixel.
template <typename INSIDE>
static void Paint(PICTURE* p, int code, INSIDE inside)
{
    for (int y = 0; y < p->h; y++)
        for (int x = 0; x < p->w; x++) {
            double c = GenSampleGrey(x, y, SUB, [&](double sx, double sy) { return inside(sx, sy) ? 1.0 : 0.0; });
            if (c >= 0.5)
                p->px[(size_t)y * p->w + x] = (uint8_t)code;
        }
}

static void FillRect(PICTURE* p, int x0, int y0, int x1, int y1, int code)  // ends inclusive
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            p->px[(size_t)y * p->w + x] = (uint8_t)code;
}

// Rounded box of the given corner radius over [x0, x1) x [y0, y1).
static bool InRoundBox(double x, double y, double x0, double y0, double x1, double y1, double r)
{
    if (x < x0 || x >= x1 || y < y0 || y >= y1)
        return false;
    const double cx = x < x0 + r ? x0 + r : (x > x1 - r ? x1 - r : x);
    const double cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Inside the triangle a, b, c (either winding).
static bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy)
{
    const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

static double Dist(double x, double y, double cx, double cy)
{
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

// ---------------------------------------------------------------------------------------------
// Lettering

// The pixel font of the small pictures: seven rows a glyph.
static const PIXEL_GLYPH s_PIXEL_FONT[] = {
    {'A', ".##./#..#/#..#/####/#..#/#..#/#..#"},
    {'C', ".###/#.../#.../#.../#.../#.../.###"},
    {'E', "####/#.../#.../###./#.../#.../####"},
    {'I', "###/.#./.#./.#./.#./.#./###"},
    {'L', "#.../#.../#.../#.../#.../#.../####"},
    {'M', "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'O', ".##./#..#/#..#/#..#/#..#/#..#/.##."},
    {'P', "###./#..#/#..#/###./#.../#.../#..."},
    {'R', "###./#..#/#..#/###./#.#./#..#/#..#"},
    {'T', "#####/..#../..#../..#../..#../..#../..#.."},
    {'U', "#..#/#..#/#..#/#..#/#..#/#..#/.##."},
    {'V', "#...#/#...#/#...#/#...#/.#.#./.#.#./..#.."},
    {'X', "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', "#...#/#...#/.#.#./..#../..#../..#../..#.."},
};

// Sets the text in white, its top row at y0, from column x0 or centred when x0 is negative; a
// dark column stays free on either side. Each font pixel takes sx x sy pixels: the big pictures
// are shown on TV, at twice the lines and a little over twice the columns of the LCD.
static void PixelText(PICTURE* p, const char* str, int x0, int y0, int sx = 1, int sy = 1)
{
    const int w = GenPixelTextWidth(s_PIXEL_FONT, str) * sx;
    int x = x0 < 0 ? (p->w - w) / 2 : x0;
    GEN_CHECK(x >= 1 && x + w < p->w, "\"%s\" (%d pixels from %d) does not fit in %d", str, w, x, p->w);
    for (const char* c = str; *c; c++) {
        const PIXEL_GLYPH* g = GenPixelGlyph(s_PIXEL_FONT, *c);
        const int gw = GenPixelGlyphWidth(g);
        for (int r = 0; r < 7 * sy; r++)
            for (int i = 0; i < gw * sx; i++)
                if (GenPixelInk(g, r / sy, i / sx))
                    p->px[(size_t)(y0 + r) * p->w + x + i] = C_WHITE;
        x += (gw + 1) * sx;
    }
}

// ---------------------------------------------------------------------------------------------
// Volume panels

// A speaker of height s (a box and a cone opening to the right) with its left edge at x0 and its
// middle at row cy.
static void Speaker(PICTURE* p, double x0, double cy, double s)
{
    Paint(p, C_WHITE, [&](double x, double y) {
        const bool box = x >= x0 && x < x0 + 0.28 * s && std::fabs(y - cy) < 0.2 * s;
        const double t = (x - (x0 + 0.24 * s)) / (0.34 * s);  // 0 at the cone's neck, 1 at its mouth
        const bool cone = t >= 0 && t <= 1 && std::fabs(y - cy) < (0.2 + 0.3 * t) * s;
        return box || cone;
    });
}

// Sound waves: arcs around the speaker's mouth.
static void Waves(PICTURE* p, double cx, double cy, const double* radii, int n, double half)
{
    Paint(p, C_WHITE, [&](double x, double y) {
        if (x <= cx)
            return false;
        const double d = Dist(x, y, cx, cy);
        if (std::fabs(y - cy) > 0.8 * d)  // the arcs span about +-50 degrees
            return false;
        for (int i = 0; i < n; i++)
            if (std::fabs(d - radii[i]) <= half)
                return true;
        return false;
    });
}

// A cross of two strokes centred at (cx, cy), arms of half length a.
static void Cross(PICTURE* p, double cx, double cy, double a, double half)
{
    const GEN_SEGMENT s1 = {cx - a, cy - a, cx + a, cy + a}, s2 = {cx - a, cy + a, cx + a, cy - a};
    Paint(p, C_WHITE, [&](double x, double y) {
        return GenSegDist(s1, x, y) <= half || GenSegDist(s2, x, y) <= half;
    });
}

// The bar's slot: a white outline one pixel outside a dark gap around the cells [bx0, bx1] x
// [by0, by1]; bFull fills the cells white.
static void BarSlot(PICTURE* p, int bx0, int by0, int bx1, int by1, bool bFull)
{
    FillRect(p, bx0 - 2, by0 - 2, bx1 + 2, by1 + 2, C_WHITE);
    FillRect(p, bx0 - 1, by0 - 1, bx1 + 1, by1 + 1, C_DARK);
    if (bFull)
        FillRect(p, bx0, by0, bx1, by1, C_WHITE);
}

static PICTURE VolumeSmall(bool bMuted)
{
    PICTURE p = NewPicture(32, 19, C_CLEAR);
    Paint(&p, C_DARK, [](double x, double y) { return InRoundBox(x, y, 0, 0, 32, 19, 3.5); });
    if (bMuted) {
        Speaker(&p, 7, 5.5, 8);
        Cross(&p, 20.5, 5.5, 2.6, 0.6);
        PixelText(&p, "MUTE", -1, 11);
    } else {
        Speaker(&p, 2, 5.5, 8);
        const double radii[] = {2.9, 5.1};
        Waves(&p, 7, 5.5, radii, 2, 0.6);
        PixelText(&p, "VOL", 15, 2);
        BarSlot(&p, 3, 13, 28, 15, true);
    }
    return p;
}

static PICTURE VolumeBig(bool bMuted)
{
    PICTURE p = NewPicture(64, 30, C_CLEAR);
    Paint(&p, C_DARK, [](double x, double y) { return InRoundBox(x, y, 0, 0, 64, 30, 6); });
    Speaker(&p, 5, 9.5, 15);
    if (bMuted) {
        Cross(&p, 26, 9.5, 4.2, 1.0);
        PixelText(&p, "MUTE", 36, 2, 1, 2);
        BarSlot(&p, 4, 20, 59, 24, false);
    } else {
        const double radii[] = {5.0, 9.0};
        Waves(&p, 14, 9.5, radii, 2, 1.0);
        PixelText(&p, "VOLUME", 29, 2, 1, 2);
        BarSlot(&p, 4, 20, 59, 24, true);
    }
    return p;
}

// The level digits: white strokes with a dark rim on the see-through ground, so they read over
// any picture.
static PICTURE Digit(int d)
{
    PICTURE p = NewPicture(11, 13, C_CLEAR);
    const char str[2] = {(char)('0' + d), 0};
    const double scale = 1.45, w = GenGlyph(str[0])->width * scale;
    std::vector<GEN_SEGMENT> segs;
    GenLayoutText(&segs, str, (11 - w) / 2, 2.15, scale, 0, 0);
    Paint(&p, C_DARK, [&](double x, double y) { return GenSegsDist(segs, x, y) <= 1.9; });
    Paint(&p, C_WHITE, [&](double x, double y) { return GenSegsDist(segs, x, y) <= 0.8; });
    return p;
}

// ---------------------------------------------------------------------------------------------
// Menu pictures; sizes in units of the small picture, u = pixels per unit.

// Play: a white ring around a dark disc holding the play triangle.
static PICTURE IconPlay(int n)
{
    const double u = n / 20.0, c = n / 2.0;
    PICTURE p = NewPicture(n, n, C_CLEAR);
    Paint(&p, C_DARK, [&](double x, double y) { return Dist(x, y, c, c) <= 10.0 * u; });
    Paint(&p, C_WHITE, [&](double x, double y) {
        const double d = Dist(x, y, c, c);
        return d <= 9.6 * u && d >= 7.9 * u;
    });
    Paint(&p, C_WHITE, [&](double x, double y) {
        return InTriangle(x, y, c - 2.6 * u, c - 4.6 * u, c - 2.6 * u, c + 4.6 * u, c + 4.9 * u, c);
    });
    return p;
}

// Exit: a door frame whose opening is see-through, and an arrow leaving it to the right.
static PICTURE IconExit(int n)
{
    const double u = n / 20.0;
    PICTURE p = NewPicture(n, n, C_DARK);
    Paint(&p, C_WHITE, [&](double x, double y) { return x >= 2 * u && x < 12 * u && y >= 1.5 * u && y < 18.5 * u; });
    Paint(&p, C_CLEAR, [&](double x, double y) { return x >= 3.6 * u && x < 10.4 * u && y >= 3.1 * u && y < 18.5 * u; });
    // The open door leaf, hinged on the frame's left side: a quadrilateral narrowing in
    // perspective.
    Paint(&p, C_WHITE, [&](double x, double y) {
        return InTriangle(x, y, 3.6 * u, 3.1 * u, 7.6 * u, 5.2 * u, 3.6 * u, 18.5 * u) ||
               InTriangle(x, y, 7.6 * u, 5.2 * u, 7.6 * u, 16.6 * u, 3.6 * u, 18.5 * u);
    });
    Paint(&p, C_WHITE, [&](double x, double y) {
        const bool shaft = x >= 9 * u && x < 15 * u && std::fabs(y - 10.5 * u) <= 1.0 * u;
        const bool head = InTriangle(x, y, 14.5 * u, 6.5 * u, 14.5 * u, 14.5 * u, 19 * u, 10.5 * u);
        return shaft || head;
    });
    // A dark gap keeps the arrow apart from the frame it crosses.
    PICTURE gap = NewPicture(n, n, C_CLEAR);
    Paint(&gap, C_DARK, [&](double x, double y) {
        return x >= 10.4 * u && x < 12 * u && std::fabs(y - 10.5 * u) > 1.0 * u && std::fabs(y - 10.5 * u) <= 2.2 * u;
    });
    for (size_t i = 0; i < gap.px.size(); i++)
        if (gap.px[i] == C_DARK)
            p.px[i] = C_DARK;
    return p;
}

// Camera: a white body with a viewfinder hump and a flash, the lens a dark ring around a
// see-through glass.
static PICTURE IconCamera(int n)
{
    const double u = n / 20.0, cx = 10 * u, cy = 11 * u;
    PICTURE p = NewPicture(n, n, C_DARK);
    Paint(&p, C_WHITE, [&](double x, double y) {
        const bool body = InRoundBox(x, y, 1 * u, 5 * u, 19 * u, 17.5 * u, 2.0 * u);
        const bool hump = InRoundBox(x, y, 6 * u, 2.5 * u, 14 * u, 6 * u, 1.0 * u);
        return body || hump;
    });
    Paint(&p, C_DARK, [&](double x, double y) { return Dist(x, y, cx, cy) <= 5.2 * u; });
    Paint(&p, C_WHITE, [&](double x, double y) { return Dist(x, y, cx, cy) <= 4.0 * u; });
    Paint(&p, C_CLEAR, [&](double x, double y) { return Dist(x, y, cx, cy) <= 2.9 * u; });
    Paint(&p, C_DARK, [&](double x, double y) { return x >= 15 * u && x < 17.2 * u && y >= 6.6 * u && y < 8.4 * u; });
    return p;
}

static PICTURE LabelSmall(const char* str)
{
    PICTURE p = NewPicture(32, 12, C_DARK);
    PixelText(&p, str, -1, 2);
    return p;
}

static PICTURE LabelBig(const char* str)
{
    PICTURE p = NewPicture(64, 24, C_DARK);
    PixelText(&p, str, -1, 5, 2, 2);
    return p;
}

// Left (bRight false) or right arrow, w x h; pressed: a lit white key with the arrow cut out dark.
static PICTURE Arrow(int w, int h, bool bRight, bool bPressed)
{
    const double u = w / 6.0, cy = h / 2.0;
    PICTURE p = NewPicture(w, h, C_DARK);
    auto tri = [&](double x, double y) {
        const double mx = bRight ? w - x : x;  // mirrored so that the tip is at the outer edge
        return InTriangle(mx, y, 0.4 * u, cy, 5.2 * u, cy - 5.6 * u, 5.2 * u, cy + 5.6 * u);
    };
    if (bPressed) {
        Paint(&p, C_WHITE, [&](double x, double y) { return InRoundBox(x, y, 0, cy - 8 * u, w, cy + 8 * u, 1.5 * u); });
        Paint(&p, C_DARK, [&](double x, double y) {
            const double mx = bRight ? w - x : x;
            return InTriangle(mx, y, 0.9 * u, cy, 4.8 * u, cy - 4.6 * u, 4.8 * u, cy + 4.6 * u);
        });
    } else {
        Paint(&p, C_WHITE, tri);
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Checks of what the overlay relies on, and of legibility.

static int Count(const PICTURE& p, int code)
{
    int n = 0;
    for (uint8_t v : p.px)
        n += v == code;
    return n;
}

static int Differences(const PICTURE& a, const PICTURE& b)
{
    int n = 0;
    for (size_t i = 0; i < a.px.size(); i++)
        n += a.px[i] != b.px[i];
    return n;
}

static void CheckBarFull(const PICTURE& p, int x0, int y0, int x1, int y1, const char* strName)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            GEN_CHECK(At(p, x, y) == C_WHITE, "%s: bar pixel (%d, %d) is %d", strName, x, y, At(p, x, y));
}

// Packs a picture in the cursor format; the padding of each row is see-through.
static std::vector<uint8_t> Pack(const PICTURE& p)
{
    const int stride = (2 * p.w + 7) / 8;
    std::vector<uint8_t> out((size_t)stride * p.h, 0xAA);
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) {
            uint8_t* b = &out[(size_t)y * stride + x / 4];
            const int sh = 2 * (x & 3);
            *b = (uint8_t)((*b & ~(3 << sh)) | (At(p, x, y) << sh));
        }
    return out;
}

static void Write(GEN_OUT* out, const char* strName, const PICTURE& p, size_t ulWant)
{
    std::vector<uint8_t> b = Pack(p);
    GEN_CHECK(b.size() == ulWant, "%s: %zu bytes, want %zu", strName, b.size(), ulWant);
    GenWriteU8(out, strName, b.data(), b.size());
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "overlay.h");

    const PICTURE volS = VolumeSmall(false), muteS = VolumeSmall(true);
    const PICTURE volB = VolumeBig(false), muteB = VolumeBig(true);
    CheckBarFull(volS, 3, 13, 28, 15, "BMP_VOLUMEBKG_SMALL");
    CheckBarFull(volB, 4, 20, 59, 24, "BMP_VOLUMEBKG_BIG");
    GEN_CHECK(Differences(volS, muteS) > 40 && Differences(volB, muteB) > 120, "muted panels too like the others");
    for (const PICTURE* p : {&volS, &muteS, &volB, &muteB})
        GEN_CHECK(Count(*p, C_WHITE) > p->w * p->h / 8 && Count(*p, C_DARK) > p->w * p->h / 3, "panel too bare");
    Write(&out, "BMP_VOLUMEBKG_SMALL", volS, 152);
    Write(&out, "BMP_VOLUMEBKG_MUTED_SMALL", muteS, 152);
    Write(&out, "BMP_VOLUMEBKG_BIG", volB, 480);
    Write(&out, "BMP_VOLUMEBKG_MUTED_BIG", muteB, 480);

    PICTURE digits[10];
    for (int d = 0; d < 10; d++) {
        digits[d] = Digit(d);
        GEN_CHECK(Count(digits[d], C_WHITE) >= 12, "digit %d: %d white pixels", d, Count(digits[d], C_WHITE));
        // The see-through ground shows at the edges, so the digits never touch each other.
        for (int y = 0; y < 13; y++)
            GEN_CHECK(At(digits[d], 0, y) != C_WHITE && At(digits[d], 10, y) != C_WHITE, "digit %d at the edge", d);
        for (int e = 0; e < d; e++)
            GEN_CHECK(Differences(digits[d], digits[e]) >= 4, "digits %d and %d alike", d, e);
        const std::string name = "BMP_VOLUME_NUMBER_" + std::to_string(d + 1);
        Write(&out, name.c_str(), digits[d], 39);
    }

    // Item order of the bitmaps: 1 Play, 2 Exit, 3 Camera.
    const char* const labels[3] = {"PLAY", "EXIT", "CAMERA"};
    PICTURE (*const icons[3])(int) = {IconPlay, IconExit, IconCamera};
    for (int big = 0; big < 2; big++) {
        PICTURE pics[3];
        for (int i = 0; i < 3; i++) {
            pics[i] = icons[i](big ? 40 : 20);
            // The glint turns see-through pixels into inverting ones: every icon has some.
            GEN_CHECK(Count(pics[i], C_CLEAR) > 0 && Count(pics[i], C_WHITE) > (big ? 240 : 60), "icon %d bare", i + 1);
            for (int j = 0; j < i; j++)
                GEN_CHECK(Differences(pics[i], pics[j]) > (big ? 200 : 50), "icons %d and %d alike", i + 1, j + 1);
            const PICTURE label = big ? LabelBig(labels[i]) : LabelSmall(labels[i]);
            GEN_CHECK(Count(label, C_WHITE) > (big ? 150 : 40), "label %s too thin", labels[i]);
            for (int y = 0; y < label.h; y++)
                GEN_CHECK(At(label, 0, y) == C_DARK && At(label, label.w - 1, y) == C_DARK, "label %s at the edge", labels[i]);
            const std::string size = big ? "BIG_" : "SMALL_";
            Write(&out, ("BMP_TINYMENU_ICON_" + size + std::to_string(i + 1)).c_str(), pics[i], big ? 400 : 100);
            Write(&out, ("BMP_TINYMENU_LABEL_" + size + std::to_string(i + 1)).c_str(), label, big ? 384 : 96);
        }
        const int w = big ? 12 : 6, h = big ? 40 : 20;
        PICTURE arrows[4] = {Arrow(w, h, false, false), Arrow(w, h, true, false), Arrow(w, h, false, true),
                             Arrow(w, h, true, true)};
        for (int a = 0; a < 4; a++) {
            // Each arrow points outwards: its white mass narrows towards the tip's side (the
            // pressed ones are white keys whose dark cut-out narrows the same way).
            const int code = a < 2 ? C_WHITE : C_DARK;
            const bool bRight = a & 1;
            int nTip = 0, nBase = 0;
            for (int y = 0; y < h; y++) {
                nTip += At(arrows[a], bRight ? w - 2 : 1, y) == code;
                nBase += At(arrows[a], bRight ? w / 2 - 1 : w / 2, y) == code;
            }
            GEN_CHECK(nTip > 0 && nBase > nTip + 2, "arrow %d does not point outwards (%d, %d)", a + 1, nTip, nBase);
            const std::string name = std::string("BMP_TINYMENU_ARROWS_") + (big ? "BIG_" : "SMALL_") + std::to_string(a + 1);
            Write(&out, name.c_str(), arrows[a], big ? 120 : 40);
        }
        GEN_CHECK(Differences(arrows[0], arrows[2]) > h, "pressed arrow too like the plain one");
    }
    return GenClose(&out);
}
