// The main game form's tests' stand-ins: the interface sounds 519 and 520 as named samples of a
// recording sound manager, and interface services that keep the chat lines.
#pragma once

#include <string>
#include <vector>

#include "UITestForms.h"
#include "VHSoundObject.h"
#include "VHUserInterfaceServices.h"

namespace VHMainGameTest {

// The sounds played and the chat lines written, for the life of the object.
class PlacementSounds
{
public:
    PlacementSounds()
    {
        gSoundManager = &mSounds;
        gSoundObjects.resize(521, nullptr);
        for (const unsigned long index : {519ul, 520ul}) {
            VHSoundObject* const sound = new VHSoundObject();
            sound->mSampleName = ("sound" + std::to_string(index)).c_str();
            gSoundObjects[index] = sound;
            mSounds.mSamples["sound" + std::to_string(index)] = static_cast<long>(index);
        }
        VHSetUserInterfaceServices(&mServices);
    }
    ~PlacementSounds()
    {
        VHSetUserInterfaceServices(nullptr);
        for (VHSoundObject* const sound : gSoundObjects)
            delete sound;
        gSoundObjects.clear();
        gSoundManager = nullptr;
    }
    // The samples played, in order.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> played;
        for (const std::string& call : mSounds.mCalls)
            if (call.rfind("Load ", 0) == 0)
                played.push_back(call.substr(5, call.find(' ', 5) - 5));
        return played;
    }

    class Chat : public VHUserInterfaceServices
    {
    public:
        void AddChatLogEntry(const UWideString& text) override { mLines.push_back(text); }
        std::vector<UWideString> mLines;
    };
    UIRecordingSounds mSounds;
    Chat mServices;
};

} // namespace VHMainGameTest
