// test_overlay.cpp -- the overlay against a clock held in the test's hand: the menu's states and
// items, the demo clock and the calls into the player frame by frame, the volume levels, mute and
// their display, and the cursor images in video memory, pixel by pixel against the pictures.
#include "window_util.h"
#include "kor_tinymenu_vol.h"
#include "overlay.h"
#include <vector>

static auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv());

// The overlay's calls into the player are routed through these by the link (test_overlay.cmake);
// they count the calls and pass them on to the player's own hooks.
static std::vector<int> s_pauseCalls;
static int s_nVolumeCalls;
extern "C" void __real__Z20TinyMenu_TogglePausei(int);
extern "C" void __real__Z21TinyMenu_VolumeUpdatev();
extern "C" void __wrap__Z20TinyMenu_TogglePausei(int bPause)
{
    s_pauseCalls.push_back(bPause);
    __real__Z20TinyMenu_TogglePausei(bPause);
}
extern "C" void __wrap__Z21TinyMenu_VolumeUpdatev()
{
    s_nVolumeCalls++;
    __real__Z21TinyMenu_VolumeUpdatev();
}

static u32 s_ulNow;
static u32 TestNow()
{
    return s_ulNow;
}

namespace {

constexpr u32 T0 = 100000;  // library time at which the demo clock starts
constexpr u32 START = BTN_START, B = BTN_B, LEFT = BTN_LEFT, RIGHT = BTN_RIGHT, SELECT = BTN_SELECT;
constexpr u32 VUP = BTN_VOLUP, VDOWN = BTN_VOLDOWN;
constexpr int CLOSED = TMV_TINYMENU_STATE_CLOSED, OPEN = TMV_TINYMENU_STATE_OPEN;
constexpr int EXIT = TMV_TINYMENU_STATE_EXIT, CAMERA = TMV_TINYMENU_STATE_CAMERA;

// 2-bit pixels: of a bitmap (row stride in bytes) and of video memory by pixel index.
u32 BmpPx(const u8* p, u32 stride, u32 row, u32 col)
{
    return (p[row * stride + col / 4] >> (2 * (col % 4))) & 3;
}
u32 VidPx(u32 offset, u32 index)
{
    return (g_GP2X_VIDEO_BASE_PTR[offset + index / 4] >> (2 * (index % 4))) & 3;
}
// Image row r, column c of a cursor image: 32-pixel rows, or 64-pixel rows in two fields.
u32 ImagePx(u32 offset, bool bBig, u32 r, u32 c)
{
    return bBig ? VidPx(offset, (r & 1) * 4096 + (r >> 1) * 64 + c) : VidPx(offset, r * 32 + c);
}

const u8* const DIGITS[10] = {BMP_VOLUME_NUMBER_1, BMP_VOLUME_NUMBER_2, BMP_VOLUME_NUMBER_3, BMP_VOLUME_NUMBER_4,
                              BMP_VOLUME_NUMBER_5, BMP_VOLUME_NUMBER_6, BMP_VOLUME_NUMBER_7, BMP_VOLUME_NUMBER_8,
                              BMP_VOLUME_NUMBER_9, BMP_VOLUME_NUMBER_10};

class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(g_GP2X_VIDEO_BASE_PTR, nullptr);
        KOR_TMV_SetTimeSource(TestNow);
        s_ulNow = T0;
        Init(1, 0);
    }
    void TearDown() override { KOR_TMV_SetTimeSource(nullptr); }

    void Init(int bLCD, int bPAL)
    {
        g_cursorLayer = {};
        KOR_TMV_Vol_Initialize(bLCD, bPAL);
        KOR_TMV_TinyMenu_Initialize(bLCD, bPAL);
        KOR_TMV_Vol_GetVolume();  // the start's pending change, taken by the music's start
        g_TMV_ABSOLUTE_TIMER_START_PAUSE = 0;
        KOR_TMV_Start_Absolute_Timer();
        s_pauseCalls.clear();
        s_nVolumeCalls = 0;
    }

    // One frame of the player at demo-start time + t.
    static void Frame(u32 t, u32 cur, u32 prev)
    {
        s_ulNow = T0 + t;
        KOR_TMV_HandleVolAndTinyMenu(cur, prev);
    }
    static u32 Clock() { return KOR_TMV_Retrieve_Absolute_Timer(); }

    // Opens the menu at t and lets its fade-in end.
    static void OpenAt(u32 t)
    {
        Frame(t, START, 0);
        Frame(t + 321, 0, START);
        ASSERT_EQ(g_TMV_TINYMENU_STATE, OPEN);
        ASSERT_EQ(g_TMV_TINYMENU_FADEIN_UNTIL_TIME, 0u);
    }
    // Opens the menu at 1000 and goes back from Play to Exit, selected at 1691.
    static void OpenOnExit()
    {
        OpenAt(1000);
        Frame(1400, SELECT, 0);
        Frame(1691, 0, SELECT);
        ASSERT_EQ(g_TMV_TINYMENU_SELITEM, TMV_ITEM_EXIT);
    }
};

// (time, buttons now, buttons before) -> (state, item, demo clock, pause calls so far).
struct STEP {
    u32 t, cur, prev;
    int state, item;
    u32 clock;
    std::vector<int> pauses;
};

void Play(const std::vector<STEP>& steps)
{
    for (const STEP& s : steps) {
        s_ulNow = T0 + s.t;
        KOR_TMV_HandleVolAndTinyMenu(s.cur, s.prev);
        EXPECT_EQ(g_TMV_TINYMENU_STATE, s.state) << "t " << s.t;
        EXPECT_EQ(g_TMV_TINYMENU_SELITEM, s.item) << "t " << s.t;
        EXPECT_EQ(KOR_TMV_Retrieve_Absolute_Timer(), s.clock) << "t " << s.t;
        EXPECT_EQ(s_pauseCalls, s.pauses) << "t " << s.t;
    }
}

// ---------------------------------------------------------------------------------------------
// Menu states, demo clock and the pause calls

TEST_F(Overlay, StartOpensAndPlayClosesPausingTheClockInBetween)
{
    Play({
        {1000, 0, 0, CLOSED, 0, 1000, {}},
        {1000, START, 0, OPEN, 0, 1000, {1}},
        {1100, START, START, OPEN, 0, 1000, {1}},  // held: no new press
        {1200, 0, START, OPEN, 0, 1000, {1}},
        {1300, START, 0, OPEN, 0, 1000, {1}},   // during the fade-in: dropped
        {1320, 0, START, OPEN, 0, 1000, {1}},   // the fade-in's last moment
        {1321, START, 0, OPEN, 0, 1000, {1}},   // its end is seen by this frame's drawing only
        {1340, 0, START, OPEN, 0, 1000, {1}},
        {6000, START, 0, CLOSED, 0, 1000, {1, 0}},  // open for 5000 ms: the clock reads the same
        {7000, 0, START, CLOSED, 0, 2000, {1, 0}},
        {7100, START, 0, OPEN, 0, 2100, {1, 0, 1}},
    });
    EXPECT_EQ(g_TMV_TINYMENU_SHOW, 1);
}

TEST_F(Overlay, FadeOutEndsTheMenusHoldOnTheCursor)
{
    OpenAt(1000);
    Frame(2000, START, 0);
    EXPECT_EQ(g_TMV_TINYMENU_STATE, CLOSED);
    Frame(2320, 0, START);  // the fade-out's last moment: still drawn
    EXPECT_EQ(g_TMV_TINYMENU_SHOW, 1);
    EXPECT_EQ(g_cursorLayer.bEnable, 1u);
    Frame(2321, 0, 0);
    EXPECT_EQ(g_TMV_TINYMENU_SHOW, 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
    EXPECT_EQ(s_pauseCalls, (std::vector<int>{1, 0}));
}

TEST_F(Overlay, HoldingBFromTheOpeningSelectsPlayOnTheFirstFrameAfterTheFadeIn)
{
    u32 t = 2000, prev = 0, closedAt = 0;
    for (int i = 0; i < 40 && !closedAt; i++, t += 16) {
        const u32 cur = START | B;
        Frame(t, cur, prev);
        prev = cur;
        if (g_TMV_TINYMENU_STATE == CLOSED && i > 0)
            closedAt = t;
    }
    // The frame at +336 clears the fade-in (after its Select was refused); the next one selects.
    EXPECT_EQ(closedAt, 2000u + 352);
    EXPECT_EQ(s_pauseCalls, (std::vector<int>{1, 0}));
    EXPECT_EQ(Clock(), 2000u);
}

TEST_F(Overlay, LeftGoesToTheNextItemRightAndSelectToThePrevious)
{
    Play({
        {1000, START, 0, OPEN, 0, 1000, {1}},
        {1100, 0, START, OPEN, 0, 1000, {1}},
        {1300, LEFT, 0, OPEN, 0, 1000, {1}},                 // during the fade-in: dropped
        {1330, 0, LEFT, OPEN, 0, 1000, {1}},                 // the fade-in is over
        {1400, LEFT, 0, OPEN, 0, 1000, {1}},                 // next: Camera in 290 ms
        {1500, LEFT | RIGHT, LEFT, OPEN, 0, 1000, {1}},      // during the transition: dropped
        {1690, 0, LEFT | RIGHT, OPEN, 0, 1000, {1}},         // its deadline, not yet past
        {1691, 0, 0, OPEN, 1, 1000, {1}},
        {1800, LEFT, LEFT, OPEN, 1, 1000, {1}},              // held, not new
        {1900, LEFT | RIGHT, LEFT, OPEN, 1, 1000, {1}},      // LEFT held, RIGHT new: previous
        {2191, 0, LEFT | RIGHT, OPEN, 0, 1000, {1}},
        {2300, SELECT, 0, OPEN, 0, 1000, {1}},               // previous from Play wraps to Exit
        {2591, 0, SELECT, OPEN, 2, 1000, {1}},
        {2700, LEFT, 0, OPEN, 2, 1000, {1}},                 // next from Exit wraps to Play
        {2991, 0, LEFT, OPEN, 0, 1000, {1}},
    });
}

TEST_F(Overlay, NavigationDeadlinesAndHeldArrows)
{
    OpenAt(1000);
    struct Case { u32 t, cur, prev, prevUntil, nextUntil; int prevPressed, nextPressed; };
    for (Case c : {Case{1400, LEFT | RIGHT, 0, 0, T0 + 1690, 1, 1},  // both new: LEFT wins
                   Case{1500, LEFT | RIGHT, 0, 0, T0 + 1690, 1, 1},      // refused: no fall-through
                   Case{1691, SELECT, SELECT, 0, 0, 1, 0},
                   Case{1700, SELECT, 0, T0 + 1990, 0, 1, 0},
                   Case{1991, 0, SELECT, 0, 0, 0, 0}}) {
        Frame(c.t, c.cur, c.prev);
        EXPECT_EQ(g_TMV_TINYMENU_DO_PREV_UNTIL_TIME, c.prevUntil) << "t " << c.t;
        EXPECT_EQ(g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME, c.nextUntil) << "t " << c.t;
        EXPECT_EQ(g_TMV_TINYMENU_PREV_PRESSED, c.prevPressed) << "t " << c.t;
        EXPECT_EQ(g_TMV_TINYMENU_NEXT_PRESSED, c.nextPressed) << "t " << c.t;
    }
    EXPECT_EQ(g_TMV_TINYMENU_SELITEM, 0);  // to Camera and back
    EXPECT_EQ(g_TMV_TINYMENU_TIME_START_SHOWING, T0 + 1700);
}

TEST_F(Overlay, CameraFadesOutOverThePausedFrameAndAFreshPressWakesIt)
{
    Play({
        {1000, START, 0, OPEN, 0, 1000, {1}},
        {1330, 0, START, OPEN, 0, 1000, {1}},
        {1400, LEFT, 0, OPEN, 0, 1000, {1}},
        {1691, 0, LEFT, OPEN, 1, 1000, {1}},
        {2000, START, 0, CAMERA, 1, 1000, {1}},           // no pause call: the music stays paused
        {2100, START, START, CAMERA, 1, 1000, {1}},       // the choosing press still held: no wake
        {2400, START | VUP, START, CAMERA, 1, 1000, {1}}, // nor a press among held ones
        {2500, 0, START | VUP, CAMERA, 1, 1000, {1}},
        {2600, VUP, 0, OPEN, 1, 1000, {1}},               // woken; the volume key does nothing else
        {3000, 0, VUP, OPEN, 1, 1000, {1}},
        {3100, RIGHT, 0, OPEN, 1, 1000, {1}},
        {3391, 0, RIGHT, OPEN, 0, 1000, {1}},
        {3500, B, 0, CLOSED, 0, 1000, {1, 0}},
        {4500, 0, B, CLOSED, 0, 2000, {1, 0}},
    });
    EXPECT_EQ(g_TMV_VOLUME_INDEX, 8);
    EXPECT_EQ(s_nVolumeCalls, 0);
}

TEST_F(Overlay, CameraSwitchesTheCursorOffAtTheEndOfItsFadeAndAwakeFadesBackIn)
{
    OpenAt(1000);
    g_TMV_TINYMENU_SELITEM = TMV_ITEM_CAMERA;
    Frame(2000, START, 0);
    EXPECT_EQ(g_TMV_TINYMENU_FADEOUT_UNTIL_TIME, T0 + 2320);
    Frame(2320, 0, START);
    EXPECT_EQ(g_cursorLayer.bEnable, 1u);
    Frame(2321, 0, 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
    EXPECT_EQ(g_TMV_TINYMENU_SHOW, 1) << "the menu keeps the cursor for the wake";
    Frame(5000, 0, 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
    Frame(5016, BTN_A, 0);
    EXPECT_EQ(g_TMV_TINYMENU_STATE, OPEN);
    EXPECT_EQ(g_TMV_TINYMENU_FADEIN_UNTIL_TIME, T0 + 5016 + 320);
    EXPECT_EQ(g_TMV_TINYMENU_TIME_START_SHOWING, T0 + 5016);
    EXPECT_EQ(g_cursorLayer.bEnable, 1u);
    EXPECT_EQ(s_pauseCalls, (std::vector<int>{1}));
}

TEST_F(Overlay, ExitChangesOnlyTheStateAndTheMenuStaysDrawn)
{
    OpenOnExit();
    Frame(2000, START, 0);
    EXPECT_EQ(g_TMV_TINYMENU_STATE, EXIT);
    EXPECT_EQ(g_TMV_TINYMENU_FADEOUT_UNTIL_TIME, 0u);
    EXPECT_EQ(g_TMV_TINYMENU_SHOW, 1);
    EXPECT_EQ(s_pauseCalls, (std::vector<int>{1}));
    EXPECT_EQ(Clock(), 1000u);
    for (u32 t : {2100u, 5000u}) {
        g_cursorLayer.bEnable = 0;
        Frame(t, t == 2100 ? 0 : START, 0);  // a new START in the exit state does nothing
        EXPECT_EQ(g_TMV_TINYMENU_STATE, EXIT) << t;
        EXPECT_EQ(g_cursorLayer.bEnable, 1u) << "drawn again at " << t;
    }
    EXPECT_EQ(s_pauseCalls, (std::vector<int>{1}));
}

TEST_F(Overlay, ClockActionsKeepItsValueAcrossRepeatedPausesAndWrap)
{
    // A pause that is already running is restarted without a jump; the clock is modulo 2^32.
    s_ulNow = 0xFFFFFF00u;
    KOR_TMV_Start_Absolute_Timer();
    s_ulNow += 0x180;  // wrapped past 0
    EXPECT_EQ(Clock(), 0x180u);
    KOR_TMV_TinyMenu_Activate();
    s_ulNow += 500;
    EXPECT_EQ(Clock(), 0x180u);
    KOR_TMV_TinyMenu_Activate();
    s_ulNow += 700;
    EXPECT_EQ(Clock(), 0x180u);
    s_ulNow += 400;  // past the fade-in
    KOR_TMV_TinyMenu_Update();
    s_ulNow += 1;
    KOR_TMV_TinyMenu_Select();
    EXPECT_EQ(g_TMV_TINYMENU_STATE, CLOSED);
    EXPECT_EQ(g_TMV_ABSOLUTE_TIMER_START_PAUSE, 0u);
    s_ulNow += 250;
    EXPECT_EQ(Clock(), 0x180u + 250);
}

TEST_F(Overlay, RoutinesNotCalledByTheHandlerWorkAlone)
{
    KOR_TMV_TinyMenu_SetPreviousState(1);
    KOR_TMV_TinyMenu_SetNextState(1);
    EXPECT_EQ(g_TMV_TINYMENU_PREV_PRESSED, 1);
    EXPECT_EQ(g_TMV_TINYMENU_NEXT_PRESSED, 1);
    // Select refuses while a fade runs, and an unknown item does nothing.
    KOR_TMV_TinyMenu_Activate();
    KOR_TMV_TinyMenu_Select();
    EXPECT_EQ(KOR_TMV_TinyMenu_GetState(), OPEN);
    g_TMV_TINYMENU_FADEIN_UNTIL_TIME = 0;
    g_TMV_TINYMENU_SELITEM = 7;
    KOR_TMV_TinyMenu_Select();
    EXPECT_EQ(KOR_TMV_TinyMenu_GetState(), OPEN);
    EXPECT_EQ(g_TMV_TINYMENU_FADEOUT_UNTIL_TIME, 0u);
    g_TMV_TINYMENU_SELITEM = 0;
    KOR_TMV_TinyMenu_Awake();
    EXPECT_EQ(g_TMV_TINYMENU_FADEIN_UNTIL_TIME, T0 + 320);
    KOR_TMV_TinyMenu_Prev();  // refused during the fade-in
    EXPECT_EQ(g_TMV_TINYMENU_DO_PREV_UNTIL_TIME, 0u);
    EXPECT_TRUE(s_pauseCalls.empty()) << "only the handler calls the player";
}

// ---------------------------------------------------------------------------------------------
// Volume

TEST_F(Overlay, VolumeStartsAtLevelEightAndItsTableHoldsTheLevels)
{
    EXPECT_EQ(KOR_TMV_Vol_GetVolume(), 51);
    const int want[21] = {0, 6, 12, 19, 25, 32, 38, 44, 51, 57, 64, 70, 76, 83, 89, 96, 102, 108, 115, 121, 128};
    for (int i = 0; i < 21; i++)
        EXPECT_EQ(g_TMV_VOLUME_TABLE[i], want[i]) << i;
}

TEST_F(Overlay, VolumeKeysStepMuteAndUnmute)
{
    // (buttons now, before) -> (level, muted, volume calls so far, volume the player reads)
    struct Case { u32 cur, prev; int level, mute, calls, volume; };
    u32 t = 1000;
    for (Case c : {Case{VUP, 0, 9, 0, 1, 57}, Case{VUP, VUP, 9, 0, 1, 57}, Case{0, VUP, 9, 0, 1, 57},
                   Case{VDOWN, 0, 8, 0, 2, 51}, Case{VDOWN | VUP, VDOWN, 8, 1, 3, 0},  // down held, up added
                   Case{VDOWN, VDOWN | VUP, 8, 1, 3, 0},  // one key of the pair let go: nothing
                   Case{0, VDOWN, 8, 1, 3, 0}, Case{VDOWN | VUP, 0, 8, 1, 3, 0},  // mute again: no change
                   Case{VUP, VDOWN | VUP, 8, 1, 3, 0}, Case{0, VUP, 8, 1, 3, 0},
                   Case{VUP, 0, 8, 0, 4, 51},  // unmutes at the level before the mute
                   Case{VDOWN | VUP, 0, 8, 1, 5, 0}, Case{0, VDOWN | VUP, 8, 1, 5, 0},
                   Case{VDOWN, 0, 8, 0, 6, 51}}) {
        t += 100;
        Frame(t, c.cur, c.prev);
        EXPECT_EQ(g_TMV_VOLUME_INDEX, c.level) << "t " << t;
        EXPECT_EQ(g_TMV_MUTE_ENABLE, c.mute) << "t " << t;
        EXPECT_EQ(s_nVolumeCalls, c.calls) << "t " << t;
        EXPECT_EQ(g_TMV_IS_VOLUME_CHANGE, 0) << "the player took the change at t " << t;
        EXPECT_EQ(KOR_TMV_Vol_GetVolume(), c.volume) << "t " << t;
    }
}

TEST_F(Overlay, VolumeStopsAtBothEndsWithAFlash)
{
    u32 t = 1000;
    for (int i = 0; i < 8; i++, t += 100) {
        Frame(t, VDOWN, 0);
        Frame(t + 50, 0, VDOWN);
    }
    ASSERT_EQ(g_TMV_VOLUME_INDEX, 0);
    EXPECT_EQ(KOR_TMV_Vol_GetVolume(), 0);
    const int calls = s_nVolumeCalls;
    Frame(t, VDOWN, 0);
    EXPECT_EQ(g_TMV_VOLUME_INDEX, 0);
    EXPECT_EQ(s_nVolumeCalls, calls) << "nothing changed";
    EXPECT_EQ(g_TMV_VOLCTRL_SHOW_UNTIL_TIME, T0 + t + 2000);
    EXPECT_EQ(g_TMV_VOLCTRL_TILD_TIME, T0 + t + 200);
    for (int i = 0; i < 20; i++) {
        t += 100;
        Frame(t, VUP, 0);
        Frame(t + 50, 0, VUP);
    }
    EXPECT_EQ(g_TMV_VOLUME_INDEX, 20);
    EXPECT_EQ(KOR_TMV_Vol_GetVolume(), 128);
    Frame(t + 100, VUP, 0);
    EXPECT_EQ(g_TMV_VOLUME_INDEX, 20);
    EXPECT_EQ(g_TMV_VOLCTRL_TILD_TIME, T0 + t + 300);
}

TEST_F(Overlay, VolumeDisplayShowsTheLevelAndFadesOutOverItsLast240ms)
{
    Frame(1000, VUP, 0);  // level 9, shown until 3000
    struct Case { u32 t; u32 enable, color1, color0; };
    for (Case c : {Case{1000, 1, 0xFFFFFFFF, 0x80000000}, Case{2760, 1, 0xFFFFFFFF, 0x80000000},
                   Case{2900, 1, 0x6AFFFFFF, 0x35000000},  // 100 ms before the deadline
                   Case{2999, 1, 0x01FFFFFF, 0x00000000}, Case{3000, 0, 0, 0}}) {
        Frame(c.t, 0, 0);
        EXPECT_EQ(g_cursorLayer.bEnable, c.enable) << "t " << c.t;
        if (!c.enable)
            continue;
        EXPECT_EQ(g_cursorLayer.colour1, c.color1) << "t " << c.t;
        EXPECT_EQ(g_cursorLayer.colour0, c.color0) << "t " << c.t;
        EXPECT_EQ(g_cursorLayer.x, 240);
        EXPECT_EQ(g_cursorLayer.y, 195);
        EXPECT_EQ(g_cursorLayer.bLarge, 0u);
        EXPECT_EQ(g_cursorLayer.bitmapOffset, 0x7F5800u + 9 * 0x800);
    }
    // Muted: the muted panel.
    Frame(4000, VUP | VDOWN, 0);
    EXPECT_EQ(g_cursorLayer.bitmapOffset, 0x7F5000u);
}

TEST_F(Overlay, FlashAtTheEndOfTheRangeDimsTheWhiteToHalfAndBack)
{
    g_TMV_VOLUME_INDEX = 20;
    Frame(1000, VUP, 0);
    struct Case { u32 d; u32 color1; };
    for (Case c : {Case{199, 0xFDFFFFFF}, Case{150, 0xBFFFFFFF}, Case{100, 0x7FFFFFFF}, Case{99, 0x80FFFFFF},
                   Case{50, 0xBFFFFFFF}, Case{1, 0xFDFFFFFF}, Case{0, 0xFFFFFFFF}}) {
        Frame(1200 - c.d, 0, 0);
        EXPECT_EQ(g_cursorLayer.colour1, c.color1) << "d " << c.d;
        EXPECT_EQ(g_cursorLayer.colour0, 0x80000000u) << "d " << c.d;
        EXPECT_EQ(g_cursorLayer.bitmapOffset, 0x7F5800u + 20 * 0x800);
    }
}

TEST_F(Overlay, MenuDropsTheVolumeDisplayAndKeepsTheVolumeKeysDead)
{
    Frame(1000, VUP, 0);  // shown until 3000
    Frame(1100, START, 0);
    Frame(1116, 0, START);
    EXPECT_EQ(g_TMV_VOLCTRL_SHOW_UNTIL_TIME, 0u);
    Frame(1500, VUP, 0);
    Frame(1600, VDOWN | VUP, 0);
    EXPECT_EQ(g_TMV_VOLUME_INDEX, 9);
    EXPECT_EQ(g_TMV_MUTE_ENABLE, 0);
    EXPECT_EQ(s_nVolumeCalls, 1);
    EXPECT_EQ(g_cursorLayer.bitmapOffset, 0x7F4800u) << "the menu has the cursor";
    Frame(1700, START, 0);  // Play
    Frame(2100, 0, 0);      // fade-out over; the volume's old deadline would still run
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
    Frame(2200, 0, 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
}

// ---------------------------------------------------------------------------------------------
// The volume panels in video memory

// The expected pixel (r, c) of level i's image (i < 0: muted) from the layout of the pictures.
u32 PanelPx(bool bBig, int i, u32 r, u32 c)
{
    const u32 bgRows = bBig ? 30 : 19, stride = bBig ? 16 : 8;
    const u32 digitRow = bBig ? 32 : 19, tensCol = bBig ? 42 : 10, unitsCol = bBig ? 53 : 21;
    if (r < bgRows) {
        u32 v = BmpPx(i < 0 ? (bBig ? BMP_VOLUMEBKG_MUTED_BIG : BMP_VOLUMEBKG_MUTED_SMALL)
                            : (bBig ? BMP_VOLUMEBKG_BIG : BMP_VOLUMEBKG_SMALL),
                      stride, r, c);
        const bool bBarRow = bBig ? (r >= 20 && r <= 24) : (r >= 13 && r <= 15);
        const u32 barEnd = bBig ? 59 : 28;
        const u32 lit = bBig ? (u32)(i * 56) / 20 + 4 : (u32)(i * 26) / 20 + 3;  // first dark cell
        if (i >= 0 && i < 20 && bBarRow && c >= lit && c <= barEnd)
            v = 0;
        return v;
    }
    if (i >= 0 && r >= digitRow && r < digitRow + 13) {
        if (i >= 10 && c >= tensCol && c < tensCol + 11)
            return BmpPx(DIGITS[i / 10], 3, r - digitRow, c - tensCol);
        if (c >= unitsCol && c < unitsCol + 11)
            return BmpPx(DIGITS[i % 10], 3, r - digitRow, c - unitsCol);
    }
    return 2;
}

constexpr u8 SENTINEL = 0x5C;  // holds an inverting pixel, which no panel has

void FillOverlayArea()
{
    memset(g_GP2X_VIDEO_BASE_PTR + 0x7F0000, SENTINEL, 0x10000);
}

TEST_F(Overlay, SmallPanelsSitAtTheirSlotsUpToTheEndOfVideoMemory)
{
    FillOverlayArea();
    KOR_TMV_Vol_Initialize(1, 0);
    for (u32 off = 0x7F0000; off < 0x7F5000; off++)
        ASSERT_EQ(g_GP2X_VIDEO_BASE_PTR[off], SENTINEL) << std::hex << off;
    for (int i = -1; i < 21; i++) {
        const u32 slot = i < 0 ? 0x7F5000 : 0x7F5800 + (u32)i * 0x800;
        int bad = 0;
        // The muted slot is written over 512 bytes (64 rows), the levels over 1024 (128 rows).
        const u32 rows = i < 0 ? 64 : 128;
        for (u32 r = 0; r < rows; r++)
            for (u32 c = 0; c < 32; c++)
                bad += ImagePx(slot, false, r, c) != PanelPx(false, i, r, c);
        EXPECT_EQ(bad, 0) << "level " << i;
        for (u32 b = rows * 8; b < 0x800; b++)
            ASSERT_EQ(g_GP2X_VIDEO_BASE_PTR[slot + b], SENTINEL) << "level " << i << " byte " << b;
    }
    // Level 5: columns 9..28 of the bar dark, 3..8 as in the panel; no tens digit, units 5.
    const u32 slot5 = 0x7F5800 + 5 * 0x800;
    for (u32 c = 3; c <= 28; c++)
        EXPECT_EQ(ImagePx(slot5, false, 14, c), c <= 8 ? 1u : 0u) << c;
    int tens = 0;
    for (u32 r = 19; r < 32; r++)
        for (u32 c = 10; c <= 20; c++)
            tens += ImagePx(slot5, false, r, c) != 2;
    EXPECT_EQ(tens, 0);
}

TEST_F(Overlay, BigPanelsFillTheirSlotsInTwoFieldsEndingWithVideoMemory)
{
    FillOverlayArea();
    KOR_TMV_Vol_Initialize(0, 1);
    EXPECT_EQ(g_TMV_VOLCTRL_POSX, 540);
    EXPECT_EQ(g_TMV_VOLCTRL_POSY, 219);
    for (u32 off = 0x7F0000; off < 0x7F5000; off++)
        ASSERT_EQ(g_GP2X_VIDEO_BASE_PTR[off], SENTINEL) << std::hex << off;
    for (int i = -1; i < 21; i++) {
        const u32 slot = i < 0 ? 0x7F5000 : 0x7F5800 + (u32)i * 0x800;
        int bad = 0;
        for (u32 r = 0; r < 128; r++)
            for (u32 c = 0; c < 64; c++)
                bad += ImagePx(slot, true, r, c) != PanelPx(true, i, r, c);
        EXPECT_EQ(bad, 0) << "level " << i;
    }
    // The last image's last field row is its own: the slot ends where video memory does.
    EXPECT_EQ(0x7F5800u + 20 * 0x800 + 0x800, (u32)KOR_VIDEO_MEM_SIZE);
    EXPECT_NE(g_GP2X_VIDEO_BASE_PTR[KOR_VIDEO_MEM_SIZE - 1], SENTINEL);
    KOR_TMV_Vol_Initialize(0, 0);
    EXPECT_EQ(g_TMV_VOLCTRL_POSY, 179);
    Frame(1000, VUP, 0);
    EXPECT_EQ(g_cursorLayer.bLarge, 1u);
    EXPECT_EQ(g_cursorLayer.x, 540);
}

// ---------------------------------------------------------------------------------------------
// The menu's picture

struct MENU_PICS {
    const u8 *arrowL, *arrowR, *icon, *label;
};

// Compares the menu's image at rest with its pictures; counts the pixels that differ.
int MenuDiff(bool bBig, const MENU_PICS& p)
{
    const u32 aw = bBig ? 12 : 6, ah = bBig ? 40 : 20, as = bBig ? 3 : 2;
    const u32 iw = bBig ? 40 : 20, is = bBig ? 10 : 5, lw = bBig ? 64 : 32, lh = bBig ? 24 : 12, ls = bBig ? 16 : 8;
    int bad = 0;
    for (u32 r = 0; r < ah; r++) {
        for (u32 c = 0; c < aw; c++) {
            bad += ImagePx(0x7F4800, bBig, r, c) != BmpPx(p.arrowL, as, r, c);
            bad += ImagePx(0x7F4800, bBig, r, c + iw + aw) != BmpPx(p.arrowR, as, r, c);
        }
        for (u32 c = 0; c < iw; c++)
            bad += ImagePx(0x7F4800, bBig, r, c + aw) != BmpPx(p.icon, is, r, c);
    }
    for (u32 r = 0; r < lh; r++)
        for (u32 c = 0; c < lw; c++)
            bad += ImagePx(0x7F4800, bBig, r + ah, c) != BmpPx(p.label, ls, r, c);
    return bad;
}

TEST_F(Overlay, MenuShowsTheItemsPicturesAndTheHeldArrowsPressed)
{
    OpenAt(1000);
    struct Case { int item; u32 held; MENU_PICS pics; };
    for (Case c : {Case{0, 0, {BMP_TINYMENU_ARROWS_SMALL_1, BMP_TINYMENU_ARROWS_SMALL_2, BMP_TINYMENU_ICON_SMALL_1,
                                 BMP_TINYMENU_LABEL_SMALL_1}},
                   Case{1, LEFT, {BMP_TINYMENU_ARROWS_SMALL_3, BMP_TINYMENU_ARROWS_SMALL_2, BMP_TINYMENU_ICON_SMALL_3,
                                  BMP_TINYMENU_LABEL_SMALL_3}},
                   Case{2, SELECT, {BMP_TINYMENU_ARROWS_SMALL_1, BMP_TINYMENU_ARROWS_SMALL_4,
                                    BMP_TINYMENU_ICON_SMALL_2, BMP_TINYMENU_LABEL_SMALL_2}},
                   Case{0, RIGHT | LEFT, {BMP_TINYMENU_ARROWS_SMALL_3, BMP_TINYMENU_ARROWS_SMALL_4,
                                          BMP_TINYMENU_ICON_SMALL_1, BMP_TINYMENU_LABEL_SMALL_1}}}) {
        g_TMV_TINYMENU_SELITEM = c.item;
        Frame(2000, c.held, c.held);  // held, so no navigation
        EXPECT_EQ(MenuDiff(false, c.pics), 0) << "item " << c.item << " held " << c.held;
        EXPECT_EQ(memcmp(g_GP2X_VIDEO_BASE_PTR + 0x7F4800, g_TMV_TINYMENU_BUFFER, 2048), 0);
    }
    EXPECT_EQ(g_cursorLayer.bEnable, 1u);
    EXPECT_EQ(g_cursorLayer.bLarge, 0u);
    EXPECT_EQ(g_cursorLayer.bitmapOffset, 0x7F4800u);
    EXPECT_EQ(g_cursorLayer.x, 144);
    EXPECT_EQ(g_cursorLayer.y, 104);
}

TEST_F(Overlay, MenuImageIsWrittenOnlyIntoItsSlot)
{
    FillOverlayArea();
    OpenAt(1000);
    for (u32 off = 0x7F0000; off < 0x7F4800; off++)
        ASSERT_EQ(g_GP2X_VIDEO_BASE_PTR[off], SENTINEL) << std::hex << off;
    for (u32 off = 0x7F5000; off < 0x800000; off++)
        ASSERT_EQ(g_GP2X_VIDEO_BASE_PTR[off], SENTINEL) << std::hex << off;
}

TEST_F(Overlay, PulseSwingsBothColoursWithA1750msPeriod)
{
    OpenAt(1000);
    // Library times: whole periods read as time 0; a quarter and three quarters on.
    struct Case { u32 now, color1, color0; };
    for (Case c : {Case{1750 * 60, 0xD6FFFFFF, 0x6B000000}, Case{1750 * 61, 0xD6FFFFFF, 0x6B000000},
                   Case{1750 * 60 + 437, 0xFEFFFFFF, 0x7F000000}, Case{1750 * 60 + 1312, 0xAFFFFFFF, 0x58000000}}) {
        Frame(c.now - T0, 0, 0);
        EXPECT_EQ(g_cursorLayer.colour1, c.color1) << c.now;
        EXPECT_EQ(g_cursorLayer.colour0, c.color0) << c.now;
    }
}

TEST_F(Overlay, FadesSlideTheMenuAndScaleItsAlphas)
{
    // Halfway at library time 105000 (a whole pulse period: alphas 0xD6 and 0x6B).
    const u32 mid = 1750 * 60 - T0;
    Frame(mid - 160, START, 0);
    EXPECT_EQ(g_cursorLayer.x, 144 - 12);
    EXPECT_EQ(g_cursorLayer.colour1 >> 24, 0u);
    Frame(mid - 159, 0, START);
    EXPECT_EQ(g_cursorLayer.x, 144 - 11);
    Frame(mid, 0, 0);
    EXPECT_EQ(g_cursorLayer.x, 144 - 3);
    EXPECT_EQ(g_cursorLayer.colour1, 0x6BFFFFFFu);  // 0xD6 x 128 / 256
    EXPECT_EQ(g_cursorLayer.colour0, 0x35000000u);
    Frame(mid + 1000, 0, 0);
    EXPECT_EQ(g_cursorLayer.x, 144);

    Init(1, 0);
    OpenAt(mid - 1000);
    Frame(mid - 160, START, 0);  // Play: fading out until mid + 160
    Frame(mid, 0, START);
    EXPECT_EQ(g_cursorLayer.x, 144 + 3);
    EXPECT_EQ(g_cursorLayer.colour1, 0x6AFFFFFFu);  // 0xD6 x 127 / 256
    EXPECT_EQ(g_cursorLayer.colour0, 0x35000000u);
    Frame(mid + 160, 0, 0);
    EXPECT_EQ(g_cursorLayer.x, 144 + 12);
    EXPECT_EQ(g_cursorLayer.colour1, 0x00FFFFFFu);
    EXPECT_EQ(g_cursorLayer.colour0, 0u);
    EXPECT_EQ(g_cursorLayer.bEnable, 1u);
    Frame(mid + 161, 0, 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
}

TEST_F(Overlay, GlintSweepsTheIconInTheLastSecondOfEveryTen)
{
    OpenAt(1000);  // shown since 1000
    // (time since showing) -> band of x + y that is inverted, lo > hi for none.
    struct Case { u32 t; int lo, hi; };
    int turnedClear = 0, keptDark = 0;
    for (Case c : {Case{9000, 1, 0}, Case{9148, 1, 0}, Case{9149, 1, 6}, Case{9500, 17, 22}, Case{9800, 31, 36},
                   Case{9999, 1, 0}, Case{10000, 1, 0}, Case{19149, 1, 6}}) {
        Frame(1000 + c.t, 0, 0);
        int bad = 0;
        for (u32 y = 0; y < 20; y++)
            for (u32 x = 0; x < 20; x++) {
                const u32 v = BmpPx(BMP_TINYMENU_ICON_SMALL_1, 5, y, x);
                const bool bBand = (int)(x + y) >= c.lo && (int)(x + y) <= c.hi;
                const u32 want = bBand && v != 0 ? 3 : v;
                bad += ImagePx(0x7F4800, false, y, x + 6) != want;
                turnedClear += bBand && v == 2;
                keptDark += bBand && v == 0;
            }
        EXPECT_EQ(bad, 0) << "t " << c.t;
    }
    EXPECT_GT(turnedClear, 0) << "see-through pixels of the icon become inverting";
    EXPECT_GT(keptDark, 0) << "and dark ones stay";
    // A navigation restarts the cycle: 9500 ms after it the band crosses Camera's icon, where
    // the old cycle would show none.
    Frame(30000, LEFT, 0);
    Frame(30291, 0, LEFT);
    const MENU_PICS camera = {BMP_TINYMENU_ARROWS_SMALL_1, BMP_TINYMENU_ARROWS_SMALL_2, BMP_TINYMENU_ICON_SMALL_3,
                              BMP_TINYMENU_LABEL_SMALL_3};
    Frame(30000 + 9148, 0, 0);
    EXPECT_EQ(MenuDiff(false, camera), 0);
    Frame(30000 + 9500, 0, 0);
    EXPECT_GT(MenuDiff(false, camera), 0);
}

// One column of the icon and the label during a transition: which picture it shows, and its
// source column there.
struct COLUMN { u32 c; const u8* pic; u32 src; };

int ColumnDiff(u32 row0, u32 col0, u32 rows, u32 stride, const COLUMN& k)
{
    int bad = 0;
    for (u32 y = 0; y < rows; y++)
        bad += ImagePx(0x7F4800, false, row0 + y, col0 + k.c) != BmpPx(k.pic, stride, y, k.src);
    return bad;
}

TEST_F(Overlay, NextFromExitSqueezesExitLeftAndGrowsPlayFromTheRight)
{
    OpenOnExit();
    Frame(2000, LEFT, 0);  // until 2290
    const u8 *exitI = BMP_TINYMENU_ICON_SMALL_2, *playI = BMP_TINYMENU_ICON_SMALL_1;
    const u8 *exitL = BMP_TINYMENU_LABEL_SMALL_2, *playL = BMP_TINYMENU_LABEL_SMALL_1;
    // At its start (e 290): Exit whole but for its last column, which is Play's first.
    for (u32 c = 0; c < 19; c++)
        EXPECT_EQ(ColumnDiff(0, 6, 20, 5, {c, exitI, c}), 0) << c;
    EXPECT_EQ(ColumnDiff(0, 6, 20, 5, {19, playI, 0}), 0);
    // Halfway (e 145): icon split 9, label split 15.
    Frame(2145, 0, LEFT);
    for (COLUMN k : {COLUMN{0, exitI, 0}, COLUMN{4, exitI, 8}, COLUMN{8, exitI, 16}, COLUMN{9, playI, 0},
                     COLUMN{14, playI, 9}, COLUMN{19, playI, 18}})
        EXPECT_EQ(ColumnDiff(0, 6, 20, 5, k), 0) << "icon column " << k.c;
    for (COLUMN k : {COLUMN{0, exitL, 0}, COLUMN{7, exitL, 14}, COLUMN{14, exitL, 28}, COLUMN{15, playL, 0},
                     COLUMN{23, playL, 15}, COLUMN{31, playL, 30}})
        EXPECT_EQ(ColumnDiff(20, 0, 12, 8, k), 0) << "label column " << k.c;
    EXPECT_EQ(g_TMV_TINYMENU_SELITEM, TMV_ITEM_EXIT);
    // At its end Play whole, then selected.
    Frame(2290, 0, 0);
    for (u32 c = 0; c < 20; c++)
        EXPECT_EQ(ColumnDiff(0, 6, 20, 5, {c, playI, c}), 0) << c;
    Frame(2291, 0, 0);
    EXPECT_EQ(g_TMV_TINYMENU_SELITEM, TMV_ITEM_PLAY);
    EXPECT_EQ(MenuDiff(false, {BMP_TINYMENU_ARROWS_SMALL_1, BMP_TINYMENU_ARROWS_SMALL_2, playI, playL}), 0);
}

TEST_F(Overlay, PreviousFromPlayGrowsExitFromTheLeft)
{
    OpenAt(1000);
    Frame(2000, RIGHT, 0);
    const u8 *exitI = BMP_TINYMENU_ICON_SMALL_2, *playI = BMP_TINYMENU_ICON_SMALL_1;
    for (u32 c = 0; c < 20; c++)  // e 290: split 0, all Play
        EXPECT_EQ(ColumnDiff(0, 6, 20, 5, {c, playI, c}), 0) << c;
    Frame(2290, RIGHT, RIGHT);  // e 0: split 19, Exit but for Play's first column at the right
    for (u32 c = 0; c < 19; c++)
        EXPECT_EQ(ColumnDiff(0, 6, 20, 5, {c, exitI, c}), 0) << c;
    EXPECT_EQ(ColumnDiff(0, 6, 20, 5, {19, playI, 0}), 0);
    Frame(2291, 0, RIGHT);
    EXPECT_EQ(g_TMV_TINYMENU_SELITEM, TMV_ITEM_EXIT);
}

TEST_F(Overlay, TvMenuIsInterlacedAndLeavesTheRowsBelowItSeeThrough)
{
    Init(0, 1);
    EXPECT_EQ(g_TMV_TINYMENU_POSX, 328);
    EXPECT_EQ(g_TMV_TINYMENU_POSY, 130);
    OpenAt(1000);
    EXPECT_EQ(MenuDiff(true, {BMP_TINYMENU_ARROWS_BIG_1, BMP_TINYMENU_ARROWS_BIG_2, BMP_TINYMENU_ICON_BIG_1,
                              BMP_TINYMENU_LABEL_BIG_1}),
              0);
    int notClear = 0;
    for (u32 r = 64; r < 128; r++)
        for (u32 c = 0; c < 64; c++)
            notClear += ImagePx(0x7F4800, true, r, c) != 2;
    EXPECT_EQ(notClear, 0);
    EXPECT_EQ(g_cursorLayer.bLarge, 1u);
    EXPECT_EQ(g_cursorLayer.x, 328);
    EXPECT_EQ(g_cursorLayer.y, 130);
    // The glint's band is 12 wide on the 40x40 icon: first seen 131 ms into the window.
    Frame(1000 + 9130, 0, 0);
    EXPECT_EQ(MenuDiff(true, {BMP_TINYMENU_ARROWS_BIG_1, BMP_TINYMENU_ARROWS_BIG_2, BMP_TINYMENU_ICON_BIG_1,
                              BMP_TINYMENU_LABEL_BIG_1}),
              0);
    Frame(1000 + 9131, 0, 0);
    EXPECT_GT(MenuDiff(true, {BMP_TINYMENU_ARROWS_BIG_1, BMP_TINYMENU_ARROWS_BIG_2, BMP_TINYMENU_ICON_BIG_1,
                              BMP_TINYMENU_LABEL_BIG_1}),
              0);
    Init(0, 0);
    EXPECT_EQ(g_TMV_TINYMENU_POSY, 90);
    Init(1, 0);
}

}  // namespace
