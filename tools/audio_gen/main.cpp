// Writes the game's music loops and sound effects as 16-bit mono WAV files. Everything is synthesized from
// notes, envelopes and seeded noise, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Samples per second. A time in seconds times this, truncated, is an index into a track.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay and release are in seconds, while sustain is a level. Callers fill it by position,
// so the order of the fields matters.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.1;
    // Gives the level at t for a note held for length. With the defaults and length 0.5, t = 0.055
    // is halfway through the decay and gives 0.8; t = 0.55 is halfway through the release and
    // gives 0.6 * 0.5 = 0.3.
    double At(double t, double length) const {
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay)
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        // The release scales whatever the other stages give, so a note shorter than its decay goes
        // on decaying while it is released.
        if (t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
        return level;
    }
};

// Deterministic noise (LCG).
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    double Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so the top 24 are used. They map to -1
        // up to just below 1; 2^23 gives 0.
        return (state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t state;
};

// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 81 gives 880 and
// 57 gives 220.
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The phase counts cycles, not radians, and only its fraction matters, so callers may let it grow.
// Sine and triangle span -1 to 1, square reaches 0.6 and saw 0.7. The triangle starts at its peak.
double Osc(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Triangle:
        return 4.0 * std::abs(p - 0.5) - 1.0;
    case Wave::Square:
        return p < 0.5 ? 0.6 : -0.6;
    case Wave::Saw:
        return (2.0 * p - 1.0) * 0.7;
    }
    return 0.0;
}

// A mono mix buffer of fixed length. Sounds are summed in any order and may pass 1.0, because
// levels are scaled only in Write.
class Track {
public:
    explicit Track(double seconds, bool loop = false)
        : samples(static_cast<size_t>(seconds * kRate), 0.0), looping(loop) {}

    // On a track that doesn't loop, whatever runs past the end is dropped, so the length given to
    // the constructor must leave room for tails.
    void Add(size_t index, double value) {
        if (index < samples.size())
            samples[index] += value;
        else if (looping) // the tail of a loop wraps to its start so the seam is seamless
            samples[index % samples.size()] += value;
    }

    // A note with an envelope; `bend` multiplies the pitch per second (1 = steady), `vibrato` in semitones.
    void Tone(double start, double length, double freq, double amp, Wave wave, Envelope env = {},
              double bend = 1.0, double detune = 0.0) {
        // The release comes after length, so a tone sounds for longer than asked: 0.4 s with a
        // 0.25 s release fills 0.65 s.
        const double total = length + env.release;
        const size_t first = static_cast<size_t>(start * kRate);
        double phase = 0.0, phase2 = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(total * kRate); ++i) {
            const double t = double(i) / kRate;
            const double f = freq * std::pow(bend, t);
            // The phase is summed step by step because the pitch may change on the way. Computing
            // it as f * t would distort a bent note.
            phase += f / kRate;
            phase2 += f * (1.0 + detune) / kRate;
            double v = Osc(wave, phase);
            // The second oscillator runs sharp by the fraction detune, and the two drift in and
            // out of phase. At 440 Hz, 0.004 adds 1.76 Hz, which is heard as 1.76 beats a second.
            // Halving the sum keeps the level within amp.
            if (detune != 0.0) v = 0.5 * (v + Osc(wave, phase2));
            Add(first + i, v * amp * env.At(t, length));
        }
    }

    // Filtered noise burst: `brightness` in (0,1] is a one-pole low-pass coefficient.
    void Hiss(double start, double length, double amp, double brightness, uint32_t seed, Envelope env = {},
              bool highPass = false) {
        Noise noise(seed);
        const double total = length + env.release;
        const size_t first = static_cast<size_t>(start * kRate);
        double low = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(total * kRate); ++i) {
            const double t = double(i) / kRate;
            const double n = noise.Next();
            // The running value moves by this fraction towards each new sample, so a small
            // brightness leaves only a dull rumble. The high-pass takes what is left over, which
            // at brightness 1 would be silence.
            low += brightness * (n - low);
            const double v = highPass ? n - low : low;
            Add(first + i, v * amp * env.At(t, length));
        }
    }

    // Plucked string (Karplus-Strong).
    void Pluck(double start, double length, double freq, double amp, uint32_t seed, double damping = 0.996) {
        Noise noise(seed);
        // One period of noise, whose length sets the pitch: 110 Hz gives 200 samples. At least two
        // are needed so that a sample and its neighbour differ.
        std::vector<double> line(std::max<size_t>(2, static_cast<size_t>(kRate / freq)));
        for (double& s : line) s = noise.Next();
        const size_t first = static_cast<size_t>(start * kRate);
        size_t pos = 0;
        for (size_t i = 0; i < static_cast<size_t>(length * kRate); ++i) {
            const size_t next = (pos + 1) % line.size();
            const double out = line[pos];
            // Averaging neighbours on every pass wears away the high partials first, as on a real
            // string, and damping below 1 drains the rest.
            line[pos] = damping * 0.5 * (line[pos] + line[next]);
            pos = next;
            // There is no envelope here, so the last 50 ms ramp down to zero.
            const double fade = std::min(1.0, (length - double(i) / kRate) / 0.05);
            Add(first + i, out * amp * fade);
        }
    }

    // Bell/metal: inharmonic partials with exponential decay.
    void Bell(double start, double freq, double amp, double decay,
              std::vector<double> ratios = {1.0, 2.76, 5.4, 8.93}) {
        const size_t first = static_cast<size_t>(start * kRate);
        // After five decay times the slowest partial is down to exp(-5), under 1 percent. A decay
        // of 0.14 therefore takes 0.7 s of track.
        const size_t count = static_cast<size_t>(decay * 5 * kRate);
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / kRate;
            // Partial k starts at 1/(1 + k) of the first one's strength and dies 1 + k times as
            // fast, so the sound is bright when struck and soon mellows.
            double v = 0.0;
            for (size_t k = 0; k < ratios.size(); ++k)
                v += std::sin(2 * kPi * freq * ratios[k] * t) * std::exp(-t * (1.0 + k) / decay) / (1.0 + k);
            Add(first + i, v * amp * std::min(1.0, t / 0.002));
        }
    }

    // The pitch drops from 155 Hz towards 45 Hz within about a tenth of a second, which makes the
    // thump.
    void Kick(double start, double amp) {
        const size_t first = static_cast<size_t>(start * kRate);
        double phase = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(0.3 * kRate); ++i) {
            const double t = double(i) / kRate;
            phase += (45.0 + 110.0 * std::exp(-t * 30.0)) / kRate;
            Add(first + i, std::sin(2 * kPi * phase) * amp * std::exp(-t * 9.0));
        }
    }
    // Noise for the rattle and a short 190 Hz tone for the drum's body. Length plus release ends
    // the noise after 0.07 s, before its 0.12 s decay has run out.
    void Snare(double start, double amp, uint32_t seed) {
        Hiss(start, 0.02, amp, 0.6, seed, {0.001, 0.12, 0.0, 0.05});
        Tone(start, 0.03, 190.0, amp * 0.5, Wave::Triangle, {0.001, 0.08, 0.0, 0.03});
    }
    void Hat(double start, double amp, uint32_t seed) {
        Hiss(start, 0.01, amp, 0.5, seed, {0.001, 0.04, 0.0, 0.02}, true);
    }

    void Write(const std::filesystem::path& file, double peak) const {
        // The tiny floor keeps a silent track from dividing by zero.
        double max = 1e-9;
        for (double s : samples) max = std::max(max, std::abs(s));
        // Scales the loudest sample to peak: a mix reaching 2.0 with peak 0.7 is multiplied by
        // 0.35. The amplitudes inside a track therefore set only its balance, and peak sets the
        // loudness of the file.
        const double gain = peak / max;
        std::vector<int16_t> pcm(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            double v = samples[i] * gain;
            // A loop is left out, since a fade would be heard as a gap at every repeat. The others
            // rise over 32 samples, about 1.5 ms, and fall over 256, about 12 ms.
            if (!looping) { // short fades against clicks at the ends
                v *= std::min(1.0, double(i) / 32.0);
                v *= std::min(1.0, double(samples.size() - i) / 256.0);
            }
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        }
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data heading make 36.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        // Uncompressed PCM, then one channel. The byte rate and the block size below follow from
        // two bytes a sample, so they must change together with the sample type or the channel
        // count.
        u16(1);
        u16(1);
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
        // A file that failed to open leaves the stream in a failed state, so this one test covers
        // opening and writing.
        if (!out) std::fprintf(stderr, "audio_gen: cannot write %s\n", file.string().c_str());
    }

private:
    std::vector<double> samples;
    bool looping;
};

// Chord of MIDI notes.
void Chord(Track& t, double start, double length, std::vector<int> notes, double amp, Wave wave, Envelope env,
           double detune = 0.0) {
    // The amplitude is shared among the notes, so a chord of four peaks no higher than a chord of
    // three.
    for (int n : notes) t.Tone(start, length, Note(n), amp / notes.size(), wave, env, 1.0, detune);
}

Track LobbyMusic() {
    // Calm loop in C major, 96 BPM, 8 bars: I - vi - IV - V, pad, arpeggio, bass and a soft melody.
    const double beat = 60.0 / 96.0;
    // 32 beats of 0.625 s make 20 s. Looping lets the last bar's tails ring on into the first.
    Track t(32 * beat, true);
    const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const Envelope pad{0.4, 0.5, 0.7, 0.6}, pluck{0.003, 0.25, 0.0, 0.2}, bass{0.01, 0.3, 0.6, 0.15};
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[bar % 4];
        const double s = bar * 4 * beat;
        // The pad is held for 2.2 s and released over 0.6 s, so it overlaps the next 2.5 s bar by
        // 0.3 s and the chords melt into each other.
        Chord(t, s, 4 * beat - 0.3, chord, 0.22, Wave::Triangle, pad, 0.004);
        for (int i = 0; i < 8; ++i) {
            // Climbs the chord an octave up, then two octaves up, then starts again: for C the
            // eight notes are 72, 76, 79, 84, 88, 91, 72, 76.
            const int note = chord[i % 3] + ((i / 3) % 2) * 12 + 12;
            t.Tone(s + i * beat / 2, beat / 2, Note(note), 0.07, Wave::Sine, pluck);
        }
        t.Tone(s, 2 * beat, Note(chord[0] - 24), 0.25, Wave::Triangle, bass);
        // The fifth above the bass root: 60 gives 43, against 36 in the first half of the bar.
        t.Tone(s + 2 * beat, 2 * beat, Note(chord[0] - 12 - 12 + 7), 0.2, Wave::Triangle, bass);
    }
    // One entry a beat, with -1 for a rest. The 32 entries must match the eight bars, and a
    // repeated number is struck again rather than held.
    const int melody[] = {76, 74, 72, 74, 76, 76, 76, -1, 74, 74, 74, -1, 76, 79, 79, -1,
                          76, 74, 72, 74, 76, 76, 76, 76, 74, 74, 76, 74, 72, -1, -1, -1};
    for (int i = 0; i < 32; ++i)
        if (melody[i] > 0)
            t.Tone(i * beat, beat * 0.9, Note(melody[i]), 0.09, Wave::Sine, {0.02, 0.2, 0.6, 0.2});
    return t;
}

Track BattleMusic() {
    // Driving loop in A minor, 140 BPM, 8 bars: i - VI - III - VII with drums, eighth-note bass and a lead.
    const double beat = 60.0 / 140.0;
    Track t(32 * beat, true);
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const Envelope stab{0.005, 0.15, 0.3, 0.1}, bass{0.005, 0.1, 0.7, 0.05}, lead{0.01, 0.1, 0.7, 0.08};
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[bar % 4];
        const double s = bar * 4 * beat;
        for (int i = 0; i < 8; ++i) {
            // The bass sits two octaves under the chord's root, and every fourth eighth note leaps
            // up one octave.
            t.Tone(s + i * beat / 2, beat / 2 - 0.03, Note(chord[0] - 24 + (i % 4 == 3 ? 12 : 0)), 0.22,
                   Wave::Saw, bass);
            // Hats use seeds 100 to 163 and snares start above 200, so no two hits in the loop
            // share the same noise.
            t.Hat(s + i * beat / 2, i % 2 ? 0.05 : 0.08, 100 + bar * 8 + i);
        }
        for (int b = 0; b < 4; ++b) {
            if (b % 2 == 0) t.Kick(s + b * beat, 0.5);
            if (b % 2 == 1) t.Snare(s + b * beat, 0.3, 200 + bar * 4 + b);
        }
        // An extra kick off the beat, together with the second chord stab.
        t.Kick(s + 2.5 * beat, 0.35);
        Chord(t, s + 0.5 * beat, beat * 0.4, chord, 0.18, Wave::Square, stab);
        Chord(t, s + 2.5 * beat, beat * 0.4, chord, 0.18, Wave::Square, stab);
    }
    // Entries here are half beats, so the line fills 16 beats. It is played twice, the second time
    // an octave higher.
    const int melody[] = {69, -1, 72, 71, 69, -1, 64, -1, 65, -1, 69, 67, 65, 64, 62, -1,
                          64, -1, 67, 69, 72, -1, 71, -1, 67, -1, 69, 71, 74, 72, 71, -1};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 32; ++i)
            if (melody[i] > 0)
                t.Tone(half * 16 * beat + i * beat / 2, beat / 2 * 0.9, Note(melody[i] + 12 * half), 0.1,
                       Wave::Saw, lead, 1.0, 0.006);
    return t;
}

// Plays the notes in turn, each doubled an octave below. Every note needs its own entry in
// lengths. All but the last stop at 90 percent of their slot, and the last is held into half of
// the tail.
Track Fanfare(const std::vector<int>& notes, const std::vector<double>& lengths, double tail,
              double amp = 0.3) {
    double total = tail;
    for (double l : lengths) total += l;
    Track t(total);
    double s = 0.0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double length = last ? lengths[i] + tail * 0.5 : lengths[i] * 0.9;
        t.Tone(s, length, Note(notes[i]), amp, Wave::Saw, {0.02, 0.1, 0.7, 0.25}, 1.0, 0.005);
        t.Tone(s, length, Note(notes[i] - 12), amp * 0.5, Wave::Triangle, {0.02, 0.1, 0.7, 0.25});
        s += lengths[i];
    }
    return t;
}

// A recipe rather than finished audio: main calls make for one entry at a time, then passes peak
// to Write.
struct Sound {
    std::string name;
    std::function<Track()> make;
    double peak;
};

std::vector<Sound> Sounds() {
    auto click = [] {
        Track t(0.08);
        t.Tone(0, 0.01, 1400, 0.5, Wave::Sine, {0.001, 0.03, 0.0, 0.02}, 0.2);
        t.Hiss(0, 0.004, 0.3, 0.7, 7, {0.0005, 0.01, 0.0, 0.005}, true);
        return t;
    };
    auto swordHit = [](uint32_t seed) {
        // The seed is captured by value because the recipe runs long after this call has returned.
        // The same holds for fire and spawn.
        return [seed] {
            Track t(0.45);
            t.Hiss(0, 0.02, 0.5, 0.8, seed, {0.001, 0.06, 0.0, 0.04}, true);
            // The seed also shifts the pitch, so seed 1 rings at 1280 Hz and seed 3 at 1340 Hz.
            t.Bell(0.003, 1250 + seed % 7 * 30, 0.5, 0.07, {1.0, 1.47, 2.09, 2.56, 3.9});
            t.Hiss(0, 0.05, 0.3, 0.08, seed + 1, {0.001, 0.08, 0.0, 0.05});
            return t;
        };
    };
    auto bow = [] {
        Track t(0.5);
        t.Pluck(0, 0.35, 110, 0.6, 11, 0.99);
        t.Hiss(0.02, 0.18, 0.25, 0.3, 12, {0.05, 0.1, 0.3, 0.1}, true);
        return t;
    };
    auto arrowHit = [] {
        Track t(0.25);
        t.Tone(0, 0.02, 180, 0.6, Wave::Triangle, {0.001, 0.08, 0.0, 0.05}, 0.3);
        t.Hiss(0, 0.02, 0.35, 0.25, 13, {0.001, 0.05, 0.0, 0.03});
        return t;
    };
    auto fire = [](uint32_t seed, double length) {
        return [seed, length] {
            Track t(length + 0.3);
            t.Hiss(0, length, 0.6, 0.12, seed, {0.03, length * 0.5, 0.4, 0.25});
            Noise crackle(seed + 1);
            for (int i = 0; i < int(length * 30); ++i) {
                // Noise from -1 to 1 becomes a time from 0 to length, which scatters the pops. A
                // 0.6 s fire gets 18 of them.
                const double at = (crackle.Next() * 0.5 + 0.5) * length;
                t.Hiss(at, 0.004, 0.4, 0.9, seed + 10 + i, {0.0005, 0.01, 0.0, 0.005}, true);
            }
            t.Tone(0, length, 90, 0.25, Wave::Saw, {0.05, 0.2, 0.5, 0.2}, 0.6);
            return t;
        };
    };
    // Rushing noise and a whistle falling from 900 to about 210 Hz swell for 0.9 s. The kick,
    // noise and low tone of the impact all start at that moment, so move them together.
    auto meteor = [] {
        Track t(1.9);
        t.Hiss(0, 0.9, 0.35, 0.05, 21, {0.6, 0.2, 0.9, 0.05}, false);
        t.Tone(0, 0.9, 900, 0.12, Wave::Sine, {0.5, 0.2, 0.8, 0.05}, 0.2);
        t.Kick(0.9, 0.9);
        t.Hiss(0.9, 0.1, 0.7, 0.05, 22, {0.001, 0.8, 0.0, 0.3});
        t.Tone(0.9, 0.1, 55, 0.6, Wave::Sine, {0.001, 0.7, 0.0, 0.3}, 0.7);
        return t;
    };
    auto heavy = [] {
        Track t(0.7);
        // Attack and decay add up to 0.12 s with no sustain, so the swing fades out just as the
        // blow lands.
        t.Hiss(0, 0.12, 0.3, 0.2, 31, {0.08, 0.04, 0.0, 0.02}, true); // swing
        t.Kick(0.12, 0.8);
        t.Bell(0.12, 520, 0.35, 0.12, {1.0, 1.59, 2.14, 2.99});
        t.Hiss(0.12, 0.04, 0.5, 0.15, 32, {0.001, 0.15, 0.0, 0.1});
        return t;
    };
    auto heal = [] {
        Track t(1.3);
        const int notes[] = {72, 76, 79, 84, 88};
        // Five rising bells 90 ms apart, ringing over one another. The end of the track cuts the
        // last tail, and Write's fade softens that.
        for (int i = 0; i < 5; ++i) t.Bell(i * 0.09, Note(notes[i]), 0.25, 0.25, {1.0, 2.0, 3.01});
        t.Hiss(0, 0.8, 0.08, 0.5, 41, {0.3, 0.3, 0.5, 0.3}, true);
        return t;
    };
    auto mine = [] {
        Track t(0.35);
        t.Bell(0, 1900, 0.35, 0.04, {1.0, 1.7, 2.9});
        t.Hiss(0, 0.03, 0.6, 0.35, 51, {0.001, 0.08, 0.0, 0.04});
        t.Tone(0, 0.02, 140, 0.4, Wave::Triangle, {0.001, 0.06, 0.0, 0.03});
        return t;
    };
    auto flesh = [] {
        Track t(0.25);
        t.Hiss(0, 0.03, 0.7, 0.06, 61, {0.001, 0.1, 0.0, 0.05});
        t.Tone(0, 0.03, 110, 0.5, Wave::Sine, {0.001, 0.1, 0.0, 0.05}, 0.4);
        return t;
    };
    auto stone = [] {
        Track t(0.3);
        t.Hiss(0, 0.02, 0.7, 0.45, 71, {0.001, 0.07, 0.0, 0.04});
        t.Bell(0, 700, 0.25, 0.03, {1.0, 2.3, 3.7});
        t.Tone(0, 0.02, 90, 0.4, Wave::Sine, {0.001, 0.08, 0.0, 0.04}, 0.5);
        return t;
    };
    auto crystal = [] {
        Track t(0.9);
        t.Bell(0, 2400, 0.35, 0.15, {1.0, 1.5, 2.76, 4.1});
        t.Bell(0.01, 3150, 0.2, 0.1, {1.0, 2.2});
        t.Hiss(0, 0.01, 0.3, 0.8, 72, {0.001, 0.02, 0.0, 0.01}, true);
        return t;
    };
    auto coin = [] {
        Track t(0.7);
        t.Bell(0, Note(83), 0.3, 0.08, {1.0, 2.0, 3.0, 4.2});
        t.Bell(0.08, Note(88), 0.35, 0.14, {1.0, 2.0, 3.0, 4.2});
        return t;
    };
    auto spawn = [](int root, double amp) {
        return [root, amp] {
            Track t(0.6);
            // A bend of 3.0 raises the pitch by about a quarter over the 0.2 s the note is held.
            t.Tone(0, 0.2, Note(root), amp * 0.5, Wave::Square, {0.005, 0.1, 0.4, 0.1}, 3.0);
            t.Hiss(0, 0.15, amp * 0.25, 0.3, uint32_t(root), {0.05, 0.1, 0.0, 0.05}, true);
            t.Bell(0.15, Note(root + 24), amp * 0.5, 0.1, {1.0, 2.0, 3.0});
            return t;
        };
    };
    auto startGame = [] {
        Track t = Fanfare({60, 64, 67, 72}, {0.12, 0.12, 0.12, 0.5}, 0.5);
        // 0.36 s is three notes of 0.12 s, the start of the held last note. Change it along with
        // the lengths above.
        t.Kick(0.36, 0.5);
        t.Hiss(0.36, 0.1, 0.3, 0.3, 81, {0.001, 0.4, 0.0, 0.2}, true);
        return t;
    };
    auto win = [] {
        Track t = Fanfare({67, 72, 76, 79, 76, 79, 84}, {0.15, 0.15, 0.15, 0.3, 0.15, 0.15, 0.8}, 0.8);
        // The chord enters with the last note, as the six lengths before it add up to 1.05 s.
        Chord(t, 1.05, 1.2, {60, 64, 67, 72}, 0.3, Wave::Triangle, {0.02, 0.3, 0.6, 0.4});
        return t;
    };
    auto lose = [] {
        Track t(3.2);
        // Four falling semitones. The last is held and sags slightly in pitch, over a minor chord
        // that starts with it at 3 * 0.45 = 1.35 s.
        const int notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i)
            t.Tone(i * 0.45, i == 3 ? 1.2 : 0.4, Note(notes[i]), 0.3, Wave::Saw, {0.03, 0.2, 0.6, 0.4},
                   i == 3 ? 0.97 : 1.0, 0.008);
        Chord(t, 1.35, 1.4, {48, 51, 55}, 0.35, Wave::Triangle, {0.05, 0.4, 0.6, 0.4});
        return t;
    };
    // The name becomes the file name. Entries that share a recipe with the same arguments and
    // peak, such as the two buttons, give identical files.
    return {
        {"bgm_lobby", LobbyMusic, 0.7},
        {"bgm_ingame", BattleMusic, 0.7},
        {"start_game", startGame, 0.85},
        {"button", click, 0.6},
        {"button_click", click, 0.6},
        {"coin_drop", coin, 0.7},
        {"win", win, 0.85},
        {"lose", lose, 0.85},
        {"hit_sword", swordHit(1), 0.8},
        {"sfx_sword", swordHit(3), 0.8},
        {"hit_arrow", arrowHit, 0.8},
        {"sfx_bow", bow, 0.8},
        {"hit_magic", fire(91, 0.35), 0.8},
        {"sfx_fire", fire(93, 0.6), 0.8},
        {"sfx_meteor", meteor, 0.9},
        {"sfx_heavy", heavy, 0.85},
        {"sfx_heal", heal, 0.7},
        {"sfx_mine", mine, 0.7},
        {"hit_flesh", flesh, 0.8},
        {"hit_stone", stone, 0.8},
        {"hit_crystal", crystal, 0.7},
        {"spawn", spawn(60, 0.6), 0.7},
        {"sfx_spawn", spawn(60, 0.6), 0.7},
        {"sfx_spawn_worker", spawn(67, 0.5), 0.6},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_gen <output directory>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // This form reports through ec instead of throwing, and a directory that already exists is no
    // error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "audio_gen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const Sound& sound : Sounds()) sound.make().Write(dir / (sound.name + ".wav"), sound.peak);
    return 0;
}
