// Console back end on the simulated console: the Linux input devices, the touch screen, and the
// menu program started at the end.
#include "gpe_util.h"
#include <cstring>
#include <string>

namespace {

// One Linux input event as the console's kernel writes it: time stamp, type, code, value.
std::string InputEvent(u16 usType, u16 usCode, u32 ulValue)
{
    // Eight bytes of time stamp, then type at offset 8, code at 10 and value at 12, in the host's
    // byte order. The stamp bytes are non-zero and all different, so a reader that takes a field
    // from a wrong offset gets a wrong number, not a lucky zero.
    u8 e[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    memcpy(e + 8, &usType, 2);
    memcpy(e + 10, &usCode, 2);
    memcpy(e + 12, &ulValue, 4);
    return std::string((const char*)e, 16);
}

std::string TouchSample(u16 usPressure, u16 x, u16 y)
{
    // Pressure comes first in the sample, while KOR_GetTouchScreen hands out x, y and pressure in
    // that order. A sample such as 200, 100, 50 shows up any mix-up between the two orders.
    u16 s[4] = {usPressure, x, y, 0xFFFF};
    return std::string((const char*)s, 8);
}

}  // namespace

using GpeInput = GpeSim;
using GpeInputLib = GpeLib;

TEST_F(GpeInput, DevicesAreOpenedInTurnUntilTheFirstMissingOne) {
    struct Case { std::vector<bool> present; u32 nOpen; };
    // In the second case devices 2 and 3 are present behind a missing device 1, and still just
    // device 0 opens. In the third, event3 is missing but its flags are expected below, so
    // KOR_SimOpenFlags also reports an attempt that failed; -1 stands for a path that was not
    // tried.
    for (const Case& c : {Case{{true, true, true, true}, 4}, Case{{true, false, true, true}, 1},
                          Case{{true, true, true, false}, 3}, Case{{false, true, true, true}, 0}}) {
        KOR_SimReset();
        for (u32 i = 0; i < 4; i++)
            KOR_SimSetInputDevice(i, c.present[i]);
        Start();
        for (u32 i = 0; i < 4; i++) {
            u16 usType = 7, usCode = 7;
            u32 ulValue = 7;
            EXPECT_EQ(KOR_GetHIDEvent((u16)i, &usType, &usCode, &ulValue), i < c.nOpen ? KOR_HID_NO_EVENT : KOR_HID_NO_DEVICE)
                << "device " << i << " of a unit with " << c.nOpen << " open";
            EXPECT_EQ(g_nHIDFd[i] != -1, i < c.nOpen) << i;
        }
        if (c.nOpen) {
            EXPECT_EQ(KOR_SimOpenFlags("/dev/input/event0"), O_RDWR | O_NONBLOCK);
        }
        // A missing device stops the detection: the ones after it are not even tried.
        EXPECT_EQ(KOR_SimOpenFlags("/dev/input/event3"), c.nOpen >= 3 ? O_RDWR | O_NONBLOCK : -1);
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpeInputLib, AWholeEventIsDeliveredAndAShortReadChangesNothing) {
    struct Case { std::string bytes; int want; u16 usType, usCode; u32 ulValue; };
    // The ten-byte piece holds the stamp and a complete type (8 + 2), so a careless reader could
    // fill in usType from it; the 9s have to survive. A value of 0 still counts as an event, and
    // 0xFFFF and 0x80000001 show that no field is narrowed.
    for (const Case& c : {Case{InputEvent(1, 30, 1), KOR_HID_EVENT, 1, 30, 1},
                          Case{InputEvent(1, 30, 0), KOR_HID_EVENT, 1, 30, 0},
                          Case{InputEvent(4, 0xFFFF, 0x80000001u), KOR_HID_EVENT, 4, 0xFFFF, 0x80000001u},
                          Case{InputEvent(1, 30, 1).substr(0, 10), KOR_HID_NO_EVENT, 9, 9, 9},
                          Case{"", KOR_HID_NO_EVENT, 9, 9, 9}}) {
        KOR_SimFeedInputDevice(2, c.bytes.data(), (u32)c.bytes.size());
        u16 usType = 9, usCode = 9;
        u32 ulValue = 9;
        EXPECT_EQ(KOR_GetHIDEvent(2, &usType, &usCode, &ulValue), c.want) << c.bytes.size() << " bytes";
        EXPECT_EQ(usType, c.usType);
        EXPECT_EQ(usCode, c.usCode);
        EXPECT_EQ(ulValue, c.ulValue);
    }
}

TEST_F(GpeInputLib, EventsOfADeviceComeInTheOrderWritten) {
    // All 48 bytes are fed at once, so each call has to take exactly 16 of them; a larger read
    // would swallow the events behind the first.
    std::string s = InputEvent(1, 30, 1) + InputEvent(1, 48, 1) + InputEvent(1, 30, 0);
    KOR_SimFeedInputDevice(0, s.data(), (u32)s.size());
    struct Want { u16 usCode; u32 ulValue; };
    for (Want w : {Want{30, 1}, Want{48, 1}, Want{30, 0}}) {
        u16 usType = 0, usCode = 0;
        u32 ulValue = 0;
        ASSERT_EQ(KOR_GetHIDEvent(0, &usType, &usCode, &ulValue), KOR_HID_EVENT);
        EXPECT_EQ(usCode, w.usCode);
        EXPECT_EQ(ulValue, w.ulValue);
    }
    u16 usType, usCode;
    u32 ulValue;
    EXPECT_EQ(KOR_GetHIDEvent(0, &usType, &usCode, &ulValue), KOR_HID_NO_EVENT);
}

TEST_F(GpeInputLib, DeviceNumbersBeyondTheFourAreRefused) {
    // 4 is the first number past the end of g_nHIDFd, and 0xFFFF would become -1 if it were taken
    // as a signed 16-bit value.
    for (u16 device : {(u16)4, (u16)5, (u16)100, (u16)0xFFFF}) {
        u16 usType = 9, usCode = 9;
        u32 ulValue = 9;
        EXPECT_EQ(KOR_GetHIDEvent(device, &usType, &usCode, &ulValue), KOR_HID_NO_DEVICE) << device;
        EXPECT_TRUE(usType == 9 && usCode == 9 && ulValue == 9) << device;
    }
}

TEST_F(GpeInputLib, DetectionClosesEveryDeviceWaitsAndReopensOnRequest) {
    u32 t0 = 0, t1 = 0;
    KOR_GetTime(&t0);
    // With 0 the devices stay closed after the wait of at least 20 ms; the call with 1 further
    // down opens them again.
    EXPECT_EQ(KOR_HIDDetection(0), KOR_OK);
    KOR_GetTime(&t1);
    EXPECT_GE(t1 - t0, 20u);
    for (u32 i = 0; i < 4; i++)
        EXPECT_EQ(g_nHIDFd[i], -1);
    EXPECT_EQ(KOR_SimOpenDescriptors(), 1u);   // "/dev/mem" alone
    // With device 2 gone the search ends there, so device 3 stays closed too. The three
    // descriptors are /dev/mem, event0 and event1.
    KOR_SimSetInputDevice(2, false);
    EXPECT_EQ(KOR_HIDDetection(1), KOR_OK);
    EXPECT_NE(g_nHIDFd[1], -1);
    EXPECT_EQ(g_nHIDFd[2], -1);
    EXPECT_EQ(g_nHIDFd[3], -1);
    EXPECT_EQ(KOR_SimOpenDescriptors(), 3u);
}

TEST_F(GpeInput, TouchScreenIsReadOnlyOnAUnitThatHasOne) {
    struct Case { bool bTouch; std::string bytes; int want; u16 x, y, p; };
    // The six-byte piece contains pressure, x and y in full (3 x 2 bytes) but not the fourth
    // halfword, and is still no sample. Zero pressure, on the other hand, is delivered with its
    // coordinates.
    for (const Case& c : {Case{false, TouchSample(200, 100, 50), KOR_NOT_AVAILABLE, 1, 2, 3},
                          Case{true, TouchSample(200, 100, 50), KOR_OK, 100, 50, 200},
                          Case{true, TouchSample(0, 4095, 4095), KOR_OK, 4095, 4095, 0},
                          Case{true, TouchSample(200, 100, 50).substr(0, 6), KOR_HID_NO_EVENT, 1, 2, 3},
                          Case{true, "", KOR_HID_NO_EVENT, 1, 2, 3}}) {
        KOR_SimReset();
        // Set before the start, because that is when the touch screen is opened; the sample is fed
        // afterwards.
        KOR_SimSetTouchScreen(c.bTouch);
        Start();
        if (c.bTouch) {
            EXPECT_EQ(KOR_SimOpenFlags("/dev/touchscreen/wm97xx"), O_RDONLY);
        }
        KOR_SimFeedTouchScreen(c.bytes.data(), (u32)c.bytes.size());
        u16 x = 1, y = 2, p = 3;
        EXPECT_EQ(KOR_GetTouchScreen(&x, &y, &p), c.want) << "touch " << c.bTouch << ", " << c.bytes.size() << " bytes";
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(p, c.p);
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpeInput, ShutdownClosesTheDevicesAndTheTouchScreen) {
    KOR_SimSetTouchScreen(true);
    Start();
    // /dev/mem, the four input devices and the touch screen.
    EXPECT_EQ(KOR_SimOpenDescriptors(), 6u);
    KOR_FreeLowLevelAPI(0);
    EXPECT_EQ(KOR_SimOpenDescriptors(), 0u);
    EXPECT_EQ(g_nTouchScreenFd, -1);
    for (u32 i = 0; i < 4; i++)
        EXPECT_EQ(g_nHIDFd[i], -1);
    u16 usType, usCode;
    u32 ulValue;
    EXPECT_EQ(KOR_GetHIDEvent(0, &usType, &usCode, &ulValue), KOR_HID_NO_DEVICE);
}

TEST_F(GpeInput, TheMenuProgramStartsOnRequestWithStandardOutputWritten) {
    struct Case { u32 bStartMenu; u32 nStarts; };
    // The 2 shows that any non-zero request is meant to start the menu, not the value 1 alone.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}}) {
        KOR_SimReset();
        Start();
        // Standard output into a file, fully buffered, as when the console's shell redirects it.
        fflush(stdout);
        FILE* f = tmpfile();
        ASSERT_NE(f, nullptr);
        int nSaved = dup(1);
        dup2(fileno(f), 1);
        static char s_buf[4096];
        // With full buffering the short line stays in s_buf until someone flushes it, so
        // nStdoutPending can be 0 at the menu's start only if the shutdown flushed first. The
        // buffer is static because stdout goes on using it until the next setvbuf.
        setvbuf(stdout, s_buf, _IOFBF, sizeof(s_buf));
        printf("last words of the demo\n");
        EXPECT_EQ(KOR_FreeLowLevelAPI(c.bStartMenu), KOR_OK);
        const KOR_SIM_PROGRAM prog = *KOR_SimProgram();
        // Flushed while descriptor 1 still leads to the temporary file, so that a line left over
        // in the case without a menu does not land in the test's own output. After that stdout
        // lets go of s_buf and gets its old descriptor back.
        fflush(stdout);
        setvbuf(stdout, nullptr, _IOLBF, 0);
        dup2(nSaved, 1);
        close(nSaved);
        fclose(f);
        EXPECT_EQ(prog.nStarts, c.nStarts) << c.bStartMenu;
        if (c.nStarts) {
            EXPECT_STREQ(prog.strDir, "/usr/gp2x");
            EXPECT_STREQ(prog.strPath, "/usr/gp2x/gp2xmenu");
            EXPECT_EQ(prog.nStdoutPending, 0u);
        }
    }
}
