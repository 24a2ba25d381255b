// test_present.cpp -- the desktop window: the console picture around the composed screen as the
// X server shows it, the pictured buttons under a real pointer moved and clicked with xdotool,
// the TV window, and the frame dump's files.
#include "window_util.h"
#include "console.h"
#include <sys/stat.h>

static auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv(true));

class Present : public KOR_TestWindowFixture {
protected:
    void SetUp() override
    {
        KOR_TestWindowFixture::SetUp();
        m_ulWindow = KOR_TestWindowId();
        ASSERT_NE(m_ulWindow, 0u);
        ASSERT_TRUE(KOR_TestHaveXdo()) << "xdotool is needed to move the pointer";
        KOR_TestXdo("mouseup 1");
        Park();
    }
    void TearDown() override { KOR_TestXdo("mouseup 1"); }

    // Moves the real pointer to window coordinates and composes frames until the library has
    // seen it get there (the X server delivers the motion asynchronously).
    void MoveTo(int x, int y)
    {
        KOR_TestXdo("mousemove --window %lu %d %d", m_ulWindow, x, y);
        for (int i = 0; i < 200; i++) {
            KOR_LowLevelAPI_SoftRender();
            int mx, my;
            SDL_GetMouseState(&mx, &my);
            if (mx == x && my == y)
                return;
        }
        ADD_FAILURE() << "pointer did not reach " << x << "," << y;
    }
    // Presses or releases the left mouse button and composes frames until the library has seen it.
    void Button(bool bDown)
    {
        KOR_TestXdo(bDown ? "mousedown 1" : "mouseup 1");
        for (int i = 0; i < 200; i++) {
            KOR_LowLevelAPI_SoftRender();
            SDL_PumpEvents();  // TV frames do not read the pointer
            if (((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(1)) != 0) == bDown)
                return;
        }
        ADD_FAILURE() << "mouse button did not go " << (bDown ? "down" : "up");
    }
    // Somewhere on the console's body, on no button.
    void Park() { MoveTo(329, 355); }

    // The window's pixel (x, y), as the surface holds it after the last frame.
    static KOR_TEST_BGR Win(int x, int y)
    {
        const u8* p = (const u8*)g_Screen->pixels + y * g_Screen->pitch + 3 * x;
        return {p[0], p[1], p[2]};
    }
    static KOR_TEST_BGR Pic(int x, int y)
    {
        const u8* p = BMP_GP2XW32 + (y * 660 + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The darkening of a hovered rectangle: one level dim in 32..52 taken from every byte, or -1
    // when the rectangle is not darkened that way.
    static int Dim(int x1, int y1, int x2, int y2)
    {
        int dim = -1;
        for (int y = y1; y <= y2 && dim < 0; y++)
            for (int x = x1; x <= x2 && dim < 0; x++)
                if (Pic(x, y).g > 52)
                    dim = Pic(x, y).g - Win(x, y).g;
        if (dim < 32 || dim > 52)
            return -1;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) {
                KOR_TEST_BGR w = Win(x, y), p = Pic(x, y);
                const int got[3] = {w.b, w.g, w.r}, pic[3] = {p.b, p.g, p.r};
                for (int k = 0; k < 3; k++)
                    if (got[k] != (pic[k] > dim ? pic[k] - dim : 0))
                        return -1;
            }
        return dim;
    }
    unsigned long m_ulWindow = 0;
};

// An RGB565 picture whose every pixel is different enough to find its place.
static void PatternPicture(int w, int h)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            KOR_TestPut16(2 * (u32)(y * w + x), (u32)((x & 31) | (y & 63) << 5 | ((x + y) & 31) << 11));
}

static KOR_TEST_BGR Expand565(int x, int y)
{
    u32 v = (u32)((x & 31) | (y & 63) << 5 | ((x + y) & 31) << 11);
    return {(int)((v << 3) & 0xF8), (int)((v >> 3) & 0xFC), (int)((v >> 8) & 0xF8)};
}

TEST_F(Present, ScreenshotShowsTheConsoleAroundTheComposedScreen)
{
    PatternPicture(320, 240);
    KOR_LowLevelAPI_SoftRender();
    ASSERT_EQ(g_Screen->w, 660);
    ASSERT_EQ(g_Screen->h, 380);
    std::vector<u8> shot = KOR_TestScreenshot(0, 0, 660, 380);
    ASSERT_EQ(shot.size(), 660u * 380u * 3u);
    int nBad = 0;
    for (int y = 0; y < 380; y++)
        for (int x = 0; x < 660; x++) {
            const u8* s = &shot[((size_t)y * 660 + x) * 3];
            KOR_TEST_BGR got = {s[0], s[1], s[2]};
            bool bScreen = x >= 169 && x <= 488 && y >= 45 && y <= 284;
            KOR_TEST_BGR want = bScreen ? Expand565(x - 169, y - 45) : Pic(x, y);
            if (!(got == want) && nBad++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << " got " << got << " want " << want;
        }
    EXPECT_EQ(nBad, 0);
}

TEST_F(Present, PicturedButtonsPressAndHighlight)
{
    struct Case {
        const char* strName;
        int y1, y2, x1, x2;      // hit rectangle
        int ly1, ly2, lx1, lx2;  // highlight rectangle
        u32 bits;
    };
    for (const Case& c : {
             Case{"volume minus", 224, 243, 39, 69, 223, 243, 38, 79, BTN_VOLDOWN},
             Case{"volume middle", 224, 243, 70, 90, 223, 243, 38, 121, BTN_VOLDOWN | BTN_VOLUP},
             Case{"volume plus", 224, 243, 91, 121, 223, 243, 80, 121, BTN_VOLUP},
             Case{"select", 198, 251, 540, 585, 197, 251, 539, 585, BTN_SELECT},
             Case{"start", 198, 251, 589, 634, 197, 251, 588, 634, BTN_START},
             Case{"up", 82, 106, 64, 95, 81, 106, 63, 95, BTN_UP},
             Case{"down", 149, 173, 64, 95, 148, 173, 63, 95, BTN_DOWN},
             Case{"left", 111, 143, 34, 58, 110, 143, 33, 58, BTN_LEFT},
             Case{"right", 111, 143, 102, 126, 110, 143, 101, 126, BTN_RIGHT},
             Case{"L", 2, 27, 4, 116, 1, 27, 3, 116, BTN_L},
             Case{"R", 2, 27, 542, 654, 1, 27, 541, 654, BTN_R},
             Case{"quit", 191, 237, 3, 15, 190, 237, 2, 15, BTN_QUIT},
             Case{"Y", 78, 108, 567, 597, 77, 108, 566, 597, BTN_Y},
             Case{"X", 146, 176, 567, 597, 145, 176, 566, 597, BTN_X},
             Case{"A", 112, 142, 532, 562, 111, 142, 531, 562, BTN_A},
             Case{"B", 112, 142, 603, 633, 111, 142, 602, 633, BTN_B},
         }) {
        // Hovering darkens the button and presses nothing.
        MoveTo(c.x1, c.y1);
        EXPECT_EQ(g_ulGP2XInputStateWinGUI, 0u) << c.strName;
        EXPECT_GE(Dim(c.lx1, c.ly1, c.lx2, c.ly2), 32) << c.strName << " not darkened";
        EXPECT_EQ(Win(c.lx2 + 1, c.ly2), Pic(c.lx2 + 1, c.ly2)) << c.strName;
        // Holding the left button on it sets its bits, at either corner of its hit rectangle.
        Button(true);
        EXPECT_EQ(g_ulGP2XInputStateWinGUI, c.bits) << c.strName;
        Button(false);
        MoveTo(c.x2, c.y2);
        Button(true);
        EXPECT_EQ(g_ulGP2XInputStateWinGUI, c.bits) << c.strName;
        // Releasing clears the bits on the next frame.
        Button(false);
        EXPECT_EQ(g_ulGP2XInputStateWinGUI, 0u) << c.strName;
    }
}

TEST_F(Present, NoButtonBetweenSelectAndStartOrOnTheBody)
{
    for (int x : {586, 588}) {
        MoveTo(x, 224);
        Button(true);
        EXPECT_EQ(g_ulGP2XInputStateWinGUI, 0u) << x;
        EXPECT_EQ(Win(586, 224), Pic(586, 224));
        EXPECT_EQ(Win(584, 224), Pic(584, 224)) << "select darkened";
        EXPECT_EQ(Win(590, 224), Pic(590, 224)) << "start darkened";
        Button(false);
    }
    // Just outside the A button's hit rectangle.
    MoveTo(531, 112);
    Button(true);
    EXPECT_EQ(g_ulGP2XInputStateWinGUI, 0u);
    Button(false);
}

TEST_F(Present, TVWindowHasNoConsoleAndKeepsTheLastMask)
{
    MoveTo(547, 127);
    Button(true);
    ASSERT_EQ(g_ulGP2XInputStateWinGUI, (u32)BTN_A);
    KOR_TestPlainDisplay(12, 16);
    PatternPicture(360, 240);
    Button(false);
    KOR_LowLevelAPI_SoftRender();
    ASSERT_EQ(g_Screen->w, 720);
    ASSERT_EQ(g_Screen->h, 480);
    EXPECT_EQ(g_ulGP2XInputStateWinGUI, (u32)BTN_A);
    std::vector<u8> shot = KOR_TestScreenshot(0, 0, 720, 480);
    ASSERT_EQ(shot.size(), 720u * 480u * 3u);
    for (int y : {0, 1, 45, 200, 479})
        for (int x : {0, 1, 169, 400, 719}) {
            const u8* s = &shot[((size_t)y * 720 + x) * 3];
            EXPECT_EQ((KOR_TEST_BGR{s[0], s[1], s[2]}), Expand565(x / 2, y / 2)) << x << "," << y;
        }
    // Back on the LCD the mask is the pointer's again.
    KOR_TestPlainDisplay(0, 16);
    MoveTo(329, 355);
    EXPECT_EQ(g_ulGP2XInputStateWinGUI, 0u);
}

static size_t FileSize(const std::string& s)
{
    struct stat st;
    return stat(s.c_str(), &st) == 0 ? (size_t)st.st_size : 0;
}

TEST_F(Present, DumpNamesCountFromTheFirstFrame)
{
    const std::string prefix = s_strDir + "/shot";
    g_nDiskWriteFrameID = 0;
    KOR_SaveOnDisk(1, prefix.c_str());
    for (int i = 0; i < 3; i++)
        KOR_LowLevelAPI_SoftRender();
    KOR_SaveOnDisk(0, prefix.c_str());
    KOR_LowLevelAPI_SoftRender();  // disarmed: no file, the number stays
    for (int i = 0; i < 3; i++) {
        std::string name = KOR_TestDumpName(prefix, i);
        EXPECT_EQ(name, prefix + "_00000" + std::to_string(i) + ".bmp");
        EXPECT_EQ(FileSize(name), 230454u) << name;
        remove(name.c_str());
    }
    EXPECT_EQ(FileSize(KOR_TestDumpName(prefix, 3)), 0u);
    EXPECT_EQ(g_nDiskWriteFrameID, 3);

    // The counter runs on across arming, and from 1000000 on the names have seven digits.
    g_nDiskWriteFrameID = 999999;
    KOR_SaveOnDisk(1, prefix.c_str());
    KOR_LowLevelAPI_SoftRender();
    KOR_LowLevelAPI_SoftRender();
    KOR_SaveOnDisk(0, prefix.c_str());
    EXPECT_EQ(FileSize(prefix + "_999999.bmp"), 230454u);
    EXPECT_EQ(FileSize(prefix + "_1000000.bmp"), 230454u);
    remove((prefix + "_999999.bmp").c_str());
    remove((prefix + "_1000000.bmp").c_str());
    g_nDiskWriteFrameID = 0;
}

TEST_F(Present, DumpIsAValidBMPOfTheScreenOnly)
{
    PatternPicture(320, 240);
    // A hovered button does not reach the dump, nor does the console picture.
    MoveTo(547, 127);
    KOR_TEST_BMP b = KOR_TestComposeAndDump(s_strDir + "/lcd");
    ASSERT_TRUE(b.bRead);
    EXPECT_EQ(b.ulFileLength, 230454u);
    EXPECT_EQ(b.ulFileSize, 230454u);
    EXPECT_EQ(b.ulReserved, 0u);
    EXPECT_EQ(b.ulDataOffset, 54u);
    EXPECT_EQ(b.ulInfoSize, 40u);
    EXPECT_EQ(b.nWidth, 320);
    EXPECT_EQ(b.nHeight, 240);
    EXPECT_EQ(b.usPlanes, 1u);
    EXPECT_EQ(b.usBits, 24u);
    EXPECT_EQ(b.ulCompression, 0u);
    EXPECT_EQ(b.ulImageSize, 230400u);
    EXPECT_EQ(b.ulXPerMetre, 4000u);
    EXPECT_EQ(b.ulYPerMetre, 3000u);
    EXPECT_EQ(b.ulUsed, 0u);
    EXPECT_EQ(b.ulImportant, 0u);
    for (int y : {0, 1, 120, 239})
        for (int x : {0, 1, 160, 319})
            EXPECT_EQ(KOR_TestPixel(b, x, y), Expand565(x, y)) << x << "," << y;

    KOR_TestPlainDisplay(26, 16);
    PatternPicture(360, 288);
    b = KOR_TestComposeAndDump(s_strDir + "/tv");
    ASSERT_TRUE(b.bRead);
    EXPECT_EQ(b.ulFileLength, 3u * 720 * 576 + 54);
    EXPECT_EQ(b.nWidth, 720);
    EXPECT_EQ(b.nHeight, 576);
    EXPECT_EQ(KOR_TestPixel(b, 719, 575), Expand565(359, 287));
    EXPECT_EQ(KOR_TestPixel(b, 3, 0), Expand565(1, 0));
}

TEST_F(Present, DumpThatCannotBeCreatedUsesUpItsNumber)
{
    const int n = g_nDiskWriteFrameID;
    EXPECT_EQ(KOR_LowLevelAPI_SaveBMP((s_strDir + "/no/such/dir/shot").c_str()), 0);
    EXPECT_EQ(g_nDiskWriteFrameID, n + 1);
    // A path longer than any prefix cannot be named: no file, and the number is used up.
    std::string strLong = s_strDir + "/" + std::string(300, 'x');
    EXPECT_EQ(KOR_LowLevelAPI_SaveBMP(strLong.c_str()), 0);
    EXPECT_EQ(g_nDiskWriteFrameID, n + 2);
    EXPECT_EQ(KOR_LowLevelAPI_SaveBMP((s_strDir + "/ok").c_str()), 1);
    EXPECT_EQ(FileSize(KOR_TestDumpName(s_strDir + "/ok", n + 2)), 230454u);
    remove(KOR_TestDumpName(s_strDir + "/ok", n + 2).c_str());
}

TEST_F(Present, SaveOnDiskKeepsAnOverlongPrefixInItsBuffer)
{
    std::string strLong(1000, 'p');
    EXPECT_EQ(KOR_SaveOnDisk(1, strLong.c_str()), KOR_NOT_AVAILABLE);
    EXPECT_EQ(g_bSaveOnDisk, 1u);
    EXPECT_EQ(strlen(g_strSaveFilePath), (size_t)KOR_SAVE_PATH_MAX);
    EXPECT_EQ(KOR_SaveOnDisk(0, "x"), KOR_NOT_AVAILABLE);
    EXPECT_EQ(g_bSaveOnDisk, 0u);
    EXPECT_STREQ(g_strSaveFilePath, "x");
}
