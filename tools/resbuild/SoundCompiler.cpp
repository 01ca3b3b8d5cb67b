// Synthesis of effects and loops. Noise comes from a fixed-seed generator so that the same recipe
// always gives the same samples, and the Ogg stream serial is fixed for the same reason.
#include "SoundCompiler.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <thread>

namespace resbuild {

namespace {

// Turns effect and music recipes into sound files. Both kinds go through render(), which mixes one
// Voice into a sample buffer: buildEffects() parses the voices of a line, mixes them and writes
// WAV, while buildMusic() checks the whole manifest first, then has worker threads run compose()
// and oggBytes() and writes the results afterwards. Random values come from Rng objects seeded by
// a running count of voices or by the song, so the order of random draws is part of the output.
const double kPi = 3.14159265358979323846;

// A small deterministic generator (xorshift) for noise and melodies.
struct Rng {
    // Must not be 0: the shifts and xors would then return 0 for good, which is why the
    // constructor turns seed 0 into 1.
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double unit() { return (next() & 0xffffff) / double(0x1000000); }
};

// phase counts cycles, not radians, and its whole part is dropped: at 2.25 p is 0.25, which gives
// 1 for sine and 0 for triangle. An unlisted kind falls through to noise, so names have to pass
// knownWave() beforehand.
double wave(const std::string& kind, double phase, Rng& rng) {
    double p = phase - std::floor(phase);
    if (kind == "sine") return std::sin(2 * kPi * p);
    if (kind == "square") return p < 0.5 ? 0.8 : -0.8;
    if (kind == "saw") return 2 * p - 1;
    if (kind == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return rng.unit() * 2 - 1;  // noise
}

bool knownWave(const std::string& k) {
    return k == "sine" || k == "square" || k == "saw" || k == "triangle" || k == "noise";
}

// One tone or noise burst. Times are in seconds, f0 to f1 is the glide in hertz (for noise, the
// filter's cut-off), vibDepth is in hertz as well, and gap is the pause between repeats.
struct Voice {
    std::string wave = "sine";
    double f0 = 440, f1 = 440, start = 0, length = 0.2, attack = 0.005, release = 0.05, volume = 0.5;
    double vibRate = 0, vibDepth = 0;
    int repeat = 1;
    double gap = 0;
};

// Adds one voice into the buffer (which grows as needed).
void render(const Voice& v, std::vector<float>& out, uint32_t seed) {
    // The generator lives through all repeats, so repeated noise bursts differ, while phase and
    // filter restart with each. A length of 0.2 and a gap of 0.1 start the repeats at 0, 0.3 and
    // 0.6 seconds.
    Rng rng(seed);
    for (int r = 0; r < v.repeat; ++r) {
        double start = v.start + r * (v.length + v.gap);
        size_t first = size_t(start * SoundCompiler::kRate);
        size_t count = size_t(v.length * SoundCompiler::kRate);
        if (out.size() < first + count) out.resize(first + count, 0.f);
        double phase = 0, lp = 0;
        for (size_t i = 0; i < count; ++i) {
            double t = double(i) / SoundCompiler::kRate;
            double u = v.length > 0 ? t / v.length : 0;
            // From 800 to 200 Hz the midpoint is 800 * 0.25^0.5 = 400, an octave from both ends.
            double f = v.f0 * std::pow(v.f1 / v.f0, u);  // glide in pitch, evenly in octaves
            if (v.vibRate > 0) f += v.vibDepth * std::sin(2 * kPi * v.vibRate * t);
            double env = 1;
            if (t < v.attack) env = t / v.attack;
            // The smaller of the two ramps wins, so a voice shorter than attack plus release peaks
            // below full level instead of jumping.
            double left = v.length - t;
            if (left < v.release) env = std::min(env, left / v.release);
            double s;
            if (v.wave == "noise") {
                // One-pole low-pass whose cut-off glides like a pitch.
                double k = 1 - std::exp(-2 * kPi * f / SoundCompiler::kRate);
                lp += k * (rng.unit() * 2 - 1 - lp);
                s = lp * 1.6;
            } else {
                // Phase is summed sample by sample because f changes; computing it as f * t would
                // bend the pitch wrongly during a glide or vibrato.
                phase += f / SoundCompiler::kRate;
                s = wave(v.wave, phase, rng);
            }
            out[first + i] += float(s * env * v.volume);
        }
    }
}

bool parseVoice(const std::vector<std::string>& words, Voice& v, std::string& err) {
    if (words.empty() || !knownWave(words[0])) {
        err = "a voice starts with sine, square, saw, triangle or noise";
        return false;
    }
    v.wave = words[0];
    for (const auto& [k, val] : keyValues(words, 1)) {
        if (k == "f") {
            // f=800:200 glides: atof stops at the colon for f0 and starts after it for f1. Without
            // a colon the pitch stays level.
            size_t colon = val.find(':');
            v.f0 = std::atof(val.c_str());
            v.f1 = colon == std::string::npos ? v.f0 : std::atof(val.c_str() + colon + 1);
        } else if (k == "t") v.start = std::atof(val.c_str());
        else if (k == "d") v.length = std::atof(val.c_str());
        else if (k == "a") v.attack = std::max(1e-4, std::atof(val.c_str()));
        else if (k == "r") v.release = std::max(1e-4, std::atof(val.c_str()));
        else if (k == "v") v.volume = std::atof(val.c_str());
        else if (k == "vib") {
            size_t colon = val.find(':');
            v.vibRate = std::atof(val.c_str());
            v.vibDepth = colon == std::string::npos ? 0 : std::atof(val.c_str() + colon + 1);
        } else if (k == "rep") v.repeat = std::max(1, std::atoi(val.c_str()));
        else if (k == "gap") v.gap = std::atof(val.c_str());
        else {
            err = "unknown voice word " + k;
            return false;
        }
    }
    // render() divides by f0 and raises f1 / f0 to a power, so both must be positive; the upper
    // bound on d limits how far one repeat grows the buffer.
    if (v.f0 <= 0 || v.f1 <= 0 || v.length <= 0 || v.length > 30) {
        err = "a voice needs f > 0 and 0 < d <= 30";
        return false;
    }
    return true;
}

// Scales down only: a buffer already under the peak keeps its level. A largest sample of 1.8 with
// peak 0.9 halves the whole buffer. Silence is left alone, which also avoids dividing by zero.
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::fabs(x));
    if (m > peak)
        for (float& x : s) x *= peak / m;
}

bool validName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

} // namespace

std::string SoundCompiler::wavBytes(const std::vector<float>& samples) {
    auto u32 = [](std::string& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [](std::string& o, uint16_t v) {
        o += char(v & 0xff);
        o += char(v >> 8);
    };
    // The RIFF size leaves out its first 8 bytes, so the 44-byte header counts as 36: 1000 samples
    // give 2000 data bytes and a size of 2036. The helpers write the low byte first, as WAV wants,
    // whatever the host's byte order.
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string o = "RIFF";
    u32(o, 36 + dataBytes);
    o += "WAVEfmt ";
    u32(o, 16);
    u16(o, 1);             // PCM
    u16(o, 1);             // mono
    u32(o, kRate);
    u32(o, kRate * 2);     // bytes per second
    u16(o, 2);             // block align
    u16(o, 16);            // bits
    o += "data";
    u32(o, dataBytes);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.0);
        u16(o, uint16_t(int16_t(v)));
    }
    return o;
}

// Returns an empty string if the encoder cannot be set up, which buildMusic() takes as failure.
// The library calls depend on their order: set-up, three header packets, audio, end mark, then
// clearing in reverse.
std::string SoundCompiler::oggBytes(const std::vector<float>& samples, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::string out;
    auto flushPages = [&](bool force) {
        ogg_page og;
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
        }
    };
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    // Vorbis in Ogg requires audio to begin on a fresh page, so the headers are flushed out first.
    flushPages(true);
    const size_t chunk = 4096;
    size_t pos = 0;
    auto drain = [&] {
        // One chunk may complete no block or several, so this loops until the encoder needs more
        // input.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
            }
        }
    };
    while (pos < samples.size()) {
        size_t n = std::min(chunk, samples.size() - pos);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        std::copy(samples.begin() + long(pos), samples.begin() + long(pos + n), buf[0]);
        vorbis_analysis_wrote(&vd, int(n));
        pos += n;
        drain();
    }
    // A count of 0 marks the end of input: the encoder then releases its last blocks and marks the
    // final packet as the end of the stream.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool SoundCompiler::buildEffects(const std::string& path) {
    ContentFile f;
    if (!f.load(path)) return false;
    bool ok = true;
    std::map<std::string, int> seen;
    // Goes up by one per valid voice through the whole file, so inserting a voice changes the
    // noise of the effects after it.
    uint32_t seed = 1;
    for (const auto& l : f.lines()) {
        const auto& w = l.words;
        if (w.size() < 4 || w[2] != "|" || !validName(w[0]) || !validName(w[1])) {
            f.error(l.number, "<name> <folder> | <voice> | ...");
            ok = false;
            continue;
        }
        if (seen.count(w[0])) {
            f.error(l.number, "effect " + w[0] + " is listed twice");
            ok = false;
        }
        seen[w[0]] = l.number;
        std::vector<float> samples;
        std::vector<std::string> voiceWords;
        // i runs one past the last word so that the line's end closes the last voice just as a bar
        // does. In "hit ui | noise f=800 | sine f=200" the voices close at 5 and 8. A trailing bar
        // leaves an empty voice, which is an error.
        for (size_t i = 3; i <= w.size(); ++i) {
            if (i == w.size() || w[i] == "|") {
                Voice v;
                std::string err;
                if (!parseVoice(voiceWords, v, err)) {
                    f.error(l.number, err);
                    ok = false;
                } else {
                    render(v, samples, seed++);
                }
                voiceWords.clear();
            } else {
                voiceWords.push_back(w[i]);
            }
        }
        normalise(samples, 0.9f);
        ok = _out.write("Resources/Audio/SFX/" + w[1] + "/" + w[0] + ".wav", wavBytes(samples)) && ok;
    }
    return ok && !f.failed();
}

namespace {

// prog holds chord numbers 1 to 7, one per bar and repeated as needed; root is a MIDI note, and an
// empty pad means no pad. line is kept for errors found after parsing.
struct Song {
    std::string name;
    int line = 0;
    double bpm = 110;
    int root = 57, bars = 4, seed = 1;
    std::string scale = "major", lead = "triangle", bass = "sine", pad;
    std::vector<int> prog{1, 5, 6, 4};
    double volume = 0.5;
    bool drums = false;
};

const std::map<std::string, std::vector<int>>& scales() {
    static const std::map<std::string, std::vector<int>> s = {
        {"major", {0, 2, 4, 5, 7, 9, 11}}, {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}}, {"penta", {0, 2, 4, 7, 9, 12, 14}}};
    return s;
}

// MIDI note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A note of the scale: degree counted from 0, octaves beyond the scale's length.
int scaleNote(const Song& s, int degree) {
    const auto& sc = scales().at(s.scale);
    int n = int(sc.size());
    // Negative degrees round down, not towards zero, to keep idx in range: with seven notes, -1
    // gives oct = -1 and idx = 6, which in major is root - 12 + 11, the note just below the root.
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int idx = degree - oct * n;
    return s.root + 12 * oct + sc[size_t(idx)];
}

std::vector<float> compose(const Song& s) {
    double beat = 60.0 / s.bpm;
    std::vector<float> out(size_t(s.bars * 4 * beat * SoundCompiler::kRate), 0.f);
    // Each note draws a render seed from this same generator, whatever its wave, so turning on a
    // pad or drums changes the melody that follows.
    Rng rng(uint32_t(s.seed) * 2654435761u);
    auto note = [&](const std::string& wv, double midi, double start, double len, double vol) {
        Voice v;
        v.wave = wv;
        v.f0 = v.f1 = noteHz(midi);
        v.start = start;
        v.length = len;
        v.attack = 0.01;
        v.release = std::min(0.08, len * 0.5);
        v.volume = vol;
        std::vector<float> tmp;
        render(v, tmp, rng.next());
        for (size_t i = 0; i < tmp.size(); ++i) out[i % out.size()] += tmp[i];  // wraps into the loop
    };
    int melody = 7;  // degree of the lead, starting at the octave
    for (int bar = 0; bar < s.bars; ++bar) {
        int chord = s.prog[size_t(bar) % s.prog.size()] - 1;
        double t0 = bar * 4 * beat;
        // Bass: root on the beats, fifth on the off-beats of beats 2 and 4.
        for (int b = 0; b < 4; ++b) {
            note(s.bass, scaleNote(s, chord) - 12, t0 + b * beat, beat * 0.9, 0.45);
            if (b % 2 == 1) note(s.bass, scaleNote(s, chord + 4) - 12, t0 + (b + 0.5) * beat, beat * 0.4, 0.3);
        }
        if (!s.pad.empty())
            for (int k : {0, 2, 4}) note(s.pad, scaleNote(s, chord + k), t0, 4 * beat, 0.12);
        // Lead: eighth notes walking near the chord, with rests now and then.
        for (int e = 0; e < 8; ++e) {
            // r decides both rest and length: on the off-beats a value below 0.18 is silence, and
            // on the fourth and eighth notes one above 0.5 doubles the length. A long eighth note
            // runs into the next bar, or from the last bar into the loop's start.
            double r = rng.unit();
            if (r < 0.18 && e % 2 == 1) continue;
            int step = int(rng.next() % 5) - 2;
            // The walk is kept in degrees 4 to 13; the first note of a bar replaces it with a
            // chord tone as high as 17, and the next step brings it back.
            melody = std::clamp(melody + step, 4, 13);
            if (e == 0) melody = chord + 7 + int(rng.next() % 3) * 2;  // a chord tone on the bar's start
            double len = (e % 4 == 3 && r > 0.5) ? beat : beat * 0.5;
            note(s.lead, scaleNote(s, melody), t0 + e * beat * 0.5, len * 0.95, 0.3);
        }
        if (s.drums)
            for (int b = 0; b < 8; ++b) {
                Voice v;
                v.wave = "noise";
                v.f0 = v.f1 = (b % 4 == 2) ? 3000 : 7000;
                v.start = t0 + b * beat * 0.5;
                v.length = (b % 4 == 2) ? 0.12 : 0.04;
                v.release = v.length * 0.8;
                v.volume = (b % 4 == 2) ? 0.35 : 0.15;
                std::vector<float> tmp;
                render(v, tmp, rng.next());
                for (size_t i = 0; i < tmp.size(); ++i) out[i % out.size()] += tmp[i];
            }
    }
    normalise(out, float(std::clamp(s.volume, 0.05, 1.0)));
    return out;
}

} // namespace

bool SoundCompiler::buildMusic(const std::string& path) {
    ContentFile f;
    if (!f.load(path)) return false;
    std::vector<Song> songs;
    for (const auto& l : f.lines()) {
        Song s;
        s.name = l.words[0];
        s.line = l.number;
        if (!validName(s.name)) f.error(l.number, "bad music name");
        for (const auto& [k, v] : keyValues(l.words, 1)) {
            if (k == "bpm") s.bpm = std::atof(v.c_str());
            else if (k == "root") s.root = std::atoi(v.c_str());
            else if (k == "bars") s.bars = std::atoi(v.c_str());
            else if (k == "seed") s.seed = std::atoi(v.c_str());
            else if (k == "scale") s.scale = v;
            else if (k == "lead") s.lead = v;
            else if (k == "bass") s.bass = v;
            else if (k == "pad") s.pad = v;
            else if (k == "v") s.volume = std::atof(v.c_str());
            else if (k == "drums") s.drums = v == "1";
            else if (k == "prog") {
                s.prog.clear();
                // Other characters are skipped, so "1-5-6-4" and "1564" mean the same; if no digit
                // is left, the empty test below refuses the song.
                for (size_t i = 0; i < v.size(); ++i)
                    if (v[i] >= '1' && v[i] <= '7') s.prog.push_back(v[i] - '0');
            } else f.error(l.number, "unknown word " + k);
        }
        // compose() relies on these limits: a known scale for at(), and at least one bar and one
        // chord for its modulo operations.
        if (s.bpm < 30 || s.bpm > 300 || s.bars < 1 || s.bars > 16 || s.prog.empty() || !scales().count(s.scale) ||
            !knownWave(s.lead) || !knownWave(s.bass) || (!s.pad.empty() && !knownWave(s.pad)))
            f.error(l.number, "bad music recipe");
        for (const auto& o : songs)
            if (o.name == s.name) f.error(l.number, "music " + s.name + " is listed twice");
        songs.push_back(s);
    }
    // Nothing is encoded or written unless the whole manifest passed.
    if (f.failed()) return false;
    // Encoding dominates the build time: spread the loops over a few threads.
    std::vector<std::string> encoded(songs.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The index picks the song, the result slot and the stream serial, so no two threads
            // write the same slot, and moving a song in the manifest changes the bytes of its
            // file.
            for (size_t i = next++; i < songs.size(); i = next++) encoded[i] = oggBytes(compose(songs[i]), 1000 + int(i));
        });
    for (auto& t : pool) t.join();
    bool ok = true;
    for (size_t i = 0; i < songs.size(); ++i) {
        if (encoded[i].empty()) {
            f.error(songs[i].line, "the Vorbis encoder failed");
            ok = false;
            continue;
        }
        ok = _out.write("Resources/Audio/BGM/" + songs[i].name + ".ogg", encoded[i]) && ok;
    }
    return ok;
}

} // namespace resbuild
