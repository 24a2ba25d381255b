// gen_music.cpp -- writes the embedded music module g_MUSIC_MAIN: the song of music_score.h with
// the instruments of music_synth.h, as an Impulse Tracker 2.14 module in sample mode. The module
// has a fixed size; the crash cymbal, stored last, takes whatever room the rest leaves, so that
// the file is full of sound rather than padding.
#include <cstring>
#include <string>
#include <vector>
#include "gen_util.h"
#include "music_score.h"
#include "music_synth.h"

constexpr size_t MUSIC_SIZE = 205065;
constexpr int IT_HEADER = 192, IT_SAMPLE_HEADER = 80;

static const char* const SONG_NAME = "Ripple Cloud";

// The song message: the credits of the production, lines ended by CR as trackers show them.
static const char* const SONG_MESSAGE[] = {
    "Ripple Cloud",
    "music for the demo \"Zyla\" by Korvalune",
    "",
    "composed, sequenced and synthesised by Nessa Vireo",
    "instruments generated, not sampled: every sound in",
    "this module was computed from sines and noise.",
    "",
    "D minor, 121 bpm, five channels:",
    "  1 drums   - kick, snare, hats, static",
    "  2 bass    - round saw with a closing filter",
    "  3 pad     - detuned saw chords, minor and major",
    "  4 lead    - saw and pulse, a grid step apart",
    "  5 arp/fx  - crystal pluck, crash and tube static",
    "",
    "code ........ Odran Kell, Mira Tasch",
    "graphics .... Lisbet Aune",
    "music ....... Nessa Vireo",
    "",
    "greetings to everyone who still codes for",
    "handhelds that fit in a coat pocket.",
    "",
    "Korvalune - small machines, big pictures.",
};

typedef struct {
    std::vector<uint8_t> v;
} BYTES;

static void Put8(BYTES* b, int x)
{
    b->v.push_back((uint8_t)x);
}
static void Put16(BYTES* b, uint32_t x)
{
    Put8(b, x & 0xFF), Put8(b, (x >> 8) & 0xFF);
}
static void Put32(BYTES* b, uint32_t x)
{
    Put16(b, x & 0xFFFF), Put16(b, x >> 16);
}
static void Poke32(BYTES* b, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; i++)
        b->v[at + i] = (uint8_t)(x >> (8 * i));
}
static void PutText(BYTES* b, const char* str, size_t n)
{
    size_t len = std::strlen(str);
    GEN_CHECK(len <= n, "text '%s' longer than %zu", str, n);
    for (size_t i = 0; i < n; i++)
        Put8(b, i < len ? str[i] : 0);
}

// One pattern: rows [row0, row1) of the song, packed. Every event spells out its fields, which
// both readers of the format accept and which keeps the packing obvious.
static std::vector<uint8_t> PackPattern(const SCO_SONG* song, int row0, int row1)
{
    BYTES b;
    for (int r = row0; r < row1; r++) {
        for (int ch = 0; ch < SCO_CHANNELS; ch++) {
            const SCO_EVENT* e = &song->ev[ch][r];
            int mask = (e->nNote >= 0 ? 1 : 0) | (e->nSmp ? 2 : 0) | (e->nVol >= 0 ? 4 : 0) | (e->nCmd ? 8 : 0);
            if (!mask)
                continue;
            GEN_CHECK(e->nNote < 120 || e->nNote == NOTE_CUT, "row %d channel %d: note %d", r, ch, e->nNote);
            GEN_CHECK(e->nSmp <= SMP_COUNT, "row %d channel %d: sample %d", r, ch, e->nSmp);
            GEN_CHECK(e->nVol <= 64, "row %d channel %d: volume %d", r, ch, e->nVol);
            GEN_CHECK(e->nPar >= 0 && e->nPar <= 255, "row %d channel %d: parameter", r, ch);
            Put8(&b, (ch + 1) | 0x80);
            Put8(&b, mask);
            if (mask & 1)
                Put8(&b, e->nNote);
            if (mask & 2)
                Put8(&b, e->nSmp);
            if (mask & 4)
                Put8(&b, e->nVol);
            if (mask & 8)
                Put8(&b, e->nCmd), Put8(&b, e->nPar);
        }
        Put8(&b, 0);
    }
    return b.v;
}

static size_t SampleBytes(const SYN_SAMPLE* s)
{
    return s->wave.size() * (s->b16 ? 2 : 1);
}

// Rounds to the storage format; 8-bit sounds are noisy ones, whose quantisation hides in them.
static void PutSampleData(BYTES* b, const SYN_SAMPLE* s)
{
    for (double x : s->wave) {
        GEN_CHECK(x >= -1.0 && x <= 1.0, "sample '%s' out of range", s->strName);
        if (s->b16)
            Put16(b, (uint16_t)(int16_t)std::lround(x * 32767));
        else
            Put8(b, (uint8_t)(int8_t)std::lround(x * 127));
    }
}

static void PutSampleHeader(BYTES* b, const SYN_SAMPLE* s)
{
    size_t at = b->v.size();
    PutText(b, "IMPS", 4);
    PutText(b, s->strFile, 12);
    Put8(b, 0);
    Put8(b, s->nGlobal);
    Put8(b, 1 | (s->b16 ? 2 : 0) | (s->nLoopEnd ? 0x10 : 0));
    Put8(b, s->nVolume);
    PutText(b, s->strName, 26);
    Put8(b, 1);  // signed samples
    Put8(b, 32);  // default pan, not used
    Put32(b, (uint32_t)s->wave.size());
    Put32(b, (uint32_t)s->nLoopBegin);
    Put32(b, (uint32_t)s->nLoopEnd);
    Put32(b, SynC5Speed(s));
    Put32(b, 0), Put32(b, 0);
    Put32(b, 0);  // the data's offset, filled in once the data is placed
    Put32(b, 0);  // no auto-vibrato
    GEN_CHECK(b->v.size() - at == IT_SAMPLE_HEADER, "sample header size");
}

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "main_music.h");

    static SCO_SONG song;
    ScoCompose(&song);

    std::vector<SYN_SAMPLE> smp(SMP_COUNT);
    smp[SMP_KICK - 1] = SynKick();
    smp[SMP_SNARE - 1] = SynSnare();
    smp[SMP_CHAT - 1] = SynClosedHat();
    smp[SMP_OHAT - 1] = SynOpenHat();
    smp[SMP_STATIC - 1] = SynStatic();
    smp[SMP_BASS - 1] = SynBass();
    static const int MINOR[5] = {-12, 0, 3, 7, 12}, MAJOR[5] = {-12, 0, 4, 7, 12};
    smp[SMP_PAD_MINOR - 1] = SynPad("Cloud Pad minor", "PADMIN.RAW", MINOR, 5, 0x789ABCDu);
    smp[SMP_PAD_MAJOR - 1] = SynPad("Cloud Pad major", "PADMAJ.RAW", MAJOR, 5, 0x89ABCDEu);
    smp[SMP_LEAD - 1] = SynLead();
    smp[SMP_PLUCK - 1] = SynPluck();

    std::vector<std::vector<uint8_t>> pat;
    for (int p = 0; p < SCO_PATTERNS; p++) {
        int bars = SCO_CUTS[p + 1] - SCO_CUTS[p];
        GEN_CHECK(bars >= 2 && bars <= 12, "pattern %d has %d bars", p, bars);
        pat.push_back(PackPattern(&song, SCO_CUTS[p] * SCO_ROWS_PER_BAR, SCO_CUTS[p + 1] * SCO_ROWS_PER_BAR));
    }
    std::string msg;
    for (const char* line : SONG_MESSAGE)
        msg += std::string(line) + "\r";
    msg.back() = 0;  // the last line ends with the terminator

    // Everything but the crash's data has a known size now; the crash gets the rest.
    const int nOrders = SCO_PATTERNS + 1;
    size_t fixed = IT_HEADER + nOrders + 4 * SMP_COUNT + 4 * SCO_PATTERNS + msg.size() + IT_SAMPLE_HEADER * SMP_COUNT;
    for (const auto& p : pat)
        fixed += 8 + p.size();
    for (int i = 0; i < SMP_COUNT; i++)
        if (i != SMP_CRASH - 1)
            fixed += SampleBytes(&smp[i]);
    GEN_CHECK(fixed < MUSIC_SIZE, "the song alone takes %zu bytes", fixed);
    int nCrash = (int)(MUSIC_SIZE - fixed);
    GEN_CHECK(nCrash >= 22050 && nCrash <= 3 * 22050, "crash of %d samples is no crash", nCrash);
    smp[SMP_CRASH - 1] = SynCrash(nCrash);

    BYTES b;
    PutText(&b, "IMPM", 4);
    PutText(&b, SONG_NAME, 26);
    Put8(&b, 4), Put8(&b, 16);  // row highlight: beats and bars
    Put16(&b, nOrders);
    Put16(&b, 0);
    Put16(&b, SMP_COUNT);
    Put16(&b, SCO_PATTERNS);
    Put16(&b, 0x0214), Put16(&b, 0x0214);
    Put16(&b, 0x01 | 0x08);  // stereo, linear slides, samples played directly
    Put16(&b, 0x01);         // a message is attached
    Put8(&b, 128);           // global volume
    Put8(&b, 48);            // mix volume
    Put8(&b, SCO_SPEED);
    Put8(&b, SCO_TEMPO);
    Put8(&b, 128);  // stereo separation
    Put8(&b, 0);
    Put16(&b, (uint32_t)msg.size());
    size_t atMsgOffset = b.v.size();
    Put32(&b, 0);
    Put32(&b, 0);
    static const int PAN[SCO_CHANNELS] = {32, 32, 24, 38, 42};
    for (int c = 0; c < 64; c++)
        Put8(&b, c < SCO_CHANNELS ? PAN[c] : 32 | 128);
    for (int c = 0; c < 64; c++)
        Put8(&b, 64);
    GEN_CHECK(b.v.size() == IT_HEADER, "header size");

    for (int p = 0; p < SCO_PATTERNS; p++)
        Put8(&b, p);
    Put8(&b, 255);
    size_t atSmpOffsets = b.v.size();
    for (int i = 0; i < SMP_COUNT; i++)
        Put32(&b, 0);
    size_t atPatOffsets = b.v.size();
    for (int p = 0; p < SCO_PATTERNS; p++)
        Put32(&b, 0);

    Poke32(&b, atMsgOffset, (uint32_t)b.v.size());
    for (char c : msg)
        Put8(&b, (uint8_t)c);

    size_t atHeaders = b.v.size();
    for (int i = 0; i < SMP_COUNT; i++) {
        Poke32(&b, atSmpOffsets + 4 * i, (uint32_t)b.v.size());
        PutSampleHeader(&b, &smp[i]);
    }
    for (int p = 0; p < SCO_PATTERNS; p++) {
        Poke32(&b, atPatOffsets + 4 * p, (uint32_t)b.v.size());
        Put16(&b, (uint32_t)pat[p].size());
        Put16(&b, (SCO_CUTS[p + 1] - SCO_CUTS[p]) * SCO_ROWS_PER_BAR);
        Put32(&b, 0);
        b.v.insert(b.v.end(), pat[p].begin(), pat[p].end());
    }
    for (int i = 0; i < SMP_COUNT; i++) {
        Poke32(&b, atHeaders + IT_SAMPLE_HEADER * i + 0x48, (uint32_t)b.v.size());
        PutSampleData(&b, &smp[i]);
    }

    // What the player and the presentation rely on.
    GEN_CHECK(b.v.size() == MUSIC_SIZE, "module is %zu bytes", b.v.size());
    GEN_CHECK(std::memcmp(b.v.data(), "IMPM", 4) == 0, "signature");
    double dSeconds = (double)SCO_ROWS * SCO_SPEED * 2.5 / SCO_TEMPO;
    GEN_CHECK(dSeconds >= 196.6 && dSeconds <= 205.0, "song lasts %.2f s", dSeconds);
    for (int ch = 0; ch < SCO_CHANNELS; ch++) {
        int n = 0;
        for (int r = 0; r < SCO_ROWS; r++)
            n += song.ev[ch][r].nNote >= 0;
        GEN_CHECK(n > 0, "channel %d is never played", ch + 1);
    }

    GenWriteU8(&out, "g_MUSIC_MAIN", b.v.data(), b.v.size());
    std::fprintf(out.pFile, "static_assert(sizeof(g_MUSIC_MAIN) == 205065, \"the module's size is fixed\");\n");
    std::fprintf(out.pFile, "const int g_nMUSIC_MAIN_SIZE = %zu;\n", b.v.size());
    return GenClose(&out);
}
