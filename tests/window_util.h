// window_util.h -- helpers of the window tests: the real X window behind the SDL surface, input
// sent to it through xdotool, and screenshots of what the X server shows. Header only.
#pragma once
#include "kor_lowLevel.h"
#include "main940t.h"
#include "env_util.h"
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Starts a virtual X server of the test program's own and points DISPLAY at it, so that the
// pointer and the keyboard focus are the program's alone while other test programs run beside it.
// The server picks a free display itself and tells it once it accepts connections. Returns its
// process id, or 0 (DISPLAY unchanged) when there is no Xvfb.
static inline pid_t KOR_TestStartPrivateX()
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        char strFd[16];
        snprintf(strFd, sizeof strFd, "%d", fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", strFd, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return 0;
    }
    char strNum[32] = {};
    size_t n = 0;
    pollfd pfd = {fds[0], POLLIN, 0};
    while (n < sizeof strNum - 1 && poll(&pfd, 1, 10000) > 0) {
        ssize_t got = read(fds[0], strNum + n, sizeof strNum - 1 - n);
        if (got <= 0)
            break;
        n += (size_t)got;
        if (strchr(strNum, '\n'))
            break;
    }
    close(fds[0]);
    if (n == 0 || !strchr(strNum, '\n')) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    char strDisplay[40];
    snprintf(strDisplay, sizeof strDisplay, ":%d", atoi(strNum));
    setenv("DISPLAY", strDisplay, 1);
    return pid;
}

// The library is started once for the whole test program: the window stays open throughout.
// With bPrivateX the program gets an X server of its own (pointer and keyboard tests).
class KOR_TestLibraryEnv : public ::testing::Environment {
public:
    explicit KOR_TestLibraryEnv(bool bPrivateX = false) : m_bPrivateX(bPrivateX) {}
    void SetUp() override
    {
        if (m_bPrivateX)
            m_pidX = KOR_TestStartPrivateX();
        KOR_TestEnvMustStart(KOR_InitLowLevelAPI("Zyla window test") == KOR_OK, "KOR_InitLowLevelAPI");
    }
    void TearDown() override
    {
        KOR_FreeLowLevelAPI(0);
        if (m_pidX > 0) {
            kill(m_pidX, SIGTERM);
            waitpid(m_pidX, nullptr, 0);
        }
    }

private:
    bool m_bPrivateX;
    pid_t m_pidX = 0;
};

// Puts every layer back into its plain state in the LCD mode at the given depth: only the RGB
// layer through region 5, neutral colour adjustment, no gamma, the dump disarmed.
static inline void KOR_TestPlainDisplay(u32 ulMode = 0, u32 ulDepth = 16)
{
    KOR_SetDisplayMode(ulMode, ulDepth);
    for (u32 r = 1; r <= 5; r++)
        KOR_SetRGBRegionOperation(r, r == 5, 1, 0, 0, 0, 0, 0, 0);
    KOR_SetRGBStartAddress(0);
    KOR_MoveCursor(0, 0);
    KOR_SetRGBRegionColorKey(0);
    KOR_SetOSDPlane(0, 0, 0);
    KOR_SetSPUPlane(0, 0, 0, 0, 0);
    KOR_EnableGamma(0);
    KOR_SetYUVVideoPlanePriority(1);
    KOR_SetYUVBrightness(0);
    KOR_SetYUVContrast(0);
    for (u32 q = 0; q < 4; q++)
        KOR_SetYUVSaturationAndHUE(q, 128, 0);
    for (u32 f = 0; f < 2; f++)
        for (u32 a = 0; a < 2; a++)
            KOR_SetYUVVideoPlaneScaler(f, a, 1024, 1024);
    KOR_SaveOnDisk(0, "");
    memset(g_GP2X_VIDEO_BASE_PTR, 0, KOR_VIDEO_MEM_SIZE);
}

// A fresh directory for the files of one test program.
static inline std::string KOR_TestTempDir()
{
    char strDir[] = "/tmp/kor_test_XXXXXX";
    const char* p = mkdtemp(strDir);
    return p ? std::string(p) : std::string("/tmp");
}

// SDL's view of its X window; false when there is none.
static inline bool KOR_TestWMInfo(SDL_SysWMinfo* pInfo)
{
    SDL_VERSION(&pInfo->version);
    return SDL_GetWMInfo(pInfo) > 0;
}

// The X window of the SDL window, 0 when there is none.
static inline unsigned long KOR_TestWindowId()
{
    SDL_SysWMinfo info;
    return KOR_TestWMInfo(&info) ? (unsigned long)info.info.x11.window : 0;
}

// The window manager's frame of it: the window that takes the keyboard focus and the close request.
static inline unsigned long KOR_TestFrameWindowId()
{
    SDL_SysWMinfo info;
    return KOR_TestWMInfo(&info) ? (unsigned long)info.info.x11.wmwindow : 0;
}

// Runs xdotool with the arguments made from the format.
static inline int KOR_TestXdo(const char* strFormat, ...)
{
    va_list ap, ap2;
    va_start(ap, strFormat);
    va_copy(ap2, ap);
    int n = vsnprintf(nullptr, 0, strFormat, ap);
    va_end(ap);
    std::string strArgs(n > 0 ? (size_t)n : 0, ' ');
    vsnprintf(strArgs.data(), strArgs.size() + 1, strFormat, ap2);
    va_end(ap2);
    return system(("xdotool " + strArgs + " >/dev/null 2>&1").c_str());
}

static inline bool KOR_TestHaveXdo()
{
    return system("command -v xdotool >/dev/null 2>&1") == 0;
}

// What the X server shows of the window: w x h pixels from (x, y), 3 bytes blue, green, red.
// Empty when it cannot be had.
static inline std::vector<u8> KOR_TestScreenshot(int x, int y, int w, int h)
{
    std::vector<u8> out;
    SDL_SysWMinfo info;
    if (!KOR_TestWMInfo(&info))
        return out;
    // Xlib is already in the process through SDL; only its symbols are looked up.
    void* pLib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!pLib)
        pLib = dlopen("libX11.so.6", RTLD_NOW);
    if (!pLib)
        return out;
    typedef XImage* (*PFN_GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    typedef int (*PFN_Sync)(Display*, Bool);
    PFN_GetImage pfnGetImage = (PFN_GetImage)dlsym(pLib, "XGetImage");
    PFN_Sync pfnSync = (PFN_Sync)dlsym(pLib, "XSync");
    if (!pfnGetImage || !pfnSync)
        return out;
    info.info.x11.lock_func();
    Display* pDisplay = info.info.x11.display;
    pfnSync(pDisplay, False);
    XImage* pImage = pfnGetImage(pDisplay, info.info.x11.window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (pImage) {
        out.resize((size_t)w * h * 3);
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++) {
                unsigned long p = XGetPixel(pImage, i, j);
                u8* q = &out[((size_t)j * w + i) * 3];
                q[0] = (u8)((p & pImage->blue_mask) >> __builtin_ctzl(pImage->blue_mask));
                q[1] = (u8)((p & pImage->green_mask) >> __builtin_ctzl(pImage->green_mask));
                q[2] = (u8)((p & pImage->red_mask) >> __builtin_ctzl(pImage->red_mask));
            }
        XDestroyImage(pImage);
    }
    info.info.x11.unlock_func();
    return out;
}

// A 24-bit BMP file as the frame dump writes it: its header fields and its rows top-down.
typedef struct {
    bool bRead;
    size_t ulFileLength;
    u32 ulFileSize, ulReserved, ulDataOffset, ulInfoSize;
    s32 nWidth, nHeight;
    u32 usPlanes, usBits, ulCompression, ulImageSize, ulXPerMetre, ulYPerMetre, ulUsed, ulImportant;
    std::vector<u8> pixels;  // top row first, 3 bytes blue, green, red
} KOR_TEST_BMP;

static inline u32 KOR_TestLE(const u8* p, int n)
{
    u32 v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = v << 8 | p[i];
    return v;
}

static inline KOR_TEST_BMP KOR_TestReadBMP(const std::string& strPath)
{
    KOR_TEST_BMP b = {};
    FILE* f = fopen(strPath.c_str(), "rb");
    if (!f)
        return b;
    std::vector<u8> data;
    u8 buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    fclose(f);
    b.ulFileLength = data.size();
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M')
        return b;
    const u8* h = data.data();
    b.ulFileSize = KOR_TestLE(h + 2, 4);
    b.ulReserved = KOR_TestLE(h + 6, 4);
    b.ulDataOffset = KOR_TestLE(h + 10, 4);
    b.ulInfoSize = KOR_TestLE(h + 14, 4);
    b.nWidth = (s32)KOR_TestLE(h + 18, 4);
    b.nHeight = (s32)KOR_TestLE(h + 22, 4);
    b.usPlanes = KOR_TestLE(h + 26, 2);
    b.usBits = KOR_TestLE(h + 28, 2);
    b.ulCompression = KOR_TestLE(h + 30, 4);
    b.ulImageSize = KOR_TestLE(h + 34, 4);
    b.ulXPerMetre = KOR_TestLE(h + 38, 4);
    b.ulYPerMetre = KOR_TestLE(h + 42, 4);
    b.ulUsed = KOR_TestLE(h + 46, 4);
    b.ulImportant = KOR_TestLE(h + 50, 4);
    const size_t ulRow = 3 * (size_t)(b.nWidth > 0 ? b.nWidth : 0);
    const size_t ulRows = b.nHeight > 0 ? (size_t)b.nHeight : 0;
    if (b.ulDataOffset != 54 || data.size() < 54 + ulRow * ulRows)
        return b;
    b.pixels.resize(ulRow * ulRows);
    for (size_t i = 0; i < ulRows; i++)  // stored bottom-up
        memcpy(&b.pixels[i * ulRow], &data[54 + (ulRows - 1 - i) * ulRow], ulRow);
    b.bRead = true;
    return b;
}

// The dump's file name for number n.
static inline std::string KOR_TestDumpName(const std::string& strPrefix, int n)
{
    char str[600];
    snprintf(str, sizeof str, "%s_%.6d.bmp", strPrefix.c_str(), n);
    return str;
}

// Composes one frame with the dump armed and reads the picture back from the file it wrote.
static inline KOR_TEST_BMP KOR_TestComposeAndDump(const std::string& strPrefix)
{
    const int n = g_nDiskWriteFrameID;
    KOR_SaveOnDisk(1, strPrefix.c_str());
    KOR_LowLevelAPI_SoftRender();
    KOR_SaveOnDisk(0, strPrefix.c_str());
    KOR_TEST_BMP b = KOR_TestReadBMP(KOR_TestDumpName(strPrefix, n));
    remove(KOR_TestDumpName(strPrefix, n).c_str());
    return b;
}

// One pixel of a picture, for comparisons that print what differs.
struct KOR_TEST_BGR {
    int b, g, r;
    bool operator==(const KOR_TEST_BGR& o) const { return b == o.b && g == o.g && r == o.r; }
};
static inline std::ostream& operator<<(std::ostream& os, const KOR_TEST_BGR& c)
{
    return os << "(b " << c.b << ", g " << c.g << ", r " << c.r << ")";
}

static inline KOR_TEST_BGR KOR_TestPixel(const KOR_TEST_BMP& b, int x, int y)
{
    if (!b.bRead || x < 0 || y < 0 || x >= b.nWidth || y >= b.nHeight)
        return {-1, -1, -1};
    const u8* p = &b.pixels[((size_t)y * b.nWidth + x) * 3];
    return {p[0], p[1], p[2]};
}

// The colour that a grey Y (chroma 128) becomes with the neutral colour adjustment.
static inline KOR_TEST_BGR KOR_TestGrey(int Y)
{
    int v = 298 * (Y - 16) / 256;
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    return {v, v, v};
}

// Little-endian stores into video memory.
static inline void KOR_TestPut8(u32 off, u32 v) { g_GP2X_VIDEO_BASE_PTR[off] = (u8)v; }
static inline void KOR_TestPut16(u32 off, u32 v)
{
    KOR_TestPut8(off, v);
    KOR_TestPut8(off + 1, v >> 8);
}
static inline void KOR_TestPut32(u32 off, u32 v)
{
    KOR_TestPut16(off, v);
    KOR_TestPut16(off + 2, v >> 16);
}

// A gamma table that maps every level of every component to v.
static inline void KOR_TestFlatGamma(u32 v)
{
    u32 gamma[256];
    for (u32 i = 0; i < 256; i++)
        gamma[i] = v | v << 8 | v << 16;
    KOR_SetGamma(0, gamma, 256);
    KOR_EnableGamma(1);
}

// Tests of one window: the plain display before each, and frames read back through the dump
// into a directory of the test program's own.
class KOR_TestWindowFixture : public ::testing::Test {
protected:
    static std::string s_strDir;
    static void SetUpTestSuite() { s_strDir = KOR_TestTempDir(); }
    static void TearDownTestSuite() { rmdir(s_strDir.c_str()); }
    void SetUp() override
    {
        ASSERT_NE(g_Screen, nullptr);
        KOR_TestPlainDisplay();
    }
    KOR_TEST_BMP Frame()
    {
        KOR_TEST_BMP b = KOR_TestComposeAndDump(s_strDir + "/frame");
        EXPECT_TRUE(b.bRead);
        return b;
    }
};
inline std::string KOR_TestWindowFixture::s_strDir;
