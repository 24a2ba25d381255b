// kor_sim_files.cpp -- the device files and firmware files the console back end opens: "/dev/mem",
// the input devices "/dev/input/event0".."3" and the touch screen as byte streams that a test
// feeds (reads never wait: an empty stream reads as nothing), the firmware's version file, and the
// menu program, whose start is recorded instead of run.
#include "kor_sim.h"
#include <cerrno>
#include <cstring>
#include <stdio_ext.h>
#include <string>

enum : u32 { INPUT_DEVICES = 4 };

struct SimDevice {
    const char* strPath;
    int nFd;
    bool bPresent;
    bool bOpen;
    int nFlags;       // of the last attempt to open it, -1 before
    std::string data; // bytes not yet read
};

static SimDevice s_devices[] = {
    {"/dev/mem", KOR_SIM_FD_MEM, true, false, -1, {}},
    {"/dev/touchscreen/wm97xx", KOR_SIM_FD_TOUCH, false, false, -1, {}},
    {"/dev/input/event0", KOR_SIM_FD_INPUT0 + 0, true, false, -1, {}},
    {"/dev/input/event1", KOR_SIM_FD_INPUT0 + 1, true, false, -1, {}},
    {"/dev/input/event2", KOR_SIM_FD_INPUT0 + 2, true, false, -1, {}},
    {"/dev/input/event3", KOR_SIM_FD_INPUT0 + 3, true, false, -1, {}},
};
enum : u32 { DEV_MEM = 0, DEV_TOUCH = 1, DEV_INPUT0 = 2 };

static std::string s_strFailOpen;
static bool s_bVersionFile;
static std::string s_strVersion;
static KOR_SIM_PROGRAM s_program;

void KOR_SimFilesReset()
{
    for (SimDevice& d : s_devices) {
        d.bPresent = d.nFd != KOR_SIM_FD_TOUCH;
        d.bOpen = false;
        d.nFlags = -1;
        d.data.clear();
    }
    s_strFailOpen.clear();
    s_bVersionFile = true;
    s_strVersion = "2.1.1\n";
    memset(&s_program, 0, sizeof(s_program));
}

static SimDevice* ByPath(const char* strPath)
{
    for (SimDevice& d : s_devices)
        if (strcmp(d.strPath, strPath) == 0)
            return &d;
    return nullptr;
}

static SimDevice* ByFd(int nFd)
{
    for (SimDevice& d : s_devices)
        if (d.nFd == nFd && d.bOpen)
            return &d;
    return nullptr;
}

int KOR_SimOpen(const char* strPath, int nFlags)
{
    SimDevice* d = ByPath(strPath);
    if (d)
        d->nFlags = nFlags;
    if (!d || !d->bPresent || s_strFailOpen == strPath) {
        errno = ENOENT;
        return -1;
    }
    d->bOpen = true;
    return d->nFd;
}

long KOR_SimRead(int nFd, void* pBuf, u32 ulBytes)
{
    SimDevice* d = ByFd(nFd);
    if (!d) {
        errno = EBADF;
        return -1;
    }
    if (d->data.empty()) {
        errno = EAGAIN;
        return -1;
    }
    size_t n = ulBytes < d->data.size() ? ulBytes : d->data.size();
    memcpy(pBuf, d->data.data(), n);
    d->data.erase(0, n);
    return (long)n;
}

void KOR_SimClose(int nFd)
{
    if (SimDevice* d = ByFd(nFd))
        d->bOpen = false;
}

FILE* KOR_SimOpenText(const char* strPath)
{
    if (strcmp(strPath, "/usr/gp2x/version") != 0 || !s_bVersionFile)
        return nullptr;
    // An empty file still needs a buffer to read from; its terminator reads as no field.
    return fmemopen((void*)s_strVersion.c_str(), s_strVersion.size() + 1, "r");
}

void KOR_SimStartProgram(const char* strDir, const char* strPath)
{
    s_program.nStarts++;
    snprintf(s_program.strDir, sizeof(s_program.strDir), "%s", strDir);
    snprintf(s_program.strPath, sizeof(s_program.strPath), "%s", strPath);
    s_program.nStdoutPending = __fpending(stdout);
}

void KOR_SimFailOpen(const char* strPath) { s_strFailOpen = strPath ? strPath : ""; }

void KOR_SimSetInputDevice(u32 n, bool bPresent)
{
    if (n < INPUT_DEVICES)
        s_devices[DEV_INPUT0 + n].bPresent = bPresent;
}

void KOR_SimFeedInputDevice(u32 n, const void* pData, u32 ulBytes)
{
    if (n < INPUT_DEVICES)
        s_devices[DEV_INPUT0 + n].data.append((const char*)pData, ulBytes);
}

void KOR_SimSetTouchScreen(bool bPresent) { s_devices[DEV_TOUCH].bPresent = bPresent; }

void KOR_SimFeedTouchScreen(const void* pData, u32 ulBytes)
{
    s_devices[DEV_TOUCH].data.append((const char*)pData, ulBytes);
}

void KOR_SimSetVersionFile(const char* strText)
{
    s_bVersionFile = strText != nullptr;
    s_strVersion = strText ? strText : "";
}

int KOR_SimOpenFlags(const char* strPath)
{
    SimDevice* d = ByPath(strPath);
    return d ? d->nFlags : -1;
}

u32 KOR_SimOpenDescriptors()
{
    u32 n = 0;
    for (SimDevice& d : s_devices)
        n += d.bOpen;
    return n;
}

const KOR_SIM_PROGRAM* KOR_SimProgram() { return &s_program; }
