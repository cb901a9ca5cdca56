// The sounds of the synthetic data root: small WAVE files generated from a description (tones,
// constant levels, a ramp, an empty file and a file that is no sound at all) and the sound-object
// rows that name them. Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VHDbDataRoot.h"

namespace VHDataRootSounds {

// 1.000 s of a 441 Hz tone at half scale, 22050 Hz mono 16-bit.
constexpr const char* kTone = "tone22k.wav";
constexpr std::uint32_t kToneFrames = 22050;
// 0.5 s at 44100 Hz stereo 16-bit: the left side constant at +kStereoLevel, the right at -.
constexpr const char* kStereo = "stereo44k.wav";
constexpr std::uint32_t kStereoFrames = 22050;
constexpr std::int16_t kStereoLevel = 8192;
// 100 frames of three channels at 22050 Hz, constant at 1000, 2000 and 3000.
constexpr const char* kThreeChannels = "three.wav";
// Two mono frames at 22050 Hz: 0 then kRampTop.
constexpr const char* kRamp = "ramp.wav";
constexpr std::int16_t kRampTop = 16384;
// A file of no bytes, and a file of text that no decoder takes.
constexpr const char* kEmpty = "empty.wav";
constexpr const char* kGarbage = "garbage.wav";
// The two sounds of the synthetic root's sound-object table, as short tones.
constexpr const char* kClick = "click.wav";
constexpr const char* kWind = "wind.wav";
// The demo units' selection sound, a short tone of its own so that a game's log tells it from
// the clicks, and its row in the sound-object table.
constexpr const char* kSelect = "select.wav";
constexpr long kSelectRow = 6;

// A RIFF WAVE file of 16-bit PCM: the interleaved samples of `channels` channels at `rate`.
std::string WaveFile(std::uint16_t channels, std::uint32_t rate,
                     const std::vector<std::int16_t>& samples);
// Every generated file, by name.
std::vector<std::pair<std::string, std::string>> SoundFiles();
// The sound-object rows: the synthetic root's two, then one for each decodable fixture file.
std::string SoundRows();
// Writes the files into the root's Data folder and replaces its sound-object table by the rows.
void WriteSounds(const VHDbDataRoot::DataRoot& root);

} // namespace VHDataRootSounds
