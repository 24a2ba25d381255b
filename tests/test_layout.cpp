// Layout of the block shared by the two processors: both sides address it by these offsets.
#include <gtest/gtest.h>
#include "main940t.h"

TEST(SharedBlock, FrameBufferOffsets) {
    EXPECT_EQ(FRAME_BUFFER_OFFSET(0), 0x220000u);
    EXPECT_EQ(FRAME_BUFFER_OFFSET(1), 0x252A00u);
    EXPECT_EQ(FRAME_BUFFER_OFFSET(2), 0x285400u);
    // The largest frame (360x288 RGB565) fits between two buffers.
    EXPECT_GE(FRAME_BUFFER_STEP, 360u * 288u * 2u);
}

TEST(SharedBlock, SourceFramesLieApart) {
    EXPECT_EQ(offsetof(DUALCORE_SHARED_MEM, SrcFrame[1]), 0x1C8000u);
    EXPECT_EQ(offsetof(DUALCORE_SHARED_MEM, SrcFrame[2]), 0x1E3000u);
}
