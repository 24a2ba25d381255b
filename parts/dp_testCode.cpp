// dp_testCode.cpp -- the main effects part: its entry points, the per-frame sequencer that hands
// each 160x120 picture to the second processor through three rotating buffers, the timeline of
// scenes, the TV noise, the main processor's random generator and two stand-alone test routines.
#include "dp_testCode.h"
#include "dp_effects.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main_trig.h"
#include "balls.h"
#include "intro.h"
#include "xray.h"
#include <atomic>

int g_bTestCodeFirstPaint;

static const u32 ulNoisePrimes[16] = {11, 89, 293, 149, 47, 541, 53, 13, 23, 71, 199, 257, 31, 7, 29, 113};

enum : u32 { SRC_FRAME_BYTES = SRC_FRAME_PIXELS * 4, FRAME_BUFFER_CLEAR_W = 360, FRAME_BUFFER_CLEAR_H = 288 };

// The done flag is the one word both processors write: the second one publishes a finished frame
// buffer with a release store, so it is read here with acquire ordering.
static u32 KOR_DP_ReadCmdDone(DUALCORE_SHARED_MEM* pMem)
{
    return std::atomic_ref<u32>(pMem->ulCmdDone).load(std::memory_order_acquire);
}

static void KOR_DP_ClearCmdDone(DUALCORE_SHARED_MEM* pMem)
{
    std::atomic_ref<u32>(pMem->ulCmdDone).store(0, std::memory_order_seq_cst);
}

static void KOR_DP_OutputSize(int displayMode, u32* pulWidth, u32* pulHeight)
{
    if (displayMode == (int)DISPLAY_MODE_LCD) {
        *pulWidth = 320;
        *pulHeight = 240;
    } else {
        *pulWidth = 360;
        *pulHeight = displayMode == (int)DISPLAY_MODE_TV_PAL ? 288 : 240;
    }
}

int KOR_DP_TestCode_Reset()
{
    g_bTestCodeFirstPaint = 0;
    return 1;
}

int KOR_DP_TestCode_Init(int displayMode)
{
    DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
    u32 ulWidth, ulHeight;
    KOR_DP_OutputSize(displayMode, &ulWidth, &ulHeight);
    pMem->ulWidth = ulWidth;
    pMem->ulHeight = ulHeight;
    KOR_DP_ClearCmdDone(pMem);
    pMem->ulPixelCount = ulWidth * ulHeight;
    pMem->ulBufferIndex = 2;  // the first frame advances it to 0

    // The second processor builds its TV map meanwhile; the first Paint finds it busy until then.
    KOR_DualCoreSendCmd(DUALCORE_CMD_INIT_TV);
    g_bTestCodeFirstPaint = 0;

    for (int i = 0; i < 160 * 120; i++)
        g_CRT[i] = CRT[i * 3] | (u32)CRT[i * 3 + 1] << 8 | (u32)CRT[i * 3 + 2] << 16;

    // Frame-buffer clears and ball levels interleaved, so that the blitter (which runs beside the
    // processor on the console) clears one buffer while two faces are scaled.
    static const u32* const pBalls[6] = {BALL3D, BALL3D2, BALL3D3, BALL3D4, BALL3D5, BALL3D6};
    for (int n = 0; n < 3; n++) {
        KOR_HwBitBlt(FRAME_BUFFER_OFFSET(n), FRAME_BUFFER_CLEAR_W, FRAME_BUFFER_CLEAR_W, FRAME_BUFFER_CLEAR_H, 0,
                     FRAME_BUFFER_CLEAR_W, 0, 0, 0, 0);
        for (int k = 2 * n; k < 2 * n + 2; k++) {
            u8* pSet = pMem->BallMipLevels[k];
            Compute_Mipmap((u32**)pSet, (u32*)(pSet + BALL_MIP_RECORDS), pBalls[k], 32, 32, BALL_MIP_COUNT,
                           BALL_MIP_MIN, BALL_MIP_MAX, BALL_MIP_MIN, BALL_MIP_MAX);
        }
    }
    for (int n = 0; n < 3; n++)
        KOR_FAST_MEMSET(pMem->SrcFrame[n].pixels, 0, SRC_FRAME_BYTES);
    return 1;
}

int KOR_DP_TestCode_Paint(u32 tInPart, u32 partDuration, int displayMode)
{
    (void)partDuration;
    (void)displayMode;
    if (!g_bTestCodeFirstPaint) {
        for (u32 r = 1; r <= 4; r++)
            KOR_SetRGBRegionOperation(r, 0, 0, 0, 0, 0, 0, 0, 0);
        KOR_SetRGBRegionOperation(5, 1, 1, 0, 0, 0, 0, 0, 0);
        g_bTestCodeFirstPaint = 1;
    }
    return TestCode_OldTVFilter(tInPart);
}

// Draws the scene of part time t into frame; returns 1 when it was a CRT-intro picture, which the
// second processor must convert with plain doubling instead of the TV filter.
static int TestCode_DrawTimeline(u32* frame, u32 t)
{
    if (t < 3000) {
        Draw_Noise(frame, t);
    } else if (t < 7000) {
        if (t % (t / 20 + 780) < 80 - t / 800) {
            Draw_Noise(frame, t);
        } else {
            Draw_CRT(frame, (int)(t - 3000));
            return 1;
        }
    } else if (t < 34000) {
        KOR_FAST_MEMSET(frame, 0x000000FF, SRC_FRAME_BYTES);
        Draw_Terminal(frame, t - 7000);
        if (t >= 29500)
            Draw_Title(frame, (int)t);
    } else if (t < 41500) {
        Draw_Title(frame, (int)t);
    } else if (t < 61500) {
        Draw_3DBalls2(frame, (int)t);
    } else if (t < 72500) {
        Draw_LighterMixImages(frame, (int)(t - 61500), XRAYM, 218);
    } else if (t < 88500) {
        Draw_Gears(frame, (int)(t - 72500));
    } else if (t < 102500) {
        Draw_CheckerDistorsion(frame, (int)(t - 88500));
    } else if (t < 148500) {
        Draw_Greetings(frame, (int)(t - 102500));
    } else if (t < 160500) {
        KOR_FAST_MEMSET(frame, 0, SRC_FRAME_BYTES);
        Draw_Vectors(frame, (int)(t - 148500));
    } else {
        Draw_BuckRogers(frame, (int)(t - 160500));
    }
    return 0;
}

int TestCode_OldTVFilter(u32 t)
{
    static int s_FILTER60FPS = 0;
    DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
    // A busy second processor costs a skipped picture, never a wait.
    if (KOR_DP_ReadCmdDone(pMem) == 0)
        return 0;

    u32 i = pMem->ulBufferIndex + 1;
    if (i >= 3)
        i = 0;
    pMem->ulBufferIndex = i;
    // Cleared before queueing, so that the second processor's 1 after the command is never lost.
    KOR_DP_ClearCmdDone(pMem);
    KOR_DualCoreSendCmd(s_FILTER60FPS == 1 ? DUALCORE_CMD_HD60 : DUALCORE_CMD_TV_FX);
    KOR_SetRGBStartAddress(FRAME_BUFFER_OFFSET((i + 2) % 3));

    u32* frame = pMem->SrcFrame[(i + 1) % 3].pixels;
    s_FILTER60FPS = TestCode_DrawTimeline(frame, t);
    return 1;
}

void Draw_Noise(u32* frame, u32 t)
{
    static u32 ulRandomSeed = 0;
    const u32* M = ulNoisePrimes;
    u8 table[256];
    u32 seed = ulRandomSeed + M[(t >> 2) & 15];
    u32 ulIndex = 0;  // i x t, carried as a running sum
    for (int i = 0; i < 256; i++) {
        seed = (M[ulIndex & 15] * seed) % 65535;
        table[i] = (u8)(seed & 255);
        ulIndex += t;
    }
    ulRandomSeed = seed;

    u32 k = t & 255;
    for (u32 p = 0; p < SRC_FRAME_PIXELS;) {
        const u32 v = table[k];
        k = (k + (M[v & 15] & 3)) & 255;
        frame[p] = v * 0x010101;
        if ((v & 1) && p + 1 < SRC_FRAME_PIXELS) {
            frame[p + 1] = v * 0x010101;
            p += 2;
        } else {
            p += 1;
        }
    }
}

u32 Rand920()
{
    static u32 ulRandomSeed = 17;
    ulRandomSeed *= 1173;  // wraps: the whole 32-bit product is the new seed
    return ulRandomSeed % 65535;
}

static u16* KOR_DP_FrameBuffer(u32 n)
{
    void* pVideo = nullptr;
    KOR_GetVideoBasePtr(&pVideo);
    return (u16*)((u8*)pVideo + FRAME_BUFFER_OFFSET(n));
}

int TestCode_StarField(u32 t, u32 duration, int displayMode)
{
    (void)duration;
    typedef struct {
        s32 x, y, z;
    } STAR;
    static STAR s_STARS[48];
    static int s_bStarInit = 0;
    static int s_nBufNumb = 0;

    u32 ulW, ulH;
    KOR_DP_OutputSize(displayMode, &ulW, &ulH);
    const int width = (int)ulW, height = (int)ulH;
    KOR_SetRGBStartAddress(FRAME_BUFFER_OFFSET(s_nBufNumb));
    s_nBufNumb = s_nBufNumb + 1 >= 3 ? 0 : s_nBufNumb + 1;
    u16* fb = KOR_DP_FrameBuffer((u32)s_nBufNumb);
    const u16 usBack = displayMode == (int)DISPLAY_MODE_LCD ? 0x0009 : 0x0003;
    for (int p = 0; p < width * height; p++)
        fb[p] = usBack;

    if (!s_bStarInit) {
        for (STAR& s : s_STARS) {
            s.x = (s32)Rand920() - 32767;
            s.y = (s32)Rand920() - 32767;
            s.z = (s32)Rand920();
        }
        s_bStarInit = 1;
    }
    const int mx = _intsinFast(50, (int)t, 13000) - 44;
    const int my = _intsinFast(20, (int)t, 17000) + 23;
    const int mz = _intsinFast(42, (int)t, 21000) - 60;
    for (STAR& s : s_STARS) {
        s.x += mx;
        s.y += my;
        s.z += mz;
        int d = ((s.z + 65536) >> 8) + 4;
        if (d == 0)
            d = 1;
        const int sx = (d / 2 + 2 * s.x) / d + width / 2;
        const int sy = (d / 2 + 2 * s.y) / d + height / 2;
        if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
            int b = 31 - 31 * d / 512;
            b = b < 4 ? 4 : (b > 31 ? 31 : b);
            const u16 usGrey = (u16)(b << 11 | b << 6 | b);
            fb[sy * width + sx] = usGrey;
            // The bright stars are two pixels wide; the second one stops at the right edge.
            if (b >= 19 && sx + 1 < width)
                fb[sy * width + sx + 1] = usGrey;
        }
        if (sx < -80 || sx > width + 80 || sy < -80 || sy > height + 80) {
            s.x = sx > width / 2 ? (s32)Rand920() + 32767 : (s32)Rand920() - 32767;
            s.y = sy < height / 2 ? (s32)Rand920() + 32767 : (s32)Rand920() - 32767;
            s.z = (s32)Rand920();
        }
    }
    return 1;
}

// Weight of a pixel at distance d from a lane of the blur: 4, 3, 2, 1 for 0..3, 0 beyond.
static u32 BlurWeight(int d)
{
    if (d < 0)
        d = -d;
    return d <= 3 ? (u32)(4 - d) : 0;
}

int TestCode_BlurFilter(u32 t, u32 duration, int displayMode)
{
    (void)t;
    (void)duration;
    static u32 s_blurTable[1024];
    static int s_bBlurInit = 0;
    if (!s_bBlurInit) {
        for (int p = 0; p < 256; p++)
            for (int w = 0; w < 4; w++) {
                u32 word = 0;
                for (int j = 0; j < 4; j++) {
                    u32 sum = 0;
                    for (int b = 0; b < 8; b++)
                        if (p & (1 << b))
                            sum += BlurWeight(j - 4 * w - b + 8);
                    word |= sum << (8 * j);
                }
                s_blurTable[p * 4 + w] = word;
            }
        s_bBlurInit = 1;
    }

    u32 ulW, ulH;
    KOR_DP_OutputSize(displayMode, &ulW, &ulH);
    u16* fb = KOR_DP_FrameBuffer(0);
    // Lane j of word w of a pattern starting at pixel x0 sums around pixel x0 + 8 + j - 4w, so the
    // four words land on the sum words x0/4 + 3 - w, word k covering pixels 4k - 4 .. 4k - 1.
    // No lane overflows: at most seven pixels lie within reach of one lane (a sum of 16).
    u32 sums[360 / 4 + 4];
    for (u32 y = 0; y < ulH; y++) {
        for (u32& s : sums)
            s = 0;
        for (u32 x0 = 0; x0 < ulW; x0 += 8) {
            u32 p = 0;
            for (u32 b = 0; b < 8; b++)
                if ((x0 + b) & (y + 1))
                    p |= 1u << b;
            for (u32 w = 0; w < 4; w++)
                sums[x0 / 4 + 3 - w] += s_blurTable[p * 4 + w];
        }
        for (u32 k = 1; k <= ulW / 4; k++)
            for (u32 j = 0; j < 4; j++) {
                u32 g = ((sums[k] >> (8 * j)) & 255) * 16;
                if (g > 255)
                    g = 255;
                fb[y * ulW + 4 * k - 4 + j] = (u16)((g & 0xF8) << 8 | (g & 0xFC) << 3 | g >> 3);
            }
    }
    KOR_SetRGBStartAddress(FRAME_BUFFER_OFFSET(0));
    return 1;
}
