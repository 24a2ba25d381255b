// Console configuration: the speed "config.txt" asks for, read from real files, and the display
// mode the parts are given for the mode the console was found in.
#include "main_gpe.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// A fresh directory per test, made the current one, as the program finds "config.txt" there.
class GpeConfig : public ::testing::Test {
protected:
    fs::path dir, oldDir;
    void SetUp() override
    {
        oldDir = fs::current_path();
        dir = fs::temp_directory_path() /
              ("kor_gpe_config_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }
    static void Write(const std::string& text)
    {
        FILE* f = fopen("config.txt", "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(text.data(), 1, text.size(), f), text.size());
        ASSERT_EQ(fclose(f), 0);
    }
    // What the start-up makes of the file: the clamped speed, 0 for none.
    static u32 Speed(const std::string& text)
    {
        Write(text);
        KOR_GPE_ReadConfig();
        return g_KOR_GPE.ulSpeed;
    }
};

struct ConfigCase {
    const char* strName;
    std::string text;
    u32 ulRaw;     // the speed the text asks for
    u32 ulSpeed;   // the clock set for the run, 0: left alone
};

static const ConfigCase CONFIG_CASES[] = {
    {"no line end", "SPEED=200", 200, 200},
    {"digits of a trailing comment", "SPEED=200 # was 150\n", 200150, 266},
    {"comment only", "# SPEED=300\n", 0, 0},
    {"lower case below the range", "speed=150\n", 150, 175},
    {"above the range", "SPEED=999\n", 999, 266},
    {"keyword without digits", "SPEED=\n", 0, 0},
    {"blank and digits apart", "speed 200\nSPEED: 2 00\n", 200, 200},
    {"mixed case", "sPeEd=190\n", 190, 190},
    {"second line decides", "SPEED=250\nSPEED=180\n", 180, 180},
    {"later line without digits", "SPEED=250\r\nSPEED\r\n", 0, 0},
    {"comment on the last line without line end", "SPEED=200\r\n# SPEED=250", 200, 200},
    {"comment before keyword", "# fast\nSPEED=220\n", 220, 220},
    {"digits after the line end do not count", "SPEED=21\n0\n", 21, 175},
    {"lower limit", "SPEED=175\n", 175, 175},
    {"just below", "SPEED=174\n", 174, 175},
    {"upper limit", "SPEED=266\n", 266, 266},
    {"just above", "SPEED=267\n", 267, 266},
    {"six bytes, keyword first", "SPEED1", 1, 175},
    {"keyword with no byte after it", "xSPEED", 0, 0},
    {"five bytes are not scanned", "SPEED", 0, 0},
    {"empty file", "", 0, 0},
    // Ten digits wrap as the console's 32-bit arithmetic does: 2^32 reads as 0, 2^32 + 200 as
    // 200, and 2^32 - 1 as the largest value.
    {"wraps to nothing", "SPEED=4294967296\n", 0, 0},
    {"wraps into the range", "SPEED=4294967496\n", 200, 200},
    {"wraps to the top", "SPEED=4294967295\n", 4294967295u, 266},
};

TEST_F(GpeConfig, SpeedOfEachText)
{
    for (const ConfigCase& c : CONFIG_CASES) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(KOR_GPE_ScanConfig((const u8*)c.text.data(), (long)c.text.size()), c.ulRaw);
        EXPECT_EQ(Speed(c.text), c.ulSpeed);
    }
}

// The raw value of the many nines is whatever the wrap gives; only the clamp's result is fixed.
TEST_F(GpeConfig, ManyDigitsEndInTheRange)
{
    std::string text = "SPEED=" + std::string(200, '7') + "\n";
    u32 ulSpeed = Speed(text);
    EXPECT_GE(ulSpeed, (u32)KOR_GPE_SPEED_MIN);
    EXPECT_LE(ulSpeed, (u32)KOR_GPE_SPEED_MAX);
}

TEST_F(GpeConfig, MissingFileIsNoConfiguration)
{
    KOR_GPE_ReadConfig();
    EXPECT_EQ(g_KOR_GPE.ulSpeed, 0u);
}

TEST_F(GpeConfig, HugeFileIsNoConfiguration)
{
    std::string text = "SPEED=200\n";
    text.resize(KOR_GPE_CONFIG_MAX_BYTES, '\n');
    EXPECT_EQ(Speed(text), 200u);
    text.push_back('\n');
    EXPECT_EQ(Speed(text), 0u);
    text.resize(8u << 20, '#');
    EXPECT_EQ(Speed(text), 0u);
}

TEST_F(GpeConfig, UnreadableFileIsNoConfiguration)
{
    fs::create_directory("config.txt");
    KOR_GPE_ReadConfig();
    EXPECT_EQ(g_KOR_GPE.ulSpeed, 0u);
}

// A run's reading starts from nothing: what an earlier run found does not carry over.
TEST_F(GpeConfig, EachReadingStartsAfresh)
{
    EXPECT_EQ(Speed("SPEED=200\n"), 200u);
    fs::remove("config.txt");
    KOR_GPE_ReadConfig();
    EXPECT_EQ(g_KOR_GPE.ulSpeed, 0u);
}

struct ModeCase {
    u32 ulFound;
    int nParts;
};

TEST(GpeDisplayMode, PartsModeOfEachModeFound)
{
    static const ModeCase CASES[] = {
        {0, DISPLAY_MODE_LCD},      {4, DISPLAY_MODE_LCD},      {5, DISPLAY_MODE_TV_NTSC},
        {12, DISPLAY_MODE_TV_NTSC}, {18, DISPLAY_MODE_TV_NTSC}, {19, DISPLAY_MODE_TV_PAL},
        {26, DISPLAY_MODE_TV_PAL},  {32, DISPLAY_MODE_TV_PAL},
    };
    for (const ModeCase& c : CASES)
        EXPECT_EQ(KOR_GPE_PartsDisplayMode(c.ulFound), c.nParts) << "mode found " << c.ulFound;
}
