#include "VHSMCondition.h"

#include <string>
#include <vector>

#include "PlatText.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMObject.h"
#include "VHSMPlayerValues.h"
#include "VHSMRecordFile.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHWorld.h"

namespace {

typedef uint64_t (*GetPlayerValueFunction)(long, uint64_t);
VHModOverridable* const sGetPlayerValue = gVHModOverridables.Add(
    "GetPlayerValue", kVHOverridableSimulation, &VHSMCondition::GetPlayerValueBody);

using namespace VHSMPlayerValue;

VHPlayer* PlayerOfSlot(long slot)
{
    if (gWorld == nullptr || slot < 0 || static_cast<uint64_t>(slot) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(slot);
}

uint64_t AsValue(int64_t value)
{
    return static_cast<uint64_t>(value);
}

std::string Lowered(const UWideString& text)
{
    std::string lowered(text.GetText(), static_cast<size_t>(text.GetByteLength()));
    PlatMbsLwr(lowered.data());
    return lowered;
}

// Whether the walk over a selector's players passes: with no chosen player (R is -1) one pass
// is enough, otherwise every player must pass (and every one is tested).
template <class Test>
bool Combine(long chosen, const std::vector<long>& players, Test test)
{
    if (players.empty())
        return false;
    if (chosen == -1) {
        for (const long player : players) {
            if (test(player))
                return true;
        }
        return false;
    }
    bool all = true;
    for (const long player : players)
        all = test(player) && all;
    return all;
}

} // namespace

bool VHSMCondition::Compare(uint64_t value, uint64_t comparison, uint64_t target)
{
    switch (comparison) {
    case kVHSMLess: return value < target;
    case kVHSMLessOrEqual: return value <= target;
    case kVHSMEqual: return value == target;
    case kVHSMGreaterOrEqual: return value >= target;
    case kVHSMGreater: return value > target;
    default: return false;
    }
}

uint64_t VHSMCondition::GetPlayerValue(long slot, uint64_t value)
{
    return sGetPlayerValue->Get<GetPlayerValueFunction>()(slot, value);
}

uint64_t VHSMCondition::GetPlayerValueBody(long slot, uint64_t value)
{
    VHPlayer* const player = PlayerOfSlot(slot);
    if (player == nullptr)
        return 0;
    if (value == kAnyResource)
        return GetPlayerValue(slot, static_cast<uint64_t>(VHSimulation().GetRandom(2L, 6L)));
    if (value == kAllResources) {
        int64_t sum = 0;
        for (const long resource : kValueResources)
            sum += player->mResources[resource];
        return AsValue(sum);
    }
    if (value <= kLastResource)
        return AsValue(player->mResources[kValueResources[value - 2]]);
    if (value == kCurrentPopulation)
        return AsValue(player->GetTotalPopulation(false, true));
    if (value == kPopulationCap)
        return AsValue(player->GetPopulationLimit(0));
    if (value == kUnitCount)
        return AsValue(player->mUnitCount);
    if (value == kDifficultyLevel) {
        const VHComputerPlayer* const computer = dynamic_cast<const VHComputerPlayer*>(player);
        return computer != nullptr ? AsValue(computer->mDifficulty) : 0;
    }
    if (value < kFirstTribute)
        return AsValue(player->mReserved[value - kFirstVariable]);
    if (value < kFirstStatistic) {
        const uint64_t k = value - kFirstTribute;
        const long resource = kTributeResources[k / 2];
        // Sent (row 0) and received (row 1), by resource 2 to 6 at columns 0 to 4.
        return AsValue(player->mTributes[k % 2][resource - 2]);
    }
    const uint64_t statistic = value - 30;
    if (statistic >= kVHStatisticCount)
        return 0;
    return AsValue(player->mStatistics.GetLastValue(static_cast<unsigned long>(statistic)));
}

bool VHSMCondition::TestResearch(long slot) const
{
    VHPlayer* const player = PlayerOfSlot(slot);
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return false;
    if (mTechnology < gEpochCount)
        return tree->GetCurrentEpoch() >= VHEpochNumber(static_cast<long>(mTechnology));
    VHTechTreeNode* const node = tree->Get(static_cast<long>(mTechnology));
    if (node == nullptr)
        return false;
    const bool staysAvailable = node->mData != nullptr && node->mData->mMakesUnit;
    if (node->mResearched == 0 && !staysAvailable)
        return false;
    const uint8_t researched = node->mResearched;
    node->mResearched = 0;
    const bool available = node->GetIsAvailable();
    node->mResearched = researched;
    return available;
}

bool VHSMCondition::TestPlayer(long slot)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (mKind == kVHSMConditionPlayerValue) {
        const uint64_t value = GetPlayerValue(slot, mAttribute);
        if (!mCompareWithPlayers)
            return Compare(value, mComparison, mAmount);
        if (manager == nullptr)
            return false;
        std::vector<long> others;
        const long chosen =
            manager->ChoosePlayer(static_cast<uint64_t>(mOtherPlayer), &others, false);
        return Combine(chosen, others, [this, value](long other) {
            return Compare(value, mComparison, GetPlayerValue(other, mOtherAttribute));
        });
    }
    if (mKind == kVHSMConditionResearch)
        return TestResearch(slot);
    // Diplomacy.
    VHPlayer* const player = PlayerOfSlot(slot);
    if (player == nullptr || manager == nullptr)
        return false;
    std::vector<long> others;
    const long chosen = manager->ChoosePlayer(static_cast<uint64_t>(mOtherPlayer), &others, false);
    return Combine(chosen, others, [this, player](long other) {
        return other >= 0 && other < kVHPlayerNumbers &&
               static_cast<uint64_t>(player->mDiplomaticStance[other]) == mStance;
    });
}

bool VHSMCondition::TestGame() const
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    bool pass = true;
    bool result = false;
    if (mUseTimeWindow) {
        const float seconds = (manager != nullptr ? manager->mTime : 0.0f) * 0.001f;
        pass = result = seconds >= static_cast<float>(mMinSeconds) &&
                        seconds <= static_cast<float>(mMaxSeconds);
    }
    if (pass && mUseHour) {
        const float timeOfDay = gWorld != nullptr ? gWorld->mTimeOfDay : 0.0f;
        const long hour = ((30 - static_cast<long>(-24.0f * timeOfDay)) % 24 + 24) % 24;
        pass = result = static_cast<uint64_t>(hour) >= mHour;
    }
    if (pass && mUseDifficulty) {
        const int64_t difficulty = gWorld != nullptr ? gWorld->mGameOptions.mDifficultyLevel : 0;
        result = static_cast<uint64_t>(difficulty) == mDifficulty;
    }
    return result;
}

bool VHSMCondition::Evaluate()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    VHSMObject* const object = manager != nullptr && mObject < manager->mObjects.size()
                                   ? manager->mObjects[mObject]
                                   : nullptr;
    const VHSMTrigger* const trigger = manager != nullptr && mTrigger < manager->mTriggers.size()
                                           ? manager->mTriggers[mTrigger]
                                           : nullptr;
    switch (mKind) {
    case kVHSMConditionAlwaysTrue: return true;
    case kVHSMConditionObject: return object != nullptr && object->Evaluate(false);
    case kVHSMConditionPlayerValue:
    case kVHSMConditionResearch:
    case kVHSMConditionDiplomacy: {
        if (manager == nullptr)
            return false;
        std::vector<long> players;
        const long chosen = manager->ChoosePlayer(static_cast<uint64_t>(mPlayer), &players, false);
        return Combine(chosen, players, [this](long slot) { return TestPlayer(slot); });
    }
    case kVHSMConditionTrigger: {
        bool result = true;
        if (mTestTriggerFired)
            result = trigger != nullptr && trigger->mHasFired;
        if (mTestTriggerOn)
            result = trigger != nullptr && trigger->mIsOn;
        return result;
    }
    case kVHSMConditionGame: return TestGame();
    case kVHSMConditionChat: {
        if (manager == nullptr)
            return false;
        return Lowered(manager->mChatText).find(Lowered(mText)) != std::string::npos;
    }
    default: return false;
    }
}

void VHSMCondition::RemapObjects(const VHSMIndexMap& map)
{
    mObject = VHRemapID(mObject, map);
}

void VHSMCondition::RenumberObjects(uint64_t from, uint64_t to)
{
    VHSMRenumber(mObject, from, to);
}

void VHSMCondition::RemapTriggers(const VHSMIndexMap& map)
{
    mTrigger = VHRemapID(mTrigger, map);
}

void VHSMCondition::RenumberTriggers(uint64_t from, uint64_t to)
{
    VHSMRenumber(mTrigger, from, to);
}

ESResult VHSMCondition::Load(unsigned long, unsigned long, FSFile& file)
{
    VHSMRecordReader r(file);
    r.Text(mName);
    r.Text(mDescription);
    r.Text(mText);
    for (uint64_t* const field : {&mKind, &mObject})
        r.U32(*field);
    r.U32(mPlayer);
    for (uint64_t* const field : {&mAttribute, &mComparison, &mAmount})
        r.U32(*field);
    r.U32(mOtherPlayer);
    r.U32(mOtherAttribute);
    r.I32(mTechnology);
    r.U32(mTrigger);
    for (bool* const flag : {&mTestTriggerOn, &mTestTriggerFired, &mCompareWithPlayers})
        r.Flag(*flag);
    for (uint64_t* const field : {&mMaxSeconds, &mMinSeconds, &mHour})
        r.U32(*field);
    for (bool* const flag : {&mUseDifficulty, &mUseTimeWindow, &mUseHour})
        r.Flag(*flag);
    r.U32(mDifficulty);
    r.U32(mStance);
    r.U32(mID);
    // Two stances only: anything past "Enemy" is an enemy.
    if (mStance >= 2)
        mStance = 1;
    return r.GetResult();
}

ESResult VHSMCondition::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHSMRecordWriter w(file);
    w.Text(mName);
    w.Text(mDescription);
    w.Text(mText);
    for (const uint64_t field :
         {mKind, mObject, static_cast<uint64_t>(mPlayer), mAttribute, mComparison, mAmount,
          static_cast<uint64_t>(mOtherPlayer), mOtherAttribute})
        w.U32(field);
    w.I32(mTechnology);
    w.U32(mTrigger);
    for (const bool flag : {mTestTriggerOn, mTestTriggerFired, mCompareWithPlayers})
        w.Flag(flag);
    for (const uint64_t field : {mMaxSeconds, mMinSeconds, mHour})
        w.U32(field);
    for (const bool flag : {mUseDifficulty, mUseTimeWindow, mUseHour})
        w.Flag(flag);
    for (const uint64_t field : {mDifficulty, mStance, static_cast<uint64_t>(mID)})
        w.U32(field);
    return w.GetResult();
}
