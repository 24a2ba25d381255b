// Title scene: the dropping strips over the terminal, the tint that spares grey pixels, the
// sliding subtitle bands and the fade to the floor's blue-grey, at the scene's own times.
#include <gtest/gtest.h>
#include "dp_testCode.h"
#include "intro.h"
#include "main_trig.h"
#include <cstdlib>
#include <vector>

namespace {

const int FW = 160, FH = 120;
const u32 UNDER = 0x00ABCDEF;  // stands for the terminal picture under the title

u32 Title(int x, int y)
{
    const u8* p = TITLE + (y * FW + x) * 3;
    return p[0] | (u32)p[1] << 8 | (u32)p[2] << 16;
}

int MaxChannelDiff(u32 a, u32 b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs((int)((a >> s) & 255) - (int)((b >> s) & 255)));
    return d;
}

class TitleScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KOR_BuildSinCosTables(); }
    std::vector<u32> frame = std::vector<u32>(FW * FH, UNDER);
    void draw(int t)
    {
        std::fill(frame.begin(), frame.end(), UNDER);
        Draw_Title(frame.data(), t);
    }
    u32 at(int x, int y) { return frame[y * FW + x]; }
    // Rows from the top of a strip that still show the picture underneath (-1: strip untouched).
    int stripDrop(int s)
    {
        int off = 0;
        while (off < FH && at(16 * s, off) == UNDER)
            off++;
        return off == FH ? -1 : off;
    }
};

}  // namespace

TEST_F(TitleScene, TheTitlePictureHoldsWhatTheTintReliesOn) {
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < FW; x++)
            ASSERT_GE(TITLE[(y * FW + x) * 3], TITLE[(y * FW + x) * 3 + 1]) << x << "," << y;
    for (int y : {88, 107, 119})
        for (int x = 0; x < FW; x++)
            ASSERT_EQ(Title(x, y), 0xDDDDDDu) << x << "," << y;
}

TEST_F(TitleScene, StripsDropInOneAfterAnother) {
    draw(29500);  // u = 0: strip 0 hangs 180 rows low and draws nothing
    for (int i = 0; i < FW * FH; i++)
        ASSERT_EQ(frame[i], UNDER);
    draw(29500 + 158);
    EXPECT_EQ(stripDrop(0), -1);
    draw(29500 + 159);
    EXPECT_GE(stripDrop(0), 100);
    EXPECT_EQ(stripDrop(1), -1);
    draw(29500 + 608);
    EXPECT_EQ(stripDrop(9), -1);
    draw(29500 + 609);
    EXPECT_GE(stripDrop(9), 0);

    // Wherever a strip hangs, its rows below the drop are the picture's rows from the top.
    for (int u = 200; u <= 3999; u += 37) {
        draw(29500 + u);
        for (int s = 0; s < 10; s++) {
            int off = stripDrop(s);
            if (off < 0)
                continue;
            for (int y = off; y < FH; y++)
                for (int x = 16 * s; x < 16 * s + 16; x++) {
                    int k = y - off;
                    ASSERT_EQ(at(x, y), k < 70 ? Title(x, k) : 0xDDDDDDu) << "u " << u << " strip " << s << " row " << y;
                }
        }
    }
    draw(33400);
    for (int s = 0; s < 10; s++)
        EXPECT_EQ(stripDrop(s), 0) << "strip " << s << " should rest by 33400";
}

TEST_F(TitleScene, TintSparesGreysAndGrowsWithBlueOverGreen) {
    draw(33500);  // m = 1: nearly the plain picture, bands still off the picture
    for (int y = 0; y < FH; y++)
        for (int x = 0; x < FW; x++) {
            if (y >= 70)
                ASSERT_EQ(at(x, y), 0xDDDDDDu) << x << "," << y;
            else
                ASSERT_LE(MaxChannelDiff(at(x, y), Title(x, y)), 1) << x << "," << y;
        }
    draw(38000);  // m = 255: the strongest tint
    int greys = 0, tinted = 0;
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < FW; x++) {
            const u8* p = TITLE + (y * FW + x) * 3;
            if (p[0] == p[1]) {
                ASSERT_LE(MaxChannelDiff(at(x, y), Title(x, y)), 1) << "grey pixel " << x << "," << y;
                greys++;
            } else if (p[0] - p[1] > 100) {
                tinted += MaxChannelDiff(at(x, y), Title(x, y)) > 8;
            }
        }
    EXPECT_GT(greys, 500) << "the chrome letters are grey";
    EXPECT_GT(tinted, 500) << "the strongly blue pixels take the moving colours";
}

TEST_F(TitleScene, BandsStandThreePixelsOffAtTheMiddle) {
    draw(38000);  // w = 4500: q = -3
    for (int k = 0; k < 18; k++) {
        for (int x = 0; x < 157; x++)
            ASSERT_EQ(at(x, 70 + k), Title(x + 3, 70 + k)) << "band 1 row " << k << " column " << x;
        for (int x = 157; x < FW; x++)
            ASSERT_EQ(at(x, 70 + k), 0xDDDDDDu);
        for (int x = 0; x < 3; x++)
            ASSERT_EQ(at(x, 89 + k), 0xDDDDDDu);
        for (int x = 3; x < FW; x++)
            ASSERT_EQ(at(x, 89 + k), Title(x - 3, 89 + k)) << "band 2 row " << k << " column " << x;
    }
    for (int y : {88, 107, 119})
        for (int x = 0; x < FW; x++)
            ASSERT_EQ(at(x, y), 0xDDDDDDu);
}

TEST_F(TitleScene, BandsAreOnThePictureOnlyWhileTheySlide) {
    auto bandsShown = [&](int w) {
        draw(33500 + w);
        for (int y = 70; y < 107; y++)
            for (int x = 0; x < FW; x++)
                if (at(x, y) != 0xDDDDDDu)
                    return true;
        return false;
    };
    EXPECT_FALSE(bandsShown(987));
    EXPECT_TRUE(bandsShown(988));
    EXPECT_TRUE(bandsShown(8027));
    EXPECT_FALSE(bandsShown(8028));
    EXPECT_FALSE(bandsShown(9000));  // part time 42500, the last tint frame
}

TEST_F(TitleScene, FadesToTheFloorsBlueGrey) {
    draw(42501);  // f = 0: the untinted title over plain grey, each channel x 255 >> 8
    for (int y = 0; y < FH; y++)
        for (int x = 0; x < FW; x++) {
            u32 src = y < 70 ? Title(x, y) : 0xDDDDDDu, want = 0;
            for (int s = 0; s < 24; s += 8)
                want |= ((((src >> s) & 255) * 255) >> 8) << s;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
    for (int t : {43500, 45000, 46499}) {
        draw(t);
        for (int i = 0; i < FW * FH; i++)
            ASSERT_EQ(frame[i], 0x324174u) << "t " << t << " pixel " << i;
    }
    // Halfway the picture lies between the two.
    draw(43000);
    int between = 0;
    for (int x = 0; x < FW; x++)
        between += MaxChannelDiff(at(x, 100), 0x324174u) > 20 && MaxChannelDiff(at(x, 100), 0xDDDDDDu) > 20;
    EXPECT_EQ(between, FW);
}
