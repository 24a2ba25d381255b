// test_overlay_run.cpp -- the menu in the running program: the player's frame loop with its real
// part table, the music playing, the library's own clock, and real key presses sent by xdotool
// to the window on a private X server. START opens the menu, the composed screen (the frame dump)
// shows it over the frozen picture, the demo clock and the music stand still until Play closes
// it, and then both go on from where they stopped.
#include "window_util.h"
#include "test_music_util.h"
#include "dp_splashkor.h"
#include "kor_tinymenu_vol.h"
#include "main.h"
#include "main_trig.h"
#include <mikmod.h>

static auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv(true));

namespace {

class OverlayRun : public ::testing::Test {
protected:
    static std::string s_strDir;
    DP_PART parts[KOR_PART_COUNT];
    u32 prev = 0;
    MODULE* pModule = nullptr;

    static void SetUpTestSuite() { s_strDir = KOR_TestTempDir(); }
    static void TearDownTestSuite() { rmdir(s_strDir.c_str()); }

    // The player's start-up as far as the loop needs it: display, tables, overlay, the parts'
    // reset and init, the music started at the overlay's level, then the demo clock.
    void SetUp() override
    {
        ASSERT_NE(g_Screen, nullptr);
        ASSERT_TRUE(KOR_TestHaveXdo()) << "xdotool is needed to press the keys";
        KOR_TestPlainDisplay();
        precalc_sincos();
        KOR_TMV_SetTimeSource(nullptr);
        KOR_TMV_Vol_Initialize(1, 0);
        KOR_TMV_TinyMenu_Initialize(1, 0);
        KOR_Player_FillPartTable(parts);
        parts[0].pfnReset();
        KOR_DP_SplashKor_Init(DISPLAY_MODE_LCD);
        ASSERT_EQ(MusicTestInit("nosound"), 0) << MikMod_strerror(MikMod_errno);
        pModule = Player_LoadGeneric(&g_MainMusic, 16, 0);
        ASSERT_NE(pModule, nullptr);
        Player_Start(pModule);
        Player_SetVolume((SWORD)KOR_TMV_Vol_GetVolume());
        const unsigned long ulWindow = KOR_TestWindowId(), ulFrame = KOR_TestFrameWindowId();
        KOR_TestXdo("mousemove --window %lu 329 355 windowfocus %lu", ulWindow, ulFrame);
        g_TMV_ABSOLUTE_TIMER_START_PAUSE = 0;
        KOR_TMV_Start_Absolute_Timer();
    }
    void TearDown() override
    {
        KOR_TestXdo("keyup Next");
        Player_Stop();
        if (pModule)
            Player_Free(pModule);
        MikMod_Exit();
    }

    // One pass of the player's loop, only the first part being reached in these seconds.
    void Pass() { ASSERT_EQ(KOR_Player_FramePass(parts, KOR_PART_COUNT, DISPLAY_MODE_LCD, &prev), 1); }

    // Passes until the menu is in the state (the X server delivers keys when it will); false
    // when it never gets there.
    bool PassUntilState(int state)
    {
        for (int i = 0; i < 300 && g_TMV_TINYMENU_STATE != state; i++)
            Pass();
        return g_TMV_TINYMENU_STATE == state;
    }

    // One pass with the dump armed; the screen it composed.
    KOR_TEST_BMP DumpedPass()
    {
        const int n = g_nDiskWriteFrameID;
        const std::string prefix = s_strDir + "/menu";
        KOR_SaveOnDisk(1, prefix.c_str());
        Pass();
        KOR_SaveOnDisk(0, prefix.c_str());
        KOR_TEST_BMP b = KOR_TestReadBMP(KOR_TestDumpName(prefix, n));
        remove(KOR_TestDumpName(prefix, n).c_str());
        EXPECT_TRUE(b.bRead);
        return b;
    }
};
std::string OverlayRun::s_strDir;

// The LCD picture's top left corner in a dump: the picture alone or the window around it.
int ScreenX(const KOR_TEST_BMP& b)
{
    return b.nWidth == 320 ? 0 : KOR_WIN_SCREEN_X;
}
int ScreenY(const KOR_TEST_BMP& b)
{
    return b.nHeight == 240 ? 0 : KOR_WIN_SCREEN_Y;
}

int Brightness(const KOR_TEST_BGR& p)
{
    return (p.r + p.g + p.b) / 3;
}

TEST_F(OverlayRun, StartOpensTheMenuOnScreenAndTheDemoClockWaitsForPlay)
{
    // A second of the opening part.
    while (KOR_TMV_Retrieve_Absolute_Timer() < 1000)
        Pass();

    KOR_TestXdo("keydown Next");
    ASSERT_TRUE(PassUntilState(TMV_TINYMENU_STATE_OPEN)) << "START did not open the menu";
    KOR_TestXdo("keyup Next");
    const u32 tOpen = KOR_TMV_Retrieve_Absolute_Timer();
    EXPECT_TRUE(Player_Paused());
    const u32 ulOpenedAt = SDL_GetTicks();

    // Half a second open: the clock stands, the music is paused, the fade-in ends.
    while (SDL_GetTicks() - ulOpenedAt < 500) {
        Pass();
        ASSERT_EQ(KOR_TMV_Retrieve_Absolute_Timer(), tOpen);
    }
    EXPECT_EQ(g_TMV_TINYMENU_STATE, TMV_TINYMENU_STATE_OPEN);
    EXPECT_EQ(g_TMV_TINYMENU_FADEIN_UNTIL_TIME, 0u);
    EXPECT_TRUE(Player_Paused());

    // The screen: the menu's white pixels bright, its panel dark, at its place.
    KOR_TEST_BMP b = DumpedPass();
    ASSERT_TRUE(b.bRead);
    const int x0 = ScreenX(b) + 144, y0 = ScreenY(b) + 104;
    long sumWhite = 0, sumDark = 0;
    int nWhite = 0, nDark = 0, nWhiteDim = 0;
    for (u32 r = 0; r < 32; r++)
        for (u32 c = 0; c < 32; c++) {
            const u32 i = r * 32 + c;
            const u32 v = (g_TMV_TINYMENU_BUFFER[i / 4] >> (2 * (i % 4))) & 3;
            const int lum = Brightness(KOR_TestPixel(b, x0 + c, y0 + r));
            if (v == 1) {
                sumWhite += lum, nWhite++;
                nWhiteDim += lum < 150;
            } else if (v == 0) {
                sumDark += lum, nDark++;
            }
        }
    ASSERT_GT(nWhite, 60) << "the label and the icon are drawn white";
    ASSERT_GT(nDark, 300);
    EXPECT_EQ(nWhiteDim, 0) << "white pixels of the menu that are not bright on screen";
    EXPECT_GT(sumWhite / nWhite, sumDark / nDark + 100);
    EXPECT_EQ(g_cursorLayer.x, 144);

    // The picture around it is frozen: the parts are not painted while the menu is open.
    SDL_Delay(200);
    KOR_TEST_BMP b2 = DumpedPass();
    ASSERT_TRUE(b2.bRead);
    int nChanged = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            if (x >= 144 && x < 176 && y >= 104 && y < 136)
                continue;
            nChanged += !(KOR_TestPixel(b, ScreenX(b) + x, ScreenY(b) + y) ==
                          KOR_TestPixel(b2, ScreenX(b2) + x, ScreenY(b2) + y));
        }
    EXPECT_EQ(nChanged, 0);
    EXPECT_EQ(KOR_TMV_Retrieve_Absolute_Timer(), tOpen);

    // Play is the item at opening: START closes the menu, and clock and music go on.
    const u32 ulBeforeClose = SDL_GetTicks();
    KOR_TestXdo("keydown Next");
    ASSERT_TRUE(PassUntilState(TMV_TINYMENU_STATE_CLOSED)) << "START did not close the menu";
    KOR_TestXdo("keyup Next");
    EXPECT_FALSE(Player_Paused());
    const u32 ulPausedAtLeast = ulBeforeClose - ulOpenedAt, ulClosedAt = SDL_GetTicks();
    while (SDL_GetTicks() - ulClosedAt < 400)
        Pass();
    const u32 t = KOR_TMV_Retrieve_Absolute_Timer();
    EXPECT_GT(t, tOpen) << "the clock goes on after Play";
    EXPECT_LE(t - tOpen, SDL_GetTicks() - ulBeforeClose) << "it goes on from where it stopped";
    EXPECT_GE(ulPausedAtLeast, 700u);
    // The fade-out is over: the menu has left the cursor.
    EXPECT_EQ(g_TMV_TINYMENU_SHOW, 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
}

}  // namespace
