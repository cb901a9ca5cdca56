/*
 * Puts the post-game record and the history holding such records into their empty state; both
 * constructors rely on it, as the plain fields have no initialisers.
 */
#include "VHStatisticsHistory.h"

void VHStatisticsRecord::Clear()
{
    mColor.red = mColor.green = mColor.blue = 1.0f;
    mIsViewer = false;
    mIsHuman = false;
    mName = "";
    mSuffix = "";
    // Slot 0 belongs to the world player, so 0 cannot mean none.
    mSlot = 255;
    mGameResult = 0;
    mOptionValue = 0;
    mTimeOut = 0;
    for (int64_t& stock : mResourceStock)
        stock = 0;
    mScore = 0;
    mEconomyScore = 0;
    mSeriesScore = 0;
    mWeightedScore = 0;
    mEventScore = 0;
    mStatistics.Clear();
}

void VHStatisticsHistory::Reset()
{
    mStartTime = 0;
    mViewerIndex = 0;
    mEndTime = 0;
    mTileCount = 0;
    mTeamsLocked = false;
    mVictoryEnabled = false;
    mScenarioOrCampaign = false;
    mCampaignGame = false;
    mCampaignName = "";
    mRecords.clear();
}
