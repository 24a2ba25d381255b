// program_util.h -- the real program run from a test: started in a scratch directory of its own
// with its output in files there, waited for within a limit, and driven on an X display with
// xdotool. Header only.
#pragma once
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

static const char* const KOR_PROG_PATH = KOR_BINARY_DIR "/Zyla_Korvalune";

// The whole file, empty when it cannot be read.
static inline std::string KOR_ProgReadFile(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

// A fresh directory /tmp/<strPrefix>XXXXXX; empty when none can be made, never a shared one, so
// that removing it afterwards cannot take other files with it.
static inline std::string KOR_ProgTempDir(const char* strPrefix)
{
    std::string tmpl = std::string("/tmp/") + strPrefix + "XXXXXX";
    const char* p = mkdtemp(tmpl.data());
    return p ? std::string(p) : std::string();
}

// Removes a directory that KOR_ProgTempDir made, with everything in it.
static inline void KOR_ProgRemoveTree(const std::string& dir)
{
    if (dir.empty())
        return;
    nftw(
        dir.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// Runs a shell command; its standard output goes to *pOut. Returns the exit status.
static inline int KOR_ProgShell(const std::string& cmd, std::string* pOut)
{
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    pOut->clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        pOut->append(buf, n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Whether every one of the space-separated programs is on the path.
static inline bool KOR_ProgHaveTools(const std::string& names)
{
    std::string out;
    return KOR_ProgShell("command -v " + names + " 2>/dev/null", &out) == 0;
}

// Environment variables the program gets beyond the display and the audio driver.
typedef std::vector<std::pair<std::string, std::string>> KOR_PROG_ENV;

// Starts the program in dir with its standard output and error in stdout.txt and stderr.txt
// there; an empty display starts it with none.
static inline pid_t KOR_ProgStart(const std::string& dir, const std::vector<std::string>& args,
                                  const std::string& display, const char* strAudioDriver,
                                  const KOR_PROG_ENV& env = {})
{
    fflush(nullptr);  // what the test has buffered is not written twice
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (chdir(dir.c_str()) != 0)
        _exit(120);
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", strAudioDriver, 1);
    for (const auto& e : env)
        setenv(e.first.c_str(), e.second.c_str(), 1);
    int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    std::string prog = KOR_PROG_PATH;
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(121);
}

// Waits for the program up to the limit: its exit status, or -1000 when it did not end. Unless
// bStop is false, one that did not end is stopped: SDL turns SIGTERM into a quit request, so a
// program that is merely stuck still ends in order and leaves its output; one that does not
// react is killed.
static inline int KOR_ProgWait(pid_t pid, int nLimitMs, bool bStop = true)
{
    for (int waited = 0; waited <= nLimitMs; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        usleep(20000);
    }
    if (!bStop)
        return -1000;
    kill(pid, SIGTERM);
    for (int waited = 0; waited < 5000; waited += 20) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return -1000;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1000;
}

// Runs xdotool with the arguments on the display; the first line it prints. The time limit
// keeps a server that stopped answering from holding the test.
static inline std::string KOR_ProgXdo(const std::string& display, const std::string& args)
{
    std::string out;
    KOR_ProgShell("DISPLAY=" + display + " timeout 20 xdotool " + args + " 2>/dev/null", &out);
    return out.substr(0, out.find('\n'));
}

// The program's own window, found by its process id (other test programs may have windows of
// the same name open); empty when it ends or shows none within 30 s. A server shared with tests
// that open and close windows all the time fails a search that meets a window as it goes away:
// it is simply tried again.
static inline std::string KOR_ProgFindWindow(const std::string& display, pid_t pid)
{
    for (int waited = 0; waited < 30000; waited += 200) {
        std::string wid = KOR_ProgXdo(display, "search --pid " + std::to_string(pid));
        if (!wid.empty())
            return wid;
        siginfo_t info = {};
        if (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            break;  // ended without a window; its status is left for KOR_ProgWait
        usleep(200000);
    }
    return "";
}
