// The statistics history of the last game: when a game is cleared the world keeps a copy of every
// listed player's statistics with its score and result, in descending score order, for the
// post-game summary screen. It lives from the end of a game until the next game starts.
#pragma once

#include <cstdint>
#include <vector>

#include "GEColor.h"
#include "UWideString.h"
#include "VHPlayerStatistics.h"

constexpr unsigned long kVHStatisticsResources = 5;

struct VHStatisticsRecord
{
    VHStatisticsRecord() { Clear(); }
    // White, no texts, no slot (255), every value 0 and fresh statistics.
    void Clear();

    VHPlayerStatistics mStatistics;
    // The player's name followed by the numbering suffix.
    UWideString mName;
    GEColor mColor;
    // 0 playing, 1 victorious, 2 defeated.
    int64_t mGameResult;
    // The player's options entry value that follows the colour index (0 for slot 0).
    int64_t mOptionValue;
    // Game time (ms) at which the player left, or the end time when it stayed.
    int64_t mTimeOut;
    int64_t mResourceStock[kVHStatisticsResources];
    int64_t mScore;
    int64_t mEconomyScore;
    int64_t mSeriesScore;
    int64_t mWeightedScore;
    int64_t mEventScore;
    uint8_t mSlot;
    bool mIsViewer;
    bool mIsHuman;
    // The numbering suffix alone (" #n" for computer players of the default name).
    UWideString mSuffix;
};

struct VHStatisticsHistory
{
    VHStatisticsHistory() { Reset(); }
    // Every value back to 0, no campaign name and no records.
    void Reset();

    std::vector<VHStatisticsRecord> mRecords;
    UWideString mCampaignName;
    uint64_t mStartTime;
    uint64_t mViewerIndex;
    uint64_t mEndTime;
    uint64_t mTileCount;
    bool mTeamsLocked;
    bool mVictoryEnabled;
    bool mScenarioOrCampaign;
    bool mCampaignGame;
};
