// The music player's test fixture: a loader that serves the data root's music files (and any the
// test adds) from memory, "gm.dls" from the built-in bank unless a test gives one, and a
// performance at 48 kHz whose started notes are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DMLoader.h"
#include "DMPerformance.h"
#include "SEGeneralMIDI.h"
#include "VHDataRootMusic.h"

// Gives tests a loader and a performance that are built on first use and need no files on disk.
// Segment() asks the loader, which fetches bytes through Serve from mFiles; the test hands the
// segment to Performance(), and Render() pulls the samples into mOut while Started records notes
// in mNotes. Resetting mLoader or mPerformance makes the next access build a new one, but the two
// records stay until the test clears them.
constexpr std::uint32_t kDMTestRate = 48000;
constexpr std::uint64_t kDMTestBlock = 512;
// A bar of the root's segments: 2 s.
constexpr std::uint64_t kDMTestBar = 2 * kDMTestRate;

// A note as the observer reports it; the frame is counted by the performance, not by the position
// in mOut, so the two part ways when only one of them is reset.
struct DMStartedNote
{
    std::uint64_t mFrame;
    std::uint8_t mChannel;
    std::uint8_t mKey;
};

class DMTestMusic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& [name, bytes] : VHDataRootMusic::MusicFiles())
            mFiles[name] = bytes;
    }

    static void* Serve(void* context, const char* name, std::size_t* size)
    {
        auto& files = static_cast<DMTestMusic*>(context)->mFiles;
        *size = 0;
        // The lookup is exact, including letter case. An entry the test adds as "gm.dls" wins over
        // the built-in bank, and if it is empty the result is null, not the bank.
        const auto found = files.find(name);
        const void* data = nullptr;
        std::size_t length = 0;
        if (found != files.end()) {
            data = found->second.data();
            length = found->second.size();
        } else if (std::strcmp(name, "gm.dls") == 0) {
            data = SEGeneralMIDISet(&length);
        }
        if (data == nullptr || length == 0)
            return nullptr;
        // The receiver gets its own malloc block, and Serve keeps no pointer to it. The size is
        // set only here, so it stays 0 whenever null is returned.
        void* const block = std::malloc(length);
        std::memcpy(block, data, length);
        *size = length;
        return block;
    }
    static void Started(void* context, std::uint64_t frame, std::uint8_t channel, std::uint8_t key,
                        std::uint8_t, std::uint64_t)
    {
        static_cast<DMTestMusic*>(context)->mNotes.push_back({frame, channel, key});
    }

    DMLoader& Loader()
    {
        if (mLoader == nullptr) {
            // The resolver is set before the loader is handed out, so even the first request is
            // served from memory.
            mLoader = std::make_unique<DMLoader>(kDMLoaderLoadReferences);
            mLoader->SetResolver(Serve, this);
        }
        return *mLoader;
    }
    std::shared_ptr<DMSegment> Segment(const std::string& name)
    {
        std::shared_ptr<DMSegment> segment = Loader().GetSegment(name);
        EXPECT_NE(segment, nullptr) << name;
        return segment;
    }
    DMPerformance& Performance()
    {
        if (mPerformance == nullptr) {
            mPerformance.reset(DMCreatePerformance(kDMTestRate));
            EXPECT_NE(mPerformance, nullptr);
            mPerformance->SetNoteObserver(Started, this);
        }
        return *mPerformance;
    }
    // Frames of music in blocks, appended to mOut.
    void Render(const std::uint64_t frames)
    {
        const std::size_t start = mOut.size();
        // Two floats per frame, zeroed because the render option adds to what is there. Growing
        // the vector before the loop keeps the data pointer valid throughout.
        mOut.resize(start + 2 * frames, 0.0f);
        // The last block may be short: 1000 frames are rendered as 512 and then 488.
        for (std::uint64_t done = 0; done < frames; done += kDMTestBlock)
            Performance().Render(mOut.data() + start + 2 * done,
                                 std::min(kDMTestBlock, frames - done), kDMRenderFloatStereoAdd);
    }
    // The loudest sample of frames [from, to) of mOut.
    float Peak(const std::uint64_t from, const std::uint64_t to) const
    {
        float peak = 0.0f;
        // Frames beyond the end of mOut are skipped, so an unrendered range gives 0.0. Expect
        // silence only of frames that have been rendered.
        for (std::uint64_t i = 2 * from; i < 2 * to && i < mOut.size(); ++i)
            peak = std::max(peak, std::fabs(mOut[i]));
        return peak;
    }
    std::vector<DMStartedNote> NotesOfKey(const std::uint8_t key) const
    {
        std::vector<DMStartedNote> notes;
        for (const DMStartedNote& note : mNotes)
            if (note.mKey == key)
                notes.push_back(note);
        return notes;
    }

    // Declared before the loader, whose resolver reads this map, so it is destroyed after it.
    std::map<std::string, std::string> mFiles;
    std::unique_ptr<DMLoader> mLoader;
    std::unique_ptr<DMPerformance> mPerformance;
    std::vector<DMStartedNote> mNotes;
    std::vector<float> mOut;
};
