// sim_twowire_tv.cpp -- the TV encoder's stand-in on the simulated two-wire bus. The program
// drives the lines through GPIO port B's output levels (0x1062) and pin functions (0x1022); a pin
// that is not an output lets its line float high, and the device pulls the data line low to
// acknowledge and to send zeros. Every write of either register is a possible edge on the lines;
// the data line's level, as the device and the program together make it, is kept in bit 0 of the
// port's pin register (0x1182), so every read of the port sees the line as it stands.
#include "sim_twowire_tv.h"
#include "kor_sim.h"
#include <cstring>

enum : u32 {
    PORT_B_OUT = 0x1062,
    PORT_B_FUNC = 0x1022,
    PORT_B_PINS = 0x1182,
    RTC_TICKS = 0x0C08,
    WRITE_ADDRESS = 0x8A,
    READ_ADDRESS = 0x8B,
    REG_CAPTION_STATUS = 0x02,
    REG_FIELD_STATUS = 0x06,
    REG_CAPTION_BYTE2 = 0xC2,
    CAPTION_BUSY = 0x08,
    CONTROL_LINES = 0x0C,
};

enum State : u32 {
    IDLE,       // waits for a start
    RECEIVE,    // takes bytes from the program
    SEND,       // sends register bytes to the program
};

static struct {
    bool bSda, bScl;       // the lines as they stand
    bool bPull;            // the device holds the data line low
    State state;
    u32 nBits;             // bits of the current byte clocked so far
    u8 ucShift;
    bool bAckPhase;        // the ninth clock of a byte
    bool bMasterAck;       // what the program answered to the byte the device sent
    u32 nByte;             // bytes of the transaction so far, the address byte being 0
    bool bReadAddress;
    u8 ucPointer;          // register pointer, kept across transactions
    u8 ucRegs[256];
    u32 nCaptionReads;     // reads of the caption status left before the pair is taken
    u32 ulFieldCounter;
    u32 nAckBudget;
    bool bFrozen;
} s_dev;

static KOR_SIM_TV_TRANSACTION s_log[KOR_SIM_TV_LOG];
static u32 s_nLog;
static bool s_bOpen;   // the last transaction is still open

static KOR_SIM_TV_TRANSACTION* Current() { return s_bOpen && s_nLog <= KOR_SIM_TV_LOG ? &s_log[s_nLog - 1] : nullptr; }

static void LogByte(u8 ucByte, bool bAck)
{
    KOR_SIM_TV_TRANSACTION* t = Current();
    if (!t || t->nBytes >= KOR_SIM_TV_BYTES)
        return;
    t->ucBytes[t->nBytes] = ucByte;
    if (bAck)
        t->ulAckMask |= 1u << t->nBytes;
    t->nBytes++;
}

static void Start()
{
    s_bOpen = false;
    if (s_nLog < KOR_SIM_TV_LOG)
        s_log[s_nLog] = KOR_SIM_TV_TRANSACTION{KOR_SimReadCount(RTC_TICKS), 0, {}, 0, 0};
    s_nLog++;
    s_bOpen = true;
    s_dev.state = RECEIVE;
    s_dev.nBits = 0;
    s_dev.ucShift = 0;
    s_dev.bAckPhase = false;
    s_dev.nByte = 0;
    s_dev.bReadAddress = false;
    s_dev.bPull = false;
}

static void Stop()
{
    if (KOR_SIM_TV_TRANSACTION* t = Current())
        t->bStopped = 1;
    s_bOpen = false;
    s_dev.state = IDLE;
    s_dev.bPull = false;
}

static u8 ReadRegister(u8 r)
{
    u8 v = s_dev.ucRegs[r];
    if (r == REG_CAPTION_STATUS) {
        v &= (u8)~CAPTION_BUSY;
        if (s_dev.bFrozen || s_dev.nCaptionReads) {
            v |= CAPTION_BUSY;
            if (!s_dev.bFrozen)
                s_dev.nCaptionReads--;
        }
    } else if (r == REG_FIELD_STATUS) {
        v = (u8)((v & 0xF0) | (s_dev.ulFieldCounter & 0x0F));
        if (!s_dev.bFrozen)
            s_dev.ulFieldCounter++;
    }
    return v;
}

static void WriteRegister(u8 r, u8 v)
{
    s_dev.ucRegs[r] = v;
    if (r == REG_CAPTION_BYTE2)
        s_dev.nCaptionReads = KOR_SIM_TV_CAPTION_READS;
}

static bool Acknowledges()
{
    if (s_dev.nAckBudget == 0)
        return false;
    if (s_dev.nAckBudget != ~0u)
        s_dev.nAckBudget--;
    return true;
}

// A byte received whole, at the falling edge of its eighth clock.
static void ByteReceived(u8 ucByte)
{
    bool bAddress = s_dev.nByte == 0;
    bool bOurs = !bAddress || ucByte == WRITE_ADDRESS || ucByte == READ_ADDRESS;
    bool bAck = bOurs && Acknowledges();
    LogByte(ucByte, bAck);
    if (!bAck) {
        s_dev.state = IDLE;
        return;
    }
    if (bAddress)
        s_dev.bReadAddress = ucByte == READ_ADDRESS;
    else if (s_dev.nByte == 1)
        s_dev.ucPointer = ucByte;
    else
        WriteRegister(s_dev.ucPointer++, ucByte);
    s_dev.nByte++;
    s_dev.bPull = true;
    s_dev.bAckPhase = true;
}

static void LoadSendByte()
{
    s_dev.ucShift = ReadRegister(s_dev.ucPointer++);
    s_dev.nBits = 0;
    s_dev.bPull = !(s_dev.ucShift & 0x80);
}

static void ClockRose()
{
    if (s_dev.state == RECEIVE && !s_dev.bAckPhase) {
        s_dev.ucShift = (u8)(s_dev.ucShift << 1 | (s_dev.bSda ? 1 : 0));
        s_dev.nBits++;
    } else if (s_dev.state == SEND && s_dev.bAckPhase) {
        s_dev.bMasterAck = !s_dev.bSda;
        if (KOR_SIM_TV_TRANSACTION* t = Current())
            if (s_dev.bMasterAck && t->nBytes)
                t->ulAckMask |= 1u << (t->nBytes - 1);
    }
}

static void ClockFell()
{
    if (s_dev.state == RECEIVE) {
        if (!s_dev.bAckPhase) {
            if (s_dev.nBits == 8)
                ByteReceived(s_dev.ucShift);
            return;
        }
        // The ninth clock is over: the acknowledge is released.
        s_dev.bAckPhase = false;
        s_dev.bPull = false;
        s_dev.nBits = 0;
        if (s_dev.nByte == 1 && s_dev.bReadAddress) {
            s_dev.state = SEND;
            LoadSendByte();
        }
        return;
    }
    if (s_dev.state != SEND)
        return;
    if (!s_dev.bAckPhase) {
        if (++s_dev.nBits == 8) {
            LogByte(s_dev.ucShift, false);
            s_dev.bPull = false;
            s_dev.bAckPhase = true;
        } else {
            s_dev.bPull = !((s_dev.ucShift << s_dev.nBits) & 0x80);
        }
        return;
    }
    s_dev.bAckPhase = false;
    if (s_dev.bMasterAck) {
        LoadSendByte();
    } else {
        s_dev.state = IDLE;
        s_dev.bPull = false;
    }
}

// The level a pin drives: its output level when it is an output, high (released) otherwise.
static bool PinLevel(u16 usOut, u16 usFunc, u32 ulPin)
{
    bool bOutput = ((usFunc >> (2 * ulPin)) & 3) == 1;
    return bOutput ? ((usOut >> ulPin) & 1) != 0 : true;
}

static void ShowDataLine()
{
    u16 v = KOR_SimPeek16(PORT_B_PINS);
    KOR_SimPoke16(PORT_B_PINS, (u16)(s_dev.bSda ? v | 1 : v & ~1u));
}

static void Follow()
{
    u16 usOut = KOR_SimPeek16(PORT_B_OUT);
    u16 usFunc = KOR_SimPeek16(PORT_B_FUNC);
    bool bScl = PinLevel(usOut, usFunc, 1);
    bool bSdaDriven = PinLevel(usOut, usFunc, 0);
    // The data line first, seen against the clock as it was: a change while the clock is
    // high is a start or a stop.
    bool bSda = bSdaDriven && !s_dev.bPull;
    if (bSda != s_dev.bSda) {
        s_dev.bSda = bSda;
        if (s_dev.bScl) {
            if (bSda)
                Stop();
            else
                Start();
        }
    }
    if (bScl != s_dev.bScl) {
        s_dev.bScl = bScl;
        if (bScl)
            ClockRose();
        else
            ClockFell();
    }
    // The device may have taken or released the data line at the clock's edge.
    s_dev.bSda = bSdaDriven && !s_dev.bPull;
    ShowDataLine();
}

static KOR_SIM_TV_LINES s_lines[KOR_SIM_TV_LINE_LOG];
static u32 s_nLines;
static u32 s_ulLevels;

static void WritePort(u32 ulOffset, u16 usValue)
{
    if (ulOffset == PORT_B_OUT && (usValue & CONTROL_LINES) != s_ulLevels) {
        s_ulLevels = usValue & CONTROL_LINES;
        if (s_nLines < KOR_SIM_TV_LINE_LOG)
            s_lines[s_nLines++] = {KOR_SimReadCount(RTC_TICKS), s_ulLevels};
    }
    Follow();
}

const KOR_SIM_TV_LINES* KOR_SimTvControlLines(u32* pnCount)
{
    *pnCount = s_nLines;
    return s_lines;
}

void KOR_SimTvReset()
{
    memset(&s_dev, 0, sizeof(s_dev));
    s_dev.bSda = s_dev.bScl = true;
    s_dev.state = IDLE;
    s_dev.nAckBudget = ~0u;
    s_nLog = 0;
    s_bOpen = false;
    s_nLines = 0;
    s_ulLevels = KOR_SimPeek16(PORT_B_OUT) & CONTROL_LINES;
    KOR_SimHook16(PORT_B_OUT, nullptr, WritePort);
    KOR_SimHook16(PORT_B_FUNC, nullptr, WritePort);
    Follow();
}

const KOR_SIM_TV_TRANSACTION* KOR_SimTvLog(u32* pnCount)
{
    *pnCount = s_nLog < KOR_SIM_TV_LOG ? s_nLog : KOR_SIM_TV_LOG;
    return s_log;
}

void KOR_SimTvClearLog()
{
    s_nLog = 0;
    s_nLines = 0;
    s_bOpen = false;
}

u8* KOR_SimTvRegisters() { return s_dev.ucRegs; }
void KOR_SimTvAckBudget(u32 nBytes) { s_dev.nAckBudget = nBytes; }
void KOR_SimTvFreezeStatus(bool bFrozen) { s_dev.bFrozen = bFrozen; }
