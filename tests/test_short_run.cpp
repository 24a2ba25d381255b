// test_short_run.cpp -- the real program in real time for the first fifteen seconds of the
// presentation, on an X server of its own with SDL's disk audio driver capturing the sound: it
// ends on the quit key with status 0, the sanitizers of the build say nothing, and no 10-second
// stretch of the captured sound is silent. The whole 196.6 s run is tools/full_run.sh.
#include <gtest/gtest.h>
#include "window_util.h"
#include "test_music_util.h"
#include <fcntl.h>

namespace {

const char* const PROGRAM = KOR_BINARY_DIR "/Zyla_Korvalune";
constexpr int RATE = 44100;       // the desktop's mixing rate, 16-bit stereo
constexpr int RUN_SECONDS = 15;

// The program in dir with its output in files there and its sound captured to sound.raw.
pid_t StartProgram(const std::string& dir)
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (chdir(dir.c_str()) != 0)
        _exit(120);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir + "/sound.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "20", 1);  // about one buffer's time: close to real time
    // What the X and SDL libraries keep for the life of the process is not the program's leak.
    FILE* pSupp = fopen("lsan.supp", "w");
    if (pSupp) {
        fputs("leak:libX11.so\nleak:libSDL-1.2.so\n", pSupp);
        fclose(pSupp);
        setenv("LSAN_OPTIONS", "suppressions=lsan.supp:print_suppressions=0", 1);
    }
    int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    execl(PROGRAM, PROGRAM, (char*)nullptr);
    _exit(121);
}

// The exit status once the program has ended, -1000 while it runs.
int Ended(pid_t pid)
{
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) != pid)
        return -1000;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
}

std::string XTool(const std::string& strArgs)
{
    std::string out;
    MusicTestRun("timeout 20 xdotool " + strArgs + " 2>/dev/null", &out);
    return out.substr(0, out.find('\n'));
}

}  // namespace

TEST(ShortRun, FifteenSecondsEndOnTheQuitKeyCleanlyWithSound)
{
    ASSERT_EQ(access(PROGRAM, X_OK), 0) << PROGRAM;
    std::string out;
    ASSERT_EQ(MusicTestRun("command -v Xvfb xdotool", &out), 0) << "needs Xvfb and xdotool";
    const pid_t pidX = KOR_TestStartPrivateX();
    ASSERT_GT(pidX, 0) << "no X server";
    const std::string dir = MusicTestTempDir();
    const pid_t pid = StartProgram(dir);
    const std::string wid = XTool("search --sync --name '^Zyla by Korvalune$'");
    EXPECT_FALSE(wid.empty()) << "no window";

    // Fifteen seconds of the presentation; the program must not end before.
    int status = -1000;
    for (int ms = 0; ms < RUN_SECONDS * 1000 && status == -1000; ms += 50) {
        usleep(50000);
        status = Ended(pid);
    }
    EXPECT_EQ(status, -1000) << "ended by itself before the quit key";
    // The key is held for a few frames so that the once-a-frame poll sees it; a key lost on the
    // way is sent again.
    for (int i = 0; i < 5 && status == -1000 && !wid.empty(); i++) {
        XTool("keydown --window " + wid + " Escape");
        usleep(250000);
        XTool("keyup --window " + wid + " Escape");
        for (int ms = 0; ms < 5000 && status == -1000; ms += 50) {
            usleep(50000);
            status = Ended(pid);
        }
    }
    if (status == -1000) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    kill(pidX, SIGTERM);
    waitpid(pidX, nullptr, 0);

    const std::string strOut = MusicTestReadFile(dir + "/stdout.txt");
    const std::string strErr = MusicTestReadFile(dir + "/stderr.txt");
    EXPECT_EQ(status, 0) << strOut << strErr;
    EXPECT_EQ(strOut.rfind("Zyla_Korvalune.exe [/?] [/music]\n", 0), 0u) << strOut;
    for (const char* strReport : {"Sanitizer", "runtime error", "LeakSanitizer"})
        EXPECT_EQ(strErr.find(strReport), std::string::npos) << strErr;

    // Every 10-second stretch of what was captured carries sound.
    const std::string raw = MusicTestReadFile(dir + "/sound.raw");
    MUSIC_PCM pcm = {{}, RATE, ""};
    pcm.samples.resize(raw.size() / 4 * 2);
    memcpy(pcm.samples.data(), raw.data(), pcm.samples.size() * 2);
    const double dSeconds = (double)pcm.samples.size() / 2 / RATE;
    EXPECT_GE(dSeconds, 10.0) << "too little sound captured";
    for (int s = 0; s + 10 <= (int)dSeconds; s++) {
        double dRms = MusicTestRmsDb(pcm, s, s + 10);
        EXPECT_GT(dRms, -60.0) << "silent from " << s << " s";
    }
    MusicTestRemoveTree(dir);
}
