// test_presentation.cpp -- the whole presentation from its first frame to its last, played offline
// by the program's own entry on a 60 Hz clock that waits for the second processor every frame: the
// run ends by itself without a skipped frame, and at a moment inside every stretch of the timeline
// the screen written by the frame dump shows that stretch's picture.
#include <gtest/gtest.h>
#include "window_util.h"
#include "presentation_util.h"
#include "dp_testCode.h"
#include "gears.h"
#include <map>
#include <set>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:libSDL-1.2.so\n";
}

namespace {

const int FW = 160, FH = 120;

// Demo times at which a picture is shot, named after what they show.
enum : u32 {
    AT_LOGO_WHITE = 6000,
    AT_LOGO_DARK = 9900,
    AT_NOISE = 11600,
    AT_CRT_NOISE = 14000,  // part time 3,900: a burst of noise inside the CRT intro
    AT_CRT = 14600,
    AT_TERMINAL = 22100,
    AT_TITLE = 46100,
    AT_BALLS = 62100,
    AT_XRAY = 77100,
    AT_XRAY_END = 82583,   // the last frame of the mix at 60 Hz: part time 72,483
    AT_GEARS_START = 82600,
    AT_GEARS = 90100,
    AT_CHECKER = 105100,
    AT_GREETS_MESSAGE = 113100,
    AT_GREETS_SEA = 130600,
    AT_GREETS_END = 157600,
    AT_TUNNEL = 164600,
    AT_FINALE = 180600,
    AT_SWITCH_OFF = 196100,
    AT_LAST = PRES_DEMO_LENGTH,  // the last frame of the run
};

// One run for the whole program: it is the expensive part, and every check reads its dumps.
struct RUN_RESULT {
    PRES_RUN run;
    std::map<u32, const PRES_SHOT*> shots;
    std::map<u32, KOR_TEST_BMP> screens;
    std::string strDir;
};

const RUN_RESULT& TheRun()
{
    static RUN_RESULT* s_pResult = nullptr;
    if (s_pResult)
        return *s_pResult;
    s_pResult = new RUN_RESULT;
    s_pResult->strDir = KOR_TestTempDir();
    s_pResult->run = KOR_PresRun({AT_LOGO_WHITE, AT_LOGO_DARK, AT_NOISE, AT_CRT_NOISE, AT_CRT, AT_TERMINAL, AT_TITLE,
                                  AT_BALLS, AT_XRAY, AT_XRAY_END, AT_GEARS_START, AT_GEARS, AT_CHECKER,
                                  AT_GREETS_MESSAGE, AT_GREETS_SEA, AT_GREETS_END, AT_TUNNEL, AT_FINALE,
                                  AT_SWITCH_OFF},
                                 s_pResult->strDir + "/shot");
    for (const PRES_SHOT& shot : s_pResult->run.shots) {
        s_pResult->shots[shot.ulWanted] = &shot;
        s_pResult->screens[shot.ulWanted] = KOR_TestReadBMP(shot.strPath);
        if (!getenv("KOR_PRESENTATION_KEEP"))
            remove(shot.strPath.c_str());
    }
    if (!getenv("KOR_PRESENTATION_KEEP"))
        rmdir(s_pResult->strDir.c_str());
    return *s_pResult;
}

// A shot's source picture with helpers for what the checks count.
struct PICTURE {
    const std::vector<u32>& p;
    u32 at(int x, int y) const { return p[y * FW + x]; }
    // Pixels of rows y0..y1 and columns x0..x1 (inclusive) that hold one of the colours.
    int count(int x0, int y0, int x1, int y1, std::initializer_list<u32> colours) const
    {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                n += std::find(colours.begin(), colours.end(), at(x, y)) != colours.end();
        return n;
    }
    int area(int x0, int y0, int x1, int y1) const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    bool all(int x0, int y0, int x1, int y1, std::initializer_list<u32> colours) const
    {
        return count(x0, y0, x1, y1, colours) == area(x0, y0, x1, y1);
    }
    size_t distinct(int y0 = 0, int y1 = FH - 1) const
    {
        std::set<u32> s(p.begin() + y0 * FW, p.begin() + (y1 + 1) * FW);
        return s.size();
    }
};

int Red(u32 c) { return c >> 16 & 255; }
int Green(u32 c) { return c >> 8 & 255; }
int Blue(u32 c) { return c & 255; }

// The run's shot of a stretch, its picture and its screen; null when the run did not shoot it.
struct SHOT_VIEW {
    const PRES_SHOT* pShot;
    const KOR_TEST_BMP* pScreen;
};
SHOT_VIEW Shot(u32 ulAt)
{
    const RUN_RESULT& r = TheRun();
    auto it = r.shots.find(ulAt);
    if (it == r.shots.end())
        return {nullptr, nullptr};
    return {it->second, &r.screens.at(ulAt)};
}


void CheckRunsToItsEndWithoutASkippedFrame()
{
    const PRES_RUN& run = TheRun().run;
    EXPECT_EQ(run.nExit, 0);
    // 60 frames a second over 196,600 ms: frame k at floor(k x 1000 / 60), the first at or past
    // the end leaves the loop.
    const int nPainting = 11796;
    EXPECT_GE(run.nPasses, nPainting + 1);
    EXPECT_LE(run.nPasses, nPainting + 2) << "one more wait at shutdown at most";
    EXPECT_EQ(run.nMainPasses, nPainting - 606) << "the main effects part starts at frame 606 (10,100 ms)";
    EXPECT_EQ(run.nMainPassesWithoutCmd, 0) << "a frame was skipped although the second processor was waited for";
    EXPECT_EQ(run.nPassesWithMenu, 0);
    EXPECT_EQ(run.shots.size(), 20u);
}

// Every picture of the main effects part reaches the screen through the second processor: the
// dump is the pass of its command over the picture, exactly, in every stretch; the CRT intro's
// pictures are doubled without the TV map, every other picture goes through it.
void CheckScreenIsTheConvertedPictureInEveryStretch()
{
    const RUN_RESULT& r = TheRun();
    int nMain = 0;
    for (const PRES_SHOT& shot : r.run.shots) {
        if (!shot.bMainPart)
            continue;
        nMain++;
        const u32 ulPart = shot.ulShownTime - PRES_MAIN_START;
        const bool bCrt = shot.ulWanted == AT_CRT;
        EXPECT_EQ(shot.ulCmd, bCrt ? (u32)DUALCORE_CMD_HD60 : (u32)DUALCORE_CMD_TV_FX) << "part time " << ulPart;
        const KOR_TEST_BMP& b = r.screens.at(shot.ulWanted);
        ASSERT_TRUE(b.bRead) << shot.strPath;
        ASSERT_EQ(b.nWidth, 320);
        ASSERT_EQ(b.nHeight, 240);
        std::vector<u8> want = KOR_PresExpectedScreen(r.run, shot);
        ASSERT_EQ(want.size(), b.pixels.size());
        int nSame = 0;
        for (size_t i = 0; i < want.size(); i += 3)
            nSame += memcmp(&want[i], &b.pixels[i], 3) == 0;
        EXPECT_EQ(nSame, 320 * 240) << "part time " << ulPart << ": the screen is not the converted picture";
    }
    EXPECT_EQ(nMain, 18);
}

void CheckLogoLightsItsRowsOnBlackThenGoesDark()
{
    SHOT_VIEW white = Shot(AT_LOGO_WHITE), dark = Shot(AT_LOGO_DARK);
    ASSERT_TRUE(white.pShot && dark.pShot);
    ASSERT_TRUE(white.pScreen->bRead && dark.pScreen->bRead);
    EXPECT_EQ(white.pShot->ulShownTime, (u32)AT_LOGO_WHITE);
    // White phase: the logo's 39 rows from row 92, every lit pixel a grey of the white strip
    // scaled by its intensity; black everywhere else.
    int nLit = 0, nOutside = 0, nNotGrey = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            KOR_TEST_BGR c = KOR_TestPixel(*white.pScreen, x, y);
            if (c == KOR_TEST_BGR{0, 0, 0})
                continue;
            if (y < 92 || y > 130)
                nOutside++;
            nLit++;
            nNotGrey += c.r != c.b || std::abs(c.g - c.r) > 8;
        }
    EXPECT_EQ(nOutside, 0);
    EXPECT_GT(nLit, 2000);
    EXPECT_EQ(nNotGrey, 0);
    // From 9,727 ms the black edge has passed every entry the logo reads: all black.
    int nDark = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            nDark += KOR_TestPixel(*dark.pScreen, x, y) == KOR_TEST_BGR{0, 0, 0};
    EXPECT_EQ(nDark, 320 * 240);
}

void CheckNoiseIsGreyAndNeverFlat()
{
    for (u32 at : {AT_NOISE, AT_CRT_NOISE}) {
        SHOT_VIEW v = Shot(at);
        ASSERT_TRUE(v.pShot) << at;
        PICTURE pic{v.pShot->picture};
        int nGrey = 0;
        for (u32 c : pic.p)
            nGrey += Red(c) == Green(c) && Green(c) == Blue(c);
        EXPECT_EQ(nGrey, FW * FH) << at;
        EXPECT_GT(pic.distinct(), 50u) << at;
    }
}

void CheckCrtIntroShowsTheTubeWithItsTraces()
{
    SHOT_VIEW v = Shot(AT_CRT);
    ASSERT_TRUE(v.pShot);
    // Part time 4,500: the picture stands still (r = 0); every pixel is the tube's or a trace's.
    int nTube = 0, nTrace = 0;
    for (int i = 0; i < FW * FH; i++) {
        u32 c = v.pShot->picture[i];
        if (c == g_CRT[i])
            nTube++;
        else if (c == 0xFF0000 || c == 0x00FF00 || c == 0x0000FF)
            nTrace++;
    }
    EXPECT_EQ(nTube + nTrace, FW * FH);
    EXPECT_GT(nTrace, 60);
    EXPECT_GT(nTube, FW * FH * 9 / 10);
}

void CheckTerminalTypesWhiteOnBlueInsideItsGrid()
{
    SHOT_VIEW v = Shot(AT_TERMINAL);
    ASSERT_TRUE(v.pShot);
    PICTURE pic{v.pShot->picture};
    EXPECT_TRUE(pic.all(0, 0, FW - 1, FH - 1, {0x0000FF, 0xFFFFFF}));
    EXPECT_TRUE(pic.all(0, 0, 16, FH - 1, {0x0000FF}));
    EXPECT_TRUE(pic.all(143, 0, FW - 1, FH - 1, {0x0000FF}));
    EXPECT_GT(pic.count(17, 0, 142, FH - 1, {0xFFFFFF}), 100);
}

void CheckTitleShowsItsArtworkOverTheGreySubtitleArea()
{
    SHOT_VIEW v = Shot(AT_TITLE);
    ASSERT_TRUE(v.pShot);
    PICTURE pic{v.pShot->picture};
    // Rows 70..119 are light grey apart from the two subtitle bands (rows 70..87, 89..106).
    EXPECT_TRUE(pic.all(0, 88, FW - 1, 88, {0xDDDDDD}));
    EXPECT_TRUE(pic.all(0, 107, FW - 1, FH - 1, {0xDDDDDD}));
    EXPECT_LT(pic.count(0, 70, FW - 1, 87, {0xDDDDDD}), pic.area(0, 70, FW - 1, 87)) << "no subtitle band";
    EXPECT_GT(pic.distinct(0, 69), 50u) << "no artwork";
}

void CheckBallCubeFloatsOverSkyAndCheckerFloor()
{
    SHOT_VIEW v = Shot(AT_BALLS);
    ASSERT_TRUE(v.pShot);
    PICTURE pic{v.pShot->picture};
    // 52 floor rows from row 68 under the blue-grey sky; the balls cover some of both.
    const int nSky = pic.count(0, 0, FW - 1, 67, {0x334275});
    const int nFloor = pic.count(0, 68, FW - 1, FH - 1, {0xA0A070, 0x505030});
    EXPECT_GT(nSky, pic.area(0, 0, FW - 1, 67) / 2);
    EXPECT_GT(nFloor, pic.area(0, 68, FW - 1, FH - 1) / 2);
    EXPECT_EQ(pic.count(0, 0, FW - 1, 67, {0xA0A070, 0x505030}), 0);
    EXPECT_EQ(pic.count(0, 68, FW - 1, FH - 1, {0x334275}), 0);
    EXPECT_GT(FW * FH - nSky - nFloor, 400) << "no balls";
}

void CheckXrayMixIsLitThenEndsFlat()
{
    SHOT_VIEW mid = Shot(AT_XRAY), end = Shot(AT_XRAY_END);
    ASSERT_TRUE(mid.pShot && end.pShot);
    EXPECT_GT(PICTURE{mid.pShot->picture}.distinct(), 500u);
    EXPECT_EQ(end.pShot->ulShownTime, (u32)AT_XRAY_END);
    PICTURE pic{end.pShot->picture};
    const u32 c = pic.at(0, 0);
    EXPECT_TRUE(pic.all(0, 0, FW - 1, FH - 1, {c})) << "not flat";
    // One step short of 0x607060 at most.
    EXPECT_TRUE(Red(c) >= 0x5F && Red(c) <= 0x60 && Green(c) >= 0x6F && Green(c) <= 0x70 && Blue(c) >= 0x5F &&
                Blue(c) <= 0x60)
        << std::hex << c;
}

void CheckGearRoomOpensItsCurtainsAndPansTheRoom()
{
    SHOT_VIEW start = Shot(AT_GEARS_START), mid = Shot(AT_GEARS);
    ASSERT_TRUE(start.pShot && mid.pShot);
    EXPECT_EQ(start.pShot->ulShownTime, (u32)AT_GEARS_START);
    // Scene time 0: curtains of 59 rows with white inner edges, rows 59 and 60 open.
    PICTURE first{start.pShot->picture};
    EXPECT_TRUE(first.all(0, 0, FW - 1, 57, {0x607060}));
    EXPECT_TRUE(first.all(0, 62, FW - 1, FH - 1, {0x607060}));
    EXPECT_TRUE(first.all(0, 58, FW - 1, 58, {0xFFFFFF}));
    EXPECT_TRUE(first.all(0, 61, FW - 1, 61, {0xFFFFFF}));
    EXPECT_FALSE(first.all(0, 59, FW - 1, 60, {0x607060}));
    // Mid-scene: no curtain; the rows the gears never reach are a 160-column window of the room,
    // and the gears turn in front of it.
    PICTURE pic{mid.pShot->picture};
    auto room = [](int x, int y) {
        const u8* p = &BMP_GEARSROOM[(y * 480 + x) * 3];
        return (u32)(p[0] | p[1] << 8 | p[2] << 16);
    };
    int nWindow = -1;
    for (int s = 0; s <= 320 && nWindow < 0; s++) {
        bool bSame = true;
        for (int y : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 112, 113, 114, 115, 116, 117, 118, 119})
            for (int x = 0; x < FW && bSame; x++)
                bSame = pic.at(x, y) == room(s + x, y);
        if (bSame)
            nWindow = s;
    }
    ASSERT_GE(nWindow, 0) << "the room does not show";
    int nGear = 0;
    for (int y = 20; y < 100; y++)
        for (int x = 0; x < FW; x++)
            nGear += pic.at(x, y) != room(nWindow + x, y);
    EXPECT_GT(nGear, 1000) << "no gears in front of the room";
}

void CheckCheckerDistortionRowsAreColourPairs()
{
    SHOT_VIEW v = Shot(AT_CHECKER);
    ASSERT_TRUE(v.pShot);
    PICTURE pic{v.pShot->picture};
    for (int y = 0; y < FH; y++) {
        std::set<u32> row(pic.p.begin() + y * FW, pic.p.begin() + (y + 1) * FW);
        EXPECT_EQ(row.size(), 2u) << "row " << y;
    }
    EXPECT_GT(pic.distinct(), 12u);
}

void CheckGreetingsFromHeadlineToSeaToDark()
{
    SHOT_VIEW msg = Shot(AT_GREETS_MESSAGE), sea = Shot(AT_GREETS_SEA), end = Shot(AT_GREETS_END);
    ASSERT_TRUE(msg.pShot && sea.pShot && end.pShot);
    // Headline phase: flat blue beside the headline's columns, the headline darker on it.
    PICTURE m{msg.pShot->picture};
    EXPECT_TRUE(m.all(0, 0, 23, FH - 1, {0x3C6EEE}));
    EXPECT_TRUE(m.all(135, 0, FW - 1, FH - 1, {0x3C6EEE}));
    EXPECT_GT(m.area(24, 0, 134, FH - 1) - m.count(24, 0, 134, FH - 1, {0x3C6EEE}), 200) << "no headline";
    // Sea: the top sky rows are the gradient's first colour, the bottom row is wave colours.
    PICTURE s{sea.pShot->picture};
    EXPECT_TRUE(s.all(0, 0, FW - 1, 3, {0xA7A9FF}));
    EXPECT_TRUE(s.all(0, FH - 1, FW - 1, FH - 1, {0x0000FF, 0x0080FF, 0}));
    EXPECT_GT(s.distinct(), 60u) << "no ships or names";
    // The end: the sky has faded to black.
    PICTURE e{end.pShot->picture};
    EXPECT_TRUE(e.all(0, 0, FW - 1, 5, {0}));
}

void CheckTunnelLinesAndCreditsOnBlack()
{
    SHOT_VIEW v = Shot(AT_TUNNEL);
    ASSERT_TRUE(v.pShot);
    PICTURE pic{v.pShot->picture};
    // Blue lines on black, mixed towards white by the credits: no channel ever exceeds the
    // channel to its right (red <= green <= blue).
    int nOrder = 0, nLine = 0, nCredit = 0;
    for (u32 c : pic.p) {
        nOrder += Red(c) <= Green(c) && Green(c) <= Blue(c);
        nLine += Red(c) == 0 && Blue(c) > 0;
        nCredit += Red(c) >= 128;
    }
    EXPECT_EQ(nOrder, FW * FH);
    EXPECT_GT(pic.count(0, 0, FW - 1, FH - 1, {0}), FW * FH * 2 / 5);
    EXPECT_GT(nLine, 200);
    EXPECT_GT(nCredit, 50);
}

void CheckFinaleSkyGroundAndClosingTerminal()
{
    SHOT_VIEW v = Shot(AT_FINALE);
    ASSERT_TRUE(v.pShot);
    PICTURE pic{v.pShot->picture};
    EXPECT_GT(pic.count(0, 0, FW - 1, 40, {0x00003F}), pic.area(0, 0, FW - 1, 40) * 3 / 5);
    EXPECT_GT(pic.count(0, 68, FW - 1, FH - 1, {0x709030, 0xC0DD00}), pic.area(0, 68, FW - 1, FH - 1) / 2);
    EXPECT_EQ(pic.count(0, 0, FW - 1, 45, {0x709030, 0xC0DD00}), 0);
    EXPECT_GT(pic.count(0, 0, FW - 1, FH - 1, {0x30FF30}), 30) << "no closing text";
}

void CheckSwitchOffLineThenTheLastDot()
{
    SHOT_VIEW line = Shot(AT_SWITCH_OFF), last = Shot(AT_LAST);
    ASSERT_TRUE(line.pShot && last.pShot);
    // A white line centred on column 80 of row 60, black all around.
    PICTURE l{line.pShot->picture};
    EXPECT_TRUE(l.all(0, 0, FW - 1, 59, {0}));
    EXPECT_TRUE(l.all(0, 61, FW - 1, FH - 1, {0}));
    EXPECT_TRUE(l.all(0, 60, FW - 1, 60, {0, 0xFFFFFF}));
    int x0 = -1, x1 = -1;
    for (int x = 0; x < FW; x++)
        if (l.at(x, 60) == 0xFFFFFF) {
            if (x0 < 0)
                x0 = x;
            x1 = x;
        }
    ASSERT_GE(x0, 0) << "no line";
    EXPECT_EQ(l.count(x0, 60, x1, 60, {0xFFFFFF}), x1 - x0 + 1) << "the line has a gap";
    EXPECT_EQ(x0 + x1, 160) << "not centred on column 80";
    // The run's last frame: black but for the grey dot at (80, 60).
    EXPECT_GE(last.pShot->ulPassTime + 17, PRES_DEMO_LENGTH);
    PICTURE d{last.pShot->picture};
    const u32 c = d.at(80, 60);
    EXPECT_NE(c, 0u);
    EXPECT_EQ(c, (c & 255) * 0x010101u) << std::hex << c;
    EXPECT_EQ(d.count(0, 0, FW - 1, FH - 1, {0}), FW * FH - 1);
}

}  // namespace

// One run of the whole presentation serves every check (each test program runs once per test).
TEST(Presentation, WholeRunShowsEveryStretchOfTheTimeline)
{
    struct Case {
        const char* strWhat;
        void (*pfnCheck)();
    };
    static const Case s_cases[] = {
        {"the run ends by itself after 196,600 ms without a skipped frame", CheckRunsToItsEndWithoutASkippedFrame},
        {"every stretch's screen is its picture through the second processor's pass", CheckScreenIsTheConvertedPictureInEveryStretch},
        {"logo", CheckLogoLightsItsRowsOnBlackThenGoesDark},
        {"TV noise", CheckNoiseIsGreyAndNeverFlat},
        {"CRT intro", CheckCrtIntroShowsTheTubeWithItsTraces},
        {"terminal", CheckTerminalTypesWhiteOnBlueInsideItsGrid},
        {"title", CheckTitleShowsItsArtworkOverTheGreySubtitleArea},
        {"ball cube", CheckBallCubeFloatsOverSkyAndCheckerFloor},
        {"X-ray mix", CheckXrayMixIsLitThenEndsFlat},
        {"gear room", CheckGearRoomOpensItsCurtainsAndPansTheRoom},
        {"checker distortion", CheckCheckerDistortionRowsAreColourPairs},
        {"greetings", CheckGreetingsFromHeadlineToSeaToDark},
        {"vector tunnel", CheckTunnelLinesAndCreditsOnBlack},
        {"finale", CheckFinaleSkyGroundAndClosingTerminal},
        {"switch-off and the last frame", CheckSwitchOffLineThenTheLastDot},
    };
    for (const Case& c : s_cases) {
        SCOPED_TRACE(c.strWhat);
        c.pfnCheck();
    }
}
