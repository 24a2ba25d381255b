// music_score.h -- the demo's song "Ripple Cloud", in D minor at 121 beats a minute: five
// channels (drums, bass, pad chords, lead, arpeggio and effects), 100 bars of 16 rows. Its
// sections follow the presentation: a quiet pad under the opening logo, static under the TV noise,
// a three-phrase build-up under the typed text, the theme under the title, and full sections,
// a breakdown and a climax under the scenes, then a closing that fades on the final chord.
// Header only, used by gen_music.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "gen_util.h"

enum {
    SCO_CHANNELS = 5,
    SCO_ROWS_PER_BAR = 16,
    SCO_BARS = 100,
    SCO_ROWS = SCO_BARS * SCO_ROWS_PER_BAR,
    SCO_SPEED = 6,   // ticks a row
    SCO_TEMPO = 121, // one tick lasts 2.5 / tempo s
};
enum { CH_DRUMS = 0, CH_BASS = 1, CH_PAD = 2, CH_LEAD = 3, CH_ARP = 4 };

// Sample numbers in the module (1-based, as the patterns name them).
enum {
    SMP_KICK = 1,
    SMP_SNARE,
    SMP_CHAT,
    SMP_OHAT,
    SMP_CRASH,
    SMP_STATIC,
    SMP_BASS,
    SMP_PAD_MINOR,
    SMP_PAD_MAJOR,
    SMP_LEAD,
    SMP_PLUCK,
    SMP_COUNT = SMP_PLUCK,
};

// Impulse Tracker effect letters, numbered from A = 1.
enum { FX_D = 4, FX_H = 8, FX_S = 19, FX_X = 24 };
enum { NOTE_CUT = 254 };

typedef struct {
    int nNote;  // 0..119, NOTE_CUT, or -1 for none
    int nSmp;   // 1..SMP_COUNT, 0 for none
    int nVol;   // 0..64, -1 for none
    int nCmd;   // effect letter number, 0 for none
    int nPar;
} SCO_EVENT;

// An empty cell: no note, no sample, no volume, no effect.
static const SCO_EVENT SCO_NO_EVENT = {-1, 0, -1, 0, 0};

typedef struct {
    SCO_EVENT ev[SCO_CHANNELS][SCO_ROWS];
} SCO_SONG;

// Patterns: the song is cut at these bars (each piece 2..12 bars, so 32..192 rows).
static const int SCO_CUTS[] = {0, 5, 8, 16, 20, 26, 34, 36, 42, 50, 57, 65, 73, 80, 86, 94, SCO_BARS};
constexpr int SCO_PATTERNS = (int)(sizeof(SCO_CUTS) / sizeof(SCO_CUTS[0])) - 1;

// A chord: its root's pitch class (C = 0) and whether it is minor.
typedef struct {
    int nRoot;
    int bMinor;
} SCO_CHORD;

// Pitch class (C = 0) of the letters A to G.
static const int SCO_PITCH_CLASS[7] = {9, 11, 0, 2, 4, 5, 7};

static inline SCO_CHORD ScoChord(const char* str)
{
    int pc = SCO_PITCH_CLASS[str[0] - 'A'];
    int i = 1;
    if (str[i] == 'b')
        pc += 11, i++;
    else if (str[i] == '#')
        pc += 1, i++;
    return SCO_CHORD{pc % 12, str[i] == 'm'};
}

// Note name with octave ("C#6", "Bb5", "A5") to a note number, C-5 = 60.
static inline int ScoNote(const std::string& s)
{
    GEN_CHECK(s.size() >= 2 && s[0] >= 'A' && s[0] <= 'G', "bad note '%s'", s.c_str());
    int pc = SCO_PITCH_CLASS[s[0] - 'A'], i = 1;
    if (s[i] == '#')
        pc++, i++;
    else if (s[i] == 'b')
        pc--, i++;
    int oct = s[i] - '0';
    GEN_CHECK(oct >= 0 && oct <= 9 && (size_t)i + 1 == s.size(), "bad note '%s'", s.c_str());
    return oct * 12 + pc;
}

// Every bar writer below owns its channel's whole bar: a later call for the same bar replaces an
// earlier one, so the song's form can be laid down first and its exceptions over it. The pad's
// chords and the lead's vibrato depend on the bars before them; they are worked out at the end,
// in bar order (ScoFinish).
typedef struct {
    SCO_SONG* pSong;
    SCO_CHORD padChord[SCO_BARS];
    int padVol[SCO_BARS];  // -1: no chord given for the bar
} SCO_WRITER;

static inline int ScoRow(int bar, int step)
{
    return bar * SCO_ROWS_PER_BAR + step;
}

static inline void ScoPut(SCO_WRITER* w, int ch, int row, int note, int smp, int vol)
{
    SCO_EVENT* e = &w->pSong->ev[ch][row];
    e->nNote = note, e->nSmp = smp, e->nVol = vol;
}

static inline void ScoFx(SCO_WRITER* w, int ch, int row, int cmd, int par)
{
    SCO_EVENT* e = &w->pSong->ev[ch][row];
    e->nCmd = cmd, e->nPar = par;
}

static inline void ScoVol(SCO_WRITER* w, int ch, int row, int vol)
{
    w->pSong->ev[ch][row].nVol = vol;
}

static inline void ScoClearBar(SCO_WRITER* w, int ch, int bar)
{
    for (int i = 0; i < SCO_ROWS_PER_BAR; i++)
        w->pSong->ev[ch][ScoRow(bar, i)] = SCO_NO_EVENT;
}

// Drum bar, one letter a row: k kick, q soft kick, s snare, g ghost snare, r roll (the snare
// grows over the bar), h hat, H accented hat, o open hat, '.' nothing. dGain scales the bar.
static inline void ScoDrums(SCO_WRITER* w, int bar, const char* str, double dGain)
{
    GEN_CHECK(std::strlen(str) == SCO_ROWS_PER_BAR, "drum bar '%s'", str);
    ScoClearBar(w, CH_DRUMS, bar);
    for (int i = 0; i < SCO_ROWS_PER_BAR; i++) {
        int smp = 0, vol = 0;
        switch (str[i]) {
        case 'k': smp = SMP_KICK, vol = 64; break;
        case 'q': smp = SMP_KICK, vol = 40; break;
        case 's': smp = SMP_SNARE, vol = 56; break;
        case 'g': smp = SMP_SNARE, vol = 22; break;
        case 'r': smp = SMP_SNARE, vol = 20 + 40 * i / 15; break;
        case 'h': smp = SMP_CHAT, vol = 30; break;
        case 'H': smp = SMP_CHAT, vol = 44; break;
        case 'o': smp = SMP_OHAT, vol = 34; break;
        case '.': continue;
        default: GEN_CHECK(0, "drum letter '%c'", str[i]);
        }
        int v = (int)(vol * dGain + 0.5);
        ScoPut(w, CH_DRUMS, ScoRow(bar, i), 60, smp, v > 64 ? 64 : v);
    }
}

// Bass bar over a chord root, one letter a row: r root, o octave up, f fifth, '.' holds,
// '-' releases (a quick fade, not a click).
static inline void ScoBass(SCO_WRITER* w, int bar, SCO_CHORD c, const char* str, int vol)
{
    GEN_CHECK(std::strlen(str) == SCO_ROWS_PER_BAR, "bass bar '%s'", str);
    ScoClearBar(w, CH_BASS, bar);
    int root = 36 + c.nRoot;
    for (int i = 0; i < SCO_ROWS_PER_BAR; i++) {
        int row = ScoRow(bar, i);
        switch (str[i]) {
        case 'r': ScoPut(w, CH_BASS, row, root, SMP_BASS, vol); break;
        case 'o': ScoPut(w, CH_BASS, row, root + 12, SMP_BASS, vol - 6); break;
        case 'f': ScoPut(w, CH_BASS, row, root + 7, SMP_BASS, vol - 4); break;
        case '-': ScoFx(w, CH_BASS, row, FX_D, 0x0C); break;
        case '.': break;
        default: GEN_CHECK(0, "bass letter '%c'", str[i]);
        }
    }
}

// Pad: the chord of the bar, struck on its first row (see ScoFinish).
static inline void ScoPad(SCO_WRITER* w, int bar, SCO_CHORD c, int vol)
{
    w->padChord[bar] = c;
    w->padVol[bar] = vol;
}

// Lead bar: one token a row, a note name, '.' to hold, '-' to release.
static inline void ScoLead(SCO_WRITER* w, int bar, const char* str, int vol)
{
    std::vector<std::string> tok;
    std::string cur;
    for (const char* p = str;; p++) {
        if (*p == ' ' || *p == 0) {
            if (!cur.empty())
                tok.push_back(cur), cur.clear();
            if (!*p)
                break;
        } else {
            cur += *p;
        }
    }
    GEN_CHECK(tok.size() == SCO_ROWS_PER_BAR, "lead bar '%s' has %zu rows", str, tok.size());
    ScoClearBar(w, CH_LEAD, bar);
    int v = vol * 9 / 8 > 64 ? 64 : vol * 9 / 8;
    for (int i = 0; i < SCO_ROWS_PER_BAR; i++) {
        int row = ScoRow(bar, i);
        if (tok[i] == "-")
            ScoFx(w, CH_LEAD, row, FX_D, 0x0A);
        else if (tok[i] != ".")
            ScoPut(w, CH_LEAD, row, ScoNote(tok[i]), SMP_LEAD, v);
    }
}

// Arpeggio bar: the chord's tones (root, third, fifth, octave) picked by the digits of the
// pattern, '+' before a digit lifts it an octave, '.' rests. Every beat's first note is accented.
static inline void ScoArp(SCO_WRITER* w, int bar, SCO_CHORD c, const char* str, int vol)
{
    int tones[4] = {0, c.bMinor ? 3 : 4, 7, 12};
    int base = 60 + c.nRoot, i = 0;
    ScoClearBar(w, CH_ARP, bar);
    for (const char* p = str; *p; p++) {
        if (*p == ' ')
            continue;
        int up = 0;
        if (*p == '+')
            up = 12, p++;
        GEN_CHECK(i < SCO_ROWS_PER_BAR, "arp bar '%s' too long", str);
        if (*p != '.') {
            GEN_CHECK(*p >= '0' && *p <= '3', "arp letter '%c'", *p);
            int v = (i % 4 == 0) ? vol * 3 / 2 : vol * 9 / 8;  // figures are written soft
            v = v > 64 ? 64 : v;
            ScoPut(w, CH_ARP, ScoRow(bar, i), base + tones[*p - '0'] + up, SMP_PLUCK, v);
            ScoFx(w, CH_ARP, ScoRow(bar, i), FX_X, (i / 2) % 2 ? 0xA8 : 0x58);  // sways across the stereo field
        }
        i++;
    }
    GEN_CHECK(i == SCO_ROWS_PER_BAR, "arp bar '%s' has %d rows", str, i);
}

// A crash on the effects channel: the arpeggio waits half a bar, so that the cymbal rings.
static inline void ScoCrash(SCO_WRITER* w, int bar, int vol)
{
    for (int i = 1; i < SCO_ROWS_PER_BAR / 2; i++)
        w->pSong->ev[CH_ARP][ScoRow(bar, i)] = SCO_NO_EVENT;
    ScoPut(w, CH_ARP, ScoRow(bar, 0), 60, SMP_CRASH, vol);
    ScoFx(w, CH_ARP, ScoRow(bar, 0), FX_X, 0x80);
}

// What depends on the bars before: a held chord is not struck again, and the row before a
// change breathes out so that the new chord does not cut a loud one off; held lead notes get a
// vibrato that sets in after a beat, as a singer's would.
static inline void ScoFinish(SCO_WRITER* w)
{
    int bOn = 0;
    SCO_CHORD prev = {0, 0};
    for (int bar = 0; bar < SCO_BARS; bar++) {
        if (w->padVol[bar] < 0)
            continue;
        SCO_CHORD c = w->padChord[bar];
        int row = ScoRow(bar, 0), vol = w->padVol[bar] * 6 / 5;
        if (bOn && prev.nRoot == c.nRoot && prev.bMinor == c.bMinor) {
            ScoVol(w, CH_PAD, row, vol);
            continue;
        }
        int note = c.nRoot >= 5 ? 48 + c.nRoot : 60 + c.nRoot;  // roots between F-4 and E-5
        ScoPut(w, CH_PAD, row, note, c.bMinor ? SMP_PAD_MINOR : SMP_PAD_MAJOR, vol);
        if (bOn)
            ScoFx(w, CH_PAD, row - 1, FX_D, 0x04);
        prev = c, bOn = 1;
    }
    int nHeld = -1000;  // rows since the sounding note began
    for (int row = 0; row < SCO_ROWS; row++) {
        SCO_EVENT* e = &w->pSong->ev[CH_LEAD][row];
        if (e->nNote >= 0)
            nHeld = 0;
        else if (e->nCmd == FX_D)
            nHeld = -1000;
        else if (++nHeld >= 4)
            ScoFx(w, CH_LEAD, row, FX_H, nHeld == 4 ? 0x53 : 0x00);
    }
}

// Chord progressions, one chord a bar.
static const char* const PROG_A[4] = {"Dm", "Bb", "F", "C"};
static const char* const PROG_B[4] = {"Gm", "Bb", "C", "A"};

// The theme, its answer and a busier variation, over PROG_A; the second theme over PROG_B.
static const char* const MEL_A1[4] = {
    "A5 . . . D6 . . . E6 . F6 . . . E6 .",
    "D6 . . . . . . . C6 . D6 . Bb5 . . .",
    "A5 . . . . . C6 . . . F6 . . . E6 .",
    "E6 . . . D6 . C6 . . . . . G5 . . .",
};
static const char* const MEL_A2[4] = {
    "A5 . . . D6 . . . E6 . F6 . . . A6 .",
    "G6 . . . F6 . . . D6 . . . F6 . G6 .",
    "A6 . . . . . G6 . F6 . . . E6 . C6 .",
    "E6 . . . . . . . D6 . C6 . D6 . . .",
};
static const char* const MEL_A3[4] = {
    "A5 . D6 . A5 . D6 . E6 . F6 . E6 . D6 .",
    "D6 . . . F6 . D6 . C6 . D6 . Bb5 . . .",
    "A5 . C6 . A5 . C6 . F6 . E6 . F6 . A6 .",
    "G6 . . . E6 . . . C6 . . . G5 . . .",
};
static const char* const MEL_B1[4] = {
    "G5 . Bb5 . D6 . . . C6 . Bb5 . A5 . Bb5 .",
    "F5 . . . . . . . D5 . F5 . Bb5 . C6 .",
    "C6 . . . E6 . G6 . . . E6 . C6 . D6 .",
    "E6 . . . . . C#6 . . . A5 . . . . .",
};
static const char* const MEL_B2[4] = {
    "G5 . Bb5 . D6 . . . F6 . E6 . D6 . Bb5 .",
    "D6 . . . C6 . . . Bb5 . A5 . Bb5 . C6 .",
    "E6 . . . G6 . . . F6 . E6 . C6 . E6 .",
    "A5 . C#6 . E6 . G6 . F6 . E6 . C#6 . A5 .",
};

// Arpeggio figures.
static const char* const ARP_UP = "0123 0123 0123 0123";
static const char* const ARP_WAVE = "0123 +0321 0123 +0321";
static const char* const ARP_MILL = "0+0 1+1 2+2 3+3 0+0 1+1 2+2 3+3";
static const char* const ARP_EIGHTS = "0.1. 2.3. 2.1. 0.2.";
static const char* const ARP_SPARSE = "0... 2... 3... 1...";

// Drum bars.
static const char* const DR_PULSE = "q...h...q...h...";
static const char* const DR_BASIC = "k.h.s.h.k.h.s.h.";
static const char* const DR_FULL = "k.h.s.hkk.h.s.o.";
static const char* const DR_DRIVE = "khHhshHkkhHhshoh";
static const char* const DR_MILL = "k.hkshh.k.hkshoh";
static const char* const DR_HALF = "k.h.h.h.s.h.h.hk";
static const char* const DR_HATS = "h.h.h.h.h.h.h.h.";
static const char* const DR_FOUR = "k.h.k.h.k.h.k.hg";
static const char* const DR_FILL = "k.h.s.h.s.sgssgs";
static const char* const DR_ROLL = "rrrrrrrrrrrrrrrr";

// Bass bars.
static const char* const BA_WHOLE = "r...............";
static const char* const BA_PULSE = "r...r...r...r...";
static const char* const BA_EIGHTS = "r.r.o.r.r.r.o.r.";
static const char* const BA_SYNC = "r..r..o.r..r.fo.";
static const char* const BA_DRIVE = "rrorrrorrrorrfor";
static const char* const BA_LONG = "r.......f...o...";

// Helper for a run of bars over a progression: bar i takes chord and lead bar i % 4.
typedef struct {
    const char* const* pProg;  // four chords, or one a bar for a shorter run
    const char* const* pMel;   // as many lead bars, or null
    const char* strDrums;
    const char* strBass;
    const char* strArp;        // or null
    int nPad, nLead, nBass, nArp;
    double dDrums;
} SCO_PHRASE;

static inline void ScoPhrase(SCO_WRITER* w, int bar, const SCO_PHRASE* p, int nBars)
{
    for (int i = 0; i < nBars; i++) {
        SCO_CHORD c = ScoChord(p->pProg[i % 4]);
        ScoPad(w, bar + i, c, p->nPad);
        if (p->strDrums)
            ScoDrums(w, bar + i, p->strDrums, p->dDrums);
        if (p->strBass)
            ScoBass(w, bar + i, c, p->strBass, p->nBass);
        if (p->pMel)
            ScoLead(w, bar + i, p->pMel[i % 4], p->nLead);
        if (p->strArp)
            ScoArp(w, bar + i, c, p->strArp, p->nArp);
    }
}

// A two-bar tag between phrases: a turnaround or bridge with its own lead line, the drums
// closing on strLast.
typedef struct {
    const char* strChords[2];
    const char* strMel[2];
    const char* strBass;
    const char* strArp;
    const char* strDrums;
    const char* strLast;
    int nPad, nLead, nBass, nArp;
} SCO_TAG;

static inline void ScoTag(SCO_WRITER* w, int bar, const SCO_TAG* t)
{
    const SCO_PHRASE p = {t->strChords, t->strMel, t->strDrums, t->strBass, t->strArp,
                          t->nPad, t->nLead, t->nBass, t->nArp, 1.0};
    ScoPhrase(w, bar, &p, 2);
    ScoDrums(w, bar + 1, t->strLast, 1.0);  // replaces the phrase's drums in the closing bar
}

// The turnaround to the dominant and the bridge over it.
static const SCO_TAG TAG_TURN = {{"Gm", "A"},
                                 {"D6 . . . . . . . Bb5 . . . G5 . . .", "A5 . . . . . . . C#6 . . . E6 . . ."},
                                 BA_EIGHTS, ARP_WAVE, DR_FULL, DR_FILL, 34, 46, 48, 20};
static const SCO_TAG TAG_BRIDGE = {{"Bb", "A"},
                                   {"F6 . . . . . . . D6 . . . . . . .", "E6 . . . . . . . C#6 . . . - . . ."},
                                   BA_SYNC, ARP_WAVE, DR_FULL, DR_FILL, 36, 48, 50, 22};

static inline void ScoCompose(SCO_SONG* song)
{
    for (int ch = 0; ch < SCO_CHANNELS; ch++)
        for (int r = 0; r < SCO_ROWS; r++)
            song->ev[ch][r] = SCO_NO_EVENT;
    SCO_WRITER wr;
    wr.pSong = song;
    for (int b = 0; b < SCO_BARS; b++)
        wr.padChord[b] = SCO_CHORD{0, 0}, wr.padVol[b] = -1;
    SCO_WRITER* w = &wr;

    // Opening logo, bars 0-4: the pad alone swells in, a few plucks, a soft call of the lead.
    static const char* const INTRO[5] = {"Dm", "Dm", "Bb", "Gm", "A"};
    for (int b = 0; b < 5; b++) {
        SCO_CHORD c = ScoChord(INTRO[b]);
        ScoPad(w, b, c, b == 0 ? 8 : 22 + 4 * b);
        if (b >= 1)
            ScoArp(w, b, c, ARP_SPARSE, 12 + 4 * b);
    }
    for (int r = 1; r < 16; r++)
        ScoVol(w, CH_PAD, ScoRow(0, r), 8 + r);
    ScoLead(w, 3, "D6 . . . . . . . . . . . A5 . . .", 20);
    ScoLead(w, 4, "C#6 . . . . . . . E6 . . . . . - .", 22);

    // TV noise and the tube warming up, bars 5-7: static in bursts over a low drone.
    ScoPad(w, 5, ScoChord("Dm"), 30);
    ScoPad(w, 6, ScoChord("Dm"), 28);
    ScoPad(w, 7, ScoChord("Dm"), 30);
    ScoPut(w, CH_ARP, ScoRow(5, 0), 60, SMP_STATIC, 40);
    ScoFx(w, CH_ARP, ScoRow(5, 0), FX_X, 0x80);
    ScoPut(w, CH_ARP, ScoRow(5, 8), 60, SMP_STATIC, 36);
    ScoPut(w, CH_ARP, ScoRow(6, 0), 60, SMP_STATIC, 34);
    static const int BURSTS[] = {6, 9, 12, 14};
    for (int s : BURSTS) {
        ScoPut(w, CH_ARP, ScoRow(6, s), 62 + s % 5, SMP_STATIC, 40);
        ScoFx(w, CH_ARP, ScoRow(6, s), FX_S, 0xC3);
    }
    static const int BURSTS2[] = {0, 3, 6, 8, 10, 12, 13, 14};
    for (int s : BURSTS2) {
        ScoPut(w, CH_ARP, ScoRow(7, s), 58 + s % 7, SMP_STATIC, 26 + s);
        ScoFx(w, CH_ARP, ScoRow(7, s), FX_S, 0xC2);
    }
    ScoBass(w, 6, ScoChord("Dm"), BA_WHOLE, 30);
    ScoBass(w, 7, ScoChord("Dm"), BA_PULSE, 34);
    ScoDrums(w, 6, "..h...h...h...h.", 0.6);
    ScoDrums(w, 7, "q.h.q.h.q.h.q.hg", 0.7);

    // The form: four-bar phrases, each with the crash that opens a section (0: none).
    //   8-19 typed opening text: three phrases, each adding to the last
    //  20-25 title: the theme arrives, then a turnaround to the dominant
    //  26-35 cube of balls: the theme and its answer at full drive, then a bridge
    //  36-41 X-ray mix: the second theme over a half-time beat
    //  42-49 gear room: a mechanical figure, the busier variation, then the answer
    //  57-79 greetings sea: the theme, the second theme with its answer, the variation
    //  80-85 vector tunnel: the climax, everything at its busiest
    //  86-93 closing scene: the second theme calmer, the theme's last words
    static const struct {
        int nBar;
        SCO_PHRASE phrase;
        int nCrash;
    } FORM[] = {
        {8, {PROG_A, nullptr, DR_PULSE, BA_PULSE, ARP_UP, 28, 0, 38, 16, 0.8}, 0},
        {12, {PROG_A, nullptr, DR_BASIC, BA_EIGHTS, ARP_UP, 30, 0, 42, 22, 0.85}, 0},
        {16, {PROG_A, nullptr, DR_FULL, BA_EIGHTS, ARP_WAVE, 32, 0, 46, 26, 0.95}, 0},
        {20, {PROG_A, MEL_A1, DR_FULL, BA_SYNC, ARP_EIGHTS, 34, 46, 48, 18, 1.0}, 0},  // crash below
        {26, {PROG_A, MEL_A1, DR_DRIVE, BA_EIGHTS, ARP_UP, 34, 48, 50, 20, 1.0}, 40},
        {30, {PROG_A, MEL_A2, DR_DRIVE, BA_EIGHTS, ARP_WAVE, 34, 48, 50, 20, 1.0}, 0},
        {36, {PROG_B, MEL_B1, DR_HALF, BA_LONG, ARP_EIGHTS, 36, 46, 50, 18, 1.0}, 36},
        {42, {PROG_A, MEL_A3, DR_MILL, BA_DRIVE, ARP_MILL, 32, 46, 46, 18, 1.0}, 38},
        {46, {PROG_A, MEL_A2, DR_MILL, BA_DRIVE, ARP_MILL, 32, 48, 46, 18, 1.0}, 0},
        {57, {PROG_A, MEL_A1, DR_FULL, BA_EIGHTS, ARP_UP, 34, 48, 50, 20, 1.0}, 42},
        {61, {PROG_A, MEL_A2, DR_DRIVE, BA_EIGHTS, ARP_WAVE, 34, 48, 50, 20, 1.0}, 0},
        {65, {PROG_B, MEL_B1, DR_FULL, BA_SYNC, ARP_EIGHTS, 36, 46, 50, 20, 1.0}, 38},
        {69, {PROG_B, MEL_B2, DR_DRIVE, BA_SYNC, ARP_WAVE, 36, 48, 50, 20, 1.0}, 0},
        {73, {PROG_A, MEL_A3, DR_MILL, BA_EIGHTS, ARP_UP, 34, 48, 50, 20, 1.0}, 38},
        {80, {PROG_A, MEL_A2, DR_DRIVE, BA_DRIVE, ARP_WAVE, 36, 50, 48, 22, 1.0}, 44},
        {86, {PROG_B, MEL_B1, DR_HALF, BA_LONG, ARP_EIGHTS, 34, 44, 46, 18, 0.85}, 34},
        {90, {PROG_A, MEL_A1, DR_BASIC, BA_PULSE, ARP_SPARSE, 32, 42, 44, 18, 0.75}, 0},
    };
    for (const auto& f : FORM) {
        ScoPhrase(w, f.nBar, &f.phrase, 4);
        if (f.nCrash)
            ScoCrash(w, f.nBar, f.nCrash);
    }
    // The two-bar tags between phrases.
    SCO_TAG greetTurn = TAG_TURN;
    greetTurn.strLast = DR_FULL;  // the break bar after it is the fill
    greetTurn.nPad = 36, greetTurn.nBass = 50, greetTurn.nArp = 22, greetTurn.nLead = 48;
    const struct {
        int nBar;
        SCO_TAG tag;
    } TAGS[] = {
        {24, TAG_TURN},
        {34, TAG_BRIDGE},
        {40, {{"Gm", "A"}, {"D6 . . . Bb5 . G5 . . . Bb5 . D6 . . .", "C#6 . . . . . . . . . . . - . . ."},
              BA_SYNC, ARP_WAVE, DR_HALF, DR_FILL, 37, 46, 50, 21}},
        {77, greetTurn},
        {84, {{"Bb", "A"}, {"F6 . G6 . A6 . . . Bb6 . A6 . G6 . F6 .", "E6 . . . . . . . C#6 . . . E6 . . ."},
              BA_DRIVE, ARP_MILL, DR_DRIVE, DR_FILL, 38, 50, 48, 22}},
    };
    for (const auto& t : TAGS)
        ScoTag(w, t.nBar, &t.tag);

    // The lead's first words before the title, the roll into it, and the fill out of the gears.
    ScoLead(w, 18, "- . . . . . . . A5 . . . . . . .", 26);
    ScoLead(w, 19, "C6 . . . . . . . E6 . . . . . . .", 30);
    ScoDrums(w, 19, DR_ROLL, 1.0);
    ScoArp(w, 20, ScoChord("Dm"), ".... .... .... ....", 0);  // the title's first bar is the crash's
    ScoCrash(w, 20, 44);
    ScoDrums(w, 49, DR_FILL, 1.0);

    // Checker distortion, bars 50-56: the drums fall away and come back, four on the floor.
    static const char* const BREAK[7] = {"Bb", "C", "Dm", "Dm", "Gm", "F", "A"};
    static const char* const BREAK_MEL[7] = {
        "F6 . . . . . . . . . . . D6 . . .",
        "E6 . . . . . . . G6 . . . . . . .",
        "A6 . . . . . . . . . . . . . . .",
        ". . . . . . . . F6 . . . E6 . D6 .",
        "D6 . . . . . . . Bb5 . . . . . . .",
        "C6 . . . . . . . A5 . . . . . . .",
        "C#6 . . . E6 . . . A6 . . . G6 . E6 .",
    };
    for (int b = 0; b < 7; b++) {
        SCO_CHORD c = ScoChord(BREAK[b]);
        ScoPad(w, 50 + b, c, 40);
        ScoLead(w, 50 + b, BREAK_MEL[b], 40);
        ScoBass(w, 50 + b, c, b < 4 ? BA_WHOLE : BA_PULSE, 44);
        ScoArp(w, 50 + b, c, b < 4 ? ARP_EIGHTS : ARP_UP, b < 4 ? 16 : 20);
        ScoDrums(w, 50 + b, b < 4 ? DR_HATS : (b < 6 ? DR_FOUR : DR_ROLL), b < 4 ? 0.8 : 1.0);
    }

    // The break before the tunnel.
    ScoPad(w, 79, ScoChord("A"), 40);
    ScoBass(w, 79, ScoChord("A"), "r.......-.......", 50);
    ScoArp(w, 79, ScoChord("A"), "0123 +0123 .... ....", 24);
    ScoDrums(w, 79, "k.......rrrrrrrr", 1.0);
    ScoLead(w, 79, "E6 . . . . . . . . . . . - . . .", 46);

    // The closing scene's suspension and the final chord that fades with the picture.
    ScoLead(w, 93, "E6 . . . D6 . C6 . . . . . C6 . D6 .", 42);
    ScoDrums(w, 93, "k.h.s.h.k.h.g.gg", 0.7);
    ScoPad(w, 94, ScoChord("Bb"), 32);
    ScoPad(w, 95, ScoChord("A"), 32);
    ScoBass(w, 94, ScoChord("Bb"), BA_LONG, 40);
    ScoBass(w, 95, ScoChord("A"), BA_LONG, 40);
    ScoArp(w, 94, ScoChord("Bb"), ARP_SPARSE, 16);
    ScoArp(w, 95, ScoChord("A"), ARP_SPARSE, 14);
    ScoLead(w, 94, "D6 . . . . . . . F6 . . . . . . .", 40);
    ScoLead(w, 95, "E6 . . . . . . . C#6 . . . . . . .", 40);
    ScoDrums(w, 95, "..............qq", 0.8);
    ScoPad(w, 96, ScoChord("Dm"), 34);
    ScoBass(w, 96, ScoChord("Dm"), BA_WHOLE, 44);
    ScoDrums(w, 96, "k...............", 0.9);
    ScoCrash(w, 96, 30);
    ScoLead(w, 96, "D6 . . . . . . . . . . . . . . .", 40);
    ScoArp(w, 97, ScoChord("Dm"), "0... 1... 2... 3...", 12);
    ScoArp(w, 98, ScoChord("Dm"), "+0... .... .... ....", 8);
    // The last four bars fade every voice to silence by the end of the song.
    for (int r = ScoRow(96, 1); r < SCO_ROWS; r++) {
        int left = SCO_ROWS - r, total = SCO_ROWS - ScoRow(96, 1);
        ScoVol(w, CH_PAD, r, 34 * left / total);
        ScoVol(w, CH_LEAD, r, 40 * left / total);
        ScoVol(w, CH_BASS, r, 44 * left / total);
    }
    ScoFinish(w);
}
