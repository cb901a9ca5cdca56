// The sound manager's queue and channels as the tests look at them.
#pragma once

#include <vector>

#include "SESoundManager.h"

class SESoundManagerAccess
{
public:
    static const std::vector<SESMInstanceNode*>& Queue(const SESoundManager& manager)
    {
        return manager.mPausedQueue;
    }
    // The sound ids of the waiting instances, first to last.
    static std::vector<long> QueuedSounds(const SESoundManager& manager)
    {
        std::vector<long> sounds;
        for (const SESMInstanceNode* const node : manager.mPausedQueue)
            sounds.push_back(static_cast<long>(node->mSound));
        return sounds;
    }
    // The sound on a channel, -1 for none.
    static long SoundOn(const SESoundManager& manager, const unsigned long channel)
    {
        const SESMInstanceNode* const node = manager.GetChannelInstance(channel);
        return node != nullptr ? static_cast<long>(node->mSound) : -1;
    }
};
