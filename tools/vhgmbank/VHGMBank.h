// The built-in general-MIDI instrument set: a SoundFont 2 bank ("sfbk" 2.04, 16-bit samples with
// the 24-bit extension chunk, 48 kHz) made from synthesised waveforms. The bank generator embeds
// the default bank in the program; tests build variants of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHGMBank {

// The instrument sounds the generator can synthesise.
enum class Voice
{
    Vibraphone, // struck bar: a decaying sine with a fourth partial
    Harp,       // plucked string: decaying harmonics
    Strings,    // sustained, looped: a bright saw-like wave
    Choir,      // sustained, looped: a soft wave
    Reed,       // sustained, looped: odd harmonics
    Triangle,   // percussion: high inharmonic partials, keys 80 and 81 only
};

struct Preset
{
    std::string mName;
    std::uint16_t mBank;
    std::uint16_t mProgram;
    Voice mVoice;
};

// The six presets the game's scores select.
std::vector<Preset> DefaultPresets();
// The whole bank file of the presets.
std::vector<std::uint8_t> Build(const std::vector<Preset>& presets);

} // namespace VHGMBank
