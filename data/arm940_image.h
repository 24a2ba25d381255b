// arm940_image.h -- the second processor's program image, as the console program embeds it, and
// the rule by which the main processor hands it command words.
//
// The image is raw ARMv4T code linked for the second processor's address 0 (the start of its 6 MB
// bank); the loader copies all g_nARM940_IMAGE_SIZE bytes there, initialises the queue header and
// releases the processor from reset.
//
// The command queue across the two processors
// --------------------------------------------
// The ARM940T and the ARM920T share no atomic read-modify-write (SWP locks the bus for one access
// of one processor only), so no queue word may be changed by both sides: a load, add and store
// on one side that straddles the other side's store of the same word loses that store. Every word
// of the header (DUALCORE_ITEM_HDR, at second-core address 0x100FE0; ring at 0x100040) therefore
// has one writer while the second processor runs:
//   main processor:   ulWriteIndex (+0x00), ulSentCount (+0x10), the ring words;
//   second processor: ulReadIndex (+0x04), ulProcessedCount (+0x14), ulPendingCount (+0x08);
//   the loader, while the second processor is held in reset: everything, including ulCapacity
//   (+0x0C) and the two ring addresses (+0x18, +0x1C).
// The number of words pending is ulSentCount - ulProcessedCount (unsigned, modulo 2^32: it stays
// right across the counters' wrap). ulPendingCount is kept by the second processor as a copy of
// that difference after each command, for anyone who only looks; nobody waits on it.
//
// The main processor sends a word (KOR_DualCoreSendCmd):
//   1. wait while ulSentCount - ulProcessedCount >= ulCapacity (the ring is full);
//   2. store the word at ring[ulWriteIndex];
//   3. ulWriteIndex = ulWriteIndex + 1, or 0 when that reaches ulCapacity;
//   4. ulSentCount = ulSentCount + 1, stored last: this store hands the word over, so the ring
//      word of step 2 must reach memory before it (plain stores in program order do on the
//      console's uncached mapping; a host thread uses a release store).
// It waits for the second processor to be idle (KOR_WaitArm940T) while ulSentCount differs from
// ulProcessedCount, and reads the two counts straight from their fields.
//
// The second processor, for each word:
//   1. spins until ulSentCount differs from ulProcessedCount;
//   2. reads ring[ulReadIndex] through the core-side ring address and advances ulReadIndex;
//   3. performs the command;
//   4. cleans and invalidates its data cache and drains its write buffer, so that the frame buffer
//      or map is in memory;
//   5. ulCmdDone = 1;
//   6. ulPendingCount = ulSentCount - (ulProcessedCount + 1), then ulProcessedCount + 1 stored:
//      only now is the slot free for the main processor.
#pragma once
#include "kor_types.h"

extern const u8 g_ucARM940_IMAGE[];
extern const u32 g_nARM940_IMAGE_SIZE;
// Address of the image's idle poll (the load of ulSentCount while nothing is pending): lets an
// emulator of the second processor stop when it has run out of work.
extern const u32 g_ulARM940_IMAGE_IDLE_PC;

// Second-core addresses of what the image uses.
enum : u32 {
    ARM940_SHARED_BLOCK_ADDR = 0x00100000,
    ARM940_QUEUE_RING_ADDR = 0x00100040,
    ARM940_QUEUE_HDR_ADDR = 0x00100FE0,
    ARM940_VIDEO_ADDR = 0x00800000,
    ARM940_BANK_SIZE = 0x00600000,
    ARM940_STACK_TOP = 0x000FFFFC,
};

// Word offsets of the queue header's fields.
enum : u32 {
    ARM940_HDR_WRITE_INDEX = 0,
    ARM940_HDR_READ_INDEX = 1,
    ARM940_HDR_PENDING = 2,
    ARM940_HDR_CAPACITY = 3,
    ARM940_HDR_SENT = 4,
    ARM940_HDR_PROCESSED = 5,
    ARM940_HDR_RING_SEND = 6,
    ARM940_HDR_RING_CORE = 7,
};
