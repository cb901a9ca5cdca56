// A sound manager of the effect tests that answers the effects' calls itself: the instances it
// started (holding a reference of its own), the ones it was told to stop and the parameter
// updates. Installed as gSoundManager for its lifetime.
#pragma once

#include <vector>

#include "SESoundManager.h"

namespace VHEffectSoundTest {

class RecordingSounds : public SESoundManager
{
public:
    RecordingSounds() { gSoundManager = this; }
    ~RecordingSounds() override
    {
        gSoundManager = nullptr;
        for (SESMInstanceNode* const node : mStarted)
            node->Dereference();
    }
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;

    SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sound, float, float, float,
                                                  bool looping, char*) override
    {
        SESMInstanceNode* const node = new SESMInstanceNode();
        node->mSound = static_cast<int64_t>(sound);
        node->Reference();
        mStarted.push_back(node);
        mLooping.push_back(looping);
        return node;
    }
    void Stop(SESMInstanceNode* node, bool) override { mStopped.push_back(node); }
    void SetSoundParameters(SESMInstanceNode*, float, float, float) override { ++mUpdates; }
    bool GetIsLooping(SESMInstanceNode*) override { return false; }

    std::vector<SESMInstanceNode*> mStarted;
    std::vector<bool> mLooping;
    std::vector<SESMInstanceNode*> mStopped;
    int mUpdates = 0;
};

} // namespace VHEffectSoundTest
