// The console program on the simulated console, from its entry to the start of the menu program:
// usage, the warning screen and its buttons, the display mode found handed to the parts, TV
// interlacing, the clock from "config.txt", a failed sound start and the "/MUSIC" extraction.
#include "main.h"
#include "main_gpe.h"
#include "main_music.h"
#include "main940t.h"
#include "kor_gp2x.h"
#include "kor_lowLevel.h"
#include "kor_sim.h"
#include "sim_twowire_tv.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

enum : u32 {
    REG_PORT_C_PINS = 0x1184,    // START .. Y, a pressed button reading 0
    REG_DISPLAY_CONTROL = 0x2800,
    REG_TV_LINES = 0x2818,
    REG_TV_TIMING0 = 0x2820,     // 0x01C0 | p progressive, 0x0180 | p interlaced
    REG_ARM940_RESET = 0x3B48,
    REG_PLL_SET = 0x0910,
    FIRMWARE_PLL = 0x4904,
    QUIT = (u32)BTN_L | (u32)BTN_R,
};

// The buttons the program sees, one mask per poll of the button port; after the script, none,
// or the quit combination from a given poll on.
static std::vector<u32> s_script;
static u32 s_nQuitAt;   // 0: never
static u32 s_nPolls;
static u32 s_nWarningPolls;   // polls made while the warning was on the debug console
static bool s_bClearLogEachPoll;
static std::vector<u8> s_warningChars, s_warningColours;
static std::vector<u16> s_warningPicture;
static int s_bMusicPlaying = -1;   // as seen at the 100th poll
static u16 s_usMixFreq;

static bool WarningOnConsole()
{
    return g_ucKOR_DBG_CHAR_SCREEN[12] == '*';
}

static u16 ReadPortC(u32, u16)
{
    u32 ulMask = s_nPolls < s_script.size() ? s_script[s_nPolls] : 0;
    if (s_nQuitAt && s_nPolls + 1 >= s_nQuitAt)
        ulMask = QUIT;
    if (WarningOnConsole()) {
        if (s_nWarningPolls++ == 0) {
            s_warningChars.assign(g_ucKOR_DBG_CHAR_SCREEN, g_ucKOR_DBG_CHAR_SCREEN + KOR_DBG_CELLS);
            s_warningColours.assign(g_ucKOR_DBG_CHARCOLOR_TABLE, g_ucKOR_DBG_CHARCOLOR_TABLE + KOR_DBG_CELLS);
            const u16* p = (const u16*)KOR_SimVideo();
            s_warningPicture.assign(p, p + 320 * 240);
        }
    }
    if (++s_nPolls == 100) {
        s_bMusicPlaying = Player_Active();
        s_usMixFreq = md_mixfreq;
    }
    if (s_bClearLogEachPoll)
        KOR_SimClearWrites();
    return (u16)~(ulMask & 0xFF00);
}

// The writes that tell the console's state apart, one letter each, in order: P progressive and
// I interlaced TV timing, R second processor released and H held, C a processor clock other
// than the firmware's.
static std::string Events()
{
    u32 n;
    const KOR_SIM_WRITE* w = KOR_SimWrites(&n);
    EXPECT_LE(n, (u32)KOR_SIM_WRITE_LOG) << "the write log overflowed";
    std::string s;
    for (u32 i = 0; i < n && i < KOR_SIM_WRITE_LOG; i++) {
        if (w[i].ulBlock != KOR_SIM_IO)
            continue;
        u32 v = w[i].ulValue;
        if (w[i].ulOffset == REG_TV_TIMING0 && (v & ~1u) == 0x01C0)
            s += 'P';
        else if (w[i].ulOffset == REG_TV_TIMING0 && (v & ~1u) == 0x0180)
            s += 'I';
        else if (w[i].ulOffset == REG_ARM940_RESET)
            s += v == ARM940_RESET_HOLD ? 'H' : 'R';
        else if (w[i].ulOffset == REG_PLL_SET && v != FIRMWARE_PLL)
            s += 'C';
    }
    return s;
}

static std::vector<u32> PllWrites()
{
    u32 n;
    const KOR_SIM_WRITE* w = KOR_SimWrites(&n);
    std::vector<u32> v;
    for (u32 i = 0; i < n && i < KOR_SIM_WRITE_LOG; i++)
        if (w[i].ulBlock == KOR_SIM_IO && w[i].ulOffset == REG_PLL_SET)
            v.push_back(w[i].ulValue);
    return v;
}

enum Output { LCD, TV_480, TV_576 };

static void SetOutput(Output o)
{
    if (o == LCD)
        return;
    KOR_SimPoke16(REG_DISPLAY_CONTROL, (u16)(KOR_SimPeek16(REG_DISPLAY_CONTROL) | 0x0100 | (o == TV_576 ? 0x1000 : 0)));
    KOR_SimPoke16(REG_TV_LINES, o == TV_576 ? 288 : 240);
}

struct ProgramRun {
    int rc;
    std::string out;
};

class GpeProgram : public ::testing::Test {
protected:
    fs::path dir, oldDir;
    void SetUp() override
    {
        oldDir = fs::current_path();
        // Named by the build and the test alone: the extraction's child process works in it too.
        dir = fs::path(KOR_BINARY_DIR) / "tests" /
              ("gpe_program_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        KOR_SimReset();
        KOR_SimTvReset();
        KOR_SimHook16(REG_PORT_C_PINS, ReadPortC, nullptr);
        KOR_GPE_SimSetSoundDevice(1);
        s_script.clear();
        s_nQuitAt = 0;
        s_nPolls = s_nWarningPolls = 0;
        s_bClearLogEachPoll = false;
        s_warningChars.clear();
        s_bMusicPlaying = -1;
        s_usMixFreq = 0;
    }
    void TearDown() override
    {
        if (g_nMemFd != -1)
            KOR_FreeLowLevelAPI(0);
        KOR_SimReset();
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }
    static void WriteConfig(const char* strText)
    {
        FILE* f = fopen("config.txt", "wb");
        ASSERT_NE(f, nullptr);
        fputs(strText, f);
        fclose(f);
    }
    static ProgramRun RunProgram(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), "Zyla_Korvalune.gpe");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        int rc = SDL_main((int)args.size(), argv.data());
        return {rc, ::testing::internal::GetCapturedStdout()};
    }
    // The console handed back to its menu program with every mapping and device file released.
    static void ExpectHandedBack(u16 usFirmwareRGB = 0x1000)
    {
        EXPECT_EQ(KOR_SimProgram()->nStarts, 1u);
        EXPECT_STREQ(KOR_SimProgram()->strPath, "/usr/gp2x/gp2xmenu");
        EXPECT_EQ(KOR_SimProgram()->nStdoutPending, 0u);
        EXPECT_EQ(KOR_SimLiveMaps(), 0u);
        EXPECT_EQ(KOR_SimOpenDescriptors(), 0u);
        EXPECT_EQ(KOR_SimPeek16(0x2912), usFirmwareRGB);
    }
    static const DUALCORE_SHARED_MEM* Shared()
    {
        return (const DUALCORE_SHARED_MEM*)(KOR_SimBank() + 0x100000);
    }
};

TEST_F(GpeProgram, WholeRunToTheEndOfTheTimeline)
{
    s_bClearLogEachPoll = true;   // what is left in the log is the last frame and the shutdown
    ProgramRun r = RunProgram();
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "Zyla_Korvalune.gpe [/?] [/music]\nHardware GP2X Library v1.02\n");
    EXPECT_EQ(KOR_SimArm940Starts(), 1u);
    EXPECT_GT(KOR_SimArm940Instructions(), 0u);
    EXPECT_STREQ(KOR_SimArm940Fault(), "");
    EXPECT_FALSE(KOR_SimArm940Running());
    // At least one poll per frame of 196.6 s; nothing pressed, so only the timeline ended it.
    EXPECT_GT(s_nPolls, 1000u);
    EXPECT_EQ(s_bMusicPlaying, 1);
    EXPECT_EQ(s_usMixFreq, 22050);
    EXPECT_EQ(Shared()->ulWidth, 320u);
    EXPECT_EQ(Shared()->ulHeight, 240u);
    EXPECT_THAT(Events(), MatchesRegex("^H+$"));   // on the LCD: no interlacing, no clock
    ExpectHandedBack();
}

struct ModeCase {
    const char* strName;
    Output output;
    u32 ulWidth, ulHeight;
    const char* strEvents;
};

// The parts draw for the output the console was found in; on TV it runs progressive between
// the start and the end, the second processor's life inside that.
TEST_F(GpeProgram, DisplayModeFoundReachesTheParts)
{
    static const ModeCase CASES[] = {
        {"LCD", LCD, 320, 240, "^HRHH$"},
        {"480-line TV", TV_480, 360, 240, "^I+PHRIHI*H$"},
        {"576-line TV", TV_576, 360, 288, "^I+PHRIHI*H$"},
    };
    for (const ModeCase& c : CASES) {
        SCOPED_TRACE(c.strName);
        TearDown();
        SetUp();
        SetOutput(c.output);
        s_nQuitAt = 40;
        ProgramRun r = RunProgram();
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(Shared()->ulWidth, c.ulWidth);
        EXPECT_EQ(Shared()->ulHeight, c.ulHeight);
        EXPECT_EQ(Shared()->ulPixelCount, c.ulWidth * c.ulHeight);
        EXPECT_THAT(Events(), MatchesRegex(c.strEvents));
        EXPECT_EQ(s_nWarningPolls, 0u);
        ExpectHandedBack();
    }
}

TEST_F(GpeProgram, SpeedFromConfigurationSetAndPutBack)
{
    WriteConfig("# overclocked\nSPEED=300\n");
    s_nQuitAt = 20;
    EXPECT_EQ(RunProgram().rc, 0);
    // 266 MHz at the start, and the 199 MHz found back at the end.
    std::vector<u32> pll = PllWrites();
    ASSERT_GE(pll.size(), 2u);
    EXPECT_EQ(pll[0], 100u << 8 | 4);
    EXPECT_EQ(pll[1], 72u << 8 | 4);
    EXPECT_THAT(Events(), MatchesRegex("^CHRHCH+$"));
    ExpectHandedBack();
}

TEST_F(GpeProgram, NoConfigurationLeavesTheClock)
{
    s_nQuitAt = 20;
    EXPECT_EQ(RunProgram().rc, 0);
    EXPECT_THAT(Events(), MatchesRegex("^HRHH$"));
}

TEST_F(GpeProgram, FailedSoundStartOnTvPutsInterlacingBack)
{
    WriteConfig("SPEED=266\n");
    SetOutput(TV_576);
    KOR_GPE_SimSetSoundDevice(0);
    ProgramRun r = RunProgram();
    EXPECT_EQ(r.rc, 0);
    EXPECT_THAT(r.out, HasSubstr("Could not init sound: "));
    EXPECT_EQ(s_nPolls, 0u) << "no frame runs";
    EXPECT_EQ(KOR_SimArm940Starts(), 0u);
    EXPECT_THAT(Events(), MatchesRegex("^I+PCIHCI*H$"));
    ExpectHandedBack();
}

TEST_F(GpeProgram, UnitThatCannotBeReachedGoesBackToTheMenu)
{
    KOR_SimFailOpen("/dev/mem");
    ProgramRun r = RunProgram();
    EXPECT_EQ(r.rc, 1);
    EXPECT_THAT(r.out, HasSubstr("Could not start the display; the demo cannot run.\n"));
    EXPECT_EQ(s_nPolls, 0u);
    EXPECT_EQ(KOR_SimProgram()->nStarts, 1u);
    EXPECT_EQ(KOR_SimProgram()->nStdoutPending, 0u);
    EXPECT_EQ(KOR_SimLiveMaps(), 0u);
    EXPECT_EQ(KOR_SimOpenDescriptors(), 0u);
}

TEST_F(GpeProgram, WarningScreenShownThenProceedWithB)
{
    KOR_SimPoke16(0x2912, 0x0000);
    KOR_SimPoke16(0x2914, 0x0000);
    // B held since before the screen, let go, pressed afresh.
    s_script = {BTN_B, BTN_B, 0, BTN_B};
    s_nQuitAt = 40;
    ProgramRun r = RunProgram();
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(s_nWarningPolls, 4u);
    EXPECT_EQ(KOR_SimArm940Starts(), 1u) << "the demo went on";

    struct Line {
        int row, col;
        const char* str;
        u8 colour;
    };
    static const Line LINES[] = {
        {0, 0, "            *** WARNING ***", 7},
        {4, 0, "    WE HAVE DETECT A NO-GPH FIRMWARE", 1},
        {5, 0, "       ENVIRONMENT (e.g.: ", 1},
        {5, 26, "Open2X", 8},
        {5, 32, ").", 1},
        {8, 0, " WE RECOMMEND TO GO IN COMPATIBLE MODE", 1},
        {9, 0, "      FIRST, THEN LAUNCH THIS FILE!", 1},
        {15, 0, "       HOLD BOTH TRIGGERS TO EXIT.", 1},
        {23, 0, "At your risk: press B to proceed anyway.", 12},
        {24, 20, "R-Tangle / Korvalune", 11},
    };
    ASSERT_EQ(s_warningChars.size(), (size_t)KOR_DBG_CELLS);
    std::vector<bool> used(KOR_DBG_CELLS);
    for (const Line& l : LINES) {
        int p = l.row * 40 + l.col;
        for (size_t i = 0; i < strlen(l.str); i++, p++) {
            EXPECT_EQ(s_warningChars[p], (u8)l.str[i]) << "row " << l.row << " column " << p % 40;
            EXPECT_EQ(s_warningColours[p], l.colour << 4) << "row " << l.row << " column " << p % 40;
            used[p] = true;
        }
    }
    for (int p = 0; p < KOR_DBG_CELLS; p++) {
        if (!used[p]) {
            EXPECT_EQ(s_warningChars[p], 0) << "cell " << p;
        }
    }
    // Drawn on the LCD at video offset 0 in the palette's colours: black border and cells, the
    // title's yellow in its text row, the last line's dark grey at the bottom right.
    ASSERT_EQ(s_warningPicture.size(), 320u * 240u);
    for (u32 y = 0; y < 20; y++)
        EXPECT_EQ(s_warningPicture[y * 320 + 5], 0) << "border line " << y;
    auto rowHas = [](u32 row, u32 x0, u32 x1, u16 colour) {
        for (u32 y = 20 + row * 8; y < 28 + row * 8; y++)
            for (u32 x = x0; x < x1; x++)
                if (s_warningPicture[y * 320 + x] == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(rowHas(0, 96, 216, 0xEF6E));
    EXPECT_TRUE(rowHas(24, 160, 320, 0x3186));
    EXPECT_FALSE(rowHas(24, 0, 160, 0x3186));
    EXPECT_TRUE(rowHas(23, 0, 8, 0x73AE)) << "the 40-column line starts in the first column";
}

TEST_F(GpeProgram, WarningScreenLeftWithTheQuitCombination)
{
    KOR_SimPoke16(0x2912, 0x0000);
    WriteConfig("SPEED=200\n");
    SetOutput(TV_480);
    s_script = {0, BTN_L, QUIT};
    ProgramRun r = RunProgram();
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(s_nWarningPolls, 3u);
    EXPECT_EQ(KOR_SimArm940Starts(), 0u);
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Could not init sound")));
    // Nothing started yet: no clock change, no progressive TV, just the hand-back.
    EXPECT_THAT(Events(), MatchesRegex("^I*H$"));
    ExpectHandedBack(0x0000);
}

// Direct calls with the library started: which presses let the start-up go on.
TEST_F(GpeProgram, WarningScreenNeedsAFreshPressOfBAlone)
{
    struct Case {
        const char* strName;
        std::vector<u32> script;
        u32 nPolls;   // the poll that proceeds
    };
    static const Case CASES[] = {
        {"fresh B", {0, BTN_B}, 2},
        {"B held from the start", {BTN_B, BTN_B, BTN_B, 0, BTN_B}, 5},
        {"B with another button", {0, BTN_B | BTN_A, 0, BTN_B}, 4},
        {"B held on into the press", {0, BTN_B, 0}, 2},
        {"B pressed twice without release", {0, BTN_A, BTN_B, 0, BTN_B}, 5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.strName);
        TearDown();
        SetUp();
        ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK);
        KOR_SetDisplayMode(0, 16);
        s_script = c.script;
        s_nQuitAt = 20;   // a screen that never proceeds ends the test
        EXPECT_EQ(KOR_GPE_WarningScreen(), 1);
        EXPECT_EQ(s_nPolls, c.nPolls);
        EXPECT_FALSE(WarningOnConsole()) << "the screen goes black";
        const u16* p = (const u16*)KOR_SimVideo();
        EXPECT_EQ(p[100 * 320 + 60], 0);
    }
}

TEST_F(GpeProgram, WarningScreenQuitWinsOverB)
{
    ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK);
    s_script = {0, QUIT | (u32)BTN_B};
    EXPECT_EQ(KOR_GPE_WarningScreen(), 0);
    EXPECT_EQ(s_nPolls, 2u);
}

// Checked in the extracting process as it exits, after the program's own exit handling.
static void ReportHandBack()
{
    fprintf(stderr, "menu %u maps %u events %s\n", KOR_SimProgram()->nStarts, KOR_SimLiveMaps(), Events().c_str());
}

TEST_F(GpeProgram, ExtractionHandsTheConsoleBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteConfig("SPEED=266\n");
    SetOutput(TV_576);
    EXPECT_EXIT(
        {
            atexit(ReportHandBack);
            RunProgram({"/MUSIC"});
        },
        ::testing::ExitedWithCode(0), "menu 1 maps 0 events I+PCICI*H\n");
    // The child made the directory afresh: the file is found by its full path.
    FILE* f = fopen((dir / "Ripple Cloud.it").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<u8> data(300000);
    size_t n = fread(data.data(), 1, data.size(), f);
    fclose(f);
    ASSERT_EQ(n, 205065u);
    EXPECT_EQ(memcmp(data.data(), g_MUSIC_MAIN, n), 0);
}

// The built program itself, as the console's start-up runs it.
static ProgramRun RunBinary(const char* strArgs)
{
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + KOR_BINARY_DIR + "/Zyla_Korvalune_gpe' " + strArgs;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof(buf), p))
        out += buf;
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(GpeProgram, BuiltProgramRunsThrough)
{
    ProgramRun help = RunBinary("'/?'");
    EXPECT_EQ(help.rc, 0);
    EXPECT_EQ(help.out, "Zyla_Korvalune.gpe [/?] [/music]\n  /?       HELP (this note)\n"
                        "  /music   Extract music module to disk.\n\n");
    ProgramRun run = RunBinary("/music");
    EXPECT_EQ(run.rc, 0);
    EXPECT_EQ(run.out, "Zyla_Korvalune.gpe [/?] [/music]\nHardware GP2X Library v1.02\n");
    EXPECT_FALSE(fs::exists("Ripple Cloud.it")) << "the option is upper case only";
    ProgramRun rip = RunBinary("/MUSIC");
    EXPECT_EQ(rip.rc, 0);
    EXPECT_EQ(rip.out, "Zyla_Korvalune.gpe [/?] [/music]\nHardware GP2X Library v1.02\nMusic saved -- Enjoy!!!\n");
    EXPECT_EQ(fs::file_size("Ripple Cloud.it"), 205065u);
}
