/*
 * Builds a SoundFont 2 bank in memory from a list of presets, computing the waveforms instead of
 * loading them. Build walks the presets once: Synthesise makes a wave, its frames go into the two
 * sample streams, and matching records go into the sample, instrument and preset tables. The
 * tables refer to each other by index, so one loop appends to them in step and terminal records
 * close them. Chunk and List then nest the finished buffers into the RIFF file. Nothing is kept
 * between calls, so equal presets give equal bytes.
 */
#include "VHGMBank.h"

#include <cmath>
#include <cstring>

namespace VHGMBank {

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr double kPi = 3.14159265358979323846;
// Looped voices repeat a cycle of this many frames (260.87 Hz, 5 cents below middle C).
constexpr std::uint32_t kCycle = 184;
constexpr std::uint32_t kLoopedCycles = 50;
constexpr std::uint32_t kLoopCycles = 10;
// The zero frames that must follow every sample of a bank.
constexpr std::uint32_t kSampleGuard = 46;

// SoundFont generator numbers.
enum : std::uint16_t
{
    kGenAttackVolEnv = 34,
    kGenHoldVolEnv = 35,
    kGenDecayVolEnv = 36,
    kGenSustainVolEnv = 37,
    kGenReleaseVolEnv = 38,
    kGenInstrument = 41,
    kGenKeyRange = 43,
    kGenSampleID = 53,
    kGenSampleModes = 54,
};

// A growing byte buffer. The multi-byte writers split values by shifting, low byte first, so the
// output doesn't depend on the host's byte order.
struct Bytes
{
    std::vector<std::uint8_t> mData;

    void U8(const std::uint8_t v) { mData.push_back(v); }
    void U16(const std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(const std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // Writes exactly width bytes, which keeps table records at a fixed size. At most width - 1
    // characters are copied and the rest is zero, so a longer name is cut and the field still ends
    // in a zero.
    void Name(const std::string& text, const std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            U8(i < text.size() && i + 1 < width ? static_cast<std::uint8_t>(text[i]) : 0);
    }
    // The id must have at least four characters; its terminating zero isn't written.
    void Id(const char* id) { mData.insert(mData.end(), id, id + 4); }
    void Append(const std::vector<std::uint8_t>& other)
    {
        mData.insert(mData.end(), other.begin(), other.end());
    }
};

// A chunk: id, little-endian size, data, a pad byte to an even size.
void Chunk(Bytes& out, const char* id, const std::vector<std::uint8_t>& data)
{
    out.Id(id);
    // The size leaves out the pad byte: 7 bytes of data give size 7 but take up 8.
    out.U32(static_cast<std::uint32_t>(data.size()));
    out.Append(data);
    if (data.size() % 2 != 0)
        out.U8(0);
}

// The form id is part of the list's data, so the chunk size counts its four bytes too.
void List(Bytes& out, const char* list, const char* form, const std::vector<std::uint8_t>& data)
{
    Bytes inner;
    inner.Id(form);
    inner.Append(data);
    Chunk(out, list, inner.mData);
}

// One mono sample at kRate. The loop bounds are frame indices within this wave, the end being one
// past the last looped frame, and are read only when mLooped is set.
struct Wave
{
    std::vector<double> mFrames;
    std::uint8_t mRootKey = 60;
    std::int8_t mCorrection = 0;
    bool mLooped = false;
    std::uint32_t mLoopStart = 0;
    std::uint32_t mLoopEnd = 0;
};

double Seconds(const std::uint32_t frame)
{
    return static_cast<double>(frame) / kRate;
}

// Makes 9200 frames and loops the last ten cycles, frames 7360 to 9200. Both bounds are multiples
// of kCycle, so the jump back lands on the same phase and makes no click.
Wave Looped(const double (&harmonics)[8])
{
    Wave wave;
    // A cycle of 184 frames sounds 5 cents flat of the root key, which this raises again.
    wave.mCorrection = 5;
    wave.mLooped = true;
    const std::uint32_t frames = kCycle * kLoopedCycles;
    wave.mLoopStart = kCycle * (kLoopedCycles - kLoopCycles);
    wave.mLoopEnd = frames;
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Taking the remainder first makes each cycle repeat the same values exactly, with no
        // rounding drift along the wave.
        const double phase = 2.0 * kPi * static_cast<double>(i % kCycle) / kCycle;
        double v = 0.0;
        for (int n = 0; n < 8; ++n)
            v += harmonics[n] * std::sin((n + 1) * phase);
        wave.mFrames.push_back(v);
    }
    return wave;
}

// Sums four sines at multiples of the frequency. Partial n fades at decay * (1 + 0.5 * n), so
// higher ones die sooner: with decay 2.0 the rates are 2, 3, 4 and 5 per second.
Wave Decaying(const std::uint32_t frames, const double frequency, const std::uint8_t rootKey,
              const double (&partials)[4], const double (&levels)[4], const double decay)
{
    Wave wave;
    wave.mRootKey = rootKey;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = Seconds(i);
        double v = 0.0;
        for (int n = 0; n < 4; ++n)
            v += levels[n] * std::exp(-t * decay * (1.0 + 0.5 * n)) *
                 std::sin(2.0 * kPi * frequency * partials[n] * t);
        wave.mFrames.push_back(v);
    }
    return wave;
}

Wave Synthesise(const Voice voice)
{
    const double middleC = 261.6255653;
    switch (voice) {
    case Voice::Vibraphone:
        return Decaying(72000, middleC, 60, {1.0, 4.0, 10.0, 0.0}, {1.0, 0.25, 0.05, 0.0}, 2.0);
    case Voice::Harp:
        return Decaying(57600, middleC, 60, {1.0, 2.0, 3.0, 4.0}, {1.0, 0.5, 0.3, 0.15}, 2.5);
    case Voice::Strings: return Looped({1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12});
    case Voice::Choir: return Looped({1.0, 0.3, 0.1, 0.05, 0.0, 0.0, 0.0, 0.0});
    case Voice::Reed: return Looped({0.6, 0.1, 1.0, 0.1, 0.5, 0.05, 0.3, 0.0});
    case Voice::Triangle:
        // The frequency is that of key 80, the root key, so key 80 plays unshifted and key 81 a
        // semitone higher.
        return Decaying(72000, 830.6093952, 80, {1.0, 2.76, 5.4, 8.93}, {1.0, 0.6, 0.4, 0.2}, 1.5);
    }
    return {};
}

// Envelope times are stored as 1200 * log2(seconds): 2.0 becomes 1200, 0.25 becomes -2400. The
// argument must be above zero.
std::int16_t Timecents(const double seconds)
{
    return static_cast<std::int16_t>(std::lround(1200.0 * std::log2(seconds)));
}

struct Generator
{
    std::uint16_t mOperator;
    std::uint16_t mAmount;
};

// The instrument zone's envelope: sustained voices hold, struck and plucked ones fade away.
std::vector<Generator> ZoneGenerators(const Voice voice, const std::uint16_t sample,
                                      const bool looped)
{
    std::vector<Generator> generators;
    // A key range has to be the first generator of its zone. The low key sits in the low byte, so
    // 80 and 81 pack to 0x5150.
    if (voice == Voice::Triangle)
        generators.push_back({kGenKeyRange, static_cast<std::uint16_t>(80 | (81 << 8))});
    const bool sustained = looped;
    generators.push_back(
        {kGenAttackVolEnv, static_cast<std::uint16_t>(Timecents(sustained ? 0.05 : 0.002))});
    generators.push_back({kGenHoldVolEnv, static_cast<std::uint16_t>(Timecents(0.01))});
    generators.push_back(
        {kGenDecayVolEnv, static_cast<std::uint16_t>(Timecents(sustained ? 0.3 : 2.0))});
    // Sustain is an attenuation in centibels: 30 is 3 dB below the peak, 400 is 40 dB.
    generators.push_back({kGenSustainVolEnv, static_cast<std::uint16_t>(sustained ? 30 : 400)});
    generators.push_back(
        {kGenReleaseVolEnv, static_cast<std::uint16_t>(Timecents(sustained ? 0.25 : 0.6))});
    if (looped)
        generators.push_back({kGenSampleModes, 1});
    // The sample id ends the zone's generator list; generators placed after it are ignored.
    generators.push_back({kGenSampleID, sample});
    return generators;
}

} // namespace

std::vector<Preset> DefaultPresets()
{
    return {
        {"Vibraphone", 0, 11, Voice::Vibraphone},
        {"Harp", 0, 46, Voice::Harp},
        {"Orchestra", 8, 48, Voice::Strings},
        {"Choir Aahs", 0, 52, Voice::Choir},
        {"Oboe", 0, 68, Voice::Reed},
        {"Standard", 128, 0, Voice::Triangle},
    };
}

std::vector<std::uint8_t> Build(const std::vector<Preset>& presets)
{
    // One sample and one instrument per preset, in preset order.
    Bytes smpl, sm24, shdr, inst, ibag, igen, phdr, pbag, pgen;
    std::uint32_t frame = 0;
    std::uint16_t instrumentGenerators = 0;
    for (std::size_t p = 0; p < presets.size(); ++p) {
        const Preset& preset = presets[p];
        const Wave wave = Synthesise(preset.mVoice);
        const std::uint32_t start = frame;
        for (const double v : wave.mFrames) {
            // Scaling by 0.45 leaves headroom for summed partials, and the clamp catches what
            // still exceeds full scale. A v of 1.0 gives 3774873, or 0x399999: 0x3999 goes to smpl
            // and 0x99 to sm24.
            const long level = std::lround(std::fmax(-1.0, std::fmin(1.0, v * 0.45)) * 8388607.0);
            const std::uint32_t bits = static_cast<std::uint32_t>(level);
            smpl.U16(static_cast<std::uint16_t>(bits >> 8));
            sm24.U8(static_cast<std::uint8_t>(bits));
        }
        for (std::uint32_t i = 0; i < kSampleGuard; ++i) {
            smpl.U16(0);
            sm24.U8(0);
        }
        // Counting the guard frames keeps the next start right: after a first sample of 72000
        // frames, the second begins at 72046.
        frame += static_cast<std::uint32_t>(wave.mFrames.size()) + kSampleGuard;
        shdr.Name(preset.mName, 20);
        shdr.U32(start);
        shdr.U32(start + static_cast<std::uint32_t>(wave.mFrames.size()));
        // Unlooped samples get loop fields spanning the sample, but their zone has no sample mode
        // generator, so they play without looping.
        shdr.U32(start + (wave.mLooped ? wave.mLoopStart : 0));
        shdr.U32(start + (wave.mLooped ? wave.mLoopEnd
                                       : static_cast<std::uint32_t>(wave.mFrames.size()) - 1));
        shdr.U32(kRate);
        shdr.U8(wave.mRootKey);
        shdr.U8(static_cast<std::uint8_t>(wave.mCorrection));
        shdr.U16(0);
        shdr.U16(1); // mono

        inst.Name(preset.mName, 20);
        inst.U16(static_cast<std::uint16_t>(p));
        // Stores the index of the zone's first generator, so it must be written before the zone's
        // generators are counted. A zone ends where the next one's index begins.
        ibag.U16(instrumentGenerators);
        ibag.U16(0);
        for (const Generator& g :
             ZoneGenerators(preset.mVoice, static_cast<std::uint16_t>(p), wave.mLooped)) {
            igen.U16(g.mOperator);
            igen.U16(g.mAmount);
            ++instrumentGenerators;
        }

        phdr.Name(preset.mName, 20);
        phdr.U16(preset.mProgram);
        phdr.U16(preset.mBank);
        phdr.U16(static_cast<std::uint16_t>(p));
        phdr.U32(0);
        phdr.U32(0);
        phdr.U32(0);
        // Each preset has one zone holding one generator, so p serves as both the bag and the
        // generator index.
        pbag.U16(static_cast<std::uint16_t>(p));
        pbag.U16(0);
        pgen.U16(kGenInstrument);
        pgen.U16(static_cast<std::uint16_t>(p));
    }
    // The terminal records.
    const std::uint16_t count = static_cast<std::uint16_t>(presets.size());
    // Readers find the end of a record's range from the record after it, so each table needs a
    // closing one. For the default presets the final ibag index is 40, the sum of 6, 6, 7, 7, 7
    // and 7 generators.
    shdr.Name("EOS", 20);
    for (int i = 0; i < 26; ++i)
        shdr.U8(0);
    inst.Name("EOI", 20);
    inst.U16(count);
    ibag.U16(instrumentGenerators);
    ibag.U16(0);
    igen.U32(0);
    phdr.Name("EOP", 20);
    phdr.U16(0);
    phdr.U16(0);
    phdr.U16(count);
    for (int i = 0; i < 12; ++i)
        phdr.U8(0);
    pbag.U16(count);
    pbag.U16(0);
    pgen.U32(0);
    // A single all-zero terminal record, shared by both modulator tables because no zone has
    // modulators.
    const std::vector<std::uint8_t> noModulator(10, 0);

    Bytes info;
    Bytes version;
    // Version 2.04 is the first in which readers look for the sm24 chunk.
    version.U16(2);
    version.U16(4);
    Chunk(info, "ifil", version.mData);
    Bytes engine;
    engine.Name("EMU8000", 8);
    Chunk(info, "isng", engine.mData);
    Bytes name;
    name.Name("Varnhold General MIDI", 22);
    Chunk(info, "INAM", name.mData);

    Bytes sdta;
    Chunk(sdta, "smpl", smpl.mData);
    Chunk(sdta, "sm24", sm24.mData);

    // The format fixes the order of these nine chunks, as it does that of the three lists below.
    Bytes pdta;
    Chunk(pdta, "phdr", phdr.mData);
    Chunk(pdta, "pbag", pbag.mData);
    Chunk(pdta, "pmod", noModulator);
    Chunk(pdta, "pgen", pgen.mData);
    Chunk(pdta, "inst", inst.mData);
    Chunk(pdta, "ibag", ibag.mData);
    Chunk(pdta, "imod", noModulator);
    Chunk(pdta, "igen", igen.mData);
    Chunk(pdta, "shdr", shdr.mData);

    Bytes body;
    List(body, "LIST", "INFO", info.mData);
    List(body, "LIST", "sdta", sdta.mData);
    List(body, "LIST", "pdta", pdta.mData);
    Bytes file;
    List(file, "RIFF", "sfbk", body.mData);
    return file.mData;
}

} // namespace VHGMBank
