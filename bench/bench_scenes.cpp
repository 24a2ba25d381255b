// What each scene of the presentation costs per frame, as a share of the 16.7 ms of a 60 Hz frame
// (the counter of_frame, 1 being the whole frame): the main processor's drawing (the part's own frame step over the
// scene's stretch of the timeline, the opening logo's paint), the second processor's conversion of
// the picture (the scene's command run on this thread), and the desktop composition of the frame
// (KOR_LowLevelAPI_SoftRender with the layers the presentation sets: the RGB layer through region 5
// at 16 bits on the LCD). Needs an X display (xvfb-run); times are the main thread's processor time,
// so the composition's 2 ms sleep after presenting is not in them.
#include <benchmark/benchmark.h>
#include "dp_splashkor.h"
#include "dp_testCode.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main_trig.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// A stretch of the timeline: part time of the main effects part, or demo time for the logo.
struct SCENE {
    const char* strName;
    bool bLogo;
    u32 ulFrom, ulTo;  // [from, to)
    u32 ulCmd;         // the second processor's command for its pictures
};

const SCENE s_scenes[] = {
    {"logo", true, 0, 10001, 0},
    {"noise", false, 0, 3000, DUALCORE_CMD_TV_FX},
    {"crt_intro", false, 3000, 7000, DUALCORE_CMD_HD60},
    {"terminal", false, 7000, 29500, DUALCORE_CMD_TV_FX},
    {"title", false, 29500, 41500, DUALCORE_CMD_TV_FX},
    {"ball_cube", false, 41500, 61500, DUALCORE_CMD_TV_FX},
    {"xray_mix", false, 61500, 72500, DUALCORE_CMD_TV_FX},
    {"gears", false, 72500, 88500, DUALCORE_CMD_TV_FX},
    {"checker", false, 88500, 102500, DUALCORE_CMD_TV_FX},
    {"greetings", false, 102500, 148500, DUALCORE_CMD_TV_FX},
    {"tunnel", false, 148500, 160500, DUALCORE_CMD_TV_FX},
    {"finale", false, 160500, 186500, DUALCORE_CMD_TV_FX},
};

// The library, the tables, the TV map and the part's start-up, once: what the player does before
// its frame loop, with the second processor's first command run on this thread.
bool Started()
{
    static int s_nState = 0;
    if (s_nState)
        return s_nState > 0;
    s_nState = -1;
    if (KOR_InitLowLevelAPI("Zyla scene benchmark") != KOR_OK)
        return false;
    KOR_SetDisplayMode(DISPLAY_MODE_LCD, 16);
    precalc_sincos();
    KOR_DP_SplashKor_Init(DISPLAY_MODE_LCD);
    KOR_DP_TestCode_Reset();
    KOR_DP_TestCode_Init(DISPLAY_MODE_LCD);
    KOR_Arm940T_Main(DUALCORE_CMD_INIT_TV);
    KOR_LowLevelAPI_InitDualCoreQueue();
    s_nState = 1;
    return true;
}

double ThreadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The share of a 60 Hz frame that one iteration took of this thread's processor time, measured
// from dStart.
void ReportShare(benchmark::State& state, double dStart)
{
    const double dPerFrame = (ThreadSeconds() - dStart) / (double)state.iterations();
    state.counters["of_frame"] = dPerFrame * 60;
}

// Next frame time of a scene, cycling through its stretch at 60 Hz.
u32 NextTime(const SCENE& s, u32* pulFrame)
{
    u32 t = s.ulFrom + (u32)((u64)(*pulFrame)++ * 1000 / 60);
    if (t >= s.ulTo) {
        *pulFrame = 1;
        t = s.ulFrom;
    }
    return t;
}

// One frame of the scene drawn by the main processor, as the frame loop paints it.
void DrawFrame(const SCENE& s, u32 t)
{
    if (s.bLogo) {
        KOR_DP_SplashKor_Paint(t, 10100, DISPLAY_MODE_LCD);
        return;
    }
    // The second processor has finished; the queue is kept from filling up.
    KOR_SharedMem()->ulCmdDone = 1;
    KOR_LowLevelAPI_InitDualCoreQueue();
    TestCode_OldTVFilter(t);
}

void BM_Draw(benchmark::State& state, const SCENE* s)
{
    if (!Started()) {
        state.SkipWithError("the library did not start (no X display?)");
        return;
    }
    // The first paint sets the part's RGB regions up.
    KOR_SharedMem()->ulCmdDone = 1;
    KOR_DP_TestCode_Paint(s->ulFrom, 186500, DISPLAY_MODE_LCD);
    u32 ulFrame = 0;
    const double dStart = ThreadSeconds();
    for (auto _ : state)
        DrawFrame(*s, NextTime(*s, &ulFrame));
    ReportShare(state, dStart);
}

void BM_Convert(benchmark::State& state, const SCENE* s)
{
    if (!Started()) {
        state.SkipWithError("the library did not start (no X display?)");
        return;
    }
    // A picture of the scene to convert, from the middle of its stretch.
    DrawFrame(*s, (s->ulFrom + s->ulTo) / 2);
    const double dStart = ThreadSeconds();
    for (auto _ : state) {
        KOR_Arm940T_Main((int)s->ulCmd);
        benchmark::ClobberMemory();
    }
    ReportShare(state, dStart);
}

void BM_Compose(benchmark::State& state, const SCENE* s)
{
    if (!Started()) {
        state.SkipWithError("the library did not start (no X display?)");
        return;
    }
    // The scene's frame on screen: drawn, converted and shown as in the frame loop.
    u32 ulFrame = 0;
    for (int i = 0; i < 3; i++) {
        DrawFrame(*s, NextTime(*s, &ulFrame));
        if (!s->bLogo)
            KOR_Arm940T_Main((int)s->ulCmd);
    }
    const double dStart = ThreadSeconds();
    for (auto _ : state)
        KOR_LowLevelAPI_SoftRender();
    ReportShare(state, dStart);
}

const bool s_bRegistered = [] {
    for (const SCENE& s : s_scenes) {
        benchmark::RegisterBenchmark((std::string("draw/") + s.strName).c_str(), BM_Draw, &s)
            ->Unit(benchmark::kMillisecond);
        if (!s.bLogo)
            benchmark::RegisterBenchmark((std::string("convert/") + s.strName).c_str(), BM_Convert, &s)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("compose/") + s.strName).c_str(), BM_Compose, &s)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
