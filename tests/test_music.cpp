// test_music.cpp -- the music from memory: the reader's rules, the embedded module as two
// independent players of the format see it, the overlay's hooks into a playing module, and the
// module's extraction.
#include <gtest/gtest.h>
#include <SDL.h>
#include <mikmod.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "kor_tinymenu_vol.h"
#include "main_music.h"
#include "test_music_util.h"

namespace {

// Points the reader at a buffer of exactly n bytes (heap, so a read past it is caught by the
// address sanitizer), bytes 1, 2, 3, ... so that every position has its own value.
struct ReaderOnBuffer {
    std::vector<u8> data;
    // The values wrap with the byte: position 255 holds 0 and the pattern repeats every 256 bytes,
    // so a value names its position only in buffers of up to 256 bytes.
    explicit ReaderOnBuffer(int n) : data(n)
    {
        for (int i = 0; i < n; i++)
            data[i] = (u8)(i + 1);
        g_pMainMusic = data.data();
        g_nMainMusicLength = n;
        PrepareMainMusicMREADER();
    }
    // The reader's state is global, so it is pointed back at the embedded module for later tests.
    // This body runs before data is freed, which keeps the globals from dangling.
    ~ReaderOnBuffer()
    {
        g_pMainMusic = g_MUSIC_MAIN;
        g_nMainMusicLength = g_nMUSIC_MAIN_SIZE;
    }
};

TEST(MusicReader, PrepareFillsTheRecordInOrderAndRewinds)
{
    ReaderOnBuffer r(10);
    // The constructor has already left the position at 0; a nonzero start is needed to show that a
    // second Prepare rewinds.
    g_nMainMusicPtr = 7;
    PrepareMainMusicMREADER();
    EXPECT_EQ(g_nMainMusicPtr, 0);
    EXPECT_EQ(g_MainMusic.Seek, &MIKMOD_MEM_SEEK);
    EXPECT_EQ(g_MainMusic.Tell, &MIKMOD_MEM_TELL);
    EXPECT_EQ(g_MainMusic.Read, &MIKMOD_MEM_READ);
    EXPECT_EQ(g_MainMusic.Get, &MIKMOD_MEM_GET);
    EXPECT_EQ(g_MainMusic.Eof, &MIKMOD_MEM_EOF);
}

TEST(MusicReader, SeekMovesAndClamps)
{
    struct Case {
        int start;
        long offset;
        int whence;
        int want, wantPos;
    };
    const int N = 100;
    // A row with start 50 and SEEK_CUR +60 asks for 110 and lands on 100, one past the last byte,
    // which is a legal position. An unknown whence (3 or -1) returns 1 and leaves 50 alone. The
    // LONG_MAX and LONG_MIN rows demand clamping even where a plain sum of base and offset would
    // overflow.
    const Case cases[] = {
        {50, 20, SEEK_SET, 0, 20},      {50, -10, SEEK_SET, 0, 0},      {50, 0, SEEK_SET, 0, 0},
        {50, 100, SEEK_SET, 0, 100},    {50, 101, SEEK_SET, 0, 100},    {50, 10, SEEK_CUR, 0, 60},
        {50, -60, SEEK_CUR, 0, 0},      {50, 60, SEEK_CUR, 0, 100},     {50, -30, SEEK_END, 0, 70},
        {50, 10, SEEK_END, 0, 100},     {50, -200, SEEK_END, 0, 0},     {50, 5, 3, 1, 50},
        {50, 5, -1, 1, 50},             {50, LONG_MAX, SEEK_CUR, 0, 100}, {50, LONG_MIN, SEEK_END, 0, 0},
        {50, LONG_MAX, SEEK_END, 0, 100},
    };
    for (const Case& c : cases) {
        ReaderOnBuffer r(N);
        g_nMainMusicPtr = c.start;
        EXPECT_EQ(MIKMOD_MEM_SEEK(&g_MainMusic, c.offset, c.whence), c.want)
            << "offset " << c.offset << " whence " << c.whence;
        EXPECT_EQ(g_nMainMusicPtr, c.wantPos) << "offset " << c.offset << " whence " << c.whence;
        EXPECT_EQ(MIKMOD_MEM_TELL(&g_MainMusic), c.wantPos);
    }
}

TEST(MusicReader, ReadCopiesWhatIsLeftThenReportsTheEnd)
{
    ReaderOnBuffer r(205065);
    u8 buf[100];
    memset(buf, 0xEE, sizeof buf);
    // 205065 - 30 = 205035, so the request for 100 bytes can be met only by the 30 that remain.
    // The 0xEE fill then shows where the copy stopped.
    MIKMOD_MEM_SEEK(&g_MainMusic, -30, SEEK_END);
    EXPECT_EQ(MIKMOD_MEM_READ(&g_MainMusic, buf, 100), 30);
    EXPECT_EQ(memcmp(buf, r.data.data() + 205035, 30), 0);
    EXPECT_EQ(buf[30], 0xEE) << "nothing is written past the bytes that were left";
    EXPECT_EQ(g_nMainMusicPtr, 205065);
    EXPECT_EQ(MIKMOD_MEM_READ(&g_MainMusic, buf, 100), 0);
    EXPECT_EQ(MIKMOD_MEM_EOF(&g_MainMusic), 1);
}

TEST(MusicReader, ReadFromTheMiddleAdvances)
{
    ReaderOnBuffer r(64);
    u8 buf[8];
    MIKMOD_MEM_SEEK(&g_MainMusic, 10, SEEK_SET);
    EXPECT_EQ(MIKMOD_MEM_READ(&g_MainMusic, buf, 8), 8);
    EXPECT_EQ(buf[0], 11);
    EXPECT_EQ(buf[7], 18);
    EXPECT_EQ(MIKMOD_MEM_TELL(&g_MainMusic), 18);
    EXPECT_EQ(MIKMOD_MEM_EOF(&g_MainMusic), 0);
}

TEST(MusicReader, GetStopsOnTheLastByte)
{
    ReaderOnBuffer r(16);
    MIKMOD_MEM_SEEK(&g_MainMusic, 13, SEEK_SET);
    // From position 13 the first two calls return 14 and 15 and advance to 15, the last index.
    // There Get keeps returning 16 without advancing, so a loop that calls only Get and waits for
    // Eof would not finish.
    const int want[] = {14, 15, 16, 16, 16, 16};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(MIKMOD_MEM_GET(&g_MainMusic), want[i]) << "call " << i;
    EXPECT_EQ(g_nMainMusicPtr, 15);
    EXPECT_EQ(MIKMOD_MEM_EOF(&g_MainMusic), 0) << "Gets alone never reach the end";
}

TEST(MusicReader, GetAtTheEndNeverReadsPastTheModule)
{
    ReaderOnBuffer r(16);
    // Position 16 is one past the data. Get must answer with the last byte (value 16) instead of
    // touching index 16, and must leave the position, so Eof stays true.
    MIKMOD_MEM_SEEK(&g_MainMusic, 0, SEEK_END);
    EXPECT_EQ(MIKMOD_MEM_GET(&g_MainMusic), 16);
    EXPECT_EQ(g_nMainMusicPtr, 16);
    EXPECT_EQ(MIKMOD_MEM_EOF(&g_MainMusic), 1);
}

TEST(MusicReader, EofFollowsThePosition)
{
    struct Case {
        int pos, want;
    };
    // Position 15 still has a byte to deliver, so the end is reported only from 16, the length
    // itself.
    for (Case c : {Case{0, 0}, Case{15, 0}, Case{16, 1}}) {
        ReaderOnBuffer r(16);
        g_nMainMusicPtr = c.pos;
        EXPECT_EQ(MIKMOD_MEM_EOF(&g_MainMusic), c.want) << "position " << c.pos;
    }
}

TEST(MusicReader, ForeignReaderGetsFixedAnswersAndChangesNothing)
{
    ReaderOnBuffer r(16);
    g_nMainMusicPtr = 5;
    // The copy holds the same function pointers at another address, so this shows that the
    // callbacks recognise their reader by address, not by content. The fixed answers look like an
    // empty stream already at its end.
    MREADER other = g_MainMusic;
    u8 buf[4] = {0xAB, 0xAB, 0xAB, 0xAB};
    EXPECT_EQ(MIKMOD_MEM_SEEK(&other, 2, SEEK_SET), 1);
    EXPECT_EQ(MIKMOD_MEM_TELL(&other), 0);
    EXPECT_EQ(MIKMOD_MEM_READ(&other, buf, 4), 0);
    EXPECT_EQ(MIKMOD_MEM_GET(&other), 0);
    EXPECT_EQ(MIKMOD_MEM_EOF(&other), 1);
    EXPECT_EQ(MIKMOD_MEM_SEEK(nullptr, 2, SEEK_SET), 1);
    EXPECT_EQ(g_nMainMusicPtr, 5);
    EXPECT_EQ(buf[0], 0xAB);
}

TEST(MusicModule, IsAnImpulseTrackerModuleOfTheFixedSize)
{
    EXPECT_EQ(g_nMUSIC_MAIN_SIZE, 205065);
    EXPECT_EQ(memcmp(g_MUSIC_MAIN, "IMPM", 4), 0);
    EXPECT_EQ(std::string((const char*)g_MUSIC_MAIN + 4), "Ripple Cloud");
    // The song message carries the credits: real content where another module would pad.
    u16 usSpecial = (u16)(g_MUSIC_MAIN[0x2E] | g_MUSIC_MAIN[0x2F] << 8);
    // The header fields are little-endian and are put together byte by byte, independent of host
    // order and alignment. The top byte of the offset is cast to u32 because shifting a promoted
    // int left by 24 could reach the sign bit.
    u32 ulLen = g_MUSIC_MAIN[0x36] | g_MUSIC_MAIN[0x37] << 8;
    u32 ulOff = g_MUSIC_MAIN[0x38] | g_MUSIC_MAIN[0x39] << 8 | g_MUSIC_MAIN[0x3A] << 16 | (u32)g_MUSIC_MAIN[0x3B] << 24;
    ASSERT_TRUE(usSpecial & 1);
    // The range is checked before the string is built, because the string constructor would read
    // whatever offset and length the header gives.
    ASSERT_LT(ulOff + ulLen, 205065u);
    std::string msg((const char*)g_MUSIC_MAIN + ulOff, ulLen);
    EXPECT_NE(msg.find("Korvalune"), std::string::npos);
}

// Padding would show as a long block of zeros; the silent end of a sound is a few hundred bytes.
TEST(MusicModule, NoLongRunOfZerosPadsIt)
{
    int nRun = 0, nLongest = 0;
    for (int i = 0; i < g_nMUSIC_MAIN_SIZE; i++) {
        // The run restarts at each nonzero byte: for 5, 0, 0, 7, 0 it goes 0, 1, 2, 0, 1 and the
        // longest stays 2.
        nRun = g_MUSIC_MAIN[i] ? 0 : nRun + 1;
        nLongest = nRun > nLongest ? nRun : nLongest;
    }
    EXPECT_LT(nLongest, 2048);
}

// The module library, set up as the player does but with a driver that needs no device.
class MusicLibrary : public ::testing::Test {
protected:
    MODULE* pModule = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(MusicTestInit("nosound"), 0) << MikMod_strerror(MikMod_errno);
        // The load may yield null, which is not checked here, so each test asserts pModule before
        // using it. The 16 caps the channels the song may ask of the mixer.
        pModule = Player_LoadGeneric(&g_MainMusic, 16, 0);
    }
    void TearDown() override
    {
        // The order matters: playback stops before the module is freed, and the module is freed
        // while the library is still up. md_device is a global that outlives the library's
        // shutdown, so the driver index is cleared as well.
        Player_Stop();
        Player_Free(pModule);
        MikMod_Exit();
        md_device = 0;
    }
};

TEST_F(MusicLibrary, LoadsTheEmbeddedModuleThroughTheReader)
{
    ASSERT_NE(pModule, nullptr) << MikMod_strerror(MikMod_errno);
    EXPECT_STREQ(pModule->songname, "Ripple Cloud");
    EXPECT_EQ(pModule->numchn, 5);
    EXPECT_EQ(pModule->numsmp, 11);
    EXPECT_GE(g_nMainMusicPtr, 0);
    EXPECT_LE(g_nMainMusicPtr, 205065);
}

TEST_F(MusicLibrary, VolumeHookSetsTheOverlayLevel)
{
    ASSERT_NE(pModule, nullptr);
    // The player's volume and pause calls act on the module that was started, so the hooks have
    // nothing to change before this.
    Player_Start(pModule);
    struct Case {
        int index, mute, want;
    };
    // The wanted levels fit index * 128 / 20 cut to a whole number: 8 gives 51.2, so 51, and 20
    // gives the full 128. Mute forces 0 whatever the index.
    for (Case c : {Case{8, 0, 51}, Case{8, 1, 0}, Case{20, 0, 128}, Case{0, 0, 0}}) {
        g_TMV_VOLUME_INDEX = c.index;
        g_TMV_MUTE_ENABLE = c.mute;
        TinyMenu_VolumeUpdate();
        EXPECT_EQ(pModule->volume, c.want) << "index " << c.index << " mute " << c.mute;
        EXPECT_EQ(KOR_TMV_Vol_GetVolume(), c.want);
    }
    // These globals outlive the fixture, so they are left at index 8, unmuted, for the tests that
    // follow.
    g_TMV_VOLUME_INDEX = 8;
    g_TMV_MUTE_ENABLE = 0;
}

TEST_F(MusicLibrary, PauseHookTogglesWhateverItIsTold)
{
    ASSERT_NE(pModule, nullptr);
    Player_Start(pModule);
    ASSERT_FALSE(Player_Paused());
    // Each argument is passed twice in a row. A hook that set the state from its argument would
    // keep the same state on the second call; a toggle flips it, giving paused, playing, paused,
    // playing.
    TinyMenu_TogglePause(0);
    EXPECT_TRUE(Player_Paused()) << "the argument is ignored: the first call pauses";
    TinyMenu_TogglePause(0);
    EXPECT_FALSE(Player_Paused());
    TinyMenu_TogglePause(1);
    EXPECT_TRUE(Player_Paused());
    TinyMenu_TogglePause(1);
    EXPECT_FALSE(Player_Paused());
}

TEST(MusicDriver, DesktopPlaysThroughTheLibrarysSdlDriver)
{
    EXPECT_EQ(KOR_MusicHostDriver(), &drv_sdl);
}

// The library was built against a newer SDL, but its driver's calls must land in the SDL 1.2
// that the program links: then the audio that SDL 1.2 reports open is the music's.
TEST(MusicDriver, SdlDriverOpensTheProgramsSdlAudio)
{
    // SDL reads this variable when audio is initialised, so it must be set before the library
    // opens its driver. The check below proves audio is still closed, so that finding it open
    // later can only be the library's doing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    g_pMainMusic = g_MUSIC_MAIN;
    g_nMainMusicLength = 205065;
    PrepareMainMusicMREADER();
    MusicTestRegister();
    MikMod_RegisterDriver(KOR_MusicHostDriver());
    // The lookup works only on registered drivers, hence the registration first. It gives 0 for an
    // unknown name, which the library would take as a request to pick a driver itself.
    md_device = MikMod_DriverFromAlias((CHAR*)"sdl");
    ASSERT_GT(md_device, 0);
    // The mode and rate are globals that MikMod_Init reads, so they have to be set before it.
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC;
    md_mixfreq = 44100;
    MikMod_InitThreads();
    ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
    MODULE* m = Player_LoadGeneric(&g_MainMusic, 16, 0);
    ASSERT_NE(m, nullptr);
    Player_Start(m);
    MikMod_Update();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    Player_Stop();
    Player_Free(m);
    MikMod_Exit();
    md_device = 0;
    SDL_Quit();
}

// The whole song as libmikmod mixes it at full volume, through its WAV writer.
TEST(MusicSong, PlaysLongEnoughNeverClipsAndIsNeverSilentForTenSeconds)
{
    MUSIC_PCM pcm = MusicTestRenderWithLibrary();
    // A rate of 0 marks a failed render; stopping here also keeps the division below from using
    // it.
    ASSERT_GT(pcm.nRate, 0) << pcm.strError;
    // Samples are interleaved stereo, so two make one frame: at 44100 Hz, 17340120 samples are
    // 8670060 frames, or 196.6 s.
    double dSeconds = (double)pcm.samples.size() / 2 / pcm.nRate;
    EXPECT_GE(dSeconds, 196.6);
    EXPECT_LT(dSeconds, 215.0);
    int nPeak = MusicTestPeak(pcm, 0, pcm.samples.size() / 2);
    EXPECT_LT(nPeak, 32000) << "the mix must leave headroom at full volume";
    // Every 10 s window up to the end of the presentation carries sound.
    for (int s = 0; s + 10 <= 196; s++) {
        // Starts run from 0 to 186 in steps of one second, so the windows overlap and the last one
        // ends at 196 s.
        double dRms = MusicTestRmsDb(pcm, s, s + 10);
        EXPECT_GT(dRms, -45.0) << "window from " << s << " s";
    }
    // Quiet under the opening logo, full under the scenes, fading out at the end.
    double dOpening = MusicTestRmsDb(pcm, 0, 10), dCube = MusicTestRmsDb(pcm, 52, 71);
    double dGreets = MusicTestRmsDb(pcm, 113, 158), dLast = MusicTestRmsDb(pcm, 195, 197);
    // Levels are compared with each other rather than with fixed values; 8 dB is a factor of about
    // 2.5 in amplitude.
    EXPECT_LT(dOpening, dCube - 8) << "opening " << dOpening << " dB, cube " << dCube << " dB";
    EXPECT_LT(dOpening, dGreets - 8);
    EXPECT_LT(dLast, dCube - 10);
}

// libopenmpt is a separate implementation of the format: it must take the file as it is.
TEST(MusicSong, OpenMptAgreesOnTheModule)
{
    std::string dir = MusicTestTempDir();
    std::string path = dir + "/module.it";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(g_MUSIC_MAIN, 1, 205065, f), 205065u);
    // Buffered bytes may reach the disk only at the close, so its result counts as much as that of
    // the write.
    ASSERT_EQ(fclose(f), 0);
    std::string out;
    int rc = MusicTestRun("openmpt123 --info '" + path + "' 2>&1", &out);
    ASSERT_EQ(rc, 0) << out;
    // Leaving out the first letter matches both Warning and warning; the command's 2>&1 brings
    // error output into the searched text.
    EXPECT_EQ(out.find("arning"), std::string::npos) << out;
    EXPECT_NE(out.find("Impulse Tracker"), std::string::npos) << out;
    EXPECT_NE(out.find("Channels...: 5"), std::string::npos) << out;
    size_t at = out.find("Duration...: ");
    ASSERT_NE(at, std::string::npos) << out;
    int nMin = 0;
    double dSec = 0;
    // A duration of 03:16.600 is read as 3 and 16.6, which makes 196.6 s.
    ASSERT_EQ(sscanf(out.c_str() + at, "Duration...: %d:%lf", &nMin, &dSec), 2) << out;
    EXPECT_GE(nMin * 60 + dSec, 196.6) << out;
    MusicTestRemoveTree(dir);
}

// The extraction ends the process; each case runs it in a child inside a fresh directory and
// looks at what the child printed and left behind.
struct ExtractResult {
    int status = -1;
    std::string out;
    std::string dir;
};

// Runs prepare in the parent, so a failed assertion inside it is recorded by this test process,
// then forks. A child that did not exit normally yields -1, while 99 and 98 tell a failed setup
// and a returning extraction apart from real results.
static ExtractResult ExtractIn(void (*prepare)(const std::string& dir))
{
    ExtractResult r;
    r.dir = MusicTestTempDir();
    prepare(r.dir);
    // Output still buffered at the fork would be copied into the child and written a second time
    // when it exits.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(r.dir.c_str()) != 0 || !freopen("stdout.txt", "w", stdout))
            _exit(99);
        g_pMainMusic = g_MUSIC_MAIN;
        g_nMainMusicLength = 205065;
        KOR_ExtractMainMusic();
        _exit(98);  // never reached: the extraction exits
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // The child's stdout is a file and therefore fully buffered, so its text is complete only
    // after the wait.
    r.out = MusicTestReadFile(r.dir + "/stdout.txt");
    return r;
}

TEST(MusicExtract, WritesTheModuleAndSaysSo)
{
    ExtractResult r = ExtractIn([](const std::string&) {});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Music ripped -- Enjoy!!!\n");
    std::string file = MusicTestReadFile(r.dir + "/Ripple Cloud.it");
    ASSERT_EQ(file.size(), 205065u);
    EXPECT_EQ(memcmp(file.data(), g_MUSIC_MAIN, 205065), 0);
    MusicTestRemoveTree(r.dir);
}

TEST(MusicExtract, ReplacesAnOlderFile)
{
    ExtractResult r = ExtractIn([](const std::string& dir) {
        std::string p = dir + "/Ripple Cloud.it";
        FILE* f = fopen(p.c_str(), "wb");
        // The old file is longer than the module, so a writer that did not truncate would leave
        // 300000 bytes instead of 205065.
        std::vector<char> junk(300000, 'x');
        fwrite(junk.data(), 1, junk.size(), f);
        fclose(f);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(MusicTestReadFile(r.dir + "/Ripple Cloud.it").size(), 205065u);
    MusicTestRemoveTree(r.dir);
}

TEST(MusicExtract, FileThatCannotBeCreatedIsAnError)
{
    // A directory under the module's name makes opening it for writing fail.
    ExtractResult r = ExtractIn([](const std::string& dir) { mkdir((dir + "/Ripple Cloud.it").c_str(), 0755); });
    // Only the low 8 bits of an exit status reach the parent, so an exit with -1 is seen as 255.
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Error: could not write on disk.\n");
    struct stat st;
    ASSERT_EQ(stat((r.dir + "/Ripple Cloud.it").c_str(), &st), 0) << "the directory in the way stays";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    MusicTestRemoveTree(r.dir);
}

TEST(MusicExtract, ShortWriteIsAnErrorAndLeavesNoFile)
{
    // A full disk: the name leads to /dev/full, which opens but takes no byte.
    ExtractResult r = ExtractIn([](const std::string& dir) {
        ASSERT_EQ(symlink("/dev/full", (dir + "/Ripple Cloud.it").c_str()), 0);
    });
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Error: could not write on disk.\n");
    struct stat st;
    // lstat looks at the name itself; stat would follow the link to /dev/full. Removing the output
    // takes away the link and not the device.
    EXPECT_NE(lstat((r.dir + "/Ripple Cloud.it").c_str(), &st), 0) << "no partial module is left";
    MusicTestRemoveTree(r.dir);
}

}  // namespace
