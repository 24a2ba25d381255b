// test_music_run.cpp -- the music of the real program: "/MUSIC" writing the module out, and a run
// under a private X server with SDL's disk audio driver capturing exactly what the demo plays,
// while the menu pauses and resumes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "main_music.h"
#include "test_music_util.h"
#include "window_util.h"

namespace {

const char* const USAGE = "Zyla_Korvalune.exe [/?] [/music]";
constexpr size_t BYTES_PER_SECOND = 44100 * 4;  // 16-bit stereo at the desktop's mixing rate

// The program in dir; the audio goes to the given SDL driver, the disk driver's into capture.raw
// there.
pid_t StartProgram(const std::string& dir, const char* arg, const std::string& display, const char* audio)
{
    KOR_PROG_ENV env = {{"SDL_DISKAUDIOFILE", dir + "/capture.raw"},
                        {"SDL_DISKAUDIODELAY", "20"}};  // about one buffer's time: close to real time
    // In the sanitizer build, what the X and SDL libraries keep for the process's lifetime is not
    // ours to report; without this the leak report would end the program with status 1.
    FILE* supp = fopen((dir + "/lsan.supp").c_str(), "w");
    if (supp) {
        fputs("leak:libX11.so\nleak:libSDL-1.2.so\n", supp);
        fclose(supp);
        env.push_back({"LSAN_OPTIONS", "suppressions=lsan.supp:print_suppressions=0"});
    }
    std::vector<std::string> args;
    if (arg)
        args.push_back(arg);
    return KOR_ProgStart(dir, args, display, audio, env);
}

// Holds a key for a few frames, so that the program's once-a-frame poll sees it down.
void PressKey(const std::string& display, const std::string& wid, const char* key)
{
    KOR_ProgXdo(display, "keydown --window " + wid + " " + key);
    usleep(250000);
    KOR_ProgXdo(display, "keyup --window " + wid + " " + key);
}

size_t FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (size_t)st.st_size : 0;
}

// Waits until the file holds at least n bytes; false when it does not within the limit.
bool WaitForSize(const std::string& path, size_t n, int nLimitMs)
{
    for (int t = 0; t < nLimitMs; t += 20) {
        if (FileSize(path) >= n)
            return true;
        usleep(20000);
    }
    return false;
}

// Peak and mean square of 16-bit samples in [from, to) bytes of the capture.
struct LEVEL {
    int nPeak;
    double dRmsDb;
};
LEVEL Level(const std::string& raw, size_t from, size_t to)
{
    MUSIC_PCM pcm = {{}, 44100, ""};
    to = std::min(to, raw.size()) & ~(size_t)3;
    from &= ~(size_t)3;
    if (to > from) {
        pcm.samples.resize((to - from) / 2);
        memcpy(pcm.samples.data(), raw.data() + from, to - from);
    }
    size_t frames = pcm.samples.size() / 2;
    return {MusicTestPeak(pcm, 0, frames), MusicTestRmsDb(pcm, 0, (double)frames / 44100)};
}

// An X server of the test's own: keys reach the program's window, whatever other test programs
// do on theirs.
class MusicProgram : public ::testing::Test {
protected:
    pid_t pidX = 0;
    std::string display;
    std::string dir;
    void SetUp() override
    {
        ASSERT_EQ(access(KOR_PROG_PATH, X_OK), 0) << "needs " << KOR_PROG_PATH;
        ASSERT_TRUE(KOR_ProgHaveTools("Xvfb xdotool")) << "needs Xvfb and xdotool";
        pidX = KOR_TestStartPrivateX();
        ASSERT_GT(pidX, 0) << "no X server";
        display = getenv("DISPLAY");
        dir = MusicTestTempDir();
        ASSERT_FALSE(dir.empty()) << "no scratch directory";
    }
    // The program's window; when there is none, the program is ended and the test fails.
    std::string Window(pid_t pid)
    {
        std::string wid = KOR_ProgFindWindow(display, pid);
        if (wid.empty()) {
            KOR_ProgWait(pid, 0);
            ADD_FAILURE() << "no window; output: " << MusicTestReadFile(dir + "/stdout.txt");
        }
        return wid;
    }
    // Escape ends the demo; it must end cleanly, with its music having started.
    void QuitCleanly(pid_t pid, const std::string& wid)
    {
        PressKey(display, wid, "Escape");
        int status = KOR_ProgWait(pid, 20000);
        std::string out = MusicTestReadFile(dir + "/stdout.txt") + MusicTestReadFile(dir + "/stderr.txt");
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("Could not init sound"), std::string::npos) << out;
    }
    void TearDown() override
    {
        if (pidX > 0) {
            kill(pidX, SIGTERM);
            waitpid(pidX, nullptr, 0);
        }
        MusicTestRemoveTree(dir);
    }
};

TEST_F(MusicProgram, ExtractWritesTheModuleAndExits)
{
    pid_t pid = StartProgram(dir, "/MUSIC", display, "dummy");
    EXPECT_EQ(KOR_ProgWait(pid, 30000), 0);
    std::string out = MusicTestReadFile(dir + "/stdout.txt");
    EXPECT_EQ(out.rfind(std::string(USAGE) + "\n", 0), 0u) << out;
    const std::string last = "Music ripped -- Enjoy!!!\n";
    ASSERT_GE(out.size(), last.size()) << out;
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
    std::string file = MusicTestReadFile(dir + "/Ripple Cloud.it");
    ASSERT_EQ(file.size(), 205065u);
    EXPECT_EQ(memcmp(file.data(), g_MUSIC_MAIN, 205065), 0);
    EXPECT_EQ(FileSize(dir + "/capture.raw"), 0u) << "nothing is played on the way out";
}

TEST_F(MusicProgram, ExtractWhereTheFileCannotBeCreatedFails)
{
    ASSERT_EQ(mkdir((dir + "/Ripple Cloud.it").c_str(), 0755), 0);
    pid_t pid = StartProgram(dir, "/MUSIC", display, "dummy");
    EXPECT_EQ(KOR_ProgWait(pid, 30000), 255);
    std::string out = MusicTestReadFile(dir + "/stdout.txt");
    const std::string last = "Error: could not write on disk.\n";
    ASSERT_GE(out.size(), last.size()) << out;
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
}

TEST_F(MusicProgram, ExtractOnAFullDiskFailsAndLeavesNothing)
{
    ASSERT_EQ(symlink("/dev/full", (dir + "/Ripple Cloud.it").c_str()), 0);
    pid_t pid = StartProgram(dir, "/MUSIC", display, "dummy");
    EXPECT_EQ(KOR_ProgWait(pid, 30000), 255);
    std::string out = MusicTestReadFile(dir + "/stdout.txt");
    EXPECT_NE(out.find("Error: could not write on disk.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Music ripped"), std::string::npos) << out;
    struct stat st;
    EXPECT_NE(lstat((dir + "/Ripple Cloud.it").c_str(), &st), 0);
}

// The music really plays through SDL's audio: the disk driver captures it. Opening the menu
// pauses it (silence), Play resumes it, Escape ends the program cleanly.
TEST_F(MusicProgram, PlaysThroughSdlAudioAndTheMenuPausesIt)
{
    const std::string capture = dir + "/capture.raw";
    pid_t pid = StartProgram(dir, nullptr, display, "disk");
    std::string wid = Window(pid);
    if (wid.empty())
        return;
    bool bPlayed = WaitForSize(capture, 3 * BYTES_PER_SECOND, 30000);
    std::string raw = MusicTestReadFile(capture);
    LEVEL playing = Level(raw, BYTES_PER_SECOND / 2, raw.size());
    EXPECT_TRUE(bPlayed) << "only " << raw.size() << " bytes captured";
    EXPECT_GT(playing.nPeak, 300) << "the opening is quiet, but not silent";
    EXPECT_GT(playing.dRmsDb, -65.0);

    PressKey(display, wid, "Next");  // the console's Start: opens the menu
    // What was mixed before the pause may still be in the driver's buffers: skip a second.
    size_t paused = FileSize(capture) + BYTES_PER_SECOND;
    bool bGrew = WaitForSize(capture, paused + 2 * BYTES_PER_SECOND, 30000);
    raw = MusicTestReadFile(capture);
    LEVEL silent = Level(raw, paused, paused + 2 * BYTES_PER_SECOND);
    EXPECT_TRUE(bGrew) << "the output stopped instead of going silent";
    EXPECT_EQ(silent.nPeak, 0) << "the open menu pauses the music";

    PressKey(display, wid, "Next");  // Start again: Play, the menu closes
    size_t resumed = FileSize(capture) + BYTES_PER_SECOND;
    WaitForSize(capture, resumed + 2 * BYTES_PER_SECOND, 30000);
    raw = MusicTestReadFile(capture);
    LEVEL again = Level(raw, resumed, resumed + 2 * BYTES_PER_SECOND);
    EXPECT_GT(again.nPeak, 300) << "Play resumes the music";

    QuitCleanly(pid, wid);
}

// With SDL's dummy driver (what the other tests use) the music library starts and plays
// into nothing; the program runs and ends as usual.
TEST_F(MusicProgram, DummyAudioIsHarmless)
{
    pid_t pid = StartProgram(dir, nullptr, display, "dummy");
    std::string wid = Window(pid);
    if (wid.empty())
        return;
    sleep(2);
    QuitCleanly(pid, wid);
}

// No usable audio device: the library's SDL driver fails to open, the program says so and ends
// without crashing.
TEST_F(MusicProgram, MissingAudioDeviceIsReportedNotFatal)
{
    pid_t pid = StartProgram(dir, nullptr, display, "no-such-audio-driver");
    int status = KOR_ProgWait(pid, 30000);
    std::string out = MusicTestReadFile(dir + "/stdout.txt") + MusicTestReadFile(dir + "/stderr.txt");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Could not init sound: "), std::string::npos) << out;
}

}  // namespace
