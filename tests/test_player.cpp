// test_player.cpp -- the demo player: the part table and the frame loop in process, and the real
// program started from its command line, its windowed runs ended with the quit key.
#include <gtest/gtest.h>
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "kor_lowLevel.h"
#include "kor_tinymenu_vol.h"
#include "main.h"
#include "main_music.h"
#include "icon.h"
#include "program_util.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The frame loop in process, with recording parts and a demo clock held at a chosen time.

struct PAINT_CALL {
    int part;
    u32 tInPart, duration;
    int displayMode;
};
std::vector<PAINT_CALL> s_calls;

int PaintA(u32 t, u32 d, int m)
{
    s_calls.push_back({0, t, d, m});
    return 0;
}
int PaintB(u32 t, u32 d, int m)
{
    s_calls.push_back({1, t, d, m});
    return 1;
}
int ResetNothing()
{
    return 1;
}

// While the clock's pause mark is set the demo clock reads mark - start, whatever the time.
void HoldDemoTime(u32 t)
{
    g_TMV_ABSOLUTE_TIMER_START_PAUSE = 0x40000000;
    g_TMV_ABSOLUTE_TIMER_START = 0x40000000 - t;
}

class FrameLoop : public ::testing::Test {
protected:
    DP_PART parts[2];
    u32 prev = 0;

    void SetUp() override
    {
        ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK);
        KOR_TMV_Vol_Initialize(1, 0);
        KOR_TMV_TinyMenu_Initialize(1, 0);
        KOR_TMV_Vol_GetVolume();  // the start's pending change is taken, as by the music start
        DP_PART real[2];
        KOR_Player_FillPartTable(real);
        // The real timeline with recording paints.
        parts[0] = {real[0].ulStartTime, real[0].ulEndTime, ResetNothing, PaintA};
        parts[1] = {real[1].ulStartTime, real[1].ulEndTime, ResetNothing, PaintB};
        s_calls.clear();
    }
    void TearDown() override { KOR_FreeLowLevelAPI(1); }
};

TEST(PartTable, HoldsTheTimeline)
{
    DP_PART p[KOR_PART_COUNT];
    KOR_Player_FillPartTable(p);
    EXPECT_EQ(p[0].ulStartTime, 0u);
    EXPECT_EQ(p[0].ulEndTime, 10100u);
    EXPECT_EQ(p[1].ulStartTime, 10100u);
    EXPECT_EQ(p[1].ulEndTime, 196600u);
    for (const DP_PART& e : p) {
        EXPECT_NE(e.pfnReset, nullptr);
        EXPECT_NE(e.pfnPaint, nullptr);
    }
    EXPECT_NE(p[0].pfnPaint, p[1].pfnPaint);
}

TEST_F(FrameLoop, PaintsThePartWhoseWindowHoldsTheTime)
{
    struct Case { u32 t; int part; u32 tInPart, duration; int goOn; };
    for (Case c : {Case{0, 0, 0, 10100, 1}, Case{10099, 0, 10099, 10100, 1}, Case{10100, 1, 0, 186500, 1},
                   Case{196599, 1, 186499, 186500, 1}, Case{196600, -1, 0, 0, 0}, Case{900000, -1, 0, 0, 0}}) {
        s_calls.clear();
        HoldDemoTime(c.t);
        int goOn = KOR_Player_FramePass(parts, 2, DISPLAY_MODE_LCD, &prev);
        EXPECT_EQ(goOn, c.goOn) << "t " << c.t;
        if (c.part < 0) {
            EXPECT_TRUE(s_calls.empty()) << "t " << c.t;
            continue;
        }
        ASSERT_EQ(s_calls.size(), 1u) << "t " << c.t;
        EXPECT_EQ(s_calls[0].part, c.part) << "t " << c.t;
        EXPECT_EQ(s_calls[0].tInPart, c.tInPart) << "t " << c.t;
        EXPECT_EQ(s_calls[0].duration, c.duration) << "t " << c.t;
        EXPECT_EQ(s_calls[0].displayMode, (int)DISPLAY_MODE_LCD) << "t " << c.t;
    }
}

TEST_F(FrameLoop, OpenMenuPaintsNothingAndExitEndsTheLoop)
{
    HoldDemoTime(5000);
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_OPEN;
    EXPECT_EQ(KOR_Player_FramePass(parts, 2, 0, &prev), 1);
    EXPECT_TRUE(s_calls.empty());
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_EXIT;
    EXPECT_EQ(KOR_Player_FramePass(parts, 2, 0, &prev), 0);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(FrameLoop, QuitKeyEndsThePassBeforeThePartsAndKeepsThePreviousButtons)
{
    HoldDemoTime(5000);
    prev = 0x1234;
    // The input reads one event a frame, and its first read drops what is queued when it stops
    // taking mouse motion: do that first, so the key is the one event waiting.
    SDL_Event ev = {};
    SDL_PumpEvents();
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    while (SDL_PollEvent(&ev))
        ;
    ev = {};
    ev.type = SDL_KEYDOWN;
    ev.key.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&ev), 0);
    EXPECT_EQ(KOR_Player_FramePass(parts, 2, 0, &prev), 0);
    EXPECT_TRUE(s_calls.empty());
    EXPECT_EQ(prev, 0x1234u);
    // Let the key go again: the input keeps its state for the rest of the program.
    ev.type = ev.key.type = SDL_KEYUP;
    ev.key.state = SDL_RELEASED;
    SDL_PushEvent(&ev);
    u32 ulButtons = 0;
    KOR_GetGP2XInputState(&ulButtons);
    EXPECT_EQ(ulButtons & BTN_QUIT, 0u);
}

TEST_F(FrameLoop, ButtonsOfThePassBecomeThePreviousButtons)
{
    HoldDemoTime(5000);
    prev = 0x1234;
    EXPECT_EQ(KOR_Player_FramePass(parts, 2, 0, &prev), 1);
    EXPECT_EQ(prev, 0u);  // no key held
    ASSERT_EQ(s_calls.size(), 1u);
}

TEST(Icon, SurfaceTurnsTheStoredAlphaTheRightWayRound)
{
    SDL_Surface* icon = KOR_Player_CreateIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    ASSERT_EQ(icon->format->BitsPerPixel, 32);
    EXPECT_EQ(icon->format->Amask, 0xFF000000u);
    int nOpaque = 0, nClear = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            u32 px = ((const u32*)((const u8*)icon->pixels + y * icon->pitch))[x];
            u32 stored = DEMOICON[y * 32 + x];
            ASSERT_EQ(px & 0xFFFFFF, stored & 0xFFFFFF) << x << "," << y;
            ASSERT_EQ(px >> 24, 255 - (stored >> 24)) << x << "," << y;
            nOpaque += px >> 24 == 255;
            nClear += px >> 24 == 0;
        }
    // A badge: transparent corners, an opaque middle.
    EXPECT_EQ(((const u32*)icon->pixels)[0] >> 24, 0u);
    EXPECT_EQ(((const u32*)((const u8*)icon->pixels + 16 * icon->pitch))[16] >> 24, 255u);
    EXPECT_GT(nOpaque, 512);
    EXPECT_GT(nClear, 64);
    SDL_FreeSurface(icon);
}

// ---------------------------------------------------------------------------------------------
// The real program.

// The X display the tests run on (the test command's virtual server), empty without one.
std::string TestDisplay()
{
    const char* d = getenv("DISPLAY");
    return d ? d : "";
}

// Starts the demo, lets it run a few seconds and ends it with Escape sent to its window.
struct RUN_RESULT {
    int status;
    std::string out;
    bool windowFound;
};
RUN_RESULT RunAndQuit(const std::string& dir, const std::vector<std::string>& args)
{
    const std::string display = TestDisplay();
    pid_t pid = KOR_ProgStart(dir, args, display, "dummy");
    std::string wid = KOR_ProgFindWindow(display, pid);
    int status = -1000;
    if (!wid.empty()) {
        sleep(2);  // a few seconds of the demo itself
        // A key lost on a busy server is sent again; the demo must end on one of them.
        for (int i = 0; i < 5 && status == -1000; i++) {
            KOR_ProgXdo(display, "key --window " + wid + " Escape");
            status = KOR_ProgWait(pid, 4000, false);
        }
    }
    if (status == -1000)
        status = KOR_ProgWait(pid, 0);
    return {status, KOR_ProgReadFile(dir + "/stdout.txt") + KOR_ProgReadFile(dir + "/stderr.txt"), !wid.empty()};
}

// The windowed runs need the test command's X server and xdotool.
bool CanRunWindowed()
{
    return !TestDisplay().empty() && KOR_ProgHaveTools("xdotool");
}

const char* const USAGE = "Zyla_Korvalune.exe [/?] [/music]\n";

TEST(Program, HelpPrintsExactlyItsLinesWithoutStartingSDL)
{
    // No display at all: the help must not need one.
    std::string dir = KOR_ProgTempDir("kor_player_");
    pid_t pid = KOR_ProgStart(dir, {"/?"}, "", "dummy");
    EXPECT_EQ(KOR_ProgWait(pid, 10000), 0);
    EXPECT_EQ(KOR_ProgReadFile(dir + "/stdout.txt"),
              std::string(USAGE) + "  /?       HELP (this note)\n  /music   Extract music module to disk.\n\n");
    EXPECT_EQ(KOR_ProgReadFile(dir + "/stderr.txt"), "");
}

TEST(Program, WithoutADisplayItSaysSoAndFails)
{
    std::string dir = KOR_ProgTempDir("kor_player_");
    pid_t pid = KOR_ProgStart(dir, {}, ":987654", "dummy");
    int status = KOR_ProgWait(pid, 10000);
    EXPECT_NE(status, 0);
    EXPECT_GT(status, 0) << "ended by a signal";
    std::string out = KOR_ProgReadFile(dir + "/stdout.txt");
    EXPECT_EQ(out.rfind(USAGE, 0), 0u) << out;
    EXPECT_NE(out.find("Could not start the display"), std::string::npos) << out;
}

TEST(Program, RunsUntilTheQuitKeyAndExitsCleanly)
{
    if (!CanRunWindowed())
        GTEST_SKIP() << "no X display or no xdotool";
    std::string dir = KOR_ProgTempDir("kor_player_");
    RUN_RESULT r = RunAndQuit(dir, {});
    EXPECT_TRUE(r.windowFound) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind(std::string(USAGE) + "Hardware GP2X Library v1.01\n", 0), 0u) << r.out;
}

TEST(Program, OtherArgumentsAreIgnored)
{
    if (!CanRunWindowed())
        GTEST_SKIP() << "no X display or no xdotool";
    // Lower case, a trailing blank, or the option second: the demo runs and writes no file.
    for (std::vector<std::string> args : {std::vector<std::string>{"/music"}, std::vector<std::string>{"/MUSIC "},
                                          std::vector<std::string>{"x", "/MUSIC"}}) {
        std::string dir = KOR_ProgTempDir("kor_player_");
        RUN_RESULT r = RunAndQuit(dir, args);
        EXPECT_TRUE(r.windowFound) << args[0] << ": " << r.out;
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.out;
        EXPECT_EQ(r.out.find("Enjoy"), std::string::npos) << r.out;
        struct stat st;
        EXPECT_NE(stat((dir + "/Ripple Cloud.it").c_str(), &st), 0) << args[0];
    }
}

TEST(Program, MusicOptionWritesTheModuleAndEnds)
{
    if (TestDisplay().empty())
        GTEST_SKIP() << "no X display";
    std::string dir = KOR_ProgTempDir("kor_player_");
    pid_t pid = KOR_ProgStart(dir, {"/MUSIC"}, TestDisplay(), "dummy");
    EXPECT_EQ(KOR_ProgWait(pid, 20000), 0);
    EXPECT_EQ(KOR_ProgReadFile(dir + "/stdout.txt"),
              std::string(USAGE) + "Hardware GP2X Library v1.01\nMusic ripped -- Enjoy!!!\n");
    std::string file = KOR_ProgReadFile(dir + "/Ripple Cloud.it");
    ASSERT_EQ(file.size(), 205065u);
    EXPECT_TRUE(file == std::string((const char*)g_MUSIC_MAIN, 205065)) << "the file differs from the module";
}

TEST(Program, MusicOptionThatCannotWriteFailsWithItsMessage)
{
    if (TestDisplay().empty())
        GTEST_SKIP() << "no X display";
    std::string dir = KOR_ProgTempDir("kor_player_");
    // A directory of the module's name cannot be opened as a file, even by root.
    ASSERT_EQ(mkdir((dir + "/Ripple Cloud.it").c_str(), 0755), 0);
    pid_t pid = KOR_ProgStart(dir, {"/MUSIC"}, TestDisplay(), "dummy");
    EXPECT_EQ(KOR_ProgWait(pid, 20000), 255);  // exit(-1)
    std::string out = KOR_ProgReadFile(dir + "/stdout.txt");
    EXPECT_NE(out.find("Error: could not write on disk.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Enjoy"), std::string::npos) << out;
}

TEST(Program, FailedSoundStartShutsDownAndReturnsZero)
{
    if (TestDisplay().empty())
        GTEST_SKIP() << "no X display";
    // An audio driver that does not exist: the music library cannot start, so the demo does not
    // run, and the program still shuts down in order by itself.
    std::string dir = KOR_ProgTempDir("kor_player_");
    pid_t pid = KOR_ProgStart(dir, {}, TestDisplay(), "no-such-driver");
    EXPECT_EQ(KOR_ProgWait(pid, 20000), 0);
    std::string out = KOR_ProgReadFile(dir + "/stdout.txt");
    const std::string head = std::string(USAGE) + "Hardware GP2X Library v1.01\nCould not init sound: ";
    EXPECT_EQ(out.rfind(head, 0), 0u) << out;
    EXPECT_GT(out.size(), head.size() + 1) << "no reason given: " << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find('\n', head.size()), out.size() - 1) << "more than one message: " << out;
}

}  // namespace
