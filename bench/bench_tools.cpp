// bench_tools.cpp -- the memory tools on the sizes the demo moves: a 360x288 RGB565 frame cleared
// word by word, frames copied at matching and at mismatched alignments, and a cursor image
// assembled from bit blocks; and the integer trigonometry the effects call per pixel row.
#include <benchmark/benchmark.h>
#include <vector>
#include "kor_lowLevel.h"
#include "main_trig.h"

static const u32 FRAME_BYTES = 360 * 288 * 2;

static void BM_FastMemsetFrame(benchmark::State& state)
{
    std::vector<u32> frame(FRAME_BYTES / 4);
    for (auto _ : state) {
        KOR_FAST_MEMSET(frame.data(), 0x12345678, FRAME_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FRAME_BYTES);
}
BENCHMARK(BM_FastMemsetFrame);

// Argument: byte offset of the destination against the source (0 moves words, 1 bytes).
static void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<u8> src(FRAME_BYTES + 8, 7), dst(FRAME_BYTES + 8);
    const int offset = (int)state.range(0);
    for (auto _ : state) {
        KOR_MEMCPY(dst.data() + offset, src.data(), FRAME_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FRAME_BYTES);
}
BENCHMARK(BM_MemcpyFrame)->Arg(0)->Arg(1);

// The volume control's digit: 22 bits wide, 13 rows, into a 64-bit-pitch cursor image.
static void BM_BlockCopyDigit(benchmark::State& state)
{
    std::vector<u8> image(1024), digit(3 * 13, 0x5A);
    for (auto _ : state) {
        KOR_BLKMEMCPY(image.data(), 1258, 64, digit.data(), 22, 13);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockCopyDigit);

static void BM_IntSinFast(benchmark::State& state)
{
    KOR_BuildSinCosTables();
    int acc = 0;
    for (auto _ : state) {
        for (int a = 0; a < 3600; a += 7)
            acc += _intsinFast(4096, a, 3600);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * (3600 / 7 + 1));
}
BENCHMARK(BM_IntSinFast);
