// The whole presentation rendered offline, as a multiple of real time (the counter x_real_time):
// the program's entry plays the 196,600 ms on a 60 Hz clock that moves only when a frame ends,
// the second processor's thread converting each frame before the next is painted, and the
// compositor filling the window's surface in memory (SDL's window without a display).
#include <benchmark/benchmark.h>
#include "../tests/presentation_util.h"
#include <chrono>

namespace {

void BM_WholePresentation(benchmark::State& state)
{
    char strDir[] = "/tmp/kor_bench_XXXXXX";
    if (!mkdtemp(strDir)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    double dSeconds = 0;
    int nFrames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        PRES_RUN run = KOR_PresRun({}, std::string(strDir) + "/last");
        dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(dSeconds);
        nFrames = run.nPasses;
        for (const PRES_SHOT& shot : run.shots)
            remove(shot.strPath.c_str());
        if (run.nExit != 0 || run.nMainPassesWithoutCmd != 0)
            state.SkipWithError("the run did not play through");
    }
    rmdir(strDir);
    state.counters["x_real_time"] = PRES_DEMO_LENGTH / 1000.0 / dSeconds;
    state.counters["frames"] = nFrames;
    state.counters["ms_per_frame"] = dSeconds * 1000 / nFrames;
}

// The entry's statics (the parts' first-call state) are the program's own: one run per process.
BENCHMARK(BM_WholePresentation)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
