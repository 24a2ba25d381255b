// kor_lowLevelWin_input.cpp -- the desktop's buttons and keyboard, read from the host's events:
// in button mode host keys stand for the console's buttons, in keyboard mode they are reported
// as Linux input key events; Scroll Lock switches between the two.
#include "kor_lowLevel.h"
#include <SDL.h>

// Turns host events into a held-button mask or a last key event. Both public readers go through
// KOR_WinReadSDLEvent, which takes at most one event from the SDL queue per call and folds it into
// static state, so a read of either kind uses up an event that the other would have seen. The mode
// flag picks which of the two tables translates the key. The reader's return value tells whether
// the caller's kind of read matches that mode, and only the keyboard side acts on it.
typedef struct {
    u16 usSym;   // host key symbol
    u32 ulBits;  // button bits
} KOR_BUTTON_KEY;

typedef struct {
    u16 usSym;   // host key symbol
    u16 usCode;  // Linux input key code
} KOR_LINUX_KEY;

static constexpr KOR_BUTTON_KEY s_ButtonKeys[] = {
    {SDLK_KP8, BTN_UP},          {SDLK_KP7, BTN_UPLEFT},     {SDLK_KP4, BTN_LEFT},
    {SDLK_KP1, BTN_DOWNLEFT},    {SDLK_KP2, BTN_DOWN},       {SDLK_KP3, BTN_DOWNRIGHT},
    {SDLK_KP6, BTN_RIGHT},       {SDLK_KP9, BTN_UPRIGHT},    {SDLK_PAGEDOWN, BTN_START},
    {SDLK_DELETE, BTN_SELECT},   {SDLK_KP_DIVIDE, BTN_L},    {SDLK_KP_MULTIPLY, BTN_R},
    {SDLK_HOME, BTN_A},          {SDLK_PAGEUP, BTN_B},       {SDLK_INSERT, BTN_X},
    {SDLK_END, BTN_Y},           {SDLK_KP_MINUS, BTN_VOLDOWN}, {SDLK_KP_PLUS, BTN_VOLUP},
    {SDLK_KP5, BTN_CLICK},       {SDLK_ESCAPE, BTN_QUIT},
};

static constexpr KOR_LINUX_KEY s_LinuxKeys[] = {
    // letters a..z
    {'a', 30}, {'b', 48}, {'c', 46}, {'d', 32}, {'e', 18}, {'f', 33}, {'g', 34}, {'h', 35},
    {'i', 23}, {'j', 36}, {'k', 37}, {'l', 38}, {'m', 50}, {'n', 49}, {'o', 24}, {'p', 25},
    {'q', 16}, {'r', 19}, {'s', 31}, {'t', 20}, {'u', 22}, {'v', 47}, {'w', 17}, {'x', 45},
    {'y', 21}, {'z', 44},
    // digits 0..9
    {'0', 11}, {'1', 2}, {'2', 3}, {'3', 4}, {'4', 5}, {'5', 6}, {'6', 7}, {'7', 8}, {'8', 9},
    {'9', 10},
    // keypad 0..9
    {SDLK_KP0, 82}, {SDLK_KP1, 79}, {SDLK_KP2, 80}, {SDLK_KP3, 81}, {SDLK_KP4, 75},
    {SDLK_KP5, 76}, {SDLK_KP6, 77}, {SDLK_KP7, 71}, {SDLK_KP8, 72}, {SDLK_KP9, 73},
    // F1..F15
    {SDLK_F1, 59}, {SDLK_F2, 60}, {SDLK_F3, 61}, {SDLK_F4, 62}, {SDLK_F5, 63}, {SDLK_F6, 64},
    {SDLK_F7, 65}, {SDLK_F8, 66}, {SDLK_F9, 67}, {SDLK_F10, 68}, {SDLK_F11, 87}, {SDLK_F12, 88},
    {SDLK_F13, 85}, {SDLK_F14, 89}, {SDLK_F15, 90},
    {SDLK_BACKSPACE, 14}, {SDLK_TAB, 15}, {SDLK_RETURN, 28}, {SDLK_PAUSE, 119},
    {SDLK_ESCAPE, 1}, {SDLK_SPACE, 57},
    {SDLK_RSHIFT, 54}, {SDLK_LSHIFT, 42}, {SDLK_RCTRL, 97}, {SDLK_LCTRL, 29}, {SDLK_RALT, 100},
    {SDLK_LALT, 56}, {SDLK_RMETA, 126}, {SDLK_LMETA, 125}, {SDLK_CAPSLOCK, 58},
    {SDLK_NUMLOCK, 69},
    {SDLK_DELETE, 111},
    {SDLK_KP_PERIOD, 83}, {SDLK_KP_DIVIDE, 98}, {SDLK_KP_MULTIPLY, 55}, {SDLK_KP_MINUS, 74},
    {SDLK_KP_PLUS, 78}, {SDLK_KP_ENTER, 96}, {SDLK_KP_EQUALS, 117},
    {SDLK_UP, 103}, {SDLK_DOWN, 108}, {SDLK_RIGHT, 106}, {SDLK_LEFT, 105}, {SDLK_INSERT, 110},
    {SDLK_HOME, 102}, {SDLK_END, 107}, {SDLK_PAGEUP, 104}, {SDLK_PAGEDOWN, 109},
    {SDLK_MINUS, 12}, {SDLK_EQUALS, 13}, {SDLK_LEFTBRACKET, 26}, {SDLK_RIGHTBRACKET, 27},
    {SDLK_SEMICOLON, 39}, {SDLK_QUOTE, 40}, {SDLK_CARET, 41}, {SDLK_BACKSLASH, 43},
    {SDLK_COMMA, 51}, {SDLK_PERIOD, 52}, {SDLK_SLASH, 53},
};

// Checked at compile time: a symbol listed twice in one table would have its second Linux code
// never found, and Scroll Lock is reserved for the mode switch. The same symbol may stand in both
// tables, as SDLK_KP8 does, because the mode selects one of them.
template <typename T, size_t N>
static constexpr bool KOR_SymbolsUnique(const T (&table)[N])
{
    for (size_t i = 0; i < N; i++)
        for (size_t j = i + 1; j < N; j++)
            if (table[i].usSym == table[j].usSym || table[i].usSym == SDLK_SCROLLOCK)
                return false;
    return true;
}
static_assert(sizeof s_ButtonKeys / sizeof s_ButtonKeys[0] == 20);
static_assert(sizeof s_LinuxKeys / sizeof s_LinuxKeys[0] == 105);
static_assert(KOR_SymbolsUnique(s_ButtonKeys) && KOR_SymbolsUnique(s_LinuxKeys));
// Pins the key numbering of SDL 1.2, whose symbols fit the tables' u16 fields; a host library that
// numbers its keys differently stops the build here.
static_assert(SDLK_KP8 == 264 && SDLK_PAGEDOWN == 281 && SDLK_F15 == 296 && SDLK_SCROLLOCK == 302);

// Gives 0 for a key outside the table, so that both the OR on press and the AND-NOT on release
// leave the button state as it was.
static u32 KOR_LowLevelAPI_ButtonBits(u32 ulSym)
{
    u32 m = 0;
    for (const KOR_BUTTON_KEY& k : s_ButtonKeys)
        if (k.usSym == ulSym)
            m |= k.ulBits;
    return m;
}

// Null means that the key has no Linux code; the reader then keeps the last key event untouched.
static const KOR_LINUX_KEY* KOR_LowLevelAPI_LinuxKey(u32 ulSym)
{
    for (const KOR_LINUX_KEY& k : s_LinuxKeys)
        if (k.usSym == ulSym)
            return &k;
    return nullptr;
}

void KOR_LowLevelAPI_IgnoreMouseMotion()
{
    // Every mouse movement would take a place in the queue, where the reader takes one event a
    // frame: key releases and the quit request would lag far behind. The pointer is read from
    // the mouse state instead. Setting the state flushes the queue, so it is set once per host
    // start-up only.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY) != SDL_IGNORE)
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

// Returns 1 when bButtons equals the current mode, else 0. The outputs are written in both cases,
// and without a pending event they repeat the stored state.
u32 KOR_WinReadSDLEvent(u32 bButtons, u32* state, u16* type, u16* code, u32* value)
{
    static u32 bReadGP2XMode = 1;
    static u32 bScrollLockDown = 0;
    // Lasts across calls, because the queue reports only changes: a bit stays set from key press
    // to key release. BTN_QUIT set by a quit event stays until Escape is released in button mode.
    static u32 ulGP2XInputState = 0;
    static u16 usLastType = 0, usLastCode = 0;
    static u32 unLastValue = 0;

    KOR_LowLevelAPI_IgnoreMouseMotion();

    SDL_Event ev;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&ev)) {
        const bool bKey = ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP;
        if (bKey && ev.key.keysym.sym == SDLK_SCROLLOCK) {
            // The mode flips on release, and only after a press was seen, so repeated key-down
            // events while the key is held cannot flip it again.
            if (ev.type == SDL_KEYDOWN) {
                bScrollLockDown = 1;
            } else if (bScrollLockDown) {
                bScrollLockDown = 0;
                bReadGP2XMode = 1 - bReadGP2XMode;
            }
        }
        // The Scroll Lock release that flipped the mode runs on into the new mode's branch, but
        // has no effect there, as neither table holds that key.
        if (bReadGP2XMode) {
            if (ev.type == SDL_KEYDOWN)
                ulGP2XInputState |= KOR_LowLevelAPI_ButtonBits(ev.key.keysym.sym);
            else if (ev.type == SDL_KEYUP)
                ulGP2XInputState &= ~KOR_LowLevelAPI_ButtonBits(ev.key.keysym.sym);
            else if (ev.type == SDL_QUIT)
                ulGP2XInputState |= BTN_QUIT;
        } else if (bKey) {
            // Pressing 'a' stores type 1, code 30, value 1; releasing it stores the same with
            // value 0. A newer key replaces one not yet collected.
            if (const KOR_LINUX_KEY* k = KOR_LowLevelAPI_LinuxKey(ev.key.keysym.sym)) {
                usLastType = 1;  // the key event type of Linux input
                usLastCode = k->usCode;
                unLastValue = ev.type == SDL_KEYDOWN ? 1 : 0;
            }
        }
    }

    *state = ulGP2XInputState | g_ulGP2XInputStateWinGUI;
    *type = usLastType;
    *code = usLastCode;
    *value = unLastValue;
    // A keyboard read collects the key event, so the next one finds type 0 unless a new key
    // arrived. A button read leaves it stored for the keyboard side.
    if (bButtons == 0) {
        usLastType = 0;
        usLastCode = 0;
        unLastValue = 0;
    }
    return bButtons == bReadGP2XMode ? 1 : 0;
}

int KOR_GetGP2XInputState(u32* state)
{
    u16 type, code;
    u32 value;
    // The return value is dropped: in keyboard mode the caller still gets the bits held so far,
    // joined with those of g_ulGP2XInputStateWinGUI.
    KOR_WinReadSDLEvent(1, state, &type, &code, &value);
    return KOR_OK;
}

int KOR_GetHIDEvent(u16 device, u16* type, u16* code, u32* value)
{
    // Tested before the read, so that asking for another device takes no event from the queue.
    if (device != 0)
        return KOR_HID_NO_DEVICE;
    u32 state;
    u16 usType, usCode;
    u32 ulValue;
    if (KOR_WinReadSDLEvent(0, &state, &usType, &usCode, &ulValue) == 0)
        return KOR_HID_NO_DEVICE;  // button mode: no keyboard to read
    // The caller's outputs are written only together with KOR_HID_EVENT; on the other results they
    // keep their old contents.
    if (usType == 0 || usCode == 0)
        return KOR_HID_NO_EVENT;
    *type = usType;
    *code = usCode;
    *value = ulValue;
    return KOR_HID_EVENT;
}

int KOR_HIDDetection(u32 open)
{
    (void)open;
    return KOR_NOT_AVAILABLE;
}

int KOR_GetTouchScreen(u16* x, u16* y, u16* pressure)
{
    (void)x;
    (void)y;
    (void)pressure;
    return KOR_NOT_AVAILABLE;
}
