// kor_sim_sync.cpp -- the display's sync signals as the program sees them: the LCD's vertical and
// horizontal sync pins (GPIO port B pins 4 and 5, register 0x1182) and the TV encoder's sync
// status (bit 8 of register 0x2846). Both run on as their registers are read, so a busy wait on
// them ends after a fixed number of reads.
#include "kor_sim.h"

enum : u32 { PORT_B_PINS = 0x1182, TV_STATUS = 0x2846, PIN_VSYNC = 0x10, PIN_HSYNC = 0x20 };

static u32 s_ulLcdReads;   // reads of the pin register: the LCD's beam position
static u32 s_ulTvReads;

static u16 ReadPortB(u32, u16 usStored)
{
    u32 ulLine = s_ulLcdReads / KOR_SIM_LCD_LINE_READS;
    u32 ulPhase = s_ulLcdReads % KOR_SIM_LCD_LINE_READS;
    s_ulLcdReads++;
    u16 v = usStored & (u16)~(PIN_VSYNC | PIN_HSYNC);
    if (ulPhase < KOR_SIM_LCD_LINE_READS / 2)
        v |= PIN_HSYNC;
    if (ulLine % KOR_SIM_LCD_FRAME_LINES == 0)
        v |= PIN_VSYNC;
    return v;
}

static u16 ReadTvStatus(u32, u16 usStored)
{
    u32 ulPhase = s_ulTvReads++ % KOR_SIM_TV_FRAME_READS;
    return (u16)((usStored & ~0x100u) | (ulPhase < 4 ? 0x100u : 0u));
}

void KOR_SimSyncReset()
{
    s_ulLcdReads = 0;
    s_ulTvReads = 0;
    KOR_SimHook16(PORT_B_PINS, ReadPortB, nullptr);
    KOR_SimHook16(TV_STATUS, ReadTvStatus, nullptr);
}

u32 KOR_SimLcdFrames()
{
    // A pulse has ended once the beam is past the first line of its frame.
    u32 ulLines = s_ulLcdReads / KOR_SIM_LCD_LINE_READS;
    return ulLines == 0 ? 0 : (ulLines - 1) / KOR_SIM_LCD_FRAME_LINES + 1;
}

u32 KOR_SimTvFrames()
{
    return s_ulTvReads <= 4 ? 0 : (s_ulTvReads - 5) / KOR_SIM_TV_FRAME_READS + 1;
}
