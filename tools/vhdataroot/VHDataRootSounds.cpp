/*
 * Builds 16-bit PCM WAVE files in memory and writes them to the data root with the table that
 * names them. Tone and Constant make interleaved samples, WaveFile puts the RIFF header before
 * them, and SoundFiles pairs the results with file names. WriteSounds stores these, adds two
 * button sounds that have no table row, and writes the rows of SoundRows below the table's heading
 * lines.
 */
#include "VHDataRootSounds.h"

#include "UMFastMath.h"

namespace VHDataRootSounds {

namespace {

void Put16(std::string& bytes, const std::uint32_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, const std::uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// A tone at half scale; the samples come from the engine's sine table, the same on every machine.
std::vector<std::int16_t> Tone(const std::uint32_t frames, const std::uint32_t rate,
                               const std::uint32_t hertz)
{
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The remainder keeps the phase within one turn, so the float angle stays precise in a
        // long tone: at 441 Hz and rate 22050, frame 50 gives 22050 % 22050 = 0 and the wave
        // starts again.
        const float angle =
            6.2831853f * static_cast<float>((i * hertz) % rate) / static_cast<float>(rate);
        // A cosine a quarter turn late is a sine, so the tone starts at zero.
        samples[i] = static_cast<std::int16_t>(16383.0f * UMCos(angle - kUMHalfPi));
    }
    return samples;
}

// Repeats the levels once per frame, one level per channel; 100 frames of three levels give 300
// samples.
std::vector<std::int16_t> Constant(const std::uint32_t frames,
                                   const std::vector<std::int16_t>& levels)
{
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = 0; i < frames; ++i)
        samples.insert(samples.end(), levels.begin(), levels.end());
    return samples;
}

} // namespace

std::string WaveFile(const std::uint16_t channels, const std::uint32_t rate,
                     const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's heading make 36. The two-sample ramp stores 40 in a file of 48 bytes.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, channels);
    Put32(bytes, rate);
    Put32(bytes, rate * channels * 2);
    Put16(bytes, channels * 2u);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (const std::int16_t sample : samples)
        Put16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

std::vector<std::pair<std::string, std::string>> SoundFiles()
{
    return {
        {kTone, WaveFile(1, 22050, Tone(kToneFrames, 22050, 441))},
        {kStereo, WaveFile(2, 44100, Constant(kStereoFrames, {kStereoLevel, -kStereoLevel}))},
        {kThreeChannels, WaveFile(3, 22050, Constant(100, {1000, 2000, 3000}))},
        {kRamp, WaveFile(1, 22050, {0, kRampTop})},
        {kEmpty, ""},
        {kGarbage, "This file holds text, not sound; no decoder takes it.\n"},
        {kClick, WaveFile(1, 22050, Tone(2205, 22050, 882))},
        {kWind, WaveFile(1, 22050, Tone(11025, 22050, 147))},
        {kSelect, WaveFile(1, 22050, Tone(2205, 22050, 630))},
    };
}

std::string SoundRows()
{
    // Counted from 0, select.wav is row 6, as kSelectRow says; a row put before it would shift
    // that index.
    return "mSampleName,label,mMaxInstances,mCategory,mLooping,mVolume\n"
           "click.wav,click,2,1,false,-10\n"
           "wind.wav,wind,1,3,true,-30\n"
           "tone22k.wav,tone,4,2,false,0\n"
           "stereo44k.wav,stereo,2,2,false,0\n"
           "three.wav,three,1,2,false,0\n"
           "ramp.wav,ramp,1,2,true,0\n"
           "select.wav,select,2,1,false,-10\n";
}

void WriteSounds(const VHDbDataRoot::DataRoot& root)
{
    for (const auto& file : SoundFiles())
        root.WriteData(file.first, file.second);
    // The civilization builder's two button sounds: an upgrade moved, a purchase refused.
    root.WriteData("sounds/button1.wav", WaveFile(1, 22050, Tone(2205, 22050, 882)));
    root.WriteData("sounds/button2.wav", WaveFile(1, 22050, Tone(2205, 22050, 441)));
    root.WriteData("db/dbsounds.csv",
                   "# synthetic table\n#vhdata dbsounds\n#format 2\n\n" + SoundRows());
}

} // namespace VHDataRootSounds
