// music_synth.h -- the instruments of the demo's song, synthesised sample by sample: drums from
// shaped noise and swept sines, tonal instruments by additive synthesis so that every partial
// stays below the mixer's Nyquist limit. Looped instruments put every partial on a whole number
// of cycles per loop, so the loop joins without a click. Header only, used by gen_music.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>
#include "gen_util.h"

constexpr double SYN_PI = 3.14159265358979323846;
constexpr double SYN_C5_HZ = 261.6255653;  // pitch of note C-5 in the song's tuning

typedef struct {
    const char* strName;       // shown by trackers, 26 bytes at most
    const char* strFile;       // DOS file name, 12 bytes at most
    std::vector<double> wave;  // -1..1
    int nRate;                 // rate at which the wave was made, Hz
    double dPitchHz;           // fundamental at that rate; 0 for unpitched sounds
    int b16;                   // stored as 16-bit (else 8-bit)
    int nLoopBegin, nLoopEnd;  // loop in samples; end 0 = no loop
    int nVolume;               // default volume 0..64
    int nGlobal;               // sample global volume 0..64
} SYN_SAMPLE;

// The C-5 speed that makes note C-5 sound at SYN_C5_HZ.
static inline uint32_t SynC5Speed(const SYN_SAMPLE* s)
{
    if (s->dPitchHz <= 0)
        return (uint32_t)s->nRate;
    return (uint32_t)std::lround(SYN_C5_HZ * s->nRate / s->dPitchHz);
}

// Band-limited noise source: white noise, fixed seed.
typedef struct {
    uint32_t ulSeed;
} SYN_NOISE;

static inline double SynNoise(SYN_NOISE* n)
{
    return GenRandUnit(&n->ulSeed) * 2.0 - 1.0;
}

// Biquad filter (RBJ cookbook forms), direct form I.
typedef struct {
    double b0, b1, b2, a1, a2;
    double x1, x2, y1, y2;
} SYN_BIQUAD;

static inline SYN_BIQUAD SynBiquad(int type, double f, double q, int rate)
{
    double w = 2 * SYN_PI * f / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
    double b0, b1, b2, a0 = 1 + al, a1 = -2 * c, a2 = 1 - al;
    if (type == 0) {  // low-pass
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    } else if (type == 1) {  // high-pass
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    } else {  // band-pass, 0 dB peak
        b0 = al, b1 = 0, b2 = -al;
    }
    return SYN_BIQUAD{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0, 0, 0, 0, 0};
}
enum { SYN_LP = 0, SYN_HP = 1, SYN_BP = 2 };

static inline double SynFilter(SYN_BIQUAD* f, double x)
{
    double y = f->b0 * x + f->b1 * f->x1 + f->b2 * f->x2 - f->a1 * f->y1 - f->a2 * f->y2;
    f->x2 = f->x1, f->x1 = x, f->y2 = f->y1, f->y1 = y;
    return y;
}

// Scales a wave so that its peak is dPeak; a silent wave stays silent.
static inline void SynNormalise(std::vector<double>* w, double dPeak)
{
    double m = 0;
    for (double v : *w)
        m = std::fmax(m, std::fabs(v));
    if (m > 0)
        for (double& v : *w)
            v *= dPeak / m;
}

// A short fade at the very end, so that a one-shot sound stops without a click.
static inline void SynFadeTail(std::vector<double>* w, int n)
{
    int len = (int)w->size();
    for (int i = 0; i < n && i < len; i++)
        (*w)[len - 1 - i] *= (double)i / n;
}

// The end of every one-shot sound: faded over its last n samples, then brought to full scale.
static inline void SynFinish(std::vector<double>* w, int n)
{
    SynFadeTail(w, n);
    SynNormalise(w, 0.97);
}

// Kick drum: a sine swept down from a punchy attack to a deep body, with a short click.
static inline SYN_SAMPLE SynKick()
{
    SYN_SAMPLE s = {"Deep Kick", "KICK.RAW", {}, 22050, 0, 1, 0, 0, 64, 64};
    const int n = (int)(0.40 * s.nRate);
    SYN_NOISE noise = {0x1234567u};
    SYN_BIQUAD lp = SynBiquad(SYN_LP, 3000, 0.7, s.nRate);
    double phase = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / s.nRate;
        double f = 46 + 120 * std::exp(-t / 0.03) + 60 * std::exp(-t / 0.006);
        phase += 2 * SYN_PI * f / s.nRate;
        double amp = std::exp(-t / 0.22) * std::fmin(1.0, t / 0.0015);
        double body = std::tanh(1.6 * std::sin(phase)) * amp;
        double click = SynFilter(&lp, SynNoise(&noise)) * std::exp(-t / 0.004) * 0.6;
        s.wave.push_back(body + click);
    }
    SynFinish(&s.wave, 400);
    return s;
}

// Snare: two drum-head tones under a band of noise that rings longer than the tones.
static inline SYN_SAMPLE SynSnare()
{
    SYN_SAMPLE s = {"Crisp Snare", "SNARE.RAW", {}, 32000, 0, 0, 0, 0, 56, 64};
    const int n = (int)(0.30 * s.nRate);
    SYN_NOISE noise = {0x2345678u};
    SYN_BIQUAD hp = SynBiquad(SYN_HP, 900, 0.7, s.nRate);
    SYN_BIQUAD lp = SynBiquad(SYN_LP, 9000, 0.7, s.nRate);
    double p1 = 0, p2 = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / s.nRate;
        p1 += 2 * SYN_PI * (185 + 40 * std::exp(-t / 0.01)) / s.nRate;
        p2 += 2 * SYN_PI * 330 / s.nRate;
        double tone = (std::sin(p1) + 0.5 * std::sin(p2)) * std::exp(-t / 0.05);
        double nz = SynFilter(&lp, SynFilter(&hp, SynNoise(&noise))) * std::exp(-t / 0.085);
        double att = std::fmin(1.0, t / 0.001);
        s.wave.push_back((0.55 * tone + 1.1 * nz) * att);
    }
    SynFinish(&s.wave, 300);
    return s;
}

// Metallic noise of the cymbals: six detuned square waves, as analogue drum machines made it,
// mixed with white noise and high-passed.
static inline std::vector<double> SynMetal(int rate, int n, double dDecay, double dHp, uint32_t seed)
{
    static const double FREQ[6] = {263.0, 400.0, 421.0, 474.0, 587.0, 845.0};
    SYN_NOISE noise = {seed};
    SYN_BIQUAD hp1 = SynBiquad(SYN_HP, dHp, 0.7, rate), hp2 = SynBiquad(SYN_HP, dHp, 0.7, rate);
    SYN_BIQUAD bp = SynBiquad(SYN_BP, 9000, 0.9, rate);
    double ph[6] = {0, 0.1, 0.3, 0.45, 0.6, 0.8};
    std::vector<double> w;
    for (int i = 0; i < n; i++) {
        double t = (double)i / rate, m = 0;
        for (int k = 0; k < 6; k++) {
            ph[k] += FREQ[k] * 2.3 / rate;
            m += (ph[k] - std::floor(ph[k]) < 0.5) ? 1 : -1;
        }
        double x = 0.35 * m / 6 + SynNoise(&noise);
        x = SynFilter(&hp2, SynFilter(&hp1, x));
        x = 0.6 * x + 0.8 * SynFilter(&bp, x);
        w.push_back(x * std::exp(-t / dDecay) * std::fmin(1.0, t / 0.0008));
    }
    return w;
}

static inline SYN_SAMPLE SynClosedHat()
{
    SYN_SAMPLE s = {"Closed Hat", "CHAT.RAW", {}, 44100, 0, 0, 0, 0, 40, 64};
    s.wave = SynMetal(s.nRate, (int)(0.07 * s.nRate), 0.016, 7000, 0x3456789u);
    SynFinish(&s.wave, 200);
    return s;
}

static inline SYN_SAMPLE SynOpenHat()
{
    SYN_SAMPLE s = {"Open Hat", "OHAT.RAW", {}, 32000, 0, 0, 0, 0, 36, 64};
    s.wave = SynMetal(s.nRate, (int)(0.34 * s.nRate), 0.11, 6000, 0x456789Au);
    SynFinish(&s.wave, 1500);
    return s;
}

// Crash cymbal; its length is what the module has room for, so the file comes out exactly full.
static inline SYN_SAMPLE SynCrash(int nLength)
{
    SYN_SAMPLE s = {"Wide Crash", "CRASH.RAW", {}, 22050, 0, 0, 0, 0, 40, 64};
    s.wave = SynMetal(s.nRate, nLength, 0.55, 3500, 0x56789ABu);
    SynFinish(&s.wave, nLength / 3);
    return s;
}

// TV static: noise through a moving band, with crackles and the hum of the picture tube.
static inline SYN_SAMPLE SynStatic()
{
    SYN_SAMPLE s = {"Tube Static", "STATIC.RAW", {}, 16000, 0, 0, 0, 0, 40, 64};
    const int n = (int)(1.0 * s.nRate);
    SYN_NOISE noise = {0x6789ABCu};
    SYN_BIQUAD bp = SynBiquad(SYN_BP, 2500, 0.6, s.nRate);
    SYN_BIQUAD lp = SynBiquad(SYN_LP, 6000, 0.7, s.nRate);
    double crackle = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / s.nRate;
        if (GenRandUnit(&noise.ulSeed) < 0.002)
            crackle = 1.0;
        crackle *= 0.985;
        double x = SynFilter(&bp, SynNoise(&noise)) * 1.6 + SynFilter(&lp, SynNoise(&noise)) * 0.35;
        x *= 0.75 + 0.25 * std::sin(2 * SYN_PI * 50 * t);
        x += crackle * SynNoise(&noise);
        x += 0.12 * std::sin(2 * SYN_PI * 15734.0 / 4 * t);  // the line whine, folded down
        double edge = std::fmin(1.0, std::fmin(t, 1.0 - t) / 0.01);
        s.wave.push_back(x * edge);
    }
    SynNormalise(&s.wave, 0.97);
    return s;
}

// One additive voice: harmonics of f (Hz) with amplitudes 1/h^dSlope, filtered by a gentle
// low-pass at dCut, stopped below dMax.
static inline double SynPartials(double f, double t, double dSlope, double dCut, double dMax,
                                 const double* pPhase, int bOdd)
{
    double v = 0;
    for (int h = 1; h * f < dMax; h++) {
        if (bOdd && !(h & 1))
            continue;
        double r = h * f / dCut;
        double a = 1.0 / std::pow(h, dSlope) / std::sqrt(1 + r * r * r * r);
        v += a * std::sin(2 * SYN_PI * h * f * t + pPhase[h & 63]);
    }
    return v;
}

// Bass: a bright saw and square whose filter closes during the attack, then a steady loop of four
// periods of the closed sound.
static inline SYN_SAMPLE SynBass()
{
    const int rate = 22050, period = 128, head = 4096, loop = 4 * period;
    SYN_SAMPLE s = {"Round Bass", "BASS.RAW", {}, rate, (double)rate / period, 1, head, head + loop, 52, 40};
    double f = s.dPitchHz, ph[64] = {0};
    for (int i = 0; i < head + loop; i++) {
        double t = (double)i / rate;
        double k = i < head ? (double)i / head : 1.0;
        double cut = 900 + 2600 * (1 - k) * (1 - k);
        double v = 0.8 * SynPartials(f, t, 1.0, cut, 5000, ph, 0) + 0.35 * SynPartials(f, t, 1.0, cut, 5000, ph, 1);
        v += 0.5 * std::sin(2 * SYN_PI * f * t);
        double att = std::fmin(1.0, t / 0.002);
        s.wave.push_back(v * att);
    }
    SynNormalise(&s.wave, 0.95);
    return s;
}

// Pad: a chord of detuned saws. Every partial sits on a multiple of rate/loop, so the loop of
// 'loop' samples repeats exactly; the detuning by one step of that grid gives the slow chorus.
static inline SYN_SAMPLE SynPad(const char* strName, const char* strFile, const int* pSemis, int nSemis,
                                uint32_t seed)
{
    const int rate = 16000, head = 4096, loop = 8192;
    const double grid = (double)rate / loop;
    SYN_SAMPLE s = {strName, strFile, {}, rate, 0, 1, head, head + loop, 40, 64};
    std::vector<double> freq, gain;
    std::vector<std::vector<double>> phase;
    uint32_t ulSeed = seed;
    for (int c = 0; c < nSemis; c++) {
        double k = std::round(SYN_C5_HZ * std::pow(2.0, pSemis[c] / 12.0) / grid);
        for (int d = -1; d <= 1; d += 2) {
            freq.push_back((k + d) * grid);
            gain.push_back(pSemis[c] < 0 ? 0.7 : 1.0);
            std::vector<double> p(64);
            for (double& v : p)
                v = GenRandUnit(&ulSeed) * 2 * SYN_PI;
            phase.push_back(p);
        }
    }
    s.dPitchHz = std::round(SYN_C5_HZ / grid) * grid;
    for (int i = 0; i < head + loop; i++) {
        double t = (double)i / rate, v = 0;
        for (size_t o = 0; o < freq.size(); o++)
            v += gain[o] * SynPartials(freq[o], t, 1.0, 1400, 6500, phase[o].data(), 0);
        double k = i < head ? (double)i / head : 1.0;
        s.wave.push_back(v * std::sin(k * SYN_PI / 2) * std::sin(k * SYN_PI / 2));
    }
    SynNormalise(&s.wave, 0.95);
    return s;
}

// Lead: a saw beside a narrow pulse a grid step apart, brighter at the attack; the loop holds a
// whole number of periods of both.
static inline SYN_SAMPLE SynLead()
{
    const int rate = 32000, head = 4096, loop = 8192;
    const double grid = (double)rate / loop;  // 3.9 Hz
    SYN_SAMPLE s = {"Glass Lead", "LEAD.RAW", {}, rate, 128.5 * grid, 1, head, head + loop, 44, 64};
    double f1 = 128 * grid, f2 = 129 * grid, ph1[64], ph2[64];
    for (int h = 0; h < 64; h++)
        ph1[h] = 0, ph2[h] = h * 0.7;
    for (int i = 0; i < head + loop; i++) {
        double t = (double)i / rate;
        double k = i < head ? (double)i / head : 1.0;
        double cut = 2600 + 4000 * (1 - k) * (1 - k);
        double saw = SynPartials(f1, t, 1.0, cut, 9000, ph1, 0);
        double pulse = 0;
        for (int h = 1; h * f2 < 9000; h++) {
            double r = h * f2 / cut;
            pulse += std::sin(SYN_PI * h * 0.3) / h / std::sqrt(1 + r * r * r * r) *
                     std::sin(2 * SYN_PI * h * f2 * t + ph2[h & 63]);
        }
        double att = std::fmin(1.0, t / 0.004);
        s.wave.push_back((0.7 * saw + 0.8 * pulse) * att);
    }
    SynNormalise(&s.wave, 0.95);
    return s;
}

// Pluck for the arpeggios: harmonics that die away the faster the higher they are, over a
// slightly inharmonic tine.
static inline SYN_SAMPLE SynPluck()
{
    const int rate = 22050;
    SYN_SAMPLE s = {"Crystal Pluck", "PLUCK.RAW", {}, rate, SYN_C5_HZ, 1, 0, 0, 44, 64};
    const int n = (int)(0.32 * rate);
    double f = SYN_C5_HZ;
    for (int i = 0; i < n; i++) {
        double t = (double)i / rate, v = 0;
        for (int h = 1; h * f < 9000; h++)
            v += std::pow(h, -1.1) * std::exp(-t * (6 + 3.5 * h)) * std::sin(2 * SYN_PI * h * f * t + h);
        v += 0.25 * std::exp(-t * 30) * std::sin(2 * SYN_PI * f * 4.07 * t);
        s.wave.push_back(v * std::fmin(1.0, t / 0.001));
    }
    SynFadeTail(&s.wave, 600);
    SynNormalise(&s.wave, 0.95);
    return s;
}
