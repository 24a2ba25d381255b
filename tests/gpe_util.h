// gpe_util.h -- helpers of the console back end's tests on the simulated console: a fresh unit for
// every test, the library started and ended around it, and the register writes as a list.
#pragma once
#include "kor_gp2x.h"
#include "kor_lowLevel.h"
#include "kor_sim.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <vector>

struct RegWrite {
    u32 ulOffset;
    u32 ulValue;
    bool operator==(const RegWrite&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const RegWrite& w)
{
    char s[32];
    snprintf(s, sizeof(s), "{0x%04X, 0x%04X}", w.ulOffset, w.ulValue);
    return os << s;
}

// The register writes to one block logged since the last clear, in order.
inline std::vector<RegWrite> BlockWrites(u32 ulBlock)
{
    u32 n;
    const KOR_SIM_WRITE* p = KOR_SimWrites(&n);
    std::vector<RegWrite> v;
    for (u32 i = 0; i < n; i++)
        if (p[i].ulBlock == ulBlock)
            v.push_back({p[i].ulOffset, p[i].ulValue});
    return v;
}

inline std::vector<RegWrite> IoWrites() { return BlockWrites(KOR_SIM_IO); }

// A unit as the firmware hands it over; the library's start is the test's to make.
class GpeSim : public ::testing::Test {
protected:
    void SetUp() override { KOR_SimReset(); }
    void TearDown() override
    {
        if (g_nMemFd != -1)
            KOR_FreeLowLevelAPI(0);
        KOR_SimReset();
    }
    static void Start() { ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK); }
};

// The library started on the unit.
class GpeLib : public GpeSim {
protected:
    void SetUp() override
    {
        GpeSim::SetUp();
        Start();
        KOR_SimClearWrites();
    }
};
