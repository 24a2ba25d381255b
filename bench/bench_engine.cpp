// Cost of the second-core engine on this host: the TV-map build and each pass per output word,
// each beside a plain memcpy of the same output bytes timed in the same run (the pass can be no
// faster than that copy, so the ratio tells how far from the limit it is).
#include <benchmark/benchmark.h>
#include "main940t.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Blocks {
    std::vector<u32> shared = std::vector<u32>(KOR_DUALCORE_MEM_SIZE / 4);
    std::vector<u32> video = std::vector<u32>(KOR_VIDEO_MEM_SIZE / 4);
    DUALCORE_SHARED_MEM* mem() { return (DUALCORE_SHARED_MEM*)shared.data(); }
    u8* vid() { return (u8*)video.data(); }
};

Blocks& Setup(u32 w, u32 h)
{
    static Blocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    for (int i = 0; i < 4096; i++)
        p->lSinTable[i] = 32768 + (s32)(std::sin(i * 6.28318530718 / 4096) * 32767.0);
    p->ulWidth = w;
    p->ulHeight = h;
    p->ulPixelCount = w * h;
    p->ulBufferIndex = 1;
    u32 x = 12345;
    for (u32& px : p->SrcFrame[1].pixels)
        px = (x = x * 1103515245u + 12345u) >> 8;
    BuildTVMap940(p);
    return b;
}

double NsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Times the memcpy of one frame's output bytes as often as the benchmark ran, and reports both.
void Report(benchmark::State& state, Blocks& b, double dNsTotal, u32 ulWords)
{
    static std::vector<u32> s_copy(360 * 288 / 2);
    u32* pFrame = (u32*)(b.vid() + FRAME_BUFFER_OFFSET(1));
    auto t0 = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); i++) {
        std::memcpy(s_copy.data(), pFrame, ulWords * 4);
        benchmark::ClobberMemory();
    }
    double dNsCopy = NsSince(t0);
    double n = (double)state.iterations() * ulWords;
    state.counters["ns_per_word"] = dNsTotal / n;
    state.counters["memcpy_ns_per_word"] = dNsCopy / n;
    state.counters["ratio_to_memcpy"] = dNsTotal / dNsCopy;
}

template <void (*PASS)(const DUALCORE_SHARED_MEM*, u8*)>
void BM_Pass(benchmark::State& state)
{
    Blocks& b = Setup(state.range(0), state.range(1));
    u32 ulWords = (u32)(state.range(0) * state.range(1) / 2);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        PASS(b.mem(), b.vid());
        benchmark::ClobberMemory();
    }
    Report(state, b, NsSince(t0), ulWords);
}

void BM_TVMapBuild(benchmark::State& state)
{
    Blocks& b = Setup(state.range(0), state.range(1));
    u32 ulWords = (u32)(state.range(0) * state.range(1) / 2);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        BuildTVMap940(b.mem());
        benchmark::ClobberMemory();
    }
    Report(state, b, NsSince(t0), ulWords);
}

}  // namespace

BENCHMARK(BM_TVMapBuild)->Args({360, 288})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<PassFx940>)->Name("BM_PassFx")->Args({320, 240})->Args({360, 240})->Args({360, 288})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass<PassFxFast940>)->Name("BM_PassFxFast")->Args({320, 240})->Args({360, 240})->Args({360, 288})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass<PassHD60_940>)->Name("BM_PassHD60")->Args({320, 240})->Args({360, 240})->Args({360, 288})->Unit(benchmark::kMicrosecond);
