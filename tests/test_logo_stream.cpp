// test_logo_stream.cpp -- the embedded logo stream has the exact shape that the opening logo part
// and its timing rely on: token, pixel and skip counts, the rows and columns it covers, the
// classes and intensities it uses and the zero padding of its storage.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "dp_splashkor.h"
#include "korlogo.h"

namespace {

struct STREAM_SHAPE {
    int nTokens = 0, nPixels = 0, nSkips = 0, nLongestSkip = 0, nPositions = 0;
    int nMinRow = 1 << 30, nMaxRow = -1, nMinCol = 1 << 30, nMaxCol = -1;
    int nMinI = 16, nMaxI = -1, nMaxStripEntry = -1;
    std::set<int> classes;
    std::set<int> rows;
    bool bIntoSkipRange = false;  // a pixel token whose value lies among the skips
};

STREAM_SHAPE Measure(const u16* tokens, size_t nWords)
{
    STREAM_SHAPE s;
    for (size_t i = 0; i < nWords; i++) {
        u16 t = tokens[i];
        s.nTokens++;
        if (t == 0)
            break;
        if (t < 0x600) {
            s.nSkips++;
            s.nLongestSkip = std::max<int>(s.nLongestSkip, t);
            s.nPositions += t;
            continue;
        }
        int I = t >> 12, cls = (t >> 8) & 15, base = t & 0xFF;
        int row = s.nPositions / 360, col = s.nPositions % 360;
        s.nMinRow = std::min(s.nMinRow, row), s.nMaxRow = std::max(s.nMaxRow, row);
        s.nMinCol = std::min(s.nMinCol, col), s.nMaxCol = std::max(s.nMaxCol, col);
        s.nMinI = std::min(s.nMinI, I), s.nMaxI = std::max(s.nMaxI, I);
        s.nMaxStripEntry = std::max<int>(s.nMaxStripEntry, (int)(((base + CLASS_OFFSET[cls]) * 85) >> 8));
        s.classes.insert(cls);
        s.rows.insert(row);
        s.nPixels++;
        s.nPositions++;
    }
    return s;
}

TEST(LogoStream, HasTheStatedCounts)
{
    STREAM_SHAPE s = Measure(g_pKorLogo, KORLOGO_WORDS);
    EXPECT_EQ(s.nTokens, 3903);
    EXPECT_EQ(s.nPixels, 3399);
    EXPECT_EQ(s.nSkips, 503);
    EXPECT_EQ(s.nLongestSkip, 789);
}

TEST(LogoStream, CoversExactlyThirtyNineRows)
{
    STREAM_SHAPE s = Measure(g_pKorLogo, KORLOGO_WORDS);
    EXPECT_EQ(s.nPositions, 39 * 360);
    EXPECT_EQ(s.nMinRow, 2);
    EXPECT_EQ(s.nMaxRow, 38);
    EXPECT_EQ(s.nMinCol, 0);
    EXPECT_EQ(s.nMaxCol, 359);
    // Every row from the first to the last holds ink: the signature has no empty band.
    EXPECT_EQ(s.rows.size(), 37u);
}

TEST(LogoStream, ClassesAndIntensitiesInRange)
{
    STREAM_SHAPE s = Measure(g_pKorLogo, KORLOGO_WORDS);
    EXPECT_EQ(s.nMinI, 1) << "no pixel of intensity 0, and the faintest edges are kept";
    EXPECT_EQ(s.nMaxI, 15);
    EXPECT_EQ(s.classes, (std::set<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(s.nMaxStripEntry, 460) << "the logo reads the strip up to entry 460";
}

TEST(LogoStream, StorageIsPaddedWithZeros)
{
    EXPECT_EQ(sizeof(g_pKorLogo), 8424u);
    STREAM_SHAPE s = Measure(g_pKorLogo, KORLOGO_WORDS);
    for (size_t i = (size_t)s.nTokens; i < KORLOGO_WORDS; i++)
        ASSERT_EQ(g_pKorLogo[i], 0) << "word " << i;
    // Little-endian storage: the first token is the leading skip.
    const u8* bytes = (const u8*)g_pKorLogo;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 789);
}

TEST(LogoStream, LetterRegionsRunLeftToRightAcrossTheStrip)
{
    // The bands sweep along the strip; the letters light in turn only if each class sits, on
    // average, right of the class before it in the picture.
    double sum[16] = {}, n[16] = {};
    int pos = 0;
    for (const u16* t = g_pKorLogo; *t; t++) {
        if (*t < 0x600) {
            pos += *t;
            continue;
        }
        int cls = (*t >> 8) & 15;
        if (cls != 6) {
            sum[cls] += pos % 360;
            n[cls] += 1;
        }
        pos++;
    }
    for (int c = 15; c > 7; c--)
        EXPECT_LT(sum[c] / n[c], sum[c - 1] / n[c - 1]) << "class " << c;
}

}  // namespace
