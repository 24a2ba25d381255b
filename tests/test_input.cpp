// test_input.cpp -- buttons and keyboard from real X key events sent to the window with xdotool:
// the button mask of the host keys, the window's close request, Scroll Lock's keyboard mode with
// its Linux key codes, the pictured buttons in both modes, and a queue that mouse movement does
// not crowd.
#include "window_util.h"

// Drives the program from outside with synthetic X input and checks what its input readers report.
// Events sent through xdotool or Xlib arrive asynchronously, so the tests poll until the expected
// state or event appears and give up after a fixed number of tries. Two modes share one event
// queue: button mode turns keys into bits of a mask, keyboard mode hands them out as single events
// with type, code and value. The mode and held bits outlive a test, so the tests release their
// keys and go back to button mode before they end.
static auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv(true));

// Fixture whose SetUp gives each test the same start: focus on the window, an empty queue, button
// mode and no bit set. Its helpers consume events while they look at the state, so calling one
// also moves the queue forward.
class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(g_Screen, nullptr);
        ASSERT_TRUE(KOR_TestHaveXdo()) << "xdotool is needed to send keys";
        m_ulWindow = KOR_TestWindowId();
        m_ulFrame = KOR_TestFrameWindowId();
        ASSERT_NE(m_ulWindow, 0u);
        ASSERT_NE(m_ulFrame, 0u);
        KOR_TestPlainDisplay();
        // Pointer positions are relative to m_ulWindow, while the focus, and later the close
        // request, go to m_ulFrame. The point 329,355 is also where the pictured-button test parks
        // the pointer after its click.
        KOR_TestXdo("mousemove --window %lu 329 355 windowfocus %lu", m_ulWindow, m_ulFrame);
        // Leftover events go first, so that the mode check and the zero-state check below don't
        // see input from an earlier test.
        Drain();
        SetButtonMode(true);
        ASSERT_EQ(State(), 0u) << "a key is still held";
    }

    // Takes every pending event through the button reader; returns the state it ends with.
    static u32 Drain()
    {
        u32 s = 0;
        for (int i = 0; i < 100; i++) {
            SDL_Delay(1);
            // SDL_PollEvent with a null pointer only tells whether an event is pending and leaves
            // it queued. The i > 10 condition keeps the loop going for at least a dozen 1 ms
            // waits, giving events still on their way time to arrive.
            if (!SDL_PollEvent(nullptr) && i > 10)
                break;
            KOR_GetGP2XInputState(&s);
        }
        KOR_GetGP2XInputState(&s);
        return s;
    }
    static u32 State()
    {
        u32 s;
        KOR_GetGP2XInputState(&s);
        return s;
    }
    // Reads frames until the button state is the wanted one (the X server delivers the keys
    // asynchronously); returns the last state read.
    static u32 WaitState(u32 want)
    {
        u32 s = 0;
        // At most 500 reads 2 ms apart, about one second. On a timeout the last state is returned,
        // so the caller's EXPECT_EQ shows the wrong mask.
        for (int i = 0; i < 500; i++) {
            KOR_GetGP2XInputState(&s);
            if (s == want)
                break;
            SDL_Delay(2);
        }
        return s;
    }
    // A return value of 1 from the reader means button mode. The call also processes queued input,
    // which is why polling it in SetButtonMode is enough to let the Scroll Lock release take
    // effect.
    static bool ButtonMode()
    {
        u32 s, v;
        u16 t, c;
        return KOR_WinReadSDLEvent(1, &s, &t, &c, &v) == 1;
    }
    void SetButtonMode(bool bButtons)
    {
        // Scroll Lock toggles, so it is sent only when the mode differs; sending it regardless
        // would leave the wanted mode.
        if (ButtonMode() != bButtons)
            KOR_TestXdo("key Scroll_Lock");
        for (int i = 0; i < 500 && ButtonMode() != bButtons; i++)
            SDL_Delay(2);
        ASSERT_EQ(ButtonMode(), bButtons);
    }
    // The next keyboard event through KOR_GetHIDEvent, waiting for it to arrive.
    static int WaitHID(u16* type, u16* code, u32* value)
    {
        int r = KOR_HID_NO_EVENT;
        // Only "no event" is retried. Any other result, such as KOR_HID_NO_DEVICE in button mode,
        // ends the wait at once.
        for (int i = 0; i < 500 && r == KOR_HID_NO_EVENT; i++) {
            r = KOR_GetHIDEvent(0, type, code, value);
            if (r == KOR_HID_NO_EVENT)
                SDL_Delay(2);
        }
        return r;
    }
    unsigned long m_ulWindow = 0;
    unsigned long m_ulFrame = 0;
};

TEST_F(Input, EveryButtonKeySetsAndClearsItsBit)
{
    struct Case {
        const char* strKey;
        u32 bit;
    };
    // Keypad keys and their navigation twins are separate: KP_Home is up-left while Home is A. The
    // comparison is with the whole mask, so an extra bit fails as well.
    for (Case c : {Case{"KP_Up", BTN_UP}, Case{"KP_Home", BTN_UPLEFT}, Case{"KP_Left", BTN_LEFT},
                   Case{"KP_End", BTN_DOWNLEFT}, Case{"KP_Down", BTN_DOWN}, Case{"KP_Next", BTN_DOWNRIGHT},
                   Case{"KP_Right", BTN_RIGHT}, Case{"KP_Prior", BTN_UPRIGHT}, Case{"Next", BTN_START},
                   Case{"Delete", BTN_SELECT}, Case{"KP_Divide", BTN_L}, Case{"KP_Multiply", BTN_R},
                   Case{"Home", BTN_A}, Case{"Prior", BTN_B}, Case{"Insert", BTN_X}, Case{"End", BTN_Y},
                   Case{"KP_Subtract", BTN_VOLDOWN}, Case{"KP_Add", BTN_VOLUP}, Case{"KP_Begin", BTN_CLICK},
                   Case{"Escape", BTN_QUIT}}) {
        KOR_TestXdo("keydown %s", c.strKey);
        EXPECT_EQ(WaitState(c.bit), c.bit) << c.strKey;
        KOR_TestXdo("keyup %s", c.strKey);
        EXPECT_EQ(WaitState(0), 0u) << c.strKey;
    }
}

TEST_F(Input, HeldKeysCombineAndReleaseSeparately)
{
    KOR_TestXdo("keydown KP_Up");
    EXPECT_EQ(WaitState(BTN_UP), (u32)BTN_UP);
    KOR_TestXdo("keydown KP_Right");
    // 0x41 is up (0x01) combined with right (0x40); releasing up must leave exactly 0x40.
    EXPECT_EQ(WaitState(0x41), 0x41u);
    KOR_TestXdo("keyup KP_Up");
    EXPECT_EQ(WaitState(0x40), 0x40u);
    KOR_TestXdo("keyup KP_Right");
    EXPECT_EQ(WaitState(0), 0u);
}

// Asks the window to close as a window manager does: WM_DELETE_WINDOW through WM_PROTOCOLS.
static void CloseRequest(unsigned long ulWindow)
{
    SDL_SysWMinfo info;
    ASSERT_TRUE(KOR_TestWMInfo(&info));
    // Xlib is loaded at run time and its three functions are looked up by name.
    void* pLib = dlopen("libX11.so.6", RTLD_NOW);
    ASSERT_NE(pLib, nullptr);
    typedef Atom (*PFN_InternAtom)(Display*, const char*, Bool);
    typedef Status (*PFN_SendEvent)(Display*, Window, Bool, long, XEvent*);
    typedef int (*PFN_Flush)(Display*);
    auto pfnInternAtom = (PFN_InternAtom)dlsym(pLib, "XInternAtom");
    auto pfnSendEvent = (PFN_SendEvent)dlsym(pLib, "XSendEvent");
    auto pfnFlush = (PFN_Flush)dlsym(pLib, "XFlush");
    ASSERT_TRUE(pfnInternAtom && pfnSendEvent && pfnFlush);
    // SDL asks for its lock around any Xlib call on its display connection.
    info.info.x11.lock_func();
    Display* d = info.info.x11.display;
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = ulWindow;
    ev.xclient.message_type = pfnInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib read the data as longs; the first one carries the WM_DELETE_WINDOW
    // atom.
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)pfnInternAtom(d, "WM_DELETE_WINDOW", False);
    pfnSendEvent(d, ulWindow, False, NoEventMask, &ev);
    // XSendEvent only buffers the request; the flush pushes it out to the X server.
    pfnFlush(d);
    info.info.x11.unlock_func();
}

TEST_F(Input, CloseRequestQuitsUntilEscapeIsReleased)
{
    CloseRequest(m_ulFrame);
    EXPECT_EQ(WaitState(BTN_QUIT), (u32)BTN_QUIT);
    EXPECT_EQ(Drain(), (u32)BTN_QUIT) << "the request stays";
    // A close request has no release of its own, so the quit bit stays set until an Escape release
    // clears it.
    KOR_TestXdo("key Escape");
    EXPECT_EQ(WaitState(0), 0u);
}

TEST_F(Input, ScrollLockSwitchesToKeyboardEvents)
{
    u16 type = 0, code = 0;
    // 99 is a marker that no key event here produces, so finding it unchanged later proves that
    // calls without an event left the output alone.
    u32 value = 99;
    EXPECT_EQ(KOR_GetHIDEvent(0, &type, &code, &value), KOR_HID_NO_DEVICE);
    EXPECT_EQ(KOR_GetHIDEvent(1, &type, &code, &value), KOR_HID_NO_DEVICE);
    // A press alone does nothing; the release switches.
    KOR_TestXdo("keydown Scroll_Lock");
    Drain();
    EXPECT_TRUE(ButtonMode());
    KOR_TestXdo("keyup Scroll_Lock");
    SetButtonMode(false);
    EXPECT_EQ(KOR_GetHIDEvent(0, &type, &code, &value), KOR_HID_NO_EVENT);
    EXPECT_EQ(KOR_GetHIDEvent(1, &type, &code, &value), KOR_HID_NO_DEVICE);
    EXPECT_EQ(value, 99u) << "outputs are written only with an event";

    KOR_TestXdo("keydown a");
    ASSERT_EQ(WaitHID(&type, &code, &value), KOR_HID_EVENT);
    // Type 1 is Linux's EV_KEY and code 30 its KEY_A; value is 1 for a press and 0 for a release.
    EXPECT_EQ(type, 1);
    EXPECT_EQ(code, 30);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(KOR_GetHIDEvent(0, &type, &code, &value), KOR_HID_NO_EVENT) << "the event was taken";
    KOR_TestXdo("keyup a");
    ASSERT_EQ(WaitHID(&type, &code, &value), KOR_HID_EVENT);
    EXPECT_EQ(code, 30);
    EXPECT_EQ(value, 0u);
    SetButtonMode(true);
}

TEST_F(Input, KeyboardModeReportsLinuxKeyCodes)
{
    SetButtonMode(false);
    struct Case {
        const char* strKey;
        u16 code;
    };
    // The codes follow key positions, not characters: 9 is 10 and 0 comes after it as 11. Keypad
    // up (72) and the arrow key (103) stay distinct.
    for (Case c : {Case{"z", 44}, Case{"0", 11}, Case{"9", 10}, Case{"KP_Up", 72}, Case{"KP_Insert", 82},
                   Case{"F1", 59}, Case{"F12", 88}, Case{"BackSpace", 14}, Case{"Return", 28},
                   Case{"Escape", 1}, Case{"space", 57}, Case{"Shift_L", 42}, Case{"Control_L", 29},
                   Case{"Delete", 111}, Case{"KP_Enter", 96}, Case{"Up", 103}, Case{"Next", 109},
                   Case{"minus", 12}, Case{"bracketleft", 26}, Case{"slash", 53}}) {
        u16 type, code;
        u32 value;
        KOR_TestXdo("keydown %s", c.strKey);
        ASSERT_EQ(WaitHID(&type, &code, &value), KOR_HID_EVENT) << c.strKey;
        EXPECT_EQ(code, c.code) << c.strKey;
        EXPECT_EQ(value, 1u) << c.strKey;
        // Keys set no button bits in this mode, Escape included.
        EXPECT_EQ(State(), 0u) << c.strKey;
        KOR_TestXdo("keyup %s", c.strKey);
        ASSERT_EQ(WaitHID(&type, &code, &value), KOR_HID_EVENT) << c.strKey;
        EXPECT_EQ(value, 0u) << c.strKey;
    }
    // The close request does not quit in keyboard mode.
    CloseRequest(m_ulFrame);
    EXPECT_EQ(Drain(), 0u);
    SetButtonMode(true);
}

TEST_F(Input, AHeldButtonStaysSetInKeyboardMode)
{
    KOR_TestXdo("keydown KP_Up");
    EXPECT_EQ(WaitState(BTN_UP), (u32)BTN_UP);
    SetButtonMode(false);
    // This release is delivered as a keyboard event and doesn't touch the button mask, so the up
    // bit set earlier remains.
    KOR_TestXdo("keyup KP_Up");
    u16 type, code;
    u32 value;
    ASSERT_EQ(WaitHID(&type, &code, &value), KOR_HID_EVENT);
    EXPECT_EQ(code, 72);
    EXPECT_EQ(State(), (u32)BTN_UP) << "released in keyboard mode: still set";
    SetButtonMode(true);
    // A fresh press and release in button mode is what clears the bit; without it the next SetUp
    // would fail its zero-state check.
    KOR_TestXdo("keydown KP_Up keyup KP_Up");
    EXPECT_EQ(WaitState(0), 0u);
}

TEST_F(Input, OnlyTheLatestKeyboardEventIsKept)
{
    SetButtonMode(false);
    KOR_TestXdo("keydown b keydown c");
    // The frame loop's button reader takes both events from the queue.
    u32 s, value = 0;
    u16 type = 0, code = 0;
    // Code 46 is c, the second key pressed, so reaching it means b has already been read. Reading
    // this way doesn't use up the kept event: KOR_GetHIDEvent still returns c once, and b is gone.
    for (int i = 0; i < 500 && code != 46; i++) {
        KOR_WinReadSDLEvent(1, &s, &type, &code, &value);
        SDL_Delay(2);
    }
    ASSERT_EQ(code, 46);
    EXPECT_EQ(KOR_GetHIDEvent(0, &type, &code, &value), KOR_HID_EVENT);
    EXPECT_EQ(code, 46);
    EXPECT_EQ(KOR_GetHIDEvent(0, &type, &code, &value), KOR_HID_NO_EVENT);
    KOR_TestXdo("keyup b keyup c");
    Drain();
    SetButtonMode(true);
}

TEST_F(Input, PicturedButtonsCountInBothModes)
{
    for (bool bButtons : {true, false}) {
        SetButtonMode(bButtons);
        // The point 547,127 lies on the pictured A button. Each pass below renders before it reads
        // the state.
        KOR_TestXdo("mousemove --window %lu 547 127 mousedown 1", m_ulWindow);
        u32 s = 0;
        for (int i = 0; i < 500 && s != BTN_A; i++) {
            KOR_LowLevelAPI_SoftRender();
            KOR_GetGP2XInputState(&s);
        }
        EXPECT_EQ(s, (u32)BTN_A) << (bButtons ? "button mode" : "keyboard mode");
        KOR_TestXdo("mouseup 1 mousemove --window %lu 329 355", m_ulWindow);
        for (int i = 0; i < 500 && s != 0; i++) {
            KOR_LowLevelAPI_SoftRender();
            KOR_GetGP2XInputState(&s);
        }
        EXPECT_EQ(s, 0u);
    }
    SetButtonMode(true);
}

TEST_F(Input, MouseMovementDoesNotDelayKeys)
{
    // A hundred pointer movements, then Escape: the reader, one event a call, sees the key after
    // a few calls, not after a hundred.
    std::string strMoves;
    for (int i = 0; i < 100; i++)
        strMoves += " mousemove --window " + std::to_string(m_ulWindow) + " " + std::to_string(200 + i) + " 150";
    // Moves and key press go out in one xdotool command, so Escape is queued behind all the
    // movements.
    KOR_TestXdo("%s keydown Escape", strMoves.c_str());
    SDL_Delay(300);  // let every event reach the window before the first read
    int nCalls = 0;
    u32 s = 0;
    // The cap of 300 lets a slow reader still reach the key, so the failure shows its real count.
    // Spending one call on each movement would take over 100 calls, well past the limit of 30.
    while (nCalls < 300 && !(s & BTN_QUIT)) {
        KOR_GetGP2XInputState(&s);
        nCalls++;
    }
    EXPECT_TRUE(s & BTN_QUIT);
    EXPECT_LT(nCalls, 30);
    KOR_TestXdo("keyup Escape");
    EXPECT_EQ(WaitState(0), 0u);
}
