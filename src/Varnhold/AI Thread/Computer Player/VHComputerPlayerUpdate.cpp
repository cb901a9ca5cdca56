// One turn of a computer player: the first turn's set-up, the timed jobs and the managers in
// their fixed order, then the units queued for killing.
#include "VHComputerPlayer.h"

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHCPDefenseCommander.h"
#include "VHCPDiplomacyManager.h"
#include "VHCPExplorationManager.h"
#include "VHCPRounding.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kCombatQuietMs = 60000;
constexpr int64_t kPopulationInterval = 60000;
// The island expansion of a difficulty beyond hard lies this far off.
constexpr int64_t kNoIslandExpansion = 3600000000LL;
constexpr long kIslandsMapFlag = 1;
constexpr long kCoastMapFlag = 4;
constexpr unsigned long kGoldResource = 5;
constexpr unsigned long kIronResource = 6;
constexpr int64_t kUnderAttack = 2;

} // namespace

// The interval is in seconds and the result in game milliseconds: an interval of 30 at now = 12000
// gives 42000. The sum is made in double and rounded once at the end, so a fraction of a second in
// the interval still counts.
int64_t VHComputerPlayer::ManagerTimeFrom(unsigned long now) const
{
    return VHCPRoundToInteger(static_cast<double>(mTuning.mManagerUpdateInterval) * 1000.0 +
                              static_cast<double>(now));
}

// In seconds, as SetNextExpansionTime multiplies by 1000. Every difficulty other than 0 and 1
// takes the hard timer, whereas the island timer treats those above 2 apart.
int64_t VHComputerPlayer::ExpansionTimer() const
{
    if (mDifficulty == 0)
        return mExpansionTimerEasy;
    if (mDifficulty == 1)
        return mExpansionTimerMedium;
    return mExpansionTimerHard;
}

void VHComputerPlayer::SetEnableTime(long now)
{
    mNextManagerUpdateTime = ManagerTimeFrom(static_cast<unsigned long>(now));
    mManagerTimeSet = true;
}

void VHComputerPlayer::SetNextExpansionTime(unsigned long now)
{
    mNextExpansionTime = static_cast<int64_t>(now) + ExpansionTimer() * 1000;
}

void VHComputerPlayer::SetNextIslandExpansionTime()
{
    const int64_t now = static_cast<int64_t>(GetNow());
    // The timer is in minutes, so a value of 10 lies 600000 ms ahead.
    if (mDifficulty > 2)
        mNextIslandExpansionTime = now + kNoIslandExpansion;
    else
        mNextIslandExpansionTime = now + GetIslandExpansionTimer() * 60000;
}

bool VHComputerPlayer::IsAttackDue(unsigned long now) const
{
    // Compared as unsigned: a negative due time turns into a huge value and is not due.
    return mCanAttack && static_cast<uint64_t>(now) >= static_cast<uint64_t>(mNextAttackTime);
}

bool VHComputerPlayer::IsIslandExpansionDue() const
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Either flag is enough, the mask being 5: map flags of 6 leave 4 and go on to the time check,
    // flags of 2 leave 0 and the expansion is never due.
    if (map == nullptr || (map->mRandomMapFlags & (kIslandsMapFlag | kCoastMapFlag)) == 0)
        return false;
    return static_cast<uint64_t>(GetNow()) >= static_cast<uint64_t>(mNextIslandExpansionTime);
}

long VHComputerPlayer::GetIslandExpansionTimer() const
{
    if (mDifficulty == 0)
        return static_cast<long>(mIslandExpansionTimerEasy);
    if (mDifficulty == 1)
        return static_cast<long>(mIslandExpansionTimerMedium);
    if (mDifficulty == 2)
        return static_cast<long>(mIslandExpansionTimerHard);
    // 60000 minutes at 60000 ms each make 3600000000 ms, the same distance as kNoIslandExpansion.
    return 60000;
}

// Changes the timer of the present difficulty only, and nothing above 2. A due time already set
// stays until SetNextIslandExpansionTime runs again.
void VHComputerPlayer::SetIslandExpansionTimer(unsigned long minutes)
{
    if (mDifficulty == 0)
        mIslandExpansionTimerEasy = static_cast<int64_t>(minutes);
    else if (mDifficulty == 1)
        mIslandExpansionTimerMedium = static_cast<int64_t>(minutes);
    else if (mDifficulty == 2)
        mIslandExpansionTimerHard = static_cast<int64_t>(minutes);
}

void VHComputerPlayer::Update(unsigned long now)
{
    if (!mInitialized)
        FirstTurn(now);
    // An observer or a player without units does no regular work and keeps no groups, but its
    // first turn and the killing of queued units still take place.
    if (mObserverMode || mFirstUnit == nullptr) {
        if (mCombatManager != nullptr)
            mCombatManager->DeleteGroups();
    } else {
        RegularWork(now);
    }
    KillQueuedUnits();
}

void VHComputerPlayer::FirstTurn(unsigned long now)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map != nullptr)
        map->ExploreUnseen(this);
    EnableManagers(now);
    SetEnableTime(static_cast<long>(now));
    SetNextAttackTime(now);
    SetNextExpansionTime(now);
    SetNextIslandExpansionTime();
    if (mResourceCenters.empty())
        Regroup();
    if (gWorld != nullptr && gWorld->mGameOptions.mGameKind == 0)
        ChooseCivilization();
    // Added once per game: mInitialized is part of the saved running state, so a game loaded with
    // it set does not come through here again.
    mResources[kGoldResource] += mExtraResources;
    mResources[kIronResource] += mExtraResources;
    mInitialized = true;
    if (IsDeathmatch()) {
        if (mCivilizationManager != nullptr)
            mCivilizationManager->CheckBuildingCounts();
        if (mCombatManager != nullptr) {
            for (int k = 0; k < 3; ++k)
                mCombatManager->GetDefenseCommander()->BuildUp();
        }
    }
}

void VHComputerPlayer::RegularWork(unsigned long now)
{
    const int64_t time = static_cast<int64_t>(now);
    // RepairState also raises this flag after loading, unless a kept running state then puts the
    // saved flag in its place.
    if (mRegroupRequested) {
        UpdateGroups();
        // The drafts deferred meanwhile are tried again with the groups made afresh.
        if (mCombatManager != nullptr)
            mCombatManager->GetPersonnel()->DraftDeferred();
        mRegroupRequested = false;
    }
    if (!mManagerTimeSet)
        SetEnableTime(static_cast<long>(now));
    // The state falls back only without attack goals and after more than 60000 ms without damage:
    // damage at 100000 still holds at 160000 and ends at 160001.
    if (mCombatState == kUnderAttack && mAttackGoalCount == 0 &&
        time - mLastDamageTime > static_cast<int64_t>(kCombatQuietMs)) {
        SetCombatState(1);
        mCitizenAttacked = false;
        mBuildingAttacked = false;
    }
    if (static_cast<uint64_t>(now) >= static_cast<uint64_t>(mNextManagerUpdateTime)) {
        EnableManagers(now);
        SetEnableTime(static_cast<long>(now));
    }
    if (static_cast<uint64_t>(now) >= static_cast<uint64_t>(mNextPopulationUpdateTime)) {
        WorkOutPopulation();
        // Counted from this turn, not from the old due time: work due at 60000 but done at 60700
        // is next due at 120700.
        mNextPopulationUpdateTime = time + kPopulationInterval;
    }
    if (static_cast<uint64_t>(now) >= static_cast<uint64_t>(mNextExpansionTime)) {
        FlagGroup();
        SetNextExpansionTime(now);
    }
    if (mCivilizationManager != nullptr)
        mCivilizationManager->Update(now);
    if (mDiplomacyManager != nullptr)
        mDiplomacyManager->Update(now);
    if (mCombatManager != nullptr)
        mCombatManager->Tick(now);
    if (mExplorationManager != nullptr)
        mExplorationManager->Update(now);
}

void VHComputerPlayer::KillQueuedUnits()
{
    if (mUnitsToKill.empty())
        return;
    // Threat noting is off while the queued units die, and afterwards gets back the value it had,
    // which may have been off already.
    const bool noting = mCombatManager != nullptr && mCombatManager->mNoteThreats;
    if (mCombatManager != nullptr)
        mCombatManager->mNoteThreats = false;
    std::vector<VHComplexUnit*> units;
    // The queue is emptied before the first kill, so a unit queued by Kill lands in the member for
    // a later turn and cannot upset this loop.
    units.swap(mUnitsToKill);
    for (size_t i = units.size(); i > 0; --i) {
        VHComplexUnit* const unit = units[i - 1];
        unit->Kill(true, false, false);
        // Release comes last, as the pointer must stay good throughout Kill.
        unit->Release();
    }
    if (mCombatManager != nullptr)
        mCombatManager->mNoteThreats = noting;
}
