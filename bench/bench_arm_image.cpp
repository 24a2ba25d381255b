// The second processor's program image on the emulated ARM940T: instructions it executes per
// command (queue handling and the cache clean included) for each pass and output size, beside the
// console's budget for one frame: a 200 MHz processor at 60 frames a second has 3,333,333 cycles,
// and the ARM940T needs at least one cycle an instruction (loads, stores to memory and multiplies
// take more), so the share shown is a lower bound of the frame it takes.
#include <benchmark/benchmark.h>
#include "arm940_emu.h"
#include "arm940_image.h"
#include "main940t.h"
#include "main_trig.h"
#include <vector>

namespace {

constexpr double kFrameBudget = 200e6 / 60;

struct Console {
    std::vector<u8> bank = std::vector<u8>(ARM940_BANK_SIZE);
    std::vector<u8> video = std::vector<u8>(KOR_VIDEO_MEM_SIZE);
    KOR_ARM940_EMU* pEmu = KOR_Arm940EmuCreate(bank.data(), video.data());
    u32 w = 0, h = 0;
    ~Console() { KOR_Arm940EmuFree(pEmu); }
    DUALCORE_SHARED_MEM* mem() { return (DUALCORE_SHARED_MEM*)(bank.data() + ARM940_SHARED_BLOCK_ADDR); }
    u32* hdr() { return mem()->ulQueueHdr; }

    // Loaded and idle, with the tables, a picture and the size set; the map not yet built.
    bool Start(u32 ulW, u32 ulH)
    {
        if (!pEmu || KOR_Arm940EmuLoad(pEmu, g_ucARM940_IMAGE, g_nARM940_IMAGE_SIZE, g_ulARM940_IMAGE_IDLE_PC))
            return false;
        u32* p = hdr();
        for (u32 i = 0; i < 8; i++)
            p[i] = 0;
        p[ARM940_HDR_CAPACITY] = 1000;
        p[ARM940_HDR_RING_CORE] = ARM940_QUEUE_RING_ADDR;
        KOR_BuildSinCosTables();
        DUALCORE_SHARED_MEM* m = mem();
        for (int i = 0; i < 4096; i++) {
            m->lSinTable[i] = g_SIN[i];
            m->lCosTable[i] = g_COS[i];
        }
        m->ulWidth = w = ulW;
        m->ulHeight = h = ulH;
        m->ulPixelCount = ulW * ulH;
        m->ulBufferIndex = 1;
        u32 x = 12345;
        for (u32& px : m->SrcFrame[1].pixels)
            px = (x = x * 1103515245u + 12345u) >> 8;
        return KOR_Arm940EmuRun(pEmu, 0) == KOR_ARM940_IDLE;
    }

    // Instructions the image runs for one command word, from its send to its idle poll.
    u64 Command(u32 ulCmd)
    {
        u32* p = hdr();
        mem()->ulQueueRing[p[ARM940_HDR_WRITE_INDEX]] = ulCmd;
        p[ARM940_HDR_WRITE_INDEX] = p[ARM940_HDR_WRITE_INDEX] + 1 < 1000 ? p[ARM940_HDR_WRITE_INDEX] + 1 : 0;
        p[ARM940_HDR_SENT]++;
        u64 ulBefore = KOR_Arm940EmuInstructions(pEmu);
        if (KOR_Arm940EmuRun(pEmu, 0) != KOR_ARM940_IDLE)
            return 0;
        return KOR_Arm940EmuInstructions(pEmu) - ulBefore;
    }
};

void Report(benchmark::State& state, u64 ulInstructions, u32 w, u32 h)
{
    state.counters["instructions"] = (double)ulInstructions;
    state.counters["per_word"] = (double)ulInstructions / (w * h / 2);
    state.counters["frame_budget"] = kFrameBudget;
    state.counters["budget_share"] = ulInstructions / kFrameBudget;
}

void BM_ImageCommand(benchmark::State& state)
{
    u32 w = (u32)state.range(0), h = (u32)state.range(1), ulCmd = (u32)state.range(2);
    static Console c;
    if (c.w != w || c.h != h) {
        if (!c.Start(w, h) || !c.Command(DUALCORE_CMD_INIT_TV)) {
            state.SkipWithError(KOR_Arm940EmuMessage(c.pEmu));
            return;
        }
    }
    u64 ulInstructions = 0;
    for (auto _ : state) {
        ulInstructions = c.Command(ulCmd);
        if (!ulInstructions) {
            state.SkipWithError(KOR_Arm940EmuMessage(c.pEmu));
            return;
        }
    }
    Report(state, ulInstructions, w, h);
}

// The map is built once per run of the demo, not per frame: shown for scale.
void BM_ImageMapBuild(benchmark::State& state)
{
    u32 w = (u32)state.range(0), h = (u32)state.range(1);
    Console c;
    u64 ulInstructions = 0;
    for (auto _ : state) {
        if (!c.Start(w, h) || !(ulInstructions = c.Command(DUALCORE_CMD_INIT_TV))) {
            state.SkipWithError(KOR_Arm940EmuMessage(c.pEmu));
            return;
        }
    }
    Report(state, ulInstructions, w, h);
}

void Sizes(benchmark::internal::Benchmark* b, bool bPasses)
{
    for (auto wh : {std::pair{320, 240}, std::pair{360, 240}, std::pair{360, 288}}) {
        if (!bPasses) {
            b->Args({wh.first, wh.second});
            continue;
        }
        for (int cmd : {DUALCORE_CMD_TV_FX, DUALCORE_CMD_TV_FX_FAST, DUALCORE_CMD_HD60})
            b->Args({wh.first, wh.second, cmd});
    }
}

}  // namespace

BENCHMARK(BM_ImageCommand)->ArgNames({"w", "h", "cmd"})->Apply([](auto* b) { Sizes(b, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMapBuild)->ArgNames({"w", "h"})->Apply([](auto* b) { Sizes(b, false); })
    ->Unit(benchmark::kMillisecond)->Iterations(1);
