// gen_credits.cpp -- the three credits pictures of the vector tunnel: a role in small letters, a
// rule and the credited handle in large slanted letters, each with a soft glow. The pictures
// are masks: grey 160x120, stored B, G, R, the first byte read as the whitening strength.
#include <cmath>
#include <vector>
#include "gen_strokefont.h"

typedef struct {
    const char* strName;
    const char* strRole;
    const char* strHandle;
} CREDIT;

static const CREDIT s_CREDITS[3] = {
    {"BMP_CREDITS", "CODE", "SPROCKET"},
    {"BMP_CREDITS2", "GRAPHICS", "MOTHBLOOM"},
    {"BMP_CREDITS3", "MUSIC", "DRUMLIN"},
};

enum { W = 160, H = 120 };
static const double s_Spacing = 1.25, s_Slant = 0.16;

typedef struct {
    std::vector<GEN_SEGMENT> role, handle, rule;
    double roleStroke, handleStroke;
} CREDIT_LAYOUT;

static void LayoutCredit(const CREDIT& c, CREDIT_LAYOUT* pL)
{
    const double roleScale = 1.55;
    const double handleScale = std::fmin(3.2, 136.0 / GenTextUnits(c.strHandle, s_Spacing));
    const double roleW = GenTextUnits(c.strRole, s_Spacing) * roleScale;
    const double handleW = GenTextUnits(c.strHandle, s_Spacing) * handleScale + s_Slant * 6 * handleScale;
    const double top = 60 - (6 * roleScale + 9 + 6 * handleScale) / 2;
    GenLayoutText(&pL->role, c.strRole, ((double)W - roleW) / 2, top, roleScale, s_Spacing, 0.0);
    GenLayoutText(&pL->handle, c.strHandle, ((double)W - handleW) / 2, top + 6 * roleScale + 9, handleScale, s_Spacing, s_Slant);
    const double ruleY = top + 6 * roleScale + 4.5, ruleHalf = roleW / 2 + 14;
    pL->rule.push_back({W / 2 - ruleHalf, ruleY, W / 2 + ruleHalf, ruleY});
    pL->roleStroke = 0.62 * roleScale;
    pL->handleStroke = 0.58 * handleScale;
    GEN_CHECK(handleW < W - 12, "%s: handle %.1f wide", c.strName, handleW);
}

// Mask value 0..1: solid letters, a thin rule, and a glow that falls off around the letters
// (the tunnel's threshold wave lets only its strong part through).
static double CreditShade(const CREDIT_LAYOUT& L, double x, double y)
{
    const double dh = GenSegsDist(L.handle, x, y) - L.handleStroke;
    const double dr = GenSegsDist(L.role, x, y) - L.roleStroke;
    const double dl = GenSegsDist(L.rule, x, y) - 0.45;
    const double d = std::fmin(dh, std::fmin(dr, dl));
    if (d < 0)
        return 1.0;
    return 0.42 * std::exp(-d / 2.2);
}

static uint8_t s_PICTURES[3][W * H * 3];

int main(int argc, char** argv)
{
    for (int k = 0; k < 3; k++) {
        CREDIT_LAYOUT L;
        LayoutCredit(s_CREDITS[k], &L);
        long strong = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const double v = GenSampleGrey(x, y, 4, [&](double px, double py) { return CreditShade(L, px, py); });
                const uint8_t p = (uint8_t)std::lround(255 * GenClamp01(v));
                uint8_t* px = s_PICTURES[k] + (y * W + x) * 3;
                px[0] = px[1] = px[2] = p;
                strong += p > 200;
                // The letters stay clear of the frame's border, where the glow has faded out.
                if (x < 2 || x >= W - 2 || y < 2 || y >= H - 2)
                    GEN_CHECK(p < 20, "%s: ink near the border at %d,%d", s_CREDITS[k].strName, x, y);
            }
        GEN_CHECK(strong > 800, "%s: only %ld strong pixels", s_CREDITS[k].strName, strong);
    }
    GEN_OUT out = GenOpen(argc, argv, "credits.h");
    for (int k = 0; k < 3; k++)
        GenWriteU8(&out, s_CREDITS[k].strName, s_PICTURES[k], sizeof(s_PICTURES[k]));
    return GenClose(&out);
}
