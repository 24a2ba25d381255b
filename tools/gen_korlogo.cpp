// gen_korlogo.cpp -- draws the production's signature, the word KORVALUNE in pen-drawn italic
// capitals with a flourish on the K, over a tapering underline swash, and encodes it as the opening logo's run-length
// token stream. Each pixel carries its letter's colour class, a base that runs across the letter
// (so that the part's colour bands sweep over it) and an intensity from its anti-aliased
// coverage. The player's timing and the stream's consumers rely on the stream's exact shape
// (token, pixel and skip counts, the longest skip, the rows and columns it covers), so the
// lettering's weight and its coverage threshold are searched until the run structure matches,
// and the last few faint edge pixels are settled one by one. Deterministic: no randomness.
#include "gen_util.h"
#include "kor_types.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Shape of the stream.
constexpr int kW = 360, kH = 39, kPositions = kW * kH;
constexpr int kTargetPixels = 3399, kTargetSkips = 503, kTargetLongestSkip = 789;
constexpr int kFirstInkRow = 2, kLastInkRow = 38;
constexpr int kStoredBytes = 8424;
// The longest skip is the one before the first pixel: two empty rows and this many columns.
constexpr int kFirstInkCol = kTargetLongestSkip - kFirstInkRow * kW;

constexpr int kSS = 8;                 // supersampling per axis
constexpr int kSamples = kSS * kSS;
constexpr int kLetters = 9, kSwash = kLetters;
constexpr int kClassOfRegion[kLetters + 1] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6};
constexpr int kSwashMaxBase = 226;     // class 6 keeps its strip reads at or below entry 460

// Lettering: cap height between these lines, italic shear, advance gap between letters.
// The baseline is one of the searched parameters; the cap line lies in row 3, and only the K's
// flourish rises into row 2.
constexpr double kCapTop = 3.25;
constexpr double kChosenBaseline = 34.25, kChosenWeight = 3.5;  // found by the full search
double s_dBaseline = 34.5, s_dCapH = s_dBaseline - kCapTop;
constexpr double kSlant = 0.21, kGap = 4.5;
constexpr double kLetterWidth[9] = {27, 31, 27, 29, 29, 22, 28, 28, 24};

typedef struct { double ax, ay, bx, by, r; } SEGMENT;          // upright coordinates, v up
// Elliptic ring, half thickness rThin at top and bottom swelling to rThick at the sides.
typedef struct { double cx, cy, a, b, rThin, rThick; int half; } RING;  // half: 0, 1 right, 2 lower
typedef struct {
    SEGMENT seg[5];
    int nSeg;
    RING ring;
    int bRing;
    double width;      // upright extent including the strokes
    double x0;         // left edge at the baseline, in pixels
} LETTER;

double SegDist(const SEGMENT& s, double u, double v)
{
    double dx = s.bx - s.ax, dy = s.by - s.ay;
    double t = ((u - s.ax) * dx + (v - s.ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(u - s.ax - t * dx, v - s.ay - t * dy) - s.r;
}

// Approximate distance to an elliptic ring of centre-line radii a, b; exact for a circle and
// close enough for the nearly round bowls used here.
double RingDist(const RING& g, double u, double v)
{
    double du = u - g.cx, dv = v - g.cy;
    if (g.half == 1 && du < 0) return 1e9;
    if (g.half == 2 && dv > 0) return 1e9;
    double rho = std::sqrt((du / g.a) * (du / g.a) + (dv / g.b) * (dv / g.b));
    double k = rho > 1e-9 ? std::hypot(du, dv) / rho : 0.5 * (g.a + g.b);
    double c = rho > 1e-9 ? std::fabs(du / g.a) / rho : 1.0;  // |cos| of the ring's angle
    return std::fabs(rho - 1.0) * k - (g.rThin + (g.rThick - g.rThin) * c * c);
}

double LetterDist(const LETTER& l, double u, double v)
{
    double d = 1e9;
    for (int i = 0; i < l.nSeg; i++) d = std::min(d, SegDist(l.seg[i], u, v));
    if (l.bRing) d = std::min(d, RingDist(l.ring, u, v));
    return d;
}

// Builds the nine letters for a stem weight w (pixels), in the manner of a pen-drawn italic
// capital: stems and the falling diagonals are heavy, rising diagonals and bars are hairlines,
// and the bowls swell at their sides.
void BuildLetters(double w, LETTER* L, double xStart)
{
    const double rs = 0.5 * w, rd = 0.47 * w, rh = 0.2 * w + 0.45, H = s_dCapH;
    double x = xStart;
    for (int i = 0; i < kLetters; i++) {
        LETTER& l = L[i];
        std::memset(&l, 0, sizeof l);
        const double W = kLetterWidth[i];
        l.width = W;
        l.x0 = x;
        x += W + kGap;
        auto seg = [&](double ax, double ay, double bx, double by, double r) {
            l.seg[l.nSeg++] = SEGMENT{ax, ay, bx, by, r};
        };
        auto ring = [&](double cx, double cy, double a, double b, int half) {
            l.ring = RING{cx, cy, a, b, rh, rs, half};
            l.bRing = 1;
        };
        switch (i) {
        case 0:  // K
            seg(rs, rs, rs, H - rs, rs);
            seg(W + 2.0, H + 1.2 - rh, 2 * rs, 0.36 * H, rh);  // the arm's flourish
            seg(0.40 * W, 0.58 * H, W - rd, rd, rd);
            break;
        case 1:  // O
            ring(0.5 * W, 0.5 * H, 0.5 * W - rs, 0.5 * H - rh, 0);
            break;
        case 2:  // R
            seg(rs, rs, rs, H - rs, rs);
            seg(rs, H - rh, 0.55 * W, H - rh, rh);
            seg(rs, 0.47 * H + rh, 0.55 * W, 0.47 * H + rh, rh);
            ring(0.55 * W, 0.735 * H + 0.5 * rh, W - rs - 0.55 * W, 0.265 * H - 1.5 * rh, 1);
            seg(0.45 * W, 0.47 * H, W - rd, rd, rd);
            break;
        case 3:  // V
            seg(rd, H - rd, 0.5 * W, rh, rd);
            seg(0.5 * W, rh, W - rh, H - rh, rh);
            break;
        case 4:  // A
            seg(rh, rh, 0.5 * W, H - rh, rh);
            seg(0.5 * W, H - rd, W - rd, rd, rd);
            seg(0.25 * W, 0.32 * H, 0.78 * W, 0.32 * H, rh);
            break;
        case 5:  // L
            seg(rs, rs, rs, H - rs, rs);
            seg(rs, rh, W - rh, rh, rh);
            break;
        case 6:  // U
            seg(rs, H - rs, rs, 0.45 * H, rs);
            seg(W - rh, H - rh, W - rh, 0.45 * H, rh);
            ring(0.5 * W + 0.5 * (rh - rs), 0.45 * H, 0.5 * W - 0.5 * (rs + rh), 0.45 * H - rh, 2);
            break;
        case 7:  // N
            seg(rh, rh, rh, H - rh, rh);
            seg(rh, H - rd, W - rh, rd, rd);
            seg(W - rh, rh, W - rh, H - rh, rh);
            break;
        default:  // E
            seg(rs, rs, rs, H - rs, rs);
            seg(rs, H - rh, W - rh, H - rh, rh);
            seg(rs, 0.5 * H, 0.78 * W - rh, 0.5 * H, rh);
            seg(rs, rh, W - rh, rh, rh);
            break;
        }
    }
}

// The underline swash: a shallow curve from the bottom left corner up to the right edge, thick
// before the middle and tapering to a blunt point at both edges of the logo.
void SwashAt(double x, double* pyc, double* ph)
{
    double t = x / kW;
    *pyc = 38.1 - 2.0 * t - 0.3 * std::sin(M_PI * t);
    *ph = 0.45 + 0.95 * std::pow(std::sin(M_PI * std::min(1.0, t * 1.25)), 1.3) * (1.0 - 0.5 * t);
}

typedef struct {
    u8 cover[kPositions];   // inside samples, 0..64
    u8 owner[kPositions];   // region: letters 0..8, swash 9
    u8 base[kPositions];
    u8 shade[kPositions];   // intensity at full coverage, 9..15
} RENDER;

// Centre line and half thickness of the swash at every sample column.
typedef struct {
    double yc[kW * kSS], h[kW * kSS];
} SWASH;

void BuildSwash(SWASH* S)
{
    for (int i = 0; i < kW * kSS; i++) SwashAt((i + 0.5) / kSS, &S->yc[i], &S->h[i]);
}

// Renders rows 0..nRows-1 with the letters' left edge at xStart.
void Render(double w, double xStart, const SWASH& S, int nRows, RENDER* R)
{
    LETTER L[kLetters];
    BuildLetters(w, L, xStart);
    std::memset(R, 0, sizeof *R);
    for (int y = 0; y < nRows; y++)
        for (int x = 0; x < kW; x++) {
            int count[kLetters + 1] = {};
            for (int sy = 0; sy < kSS; sy++)
                for (int sx = 0; sx < kSS; sx++) {
                    int col = x * kSS + sx;
                    double px = (col + 0.5) / kSS, py = y + (sy + 0.5) / kSS;
                    if (std::fabs(py - S.yc[col]) < S.h[col]) {
                        count[kSwash]++;
                        continue;
                    }
                    double v = s_dBaseline - py;
                    for (int i = 0; i < kLetters; i++) {
                        double u = px - L[i].x0 - kSlant * v;
                        if (u < -1) break;
                        if (u > L[i].width + 1) continue;
                        if (LetterDist(L[i], u, v) < 0) {
                            count[i]++;
                            break;
                        }
                    }
                }
            int best = 0, total = 0;
            for (int i = 0; i <= kLetters; i++) {
                total += count[i];
                if (count[i] > count[best]) best = i;
            }
            int p = y * kW + x;
            R->cover[p] = (u8)total;
            R->owner[p] = (u8)best;
            double cx = x + 0.5, v = s_dBaseline - (y + 0.5);
            if (best == kSwash) {
                R->base[p] = (u8)std::lround(kSwashMaxBase * std::min(cx, kW - 1.0) / (kW - 1.0));
                R->shade[p] = 13;
            } else {
                double u = (cx - L[best].x0 - kSlant * v) / L[best].width;
                R->base[p] = (u8)std::lround(255 * std::clamp(u, 0.0, 1.0));
                // A chrome horizon: bright sky fading down to the middle line, where the
                // reflected ground starts bright again and darkens toward the baseline.
                double vn = std::clamp(v / s_dCapH, 0.0, 1.0);
                double shade = vn >= 0.45 ? 9 + 6 * (vn - 0.45) / 0.55 : 15 - 5 * (0.45 - vn) / 0.45;
                R->shade[p] = (u8)std::lround(shade);
            }
        }
}

typedef struct {
    int pixels, skips, longest, firstInk;
} SHAPE;

SHAPE Measure(const u8* ink)
{
    SHAPE s = {0, 0, 0, -1};
    int run = 0;
    for (int p = 0; p < kPositions; p++) {
        if (ink[p]) {
            if (s.firstInk < 0) s.firstInk = p;
            s.pixels++;
            if (run) s.skips++, s.longest = std::max(s.longest, run);
            run = 0;
        } else {
            run++;
        }
    }
    if (run) s.skips++, s.longest = std::max(s.longest, run);
    return s;
}

// Pixels with at least nThreshold inside samples are ink.
void Threshold(const RENDER& R, int nThreshold, u8* ink)
{
    for (int p = 0; p < kPositions; p++) ink[p] = R.cover[p] >= nThreshold;
}

int Cost(const SHAPE& s)
{
    return 40 * std::abs(s.skips - kTargetSkips) + std::abs(s.pixels - kTargetPixels);
}

// A pixel the settling step may not take away: the first pixel, which fixes the longest skip,
// and the ink that keeps columns 0 and 359 and the last row covered.
bool Pinned(const u8* ink, int p)
{
    int x = p % kW, y = p / kW;
    if (p == kFirstInkRow * kW + kFirstInkCol) return true;
    int n = 0;
    if (x == 0 || x == kW - 1) {
        for (int yy = 0; yy < kH; yy++) n += ink[yy * kW + x];
        if (n <= 1) return true;
    }
    if (y == kLastInkRow) {
        n = 0;
        for (int xx = 0; xx < kW; xx++) n += ink[y * kW + xx];
        if (n <= 1) return true;
    }
    return false;
}

// Rows 0..1 and row 2 left of the first pixel stay empty.
bool Allowed(int p) { return p > kFirstInkRow * kW + kFirstInkCol; }

// Brings the skip count and then the pixel count to their targets by changing the faintest
// pixels: closing one-position gaps, opening the faintest inner pixel of a run, trimming or
// growing run ends. Every step keeps the other count as it is.
void Settle(const RENDER& R, u8* ink)
{
    for (int guard = 0; guard < 4000; guard++) {
        SHAPE s = Measure(ink);
        if (s.skips == kTargetSkips && s.pixels == kTargetPixels) return;
        int best = -1, bestCover = -1;
        if (s.skips > kTargetSkips) {
            // Close the one-position gap whose pixel is closest to being ink.
            for (int p = 1; p < kPositions - 1; p++)
                if (!ink[p] && ink[p - 1] && ink[p + 1] && Allowed(p) && R.cover[p] > bestCover)
                    best = p, bestCover = R.cover[p];
            GEN_CHECK(best >= 0, "no gap left to close");
            ink[best] = 1;
            continue;
        }
        if (s.skips < kTargetSkips) {
            // Open the faintest pixel that has ink on both sides and two inked neighbours
            // beyond them, so that no single pixel is left alone.
            int bestLow = 1 << 30;
            for (int p = 2; p < kPositions - 2; p++)
                if (ink[p - 2] && ink[p - 1] && ink[p] && ink[p + 1] && ink[p + 2] &&
                    !Pinned(ink, p) && R.cover[p] < bestLow)
                    best = p, bestLow = R.cover[p];
            GEN_CHECK(best >= 0, "no run left to open");
            ink[best] = 0;
            continue;
        }
        if (s.pixels > kTargetPixels) {
            // Trim the faintest run end of a run of two or more.
            int bestLow = 1 << 30;
            for (int p = 1; p < kPositions - 1; p++) {
                if (!ink[p] || Pinned(ink, p)) continue;
                bool end = (!ink[p - 1] && ink[p + 1]) || (ink[p - 1] && !ink[p + 1]);
                if (end && R.cover[p] < bestLow) best = p, bestLow = R.cover[p];
            }
            GEN_CHECK(best >= 0, "no run end left to trim");
            ink[best] = 0;
            continue;
        }
        // Grow the run end whose neighbour is closest to being ink, keeping a gap of at least
        // one position on its other side.
        for (int p = 1; p < kPositions - 1; p++) {
            if (ink[p] || !Allowed(p) || p / kW > kLastInkRow) continue;
            bool grow = (ink[p - 1] && !ink[p + 1]) || (!ink[p - 1] && ink[p + 1]);
            if (grow && R.cover[p] > bestCover) best = p, bestCover = R.cover[p];
        }
        GEN_CHECK(best >= 0, "no run end left to grow");
        ink[best] = 1;
    }
    GEN_CHECK(false, "settling did not converge");
}

}  // namespace

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "korlogo.h");
    static RENDER R, bestR;
    static u8 ink[kPositions], bestInk[kPositions];

    // Search the stem weight and the coverage threshold for the run structure closest to the
    // stream's; the letters are shifted so that the first pixel of row 2 is at its column.
    static SWASH S;
    BuildSwash(&S);
    int bestCost = 1 << 30, bestT = 1;
    double bestW = 0;
    // The full search over baselines and weights takes a few seconds; the build searches only
    // the thresholds at the weight and baseline it found (KORLOGO_SEARCH=1 repeats it).
    const bool bFull = getenv("KORLOGO_SEARCH") != nullptr;
    double bestBaseline = 0;
    for (int ib = 0; ib < (bFull ? 5 : 1); ib++)
    for (int iw = 0; iw <= (bFull ? 30 : 0); iw++) {
        s_dBaseline = bFull ? 33.5 + 0.25 * ib : kChosenBaseline;
        s_dCapH = s_dBaseline - kCapTop;
        double w = bFull ? 2.8 + 0.1 * iw : kChosenWeight;
        // Where the flourish's tip first shows in row 2 depends on the threshold, and so does
        // the shift that puts it at its column.
        static RENDER top;
        Render(w, 0.0, S, kFirstInkRow + 1, &top);
        int shift = 1 << 30;
        for (int t = 1; t <= 48; t++) {
            int first = -1;
            for (int p = 0; p < (kFirstInkRow + 1) * kW && first < 0; p++)
                if (top.cover[p] >= t) first = p;
            if (first < kFirstInkRow * kW) continue;  // nothing, or ink above row 2
            int want = kFirstInkCol - (first - kFirstInkRow * kW);
            if (want != shift) {
                shift = want;
                Render(w, shift, S, kH, &R);
            }
            Threshold(R, t, ink);
            SHAPE s = Measure(ink);
            if (s.firstInk != kFirstInkRow * kW + kFirstInkCol) continue;
            int c = Cost(s);
            if (c < bestCost) {
                bestCost = c;
                bestW = w;
                bestT = t;
                bestBaseline = s_dBaseline;
                bestR = R;
                std::memcpy(bestInk, ink, sizeof ink);
            }
        }
    }
    GEN_CHECK(bestCost < 1 << 30, "no weight places the first pixel");
    SHAPE before = Measure(bestInk);
    std::fprintf(stderr, "korlogo: weight %.1f, baseline %.2f: %d pixels, %d skips before settling\n",
                 bestW, bestBaseline, before.pixels, before.skips);
    Settle(bestR, bestInk);
    // The LCD shows columns 20..339 only: the whole word must lie inside them.
    for (int p = 0; p < kPositions; p++)
        if (bestInk[p] && bestR.owner[p] != kSwash)
            GEN_CHECK(p % kW >= 20 && p % kW <= 339, "letter ink at column %d", p % kW);

    // Encode.
    std::vector<u16> tok;
    int run = 0;
    for (int p = 0; p < kPositions; p++) {
        if (!bestInk[p]) {
            run++;
            continue;
        }
        if (run) tok.push_back((u16)run);
        run = 0;
        // The coverage above the threshold spreads over the whole intensity range, so that the
        // faintest kept edge is 1 and a covered pixel takes its full shade.
        double f = (bestR.cover[p] - bestT + 1.0) / (kSamples - bestT + 1.0);
        int I = (int)std::lround(bestR.shade[p] * std::pow(std::clamp(f, 0.0, 1.0), 0.75));
        I = std::clamp(I, 1, 15);
        int cls = kClassOfRegion[bestR.owner[p]];
        tok.push_back((u16)(I << 12 | cls << 8 | bestR.base[p]));
    }
    if (run) tok.push_back((u16)run);
    tok.push_back(0);

    // Every property the consumers rely on, checked by decoding the stream as the part does.
    int nPixels = 0, nSkips = 0, longest = 0, pos = 0, minRow = kH, maxRow = -1;
    int maxIdx = 0, minCol = kW, maxCol = -1, minI = 15, maxI = 0;
    bool classUsed[16] = {};
    for (size_t i = 0; i + 1 < tok.size(); i++) {
        u16 t = tok[i];
        GEN_CHECK(t != 0, "end token inside the stream at %zu", i);
        if (t < 0x600) {
            nSkips++;
            longest = std::max<int>(longest, t);
            pos += t;
            continue;
        }
        int I = t >> 12, cls = (t >> 8) & 15, base = t & 0xFF;
        static const u32 offs[16] = {0, 0, 0, 0, 0, 0, 1162, 1025, 973, 886, 735, 584, 557, 393, 256, 0};
        GEN_CHECK(I >= 1 && I <= 15, "intensity %d", I);
        GEN_CHECK(cls >= 6 && cls <= 15, "class %d", cls);
        classUsed[cls] = true;
        minI = std::min(minI, I), maxI = std::max(maxI, I);
        maxIdx = std::max<int>(maxIdx, (int)(((base + offs[cls]) * 85u) >> 8));
        int row = pos / kW, col = pos % kW;
        minRow = std::min(minRow, row), maxRow = std::max(maxRow, row);
        minCol = std::min(minCol, col), maxCol = std::max(maxCol, col);
        nPixels++;
        pos++;
    }
    GEN_CHECK(tok.back() == 0, "stream not ended");
    GEN_CHECK((int)tok.size() == kTargetPixels + kTargetSkips + 1, "%zu tokens", tok.size());
    GEN_CHECK(nPixels == kTargetPixels, "%d pixels", nPixels);
    GEN_CHECK(nSkips == kTargetSkips, "%d skips", nSkips);
    GEN_CHECK(longest == kTargetLongestSkip, "longest skip %d", longest);
    GEN_CHECK(pos == kPositions, "covers %d positions", pos);
    GEN_CHECK(minRow == kFirstInkRow && maxRow == kLastInkRow, "rows %d..%d", minRow, maxRow);
    GEN_CHECK(minCol == 0 && maxCol == kW - 1, "columns %d..%d", minCol, maxCol);
    GEN_CHECK(minI == 1 && maxI == 15, "intensities %d..%d", minI, maxI);
    GEN_CHECK(maxIdx == 460, "strip reads reach entry %d", maxIdx);
    for (int c = 6; c <= 15; c++) GEN_CHECK(classUsed[c], "class %d unused", c);
    GEN_CHECK((int)tok.size() * 2 <= kStoredBytes, "stream of %zu tokens does not fit", tok.size());

    tok.resize(kStoredBytes / 2, 0);
    std::fprintf(out.pFile, "const u16 g_pKorLogo[%zu] = {", tok.size());
    for (size_t i = 0; i < tok.size(); i++)
        std::fprintf(out.pFile, "%s0x%04X,", (i % 12) ? "" : "\n", (unsigned)tok[i]);
    std::fprintf(out.pFile, "\n};\n");
    return GenClose(&out);
}
