// The world's record of the game options it reads, filled by the application's game options: one
// entry per player slot 1 to 16 (entry slot - 1) and the values that starting a game, the victory
// tests and the players read.
#pragma once

#include <cstdint>

#include "UWideString.h"

constexpr unsigned long kVHGameOptionPlayerEntries = 16;
// An entry's state once its player has left the game.
constexpr int64_t kVHGameOptionPlayerOut = 2;

struct VHGameOptionPlayerEntry
{
    int64_t mState = 0;
    int64_t mColorIndex = 0;
    int64_t mTeam = 0;
};

struct VHWorldGameOptions
{
    VHGameOptionPlayerEntry mPlayers[kVHGameOptionPlayerEntries];
    int64_t mStartingResources = 0;
    int64_t mGameUnitLimit = 800;
    int64_t mWondersForVictory = 1;
    int64_t mStartingEpoch = 0;
    int64_t mEndingEpoch = 0;
    int64_t mGameKind = 0;
    // The difficulty level: 0, 1 or 2.
    int64_t mDifficultyLevel = 0;
    UWideString mCampaignName;
    int64_t mCampaignEntry = -1;
    UWideString mCampaignMapName;
    bool mVictoryAllowed = true;
    bool mLockTeams = false;
    bool mCheatCodes = true;
    bool mRevealMap = false;
    bool mAllowCustomCivs = false;
    bool mScenarioGame = false;

    // A campaign is named: a campaign name and an entry.
    bool NamesCampaign() const { return !mCampaignName.IsEmpty() && mCampaignEntry >= 0; }
};
