// gen_console.cpp -- draws BMP_GP2XW32, the picture of the handheld console around the desktop
// window's 320x240 screen: a shaded silver body, the screen's bezel, the d-pad, the A, B, X and Y
// buttons, the shoulder buttons, SELECT, START, the volume rocker and the exit switch, each where
// the window's pictured buttons take the mouse. Shapes are signed distances, shaded by their
// normals and anti-aliased by 4x4 supersampling.
#include "gen_pixelfont.h"
#include "gen_util.h"
#include <cmath>
#include <cstring>
#include <vector>

static const int W = 660, H = 380;
static const int SCREEN_X = 169, SCREEN_Y = 45, SCREEN_W = 320, SCREEN_H = 240;

static GEN_RGB Add(GEN_RGB a, double v)
{
    return {a.r + v, a.g + v, a.b + v};
}

// ---------------------------------------------------------------------------------------------
// Signed distances (negative inside)

// Rounded rectangle over the inclusive pixel bounds x1..x2, y1..y2 (pixel centres at +0.5).
struct Box {
    double x1, y1, x2, y2, r;
};

static double SdBox(const Box& b, double px, double py)
{
    double cx = (b.x1 + b.x2 + 1) / 2, cy = (b.y1 + b.y2 + 1) / 2;
    double hx = (b.x2 - b.x1 + 1) / 2 - b.r, hy = (b.y2 - b.y1 + 1) / 2 - b.r;
    double qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    double ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
    double in = qx > qy ? qx : qy;
    return std::sqrt(ox * ox + oy * oy) + (in < 0 ? in : 0) - b.r;
}

static double SdCircle(double cx, double cy, double r, double px, double py)
{
    return std::hypot(px - cx, py - cy) - r;
}

// Light from the top left: how much an edge with outward normal (nx, ny) faces it.
static double Facing(double nx, double ny)
{
    return -0.6 * nx - 0.8 * ny;
}

template <typename F>
static void Normal(F sd, double px, double py, double* nx, double* ny)
{
    const double e = 0.25;
    double gx = sd(px + e, py) - sd(px - e, py), gy = sd(px, py + e) - sd(px, py - e);
    double l = std::hypot(gx, gy);
    *nx = l > 0 ? gx / l : 0;
    *ny = l > 0 ? gy / l : 0;
}

// A raised edge within w pixels of the outline brightens where it faces the light; a recessed
// one (depth < 0) darkens there instead.
template <typename F>
static GEN_RGB Bevel(GEN_RGB c, F sd, double d, double px, double py, double w, double amount)
{
    if (-d >= w)
        return c;
    double nx, ny;
    Normal(sd, px, py, &nx, &ny);
    double t = 1 - (-d) / w;
    return Add(c, amount * Facing(nx, ny) * t * t);
}

// A raised key over a rounded box, shaded from top to bottom with a lit rim; false outside it.
static bool Key(const Box& b, GEN_RGB top, GEN_RGB bottom, double w, double amount, double px, double py, GEN_RGB* c)
{
    double d = SdBox(b, px, py);
    if (d >= 0)
        return false;
    double t = (py - b.y1) / (b.y2 - b.y1 + 1);
    *c = Bevel(GenMix(top, bottom, t), [&](double x, double y) { return SdBox(b, x, y); }, d, px, py, w, amount);
    return true;
}

// ---------------------------------------------------------------------------------------------
// A small 5x7 capital font for the labels

static const PIXEL_GLYPH s_Font[] = {
    {'A', ".###./#...#/#...#/#####/#...#/#...#/#...#"},
    {'B', "####./#...#/#...#/####./#...#/#...#/####."},
    {'C', ".###./#...#/#..../#..../#..../#...#/.###."},
    {'E', "#####/#..../#..../####./#..../#..../#####"},
    {'K', "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
    {'L', "#..../#..../#..../#..../#..../#..../#####"},
    {'N', "#...#/##..#/#.#.#/#..##/#...#/#...#/#...#"},
    {'O', ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'R', "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', ".####/#..../#..../.###./....#/....#/####."},
    {'T', "#####/..#../..#../..#../..#../..#../..#.."},
    {'U', "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
    {'V', "#...#/#...#/#...#/#...#/#...#/.#.#./..#.."},
    {'X', "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', "#...#/#...#/.#.#./..#../..#../..#../..#.."},
    {'-', "...../...../...../#####/...../...../....."},
    {'+', "...../..#../..#../#####/..#../..#../....."},
};

// True when the sample lies on a stroke of the text centred at (cx, cy), dots of `scale` pixels.
static bool OnText(const char* s, double cx, double cy, double scale, double px, double py)
{
    int n = (int)std::strlen(s);
    double w = (n * 6 - 1) * scale, h = 7 * scale;
    double lx = (px - (cx - w / 2)) / scale, ly = (py - (cy - h / 2)) / scale;
    if (lx < 0 || ly < 0 || ly >= 7)
        return false;
    int ci = (int)(lx / 6), col = (int)lx % 6, row = (int)ly;
    if (ci >= n || col >= 5)
        return false;
    return GenPixelInk(GenPixelGlyph(s_Font, s[ci]), row, col);
}

// ---------------------------------------------------------------------------------------------
// The console

enum Part {
    P_BACK, P_BODY, P_BEZEL, P_SCREEN, P_L, P_R, P_QUIT, P_VOL, P_SELECT, P_START, P_PAD,
    P_A, P_B, P_X, P_Y, P_GRILLE,
};

static const Box BODY = {6, 18, 653, 373, 92};
static const Box BEZEL = {147, 27, 510, 301, 18};
static const Box LIP = {163, 41, 494, 288, 5};
static const Box SHOULDER_L = {3, 1, 116, 27, 11};
static const Box SHOULDER_R = {541, 1, 654, 27, 11};
static const Box QUIT = {2, 190, 15, 237, 5};
static const Box VOL = {38, 223, 121, 243, 10};
static const Box SELECT = {540, 198, 585, 251, 12};
static const Box START = {589, 198, 634, 251, 12};
static const Box PAD_V = {64, 82, 95, 173, 6};
static const Box PAD_H = {34, 111, 126, 143, 6};
static const double PAD_CX = 80, PAD_CY = 127.5;
static const double FACE_CX = 582.5, FACE_CY = 127.5;
static const double FACE_R = 15.5;
struct Face {
    double cx, cy;
    GEN_RGB col;
    char strLabel[2];
    Part part;
};
static const Face FACES[4] = {
    {547.5, 127.5, {196, 44, 48}, "A", P_A},
    {618.5, 127.5, {226, 176, 36}, "B", P_B},
    {582.5, 161.5, {44, 96, 200}, "X", P_X},
    {582.5, 93.5, {46, 156, 78}, "Y", P_Y},
};

static double SdPad(double px, double py)
{
    double a = SdBox(PAD_V, px, py), b = SdBox(PAD_H, px, py);
    return a < b ? a : b;
}

// Soft shadow of a shape dropped down and to the right onto the body.
static double Shadow(double d)
{
    return d < 0 ? 0.55 : d < 5 ? 0.55 * (1 - d / 5) : 0;
}

// One sample of the picture; *pPart says which part of the console it shows.
static GEN_RGB Sample(double px, double py, Part* pPart)
{
    // The desk: a dark cloth lit from above.
    double vig = std::hypot((px - W / 2.0) / W, (py - H * 0.3) / H);
    GEN_RGB c = GenMix(GEN_RGB{58, 62, 72}, GEN_RGB{18, 19, 24}, GenClamp01(vig * 1.6));
    *pPart = P_BACK;

    // Body: brushed silver, lighter at the top, with a rounded rim.
    double dBody = SdBox(BODY, px, py);
    if (dBody < 0) {
        double t = (py - BODY.y1) / (BODY.y2 - BODY.y1);
        c = GenMix(GEN_RGB{206, 209, 216}, GEN_RGB{150, 153, 162}, t);
        c = Add(c, 3.0 * std::sin(py * 2.1 + std::sin(px * 0.05) * 3));  // brushing
        c = Bevel(c, [](double x, double y) { return SdBox(BODY, x, y); }, dBody, px, py, 9, 45);
        // The parting line where the two shells meet, just inside the rim.
        if (dBody > -12.6 && dBody < -11.4)
            c = GenScale(c, 0.86);
        // The darker band of the body's lower half.
        double dBand = SdBox(Box{6, 262, 653, 373, 92}, px, py);
        if (dBand < 0 && dBody < -1.5)
            c = GenScale(c, 0.9);
        *pPart = P_BODY;

        // Drop shadows of the raised parts.
        double sh = 0;
        sh = std::fmax(sh, Shadow(SdBox(VOL, px - 2, py - 3)));
        sh = std::fmax(sh, Shadow(SdBox(SELECT, px - 2, py - 3)));
        sh = std::fmax(sh, Shadow(SdBox(START, px - 2, py - 3)));
        sh = std::fmax(sh, 0.6 * Shadow(SdBox(BEZEL, px - 1, py - 2)));
        sh = std::fmax(sh, Shadow(SdBox(SHOULDER_L, px - 1, py - 3)));
        sh = std::fmax(sh, Shadow(SdBox(SHOULDER_R, px + 1, py - 3)));
        c = GenScale(c, 1 - 0.45 * sh);

        // The wells of the d-pad and of the face buttons.
        auto well = [&](double cx, double cy, double r) {
            double d = SdCircle(cx, cy, r, px, py);
            if (d < 0) {
                c = GenScale(c, 0.82);
                c = Bevel(c, [&](double x, double y) { return SdCircle(cx, cy, r, x, y); }, d, px, py,
                          5, -40);
            }
        };
        well(PAD_CX, PAD_CY, 56);
        well(FACE_CX, FACE_CY, 57);

        // Speaker grilles: holes in a hexagonal grid within a circle, one each side.
        const double gx[2] = {80, 587}, gy = 315;
        for (int i = 0; i < 2; i++) {
            if (std::hypot(px - gx[i], py - gy) > 34)
                continue;
            double row = std::round((py - gy) / 6.0);
            double off = std::fmod(std::fabs(row), 2.0) * 3.5;
            double col = std::round((px - gx[i] - off) / 7.0);
            double hx = gx[i] + off + col * 7.0, hy = gy + row * 6.0;
            if (std::hypot(px - hx, py - hy) < 2.1 && std::hypot(hx - gx[i], hy - gy) < 31) {
                c = GenMix(GEN_RGB{30, 31, 36}, GEN_RGB{70, 72, 80}, GenClamp01((py - hy + 2) / 4));
                *pPart = P_GRILLE;
            }
        }

        // Engraved name under the screen.
        if (OnText("KORVALUNE", 329.5, 318, 2, px, py))
            c = GEN_RGB{92, 96, 108};
        else if (OnText("KORVALUNE", 329.5, 318, 2, px - 0.7, py - 0.7))
            c = Add(c, 30);
        if (OnText("VOL", 80, 251, 1, px, py))
            c = GEN_RGB{70, 74, 84};
        if (OnText("SELECT", 562.5, 259, 1, px, py) || OnText("START", 611.5, 259, 1, px, py))
            c = GEN_RGB{70, 74, 84};

        // Power lamp above the face buttons.
        double dLed = SdCircle(530, 44, 3.2, px, py);
        if (dLed < 6) {
            double glow = GenClamp01(1 - (dLed + 3.2) / 9.2);
            c = GenMix(c, GEN_RGB{120, 255, 140}, 0.35 * glow * glow);
        }
        if (dLed < 0)
            c = GenMix(GEN_RGB{60, 220, 90}, GEN_RGB{220, 255, 225},
                       GenClamp01(1 - std::hypot(px - 529, py - 43) / 2.5));
    }

    // Shoulder buttons over the body's top corners.
    const Box* shoulders[2] = {&SHOULDER_L, &SHOULDER_R};
    for (int i = 0; i < 2; i++) {
        const Box& b = *shoulders[i];
        if (Key(b, GEN_RGB{120, 124, 134}, GEN_RGB{70, 73, 82}, 4, 50, px, py, &c)) {
            if (OnText(i ? "R" : "L", i ? (b.x1 + b.x2 + 1) / 2 + 14 : (b.x1 + b.x2 + 1) / 2 - 14,
                       9, 1.4, px, py))
                c = GEN_RGB{215, 218, 226};
            *pPart = i ? P_R : P_L;
        }
    }

    // Exit switch on the left rim.
    double dQuit = SdBox(QUIT, px, py);
    if (dQuit < 0) {
        double t = (px - QUIT.x1) / (QUIT.x2 - QUIT.x1 + 1);
        c = GenMix(GEN_RGB{214, 70, 52}, GEN_RGB{140, 36, 30}, t);
        c = Bevel(c, [](double x, double y) { return SdBox(QUIT, x, y); }, dQuit, px, py, 3, 60);
        for (int k = 0; k < 3; k++)  // grip ridges
            if (std::fabs(py - (206.5 + 7 * k)) < 0.8 && px > 5 && px < 13)
                c = GEN_RGB{110, 28, 24};
        *pPart = P_QUIT;
    }

    // Screen bezel, the lip and the screen.
    if (Key(BEZEL, GEN_RGB{48, 50, 58}, GEN_RGB{22, 23, 28}, 5, 40, px, py, &c)) {
        // A glossy reflection across the upper left of the glass.
        if (py - BEZEL.y1 < 60 - (px - BEZEL.x1) * 0.25)
            c = Add(c, 10);
        *pPart = P_BEZEL;
        double dLip = SdBox(LIP, px, py);
        if (dLip < 0) {
            c = Bevel(GEN_RGB{10, 10, 13}, [](double x, double y) { return SdBox(LIP, x, y); }, dLip, px, py,
                      3, -25);
            *pPart = P_BEZEL;
        }
        if (px >= SCREEN_X && px < SCREEN_X + SCREEN_W && py >= SCREEN_Y && py < SCREEN_Y + SCREEN_H) {
            c = GEN_RGB{0, 0, 0};
            *pPart = P_SCREEN;
        }
    }

    // Volume rocker: minus at the left end, plus at the right.
    if (Key(VOL, GEN_RGB{96, 100, 110}, GEN_RGB{52, 54, 62}, 4, 55, px, py, &c)) {
        if (std::fabs(px - 80.5) < 0.7 && SdBox(VOL, px, py) < -3)
            c = GEN_RGB{40, 42, 48};
        if (OnText("-", 54.5, 233.5, 1.6, px, py) || OnText("+", 106.5, 233.5, 1.6, px, py))
            c = GEN_RGB{225, 228, 235};
        *pPart = P_VOL;
    }

    // SELECT and START.
    const Box* small[2] = {&SELECT, &START};
    for (int i = 0; i < 2; i++) {
        const Box& b = *small[i];
        if (Key(b, GEN_RGB{118, 122, 132}, GEN_RGB{64, 66, 75}, 5, 55, px, py, &c)) {
            // A shallow dish in the middle of the key.
            double dDish = SdCircle((b.x1 + b.x2 + 1) / 2, (b.y1 + b.y2 + 1) / 2, 13, px, py);
            if (dDish < 0)
                c = Bevel(GenScale(c, 0.93), [&](double x, double y) {
                    return SdCircle((b.x1 + b.x2 + 1) / 2, (b.y1 + b.y2 + 1) / 2, 13, x, y);
                }, dDish, px, py, 3, -30);
            *pPart = i ? P_START : P_SELECT;
        }
    }

    // The d-pad: a cross with arrows and a dimple in the middle.
    double dPad = SdPad(px, py);
    if (dPad < 0) {
        double t = (py - PAD_V.y1) / (PAD_V.y2 - PAD_V.y1 + 1);
        c = GenMix(GEN_RGB{84, 87, 96}, GEN_RGB{42, 44, 50}, t);
        c = Bevel(c, SdPad, dPad, px, py, 5, 60);
        double dx = px - PAD_CX, dy = py - PAD_CY;
        double ax = std::fabs(dx), ay = std::fabs(dy);
        // Arrow triangles 26..36 pixels out on each arm.
        bool bArrow = (ay > 26 && ay < 36 && ax < (36 - ay) * 0.7) || (ax > 26 && ax < 36 && ay < (36 - ax) * 0.7);
        if (bArrow)
            c = GEN_RGB{150, 154, 166};
        double dDimple = SdCircle(PAD_CX, PAD_CY, 9, px, py);
        if (dDimple < 0)
            c = Bevel(GenScale(c, 0.85), [](double x, double y) { return SdCircle(PAD_CX, PAD_CY, 9, x, y); },
                      dDimple, px, py, 4, -35);
        *pPart = P_PAD;
    }

    // Face buttons: coloured domes with their letters.
    for (const Face& f : FACES) {
        double dShadow = SdCircle(f.cx + 2, f.cy + 3, FACE_R, px, py);
        if (dShadow < 5 && *pPart == P_BODY)
            c = GenScale(c, 1 - 0.4 * Shadow(dShadow));
        double d = SdCircle(f.cx, f.cy, FACE_R, px, py);
        if (d >= 0)
            continue;
        double nx = (px - f.cx) / FACE_R, ny = (py - f.cy) / FACE_R;
        double nz = std::sqrt(std::fmax(0.0, 1 - nx * nx - ny * ny));
        double lx = -0.45, ly = -0.6, lz = 0.66;
        double diffuse = GenClamp01(nx * lx + ny * ly + nz * lz);
        double hz = nz + 1, hl = std::sqrt(lx * lx + ly * ly + hz * hz + 0.0);
        double specular = std::pow(GenClamp01((nx * lx + ny * ly + nz * (lz + 1)) / hl), 40);
        c = Add(GenScale(f.col, 0.45 + 0.65 * diffuse), 180 * specular);
        if (OnText(f.strLabel, f.cx, f.cy, 2, px, py))
            c = GenMix(c, GEN_RGB{245, 245, 245}, 0.75);
        *pPart = f.part;
    }
    return c;
}

static Part PartAt(double px, double py)
{
    Part p;
    Sample(px, py, &p);
    return p;
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "console.h");
    std::vector<uint8_t> pix((size_t)W * H * 3);
    const int SS = 4;
    double lumSum = 0, lumSq = 0;
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            GEN_RGB acc = {0, 0, 0};
            Part part;
            for (int j = 0; j < SS; j++)
                for (int i = 0; i < SS; i++) {
                    GEN_RGB s = Sample(x + (i + 0.5) / SS, y + (j + 0.5) / SS, &part);
                    acc = {acc.r + s.r, acc.g + s.g, acc.b + s.b};
                }
            acc = GenScale(acc, 1.0 / (SS * SS));
            uint8_t* p = &pix[((size_t)y * W + x) * 3];
            p[0] = (uint8_t)std::lround(GenClamp01(acc.b / 255) * 255);
            p[1] = (uint8_t)std::lround(GenClamp01(acc.g / 255) * 255);
            p[2] = (uint8_t)std::lround(GenClamp01(acc.r / 255) * 255);
            double lum = 0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0];
            lumSum += lum;
            lumSq += lum * lum;
        }
    }

    // The window's pictured buttons take the mouse where these parts are drawn: the middle and
    // the corners (two pixels in) of every hit rectangle show the part.
    struct Hit {
        int y1, y2, x1, x2;
        Part part;
        const char* strName;
    };
    static const Hit hits[] = {
        {224, 243, 39, 121, P_VOL, "volume"},   {198, 251, 540, 585, P_SELECT, "select"},
        {198, 251, 589, 634, P_START, "start"}, {82, 106, 64, 95, P_PAD, "pad up"},
        {149, 173, 64, 95, P_PAD, "pad down"},  {111, 143, 34, 58, P_PAD, "pad left"},
        {111, 143, 102, 126, P_PAD, "pad right"}, {2, 27, 4, 116, P_L, "L"},
        {2, 27, 542, 654, P_R, "R"},            {191, 237, 3, 15, P_QUIT, "quit"},
        {78, 108, 567, 597, P_Y, "Y"},          {146, 176, 567, 597, P_X, "X"},
        {112, 142, 532, 562, P_A, "A"},         {112, 142, 603, 633, P_B, "B"},
    };
    for (const Hit& h : hits) {
        GEN_CHECK(PartAt((h.x1 + h.x2 + 1) / 2.0, (h.y1 + h.y2 + 1) / 2.0) == h.part, "%s not drawn in its place",
                  h.strName);
        const bool bRound = h.part >= P_A && h.part <= P_Y;
        if (!bRound && h.part != P_PAD) {
            GEN_CHECK(PartAt(h.x1 + 4.5, h.y1 + 4.5) == h.part && PartAt(h.x2 - 3.5, h.y2 - 3.5) == h.part,
                      "%s does not fill its hit rectangle", h.strName);
        }
    }
    // The screen's place is black and framed by the bezel; the columns between SELECT and START
    // are no button.
    GEN_CHECK(PartAt(SCREEN_X + 0.5, SCREEN_Y + 0.5) == P_SCREEN && PartAt(SCREEN_X - 2.5, SCREEN_Y + 100) == P_BEZEL,
              "screen not framed");
    GEN_CHECK(PartAt(587.5, 224.5) == P_BODY, "a button between SELECT and START");
    const double n = (double)W * H, mean = lumSum / n, sd = std::sqrt(lumSq / n - mean * mean);
    GEN_CHECK(sd > 30 && mean > 60 && mean < 200, "picture too flat: mean %.1f, deviation %.1f", mean, sd);
    GEN_CHECK(pix.size() == 752400, "size %zu", pix.size());

    GenWriteU8(&out, "BMP_GP2XW32", pix.data(), pix.size());
    return GenClose(&out);
}
