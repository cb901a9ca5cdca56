// Test access to the mixer plug-in, outside its entry table: tests hold the device so that it no
// longer mixes, and run the mixing callback themselves into their own buffer.
#pragma once

#include <cstdint>

// While held (a non-zero rate), the device's own callback writes silence and leaves every channel
// as it is, and the plug-in reports and mixes at the given output rate; 0 lets the device mix again.
void MixerTestHoldDevice(std::uint32_t outputRate);
// One run of the mixing callback for frames interleaved stereo frames into out.
void MixerTestPump(float* out, std::uint64_t frames);
