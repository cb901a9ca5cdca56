// The one campaign form manager: the campaign the player chose on the campaign screens, kept
// between the campaign select form, the custom campaign form and the scenario intro.
#pragma once

#include <cstdint>

#include "VHCampaign.h"

class VHCampaignFormManager
{
public:
    // Created on first use.
    static VHCampaignFormManager& Get();

    // The checksum the archive of a built-in campaign must have (1 = not tested) for the six
    // built-in names in any case; 0 for any other name (a custom campaign).
    static uint64_t GetBuiltInCampaign(const UWideString& name);
    // Its own body, which a module's replacement may still call.
    static uint64_t GetBuiltInCampaignBase(const UWideString& name);
    // Recomputes the checksum of the loaded campaign's archive file (its bytes, through
    // VHGetFileChecksum); 0 when no campaign is loaded.
    uint64_t UpdateChecksum();
    // Back to the state of first use.
    void Reset();

    // The campaign's file name without extension.
    UWideString mCampaignName;
    UWideString mDescription;
    UWideString mRequiredCiv;
    // All scenarios may be played in any order.
    bool mAnyOrder = false;
    // The computer players' difficulty, 0 to 2.
    long mDifficulty = 0;
    UWideString mSelectedScenario;
    VHCampaign mCampaign;
    uint64_t mChecksum = 0;
};
