// sim_twowire_tv.h -- our stand-in for the TV encoder on the simulated console: a two-wire bus
// device on GPIO port B (data pin 0, clock pin 1) that follows the open-drain lines as the
// program drives them, answers to the write address 0x8A and the read address 0x8B, and holds a
// 256-byte register file with the status bits the program polls. Every transaction is logged.
#pragma once
#include "kor_types.h"

// Installs the device on the port's registers, with an empty register file, an empty log and
// every byte acknowledged. Call after KOR_SimReset, which clears every device's hooks.
void KOR_SimTvReset();

// One transaction as the device saw it: from a start to a stop or to the next start. Bytes are
// the address byte and what followed it, sent by the program or (after a read address) by the
// device; a byte's bit in ulAckMask is set when it was acknowledged (by the device for bytes it
// received, by the program for bytes it sent).
enum : u32 { KOR_SIM_TV_BYTES = 8, KOR_SIM_TV_LOG = 4096 };
typedef struct {
    u32 ulTicks;        // reads of the clock's tick register before the start
    u32 nBytes;
    u8 ucBytes[KOR_SIM_TV_BYTES];
    u32 ulAckMask;
    u32 bStopped;       // ended by a stop condition (else by another start, or still open)
} KOR_SIM_TV_TRANSACTION;

// The transactions so far (the first KOR_SIM_TV_LOG), the last possibly still open.
const KOR_SIM_TV_TRANSACTION* KOR_SimTvLog(u32* pnCount);
void KOR_SimTvClearLog();

// The register file. Register 2 reads bit 3 set while a caption pair (the write of register 0xC2)
// has not yet been taken, which happens after KOR_SIM_TV_CAPTION_READS reads of it; register 6
// reads its low four bits as a counter that moves on by one with every read of it.
enum : u32 { KOR_SIM_TV_CAPTION_READS = 2 };
u8* KOR_SimTvRegisters();

// Bytes the device still acknowledges (received bytes, its address included); ~0u: all of them.
void KOR_SimTvAckBudget(u32 nBytes);
// A silent encoder: it acknowledges and stores, but the caption bit stays set and the field
// counter stays where it is.
void KOR_SimTvFreezeStatus(bool bFrozen);

// The encoder's control lines, port B outputs 2 and 3, at each change, with the time.
enum : u32 { KOR_SIM_TV_LINE_LOG = 64 };
typedef struct {
    u32 ulTicks;    // reads of the clock's tick register before the change
    u32 ulLevels;   // bits 2 and 3 of the port's output register
} KOR_SIM_TV_LINES;
const KOR_SIM_TV_LINES* KOR_SimTvControlLines(u32* pnCount);
