// test_trig.cpp -- the sine and cosine tables and the integer trigonometry read through them.
#include <gtest/gtest.h>
#include <cmath>
#include "main_trig.h"

class Trig : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KOR_BuildSinCosTables(); }
};

TEST_F(Trig, TablesHoldTheTellingRows)
{
    struct Case { int i; s32 sin, cos; };
    for (Case c : {Case{0, 32768, 65535}, Case{1, 32818, 65535}, Case{256, 45307, 63022}, Case{512, 55938, 55902},
                   Case{1023, 65535, 32768}, Case{1024, 65535, 32768}, Case{1536, 55902, 9598},
                   Case{2047, 32768, 1}, Case{2048, 32768, 1}, Case{3071, 1, 32768}, Case{4095, 32768, 65535}}) {
        EXPECT_EQ(g_SIN[c.i], c.sin) << "g_SIN[" << c.i << "]";
        EXPECT_EQ(g_COS[c.i], c.cos) << "g_COS[" << c.i << "]";
    }
}

TEST_F(Trig, TablesEqualFullPrecisionTurn)
{
    // The short 2 pi of the build must not change a single entry.
    for (int i = 0; i < 1024; i++) {
        s32 v = (s32)(std::sin(2.0 * M_PI * i / 4096.0) * 32768.0);
        ASSERT_EQ(g_SIN[i], 32768 + v) << i;
        ASSERT_EQ(g_SIN[2047 - i], 32768 + v) << i;
        ASSERT_EQ(g_SIN[2048 + i], 32768 - v) << i;
        ASSERT_EQ(g_SIN[4095 - i], 32768 - v) << i;
    }
    for (int i = 0; i < 4096; i++) {
        ASSERT_GE(g_SIN[i], 1) << i;
        ASSERT_LE(g_SIN[i], 65535) << i;
        ASSERT_EQ(g_COS[i], g_SIN[(i + 1024) & 4095]) << i;
    }
}

TEST_F(Trig, RoundedFunctionsGiveWorkedValues)
{
    struct Case { int (*fn)(int, int, int); const char* name; int amp, num, den, want; };
    for (Case c : {Case{_intsin, "sin", 100, 1, 4, 100}, Case{_intsin, "sin", 100, 1, 8, 71},
                   Case{_intsin, "sin", 100, 1, 2, 0}, Case{_intsin, "sin", 1000, 3, 4, -1000},
                   Case{_intcos, "cos", 256, 0, 4, 256}, Case{_intcos, "cos", 256, 1, 4, 0},
                   Case{_intsinFast, "sinFast", 100, 1, 4, 99}, Case{_intsinFast, "sinFast", 100, 1, 8, 70},
                   Case{_intcosFast, "cosFast", 100, 0, 1, 99}, Case{_intcosFast, "cosFast", 100, 1, 2, -100}})
        EXPECT_EQ(c.fn(c.amp, c.num, c.den), c.want) << c.name << "(" << c.amp << ", " << c.num << "/" << c.den << ")";
}

TEST_F(Trig, Cos1024GivesWorkedValues)
{
    struct Case { int num, den, want; };
    for (Case c : {Case{0, 1, 1023}, Case{1, 2, -1024}, Case{1, 4, 0}})
        EXPECT_EQ(_intcosFast1024(c.num, c.den), c.want) << c.num << "/" << c.den;
}

TEST_F(Trig, WholeTurnsAndNegativeAnglesWrapIntoTheTable)
{
    for (int den : {4, 7, 3600})
        for (int turns : {1, 2, 5}) {
            EXPECT_EQ(_intsin(300, turns * den, den), _intsin(300, 0, den)) << den << " x" << turns;
            EXPECT_EQ(_intcosFast(300, turns * den, den), _intcosFast(300, 0, den)) << den << " x" << turns;
        }
    // A quarter turn back is the same angle as three quarters forward (quotient -1024 & 4095).
    EXPECT_EQ(_intsinFast(1000, -1, 4), _intsinFast(1000, 3, 4));
    EXPECT_EQ(_intsin(1000, -900, 3600), -1000);
}

TEST_F(Trig, FullAmplitudeDoesNotOverflow)
{
    // 2 x 32768 x 65535 + 0x8000 is above 2^31: it must be formed without a signed overflow.
    // The peak entry is 65535, so even the rounded form stays one below the amplitude.
    EXPECT_EQ(_intsin(32768, 1, 4), 32767);
    EXPECT_EQ(_intsinFast(32768, 1, 4), 32767);
    EXPECT_EQ(_intcos(32768, 0, 1), 32767);
    EXPECT_EQ(_intsin(32768, 3, 4), -32767);
    EXPECT_EQ(_intsin(32768, 1, 8), 23170);
    // The largest exact angle: |num| just below 2^19.
    EXPECT_EQ(_intsinFast(1000, 524287, 524288), _intsinFast(1000, 4095, 4096));
}
