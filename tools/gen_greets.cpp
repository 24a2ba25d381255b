// gen_greets.cpp -- pictures of the greetings sea: the sheet with a passing airship, the headline
// and a passing whale (intensities for shading the sky), the eight greeted names in a 6-row
// pixel lettering, and eight sailing ships of 200x70 with soft alpha edges, bows to the left.
#include <cmath>
#include <cstring>
#include <vector>
#include "gen_pixelfont.h"
#include "gen_strokefont.h"

// ------------------------------------------------------------------------------------------------
// The greeted names. Each lies in a box of its width in the scene's table of widths, ink from
// column 3 on, and is centred on the picture by that width.

static const int s_GreetWidth[8] = {30, 48, 102, 43, 82, 40, 22, 44};
static const char* const s_strGreets[8] = {
    "BLORP", "TIDEWORM", "ORBITAL HALIBUT CREW", "FJORDIX", "LANTERNFISH CLUB", "SKARVIK", "OKO", "NEBULIXA",
};

// 6-row capitals.
static const PIXEL_GLYPH s_PIXEL_FONT[] = {
    {'A', ".##./#..#/#..#/####/#..#/#..#"}, {'B', "###./#..#/###./#..#/#..#/###."},
    {'C', ".###/#.../#.../#.../#.../.###"}, {'D', "###./#..#/#..#/#..#/#..#/###."},
    {'E', "####/#.../###./#.../#.../####"}, {'F', "####/#.../###./#.../#.../#..."},
    {'G', ".###/#.../#.##/#..#/#..#/.###"}, {'H', "#..#/#..#/####/#..#/#..#/#..#"},
    {'I', "###/.#./.#./.#./.#./###"},       {'J', "...#/...#/...#/...#/#..#/.##."},
    {'K', "#..#/#.#./##../#.#./#..#/#..#"}, {'L', "#.../#.../#.../#.../#.../####"},
    {'M', "#...#/##.##/#.#.#/#...#/#...#/#...#"}, {'N', "#..#/##.#/#.##/#..#/#..#/#..#"},
    {'O', ".##./#..#/#..#/#..#/#..#/.##."}, {'P', "###./#..#/#..#/###./#.../#..."},
    {'Q', ".##./#..#/#..#/#..#/#.#./.#.#"}, {'R', "###./#..#/#..#/###./#.#./#..#"},
    {'S', ".###/#.../.##./...#/...#/###."}, {'T', "###/.#./.#./.#./.#./.#."},
    {'U', "#..#/#..#/#..#/#..#/#..#/.##."}, {'V', "#...#/#...#/#...#/.#.#./.#.#./..#.."},
    {'W', "#...#/#...#/#...#/#.#.#/##.##/#...#"}, {'X', "#..#/#..#/.##./.##./#..#/#..#"},
    {'Y', "#.#/#.#/#.#/.#./.#./.#."},       {'Z', "####/...#/..#./.#../#.../####"},
    {' ', "../../../../../.."},
};

static uint8_t s_GREETS[120 * 50];

static void BuildGreets()
{
    for (int k = 0; k < 8; k++) {
        const int w = GenPixelTextWidth(s_PIXEL_FONT, s_strGreets[k]);
        GEN_CHECK(3 + w <= s_GreetWidth[k], "name %d (%s) is %d wide, more than %d", k, s_strGreets[k], w,
                  s_GreetWidth[k] - 3);
        int pen = 3;
        for (const char* p = s_strGreets[k]; *p; p++) {
            const PIXEL_GLYPH* g = GenPixelGlyph(s_PIXEL_FONT, *p);
            const int gw = GenPixelGlyphWidth(g);
            for (int row = 0; row < 6; row++)
                for (int c = 0; c < gw; c++)
                    if (GenPixelInk(g, row, c))
                        s_GREETS[(6 * k + row) * 120 + pen + c] = 1;
            pen += gw + 1;
        }
    }
    // Each name: first ink at column 3, none at or past its width, rows 48 and 49 blank.
    for (int k = 0; k < 8; k++) {
        int first = 120, last = -1;
        for (int row = 0; row < 6; row++)
            for (int c = 0; c < 120; c++)
                if (s_GREETS[(6 * k + row) * 120 + c]) {
                    first = c < first ? c : first;
                    last = c > last ? c : last;
                }
        GEN_CHECK(first == 3 && last < s_GreetWidth[k], "name %d spans %d..%d", k, first, last);
    }
    for (int i = 48 * 120; i < 50 * 120; i++)
        GEN_CHECK(s_GREETS[i] == 0, "rows 48 and 49 must be blank");
}

// ------------------------------------------------------------------------------------------------
// The sheet: airship (columns 7..153, rows 30..89), headline (159..269, all rows), whale
// (271..487, rows 30..89). Intensity 0..1 per picture in its own box coordinates.

static double Ellipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return std::sqrt(dx * dx + dy * dy);
}

// Inside of a convex polygon given counter-clockwise or clockwise: signed distance, < 0 inside.
static double PolyDist(double x, double y, const double* pts, int n)
{
    double best = 1e9;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
        GEN_SEGMENT s = {xi, yi, xj, yj};
        const double d = GenSegDist(s, x, y);
        best = d < best ? d : best;
    }
    return inside ? -best : best;
}

// Coverage of a shape from its signed distance at a sample (hard edge; supersampling softens it).
static double In(double dist)
{
    return dist < 0 ? 1.0 : 0.0;
}

// Airship of 147x60 heading left: envelope, fins, gondola on struts, a propeller at the back.
static double AirshipShade(double x, double y)
{
    const double body = Ellipse(x, y, 70, 27, 63, 17.5);
    if (body < 1) {
        // Rib lines show as slightly lighter bands in the shadow.
        const double rib = std::fabs(std::fmod(x + 200, 12.0) - 6) < 0.6 ? 0.12 : 0.0;
        return 0.92 - rib - 0.12 * (body > 0.9 ? (body - 0.9) * 10 : 0);
    }
    static const double finTop[] = {110, 20, 128, 4, 139, 4, 134, 22};
    static const double finBottom[] = {110, 34, 134, 32, 139, 50, 128, 50};
    static const double gondola[] = {54, 47, 88, 47, 84, 55, 60, 55};
    if (In(PolyDist(x, y, finTop, 4)) || In(PolyDist(x, y, finBottom, 4)))
        return 0.85;
    if (In(PolyDist(x, y, gondola, 4))) {
        // Three windows let the light through.
        for (int i = 0; i < 3; i++)
            if (x > 62 + 8 * i && x < 67 + 8 * i && y > 49 && y < 52.5)
                return 0.25;
        return 0.9;
    }
    static const GEN_SEGMENT struts[] = {{60, 47, 56, 40}, {82, 47, 88, 40}, {71, 47, 71, 41}};
    for (const GEN_SEGMENT& s : struts)
        if (GenSegDist(s, x, y) < 0.7)
            return 0.8;
    // Propeller: a thin blade smeared into a disc by its spin.
    const double prop = Ellipse(x, y, 139, 27, 2.2, 8);
    if (prop < 1)
        return 0.45;
    return 0;
}

// Whale of 217x60 swimming left: tapering body, flukes, a pectoral fin, the throat grooves and
// the eye as lighter marks.
static double WhaleShade(double x, double y)
{
    const double x0 = 6, x1 = 182;
    double v = 0;
    if (x > x0 && x < x1) {
        const double u = (x - x0) / (x1 - x0);
        const double centre = 30 + 4 * std::sin(u * 3.1) - 3 * u;
        const double thick = 21 * std::pow(u, 0.42) * std::pow(1 - u, 0.85) / 0.55 * 0.78 + 2.2;
        const double top = centre - thick * 0.9, bottom = centre + thick * 0.95;
        if (y > top && y < bottom) {
            v = 0.9;
            // Throat grooves along the lower jaw, the eye, and a lighter belly edge.
            if (u < 0.42 && y > centre + thick * 0.35 && std::fabs(std::fmod(y - u * 9 + 50, 3.0) - 1.5) < 0.35)
                v = 0.62;
            if (Ellipse(x, y, x0 + 30, centre + 2, 1.8, 1.6) < 1)
                v = 0.2;
            if (y > bottom - 1.2)
                v = 0.75;
        }
    }
    // Flukes: two swept lobes at the tail stock.
    static const double flukeUp[] = {176, 28, 196, 10, 214, 5, 206, 16, 186, 31};
    static const double flukeDown[] = {176, 30, 186, 28, 206, 44, 214, 56, 196, 50};
    if (In(PolyDist(x, y, flukeUp, 5)) || In(PolyDist(x, y, flukeDown, 5)))
        v = 0.88;
    static const double fin[] = {52, 40, 66, 41, 82, 57, 74, 58};
    if (In(PolyDist(x, y, fin, 4)))
        v = 0.85;
    return v;
}

typedef struct {
    const char* text;
    double scale;
} HEADLINE_LINE;

static const HEADLINE_LINE s_HEADLINE[] = {
    {"KORVALUNE", 2.15}, {"SENDS", 1.7}, {"WARM", 3.0}, {"GREETINGS", 2.25}, {"ACROSS THE", 1.6}, {"SEVEN SEAS", 1.8},
};

static std::vector<GEN_SEGMENT> s_HeadlineSegs;
static double s_HeadlineStroke;

static void LayoutHeadline()
{
    // Centred on row 50: the front wave band covers the rows from about 100 on.
    const double spacing = 1.2, gap = 4.5;
    double h = 0;
    for (const HEADLINE_LINE& l : s_HEADLINE)
        h += 6 * l.scale + gap;
    h -= gap;
    double y = 50 - h / 2;
    GEN_CHECK(y >= 1 && y + h <= 99, "headline spans rows %.1f..%.1f", y, y + h);
    for (const HEADLINE_LINE& l : s_HEADLINE) {
        const double w = GenTextUnits(l.text, spacing) * l.scale;
        GEN_CHECK(w <= 101, "headline line %s is %.1f wide", l.text, w);
        GenLayoutText(&s_HeadlineSegs, l.text, (111 - w) / 2, y, l.scale, spacing, 0.0);
        y += 6 * l.scale + gap;
    }
    s_HeadlineStroke = 2.1;
}

static double HeadlineShade(double x, double y)
{
    const double d = GenSegsDist(s_HeadlineSegs, x, y);
    if (d < s_HeadlineStroke)
        return 1.0;
    // A faint cast shadow to the lower right lifts the letters off the sky.
    const double ds = GenSegsDist(s_HeadlineSegs, x - 1.6, y - 1.6);
    return ds < s_HeadlineStroke + 0.4 ? 0.4 : 0.0;
}

static uint8_t s_GREETSMSG[490 * 120 * 3];

template <typename SHADER>
static void SheetPicture(int c0, int r0, int w, int h, SHADER shade)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const double v = GenSampleGrey(x, y, 4, shade);
            const uint8_t p = (uint8_t)std::lround(255 * GenClamp01(v));
            uint8_t* px = s_GREETSMSG + ((r0 + y) * 490 + c0 + x) * 3;
            px[0] = px[1] = px[2] = p;
        }
}

static void BuildGreetsMsg()
{
    LayoutHeadline();
    SheetPicture(7, 30, 147, 60, AirshipShade);
    SheetPicture(159, 0, 111, 120, HeadlineShade);
    SheetPicture(271, 30, 217, 60, WhaleShade);
    // Nothing outside the three boxes; every picture has ink and leaves its box's border clear.
    long ink[3] = {0, 0, 0};
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 490; x++) {
            const uint8_t p = s_GREETSMSG[(y * 490 + x) * 3];
            const int box = (x >= 7 && x <= 153 && y >= 30 && y <= 89) ? 0
                            : (x >= 159 && x <= 269)                  ? 1
                            : (x >= 271 && x <= 487 && y >= 30 && y <= 89) ? 2
                                                                           : -1;
            GEN_CHECK(p == 0 || box >= 0, "ink outside the pictures at %d,%d", x, y);
            if (box >= 0)
                ink[box] += p;
            const bool edge = (box == 0 && (x == 7 || x == 153)) || (box == 1 && (x == 159 || x == 269)) ||
                              (box == 2 && (x == 271 || x == 487));
            GEN_CHECK(!edge || p == 0, "picture touches its box's edge at %d,%d", x, y);
        }
    for (int b = 0; b < 3; b++)
        GEN_CHECK(ink[b] > 255L * 600, "picture %d is nearly empty", b);
}

// ------------------------------------------------------------------------------------------------
// Ships. All coordinates are sprite pixels (200x70, centre at 100,35); the waves cover the hull
// from about row 52 down, so the waterline sits there and the keel ends by row 64.

enum { SAIL_SQUARE, SAIL_GAFF };

typedef struct {
    double x;          // mast position
    double top;        // masthead row
    int type;          // SAIL_SQUARE: stacked square sails; SAIL_GAFF: one fore-and-aft sail
    int sails;         // square sails on the mast
} MAST;

typedef struct {
    double bow, stern;     // hull ends (x)
    double deck;           // deck row amidships
    double castle;         // height of the stern castle above the deck
    int nMasts;
    MAST masts[3];
    double hull[3];        // hull colour
    double band[3];        // painted band along the gun deck
    double sail[3];        // sail cloth
    double sailStripe[3];  // stripes of the cloth (same as sail for plain cloth)
    double flag[3];
    int bGunports;
    int bJib;
} SHIP_DESIGN;

static const SHIP_DESIGN s_SHIPS[8] = {
    // 0: three-masted galleon, white cloth, ochre band with gunports.
    {28, 178, 46, 10, 3, {{64, 4, SAIL_SQUARE, 3}, {102, 3, SAIL_SQUARE, 3}, {138, 7, SAIL_SQUARE, 2}},
     {0.45, 0.27, 0.13}, {0.85, 0.62, 0.18}, {0.97, 0.95, 0.88}, {0.97, 0.95, 0.88}, {0.85, 0.1, 0.1}, 1, 1},
    // 1: small brig in the back, cream cloth, black hull with a white band.
    {42, 160, 48, 6, 2, {{82, 12, SAIL_SQUARE, 2}, {118, 9, SAIL_SQUARE, 3}, {0, 0, 0, 0}},
     {0.16, 0.14, 0.14}, {0.92, 0.92, 0.88}, {0.95, 0.89, 0.74}, {0.95, 0.89, 0.74}, {0.1, 0.3, 0.85}, 1, 1},
    // 2: dark three-master with red cloth.
    {26, 176, 46, 9, 3, {{66, 4, SAIL_SQUARE, 3}, {102, 3, SAIL_SQUARE, 3}, {138, 8, SAIL_GAFF, 0}},
     {0.22, 0.15, 0.1}, {0.55, 0.12, 0.1}, {0.78, 0.16, 0.12}, {0.78, 0.16, 0.12}, {0.05, 0.05, 0.05}, 1, 1},
    // 3: schooner with two gaff sails and a jib, blue hull.
    {50, 150, 49, 3, 2, {{86, 10, SAIL_GAFF, 0}, {114, 8, SAIL_GAFF, 0}, {0, 0, 0, 0}},
     {0.15, 0.28, 0.55}, {0.95, 0.95, 0.95}, {0.96, 0.94, 0.9}, {0.96, 0.94, 0.9}, {0.95, 0.75, 0.1}, 0, 1},
    // 4: big three-master with red and white striped cloth.
    {26, 182, 46, 10, 3, {{64, 4, SAIL_SQUARE, 3}, {102, 3, SAIL_SQUARE, 3}, {140, 6, SAIL_SQUARE, 2}},
     {0.38, 0.22, 0.12}, {0.1, 0.1, 0.1}, {0.96, 0.94, 0.9}, {0.82, 0.14, 0.12}, {0.95, 0.8, 0.1}, 1, 1},
    // 5: sloop with one gaff sail and a jib, green hull.
    {56, 146, 49, 3, 1, {{94, 9, SAIL_GAFF, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
     {0.12, 0.4, 0.25}, {0.9, 0.85, 0.6}, {0.94, 0.9, 0.8}, {0.94, 0.9, 0.8}, {0.85, 0.1, 0.1}, 0, 1},
    // 6: galleon with golden cloth and a red band.
    {27, 178, 46, 11, 3, {{66, 4, SAIL_SQUARE, 3}, {103, 3, SAIL_SQUARE, 3}, {140, 8, SAIL_SQUARE, 2}},
     {0.35, 0.2, 0.1}, {0.72, 0.12, 0.12}, {0.95, 0.82, 0.42}, {0.95, 0.82, 0.42}, {0.1, 0.55, 0.2}, 1, 1},
    // 7: brigantine: square sails forward, a gaff sail aft, white hull.
    {38, 162, 48, 6, 2, {{80, 9, SAIL_SQUARE, 3}, {120, 10, SAIL_GAFF, 0}, {0, 0, 0, 0}},
     {0.86, 0.84, 0.8}, {0.2, 0.25, 0.55}, {0.96, 0.93, 0.86}, {0.96, 0.93, 0.86}, {0.85, 0.1, 0.1}, 0, 1},
};

static GEN_RGBA Rgba(const double* c, double k, double a = 1.0)
{
    return {GenClamp01(c[0] * k), GenClamp01(c[1] * k), GenClamp01(c[2] * k), a};
}

static const double s_Dark[3] = {0.12, 0.08, 0.05};
static const double s_Rope[3] = {0.2, 0.16, 0.12};

// Deck line of the hull at x: a rising bow and a stepped stern castle.
static double HullTop(const SHIP_DESIGN& s, double x)
{
    const double u = (x - s.bow) / (s.stern - s.bow);
    return s.deck - 5 * std::exp(-u * 9) - s.castle * GenSmooth(0.74, 0.84, u);
}

static double HullBottom(const SHIP_DESIGN& s, double x)
{
    const double u = (x - s.bow) / (s.stern - s.bow);
    const double keel = 63.5 - 2 * u;
    const double topY = HullTop(s, x);
    const double fwd = std::sqrt(GenClamp01(u / 0.16)), aft = std::sqrt(GenClamp01((1 - u) / 0.05));
    return topY + (keel - topY) * (fwd < aft ? fwd : aft);
}

static bool SquareSail(const SHIP_DESIGN& s, const MAST& m, int i, double x, double y, GEN_RGBA* pOut)
{
    const double foot = HullTop(s, m.x) - 5;
    const double span = (foot - (m.top + 3)) / m.sails;
    const double yt = m.top + 3 + span * i + 1.2, yb = yt + span - 1.6;
    const double halfTop = 9 + 3.2 * i, halfBot = 11 + 3.2 * i;
    const double v = (y - yt) / (yb - yt);
    if (v < 0)
        return false;
    const double half = halfTop + (halfBot - halfTop) * GenClamp01(v);
    const double dx = (x - m.x) / half;
    const double bulge = 2.2 * (1 - dx * dx);
    if (std::fabs(dx) > 1 || y > yb + bulge)
        return false;
    // Cloth: lit in the middle where it bellies out, darker towards the leeches and under the yard.
    double k = 0.72 + 0.28 * std::cos(dx * 1.45) - 0.18 * std::exp(-(y - yt) * 0.9);
    if (std::fabs(std::fmod(x - m.x + 100.5, 4.0) - 2) < 0.3)
        k -= 0.06;  // panel seams
    const bool stripe = (int)std::floor((x - m.x + 100) / 3.0) % 2 == 0;
    *pOut = Rgba(stripe ? s.sailStripe : s.sail, k);
    return true;
}

static bool GaffSail(const SHIP_DESIGN& s, const MAST& m, double x, double y, GEN_RGBA* pOut)
{
    const double foot = HullTop(s, m.x) - 4;
    const double reach = 28;
    const double pts[] = {m.x + 1, m.top + 6, m.x + reach, m.top + 12, m.x + reach + 3, foot, m.x + 1, foot};
    if (!In(PolyDist(x, y, pts, 4)))
        return false;
    const double u = (x - m.x) / reach;
    double k = 0.8 + 0.2 * std::sin(u * 3.0) - 0.1 * u;
    if (std::fabs(std::fmod(y + 100.5, 4.0) - 2) < 0.3)
        k -= 0.06;
    *pOut = Rgba(s.sail, k);
    return true;
}

static GEN_RGBA ShipShade(const SHIP_DESIGN& s, double x, double y)
{
    const GEN_RGBA none = {0, 0, 0, 0};
    const double bowTipX = s.bow - 20, bowTipY = s.deck - 14;
    const MAST& fore = s.masts[0];

    // Flags at the mastheads stream forward (the wind comes from astern).
    for (int i = 0; i < s.nMasts; i++) {
        const MAST& m = s.masts[i];
        const double fx = m.x - x;
        if (fx > 0 && fx < 11) {
            const double mid = m.top + 1.5 + 0.9 * std::sin(fx * 0.7);
            if (std::fabs(y - mid) < 1.6 * (1 - fx / 12))
                return Rgba(s.flag, 0.85 + 0.15 * std::sin(fx * 0.7 + 1));
        }
    }

    // Hull.
    if (x >= s.bow && x <= s.stern) {
        const double top = HullTop(s, x), bottom = HullBottom(s, x);
        if (y >= top && y <= bottom) {
            const double depth = y - top;
            // Shaded as a curved side: lit along the upper wale, dark below the turn of the bilge.
            double k = 1.05 - 0.04 * depth - 0.25 * GenSmooth(0, 1, (y - 53) / 8);
            if (depth < 1.2)
                return Rgba(s_Dark, 1.4);  // rail
            if (depth > 5 && depth < 9) {
                if (s.bGunports && std::fabs(std::fmod(x - s.bow + 200, 11.0) - 5.5) < 1.6 && depth > 5.9 && depth < 8.1)
                    return Rgba(s_Dark, 0.6);
                return Rgba(s.band, k + 0.1);
            }
            if (std::fabs(std::fmod(depth + 0.5, 2.6) - 1.3) < 0.3)
                k *= 0.78;  // planking
            // Stern windows on the castle.
            const double u = (x - s.bow) / (s.stern - s.bow);
            if (s.castle > 4 && u > 0.86 && depth > 1.8 && depth < s.castle - 1 &&
                std::fabs(std::fmod(x - s.bow + 200, 5.0) - 2.5) < 1.0)
                return {1.0, 0.86, 0.45, 1.0};
            return Rgba(s.hull, k);
        }
    }

    // Sails before the spars that carry them.
    for (int i = 0; i < s.nMasts; i++) {
        const MAST& m = s.masts[i];
        GEN_RGBA c;
        if (m.type == SAIL_SQUARE) {
            for (int j = 0; j < m.sails; j++)
                if (SquareSail(s, m, j, x, y, &c))
                    return c;
        } else if (GaffSail(s, m, x, y, &c)) {
            return c;
        }
    }
    if (s.bJib) {
        // Two headsails between the bowsprit and the foremast.
        const double jib1[] = {bowTipX + 3, bowTipY + 1, fore.x - 2, fore.top + 6, fore.x - 3, s.deck - 7};
        const double jib2[] = {bowTipX + 12, bowTipY + 4, fore.x - 3, fore.top + 14, fore.x - 5, s.deck - 5};
        if (In(PolyDist(x, y, jib1, 3)))
            return Rgba(s.sail, 0.88 + 0.1 * (x - bowTipX) / (fore.x - bowTipX));
        if (In(PolyDist(x, y, jib2, 3)))
            return Rgba(s.sail, 0.8 + 0.1 * (x - bowTipX) / (fore.x - bowTipX));
    }

    // Masts, yards, bowsprit.
    for (int i = 0; i < s.nMasts; i++) {
        const MAST& m = s.masts[i];
        if (std::fabs(x - m.x) < 1.1 && y > m.top && y < HullTop(s, m.x) + 1)
            return Rgba(s_Dark, 2.2 - 0.8 * std::fabs(x - m.x));
        if (m.type == SAIL_SQUARE) {
            const double foot = HullTop(s, m.x) - 5;
            const double span = (foot - (m.top + 3)) / m.sails;
            for (int j = 0; j <= m.sails - 1; j++) {
                const double yy = m.top + 3 + span * j + 0.6;
                if (std::fabs(y - yy) < 0.7 && std::fabs(x - m.x) < 10 + 3.2 * j)
                    return Rgba(s_Dark, 1.8);
            }
        } else {
            GEN_SEGMENT gaff = {m.x, m.top + 6, m.x + 28, m.top + 12};
            GEN_SEGMENT boom = {m.x, HullTop(s, m.x) - 4, m.x + 32, HullTop(s, m.x) - 4};
            if (GenSegDist(gaff, x, y) < 0.7 || GenSegDist(boom, x, y) < 0.8)
                return Rgba(s_Dark, 1.8);
        }
    }
    GEN_SEGMENT bowsprit = {s.bow + 6, s.deck - 4, bowTipX, bowTipY};
    if (GenSegDist(bowsprit, x, y) < 1.0)
        return Rgba(s_Dark, 1.8);

    // Standing rigging: stays between the mastheads and to the bowsprit, shrouds to the rails.
    std::vector<GEN_SEGMENT> ropes;
    ropes.push_back({bowTipX, bowTipY, fore.x, fore.top + 1});
    for (int i = 0; i < s.nMasts; i++) {
        const MAST& m = s.masts[i];
        if (i + 1 < s.nMasts)
            ropes.push_back({m.x, m.top + 1, s.masts[i + 1].x, s.masts[i + 1].top + 4});
        ropes.push_back({m.x, m.top + 4, m.x + 9, HullTop(s, m.x + 9)});
        ropes.push_back({m.x, m.top + 4, m.x + 5, HullTop(s, m.x + 5)});
    }
    const MAST& last = s.masts[s.nMasts - 1];
    ropes.push_back({last.x, last.top + 1, s.stern - 2, HullTop(s, s.stern - 2)});
    for (const GEN_SEGMENT& r : ropes)
        if (GenSegDist(r, x, y) < 0.35)
            return Rgba(s_Rope, 1.0, 0.85);
    return none;
}

static uint32_t s_SHIP[8 * 200 * 70];

static void BuildShips()
{
    for (int f = 0; f < 8; f++) {
        const SHIP_DESIGN& s = s_SHIPS[f];
        uint32_t* px = s_SHIP + f * 14000;
        GenRenderSprite(px, 200, 70, 4, [&](double x, double y) { return ShipShade(s, x, y); });
        // A ship of solid pixels with soft edges: opaque inside, partial alpha on the outline, and
        // a clear margin (the bottom rows and the outer columns) so that nothing is cut off.
        long opaque = 0, partial = 0;
        for (int i = 0; i < 14000; i++) {
            const uint32_t a = px[i] >> 24;
            opaque += a == 255;
            partial += a > 0 && a < 255;
            if ((px[i] >> 24) == 0)
                GEN_CHECK((px[i] & 0xFFFFFF) == 0, "ship %d: transparent pixel with colour", f);
        }
        GEN_CHECK(opaque > 1500 && partial > 300, "ship %d: %ld opaque, %ld soft pixels", f, opaque, partial);
        for (int y = 0; y < 70; y++)
            GEN_CHECK(px[y * 200] == 0 && px[y * 200 + 199] == 0, "ship %d touches the side", f);
        for (int x = 0; x < 200; x++)
            GEN_CHECK(px[66 * 200 + x] == 0 && px[x] == 0, "ship %d reaches the top or the bottom rows", f);
    }
}

int main(int argc, char** argv)
{
    BuildGreets();
    BuildGreetsMsg();
    BuildShips();
    GEN_OUT out = GenOpen(argc, argv, "greets.h");
    GenWriteU8(&out, "BMP_GREETSMSG", s_GREETSMSG, sizeof(s_GREETSMSG));
    GenWriteU8(&out, "BMP_GREETS", s_GREETS, sizeof(s_GREETS));
    GenWriteU32(&out, "SHIP", s_SHIP, 8 * 200 * 70);
    return GenClose(&out);
}
