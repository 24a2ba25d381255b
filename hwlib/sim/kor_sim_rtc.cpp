// kor_sim_rtc.cpp -- the simulated real-time clock: a seconds counter (32-bit register 0x0C04)
// and 1024 ticks a second in the low 10 bits of 32-bit register 0x0C08. Time moves on with every
// read of the tick register, so a program that polls the clock sees it run, and a test sees the
// same readings every time.
#include "kor_sim.h"

enum : u32 { RTC_SECONDS = 0x0C04, RTC_TICKS = 0x0C08, SCRIPT_MAX = 64 };

static u64 s_ulTicks;          // ticks since the clock's zero
static u32 s_ulStep;           // ticks a read of the tick register moves it on
static u32 s_ulScript[SCRIPT_MAX];
static u32 s_nScript, s_nScriptPos;
static u32 s_ulScriptSeconds;

static u32 ReadSeconds(u32, u32)
{
    return s_nScriptPos < s_nScript ? s_ulScriptSeconds : (u32)(s_ulTicks >> 10);
}

static u32 ReadTicks(u32, u32 ulStored)
{
    if (s_nScriptPos < s_nScript) {
        u32 v = s_ulScript[s_nScriptPos++];
        if (s_nScriptPos == s_nScript)
            s_ulTicks = (u64)s_ulScriptSeconds << 10 | (v & 0x3FF);
        return v;
    }
    // The register's upper bits are not the counter's: whatever is stored there reads back.
    u32 v = (ulStored & ~0x3FFu) | (u32)(s_ulTicks & 0x3FF);
    s_ulTicks += s_ulStep;
    return v;
}

void KOR_SimRtcReset()
{
    s_ulTicks = 0;
    s_ulStep = 1;
    s_nScript = s_nScriptPos = 0;
    KOR_SimHook32(RTC_SECONDS, ReadSeconds);
    KOR_SimHook32(RTC_TICKS, ReadTicks);
}

void KOR_SimRtcSet(u32 ulSeconds, u32 ulTicks) { s_ulTicks = (u64)ulSeconds << 10 | (ulTicks & 0x3FF); }
void KOR_SimRtcStep(u32 ulTicksPerRead) { s_ulStep = ulTicksPerRead; }

void KOR_SimRtcScript(u32 ulSeconds, const u32* pulTicks, u32 nCount)
{
    s_nScript = nCount < SCRIPT_MAX ? nCount : SCRIPT_MAX;
    for (u32 i = 0; i < s_nScript; i++)
        s_ulScript[i] = pulTicks[i];
    s_nScriptPos = 0;
    s_ulScriptSeconds = ulSeconds;
}
