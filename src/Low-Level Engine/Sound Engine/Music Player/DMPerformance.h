// The music player's performance: sequences segments (their notes, and their style's patterns
// chosen by groove level and embellishment) and synthesises them. Control calls come from any
// thread and reach the audio thread through a command queue that Render takes at each block's
// start; Render never reads files or waits.
#pragma once

#include <cstdint>
#include <memory>

#include "DMMusic.h"

// Called on the audio thread for each note started: the frame it starts on (frames rendered
// since the performance was made), its channel, key, velocity and length in frames.
typedef void (*DMNoteObserver)(void* context, std::uint64_t frame, std::uint8_t channel,
                               std::uint8_t key, std::uint8_t velocity, std::uint64_t frames);

class DMPerformance
{
public:
    virtual ~DMPerformance() = default;

    // Plays the segment with the timing (kDMTimingNow, kDMTimingMeasure: at the next measure of
    // the music playing, at once when nothing plays); a null segment stops the music then.
    // False when the performance cannot play it (its instruments do not load).
    virtual bool PlaySegment(std::shared_ptr<DMSegment> segment, std::uint32_t timing) = 0;
    // As PlaySegment, first playing the embellishment (kDMEmbellish...) of the current style's
    // patterns when it has one.
    virtual bool PlayTransition(std::shared_ptr<DMSegment> segment, std::uint8_t embellishment,
                                std::uint32_t timing) = 0;
    // Ends the music: every note is released and silent within the milliseconds.
    virtual void Stop(std::uint32_t milliseconds) = 0;
    // The music's gain, 0 to 1.
    virtual void SetVolume(float volume) = 0;
    // Added to the command track's groove level when patterns are chosen.
    virtual void SetGrooveLevel(std::uint8_t level) = 0;
    // Reverb on or off, with its parameters: input gain (dB), mix (dB), time (ms) and high
    // frequency ratio.
    virtual void SetReverb(bool on, const float (&parameters)[4]) = 0;
    // Renders frames of music in the form of the option (kDMRenderFloatStereoAdd: interleaved
    // stereo floats added into the buffer; other options render nothing).
    virtual void Render(float* buffer, std::uint64_t frames, std::uint32_t option) = 0;
    // Test access: the observer of started notes (set before anything plays).
    virtual void SetNoteObserver(DMNoteObserver observer, void* context)
    {
        (void)observer;
        (void)context;
    }
};

// The FluidSynth performance at the output rate; null in a build without the synthesizer or when
// it cannot be made.
DMPerformance* DMCreatePerformance(std::uint32_t rate);
