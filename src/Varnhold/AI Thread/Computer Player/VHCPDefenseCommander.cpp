/*
 * Drives a computer player's defence from one timed update, and keeps, saves and restores the aid
 * packages it works with. UpdateBase refreshes the intelligence, updates the packages, looks for
 * towns to aid, plans further aid, checks raids and the naval side, and sets the next due time.
 * Loading takes two steps: Read fills mLoadedPackages, then Restore moves those packages into
 * mPackages or hands their subgroups on. Packages hold subgroup ids rather than pointers, so a
 * subgroup has to be looked up through the attack commander.
 */
#include "VHCPDefenseCommander.h"

#include <algorithm>

#include "FSFile.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPBlockIO.h"
#include "VHCPCombatManager.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHCPPersonnel.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHAIContinentManager.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The slots are registered during static initialisation, and the public methods call through them.
// Code that calls a Base body directly bypasses the slot and with it any override.
VHModOverridable* const sUpdateSlot = VHModMemberSlot<&VHCPDefenseCommander::UpdateBase>::Add(
    "VHCPDefenseCommander::Update", kVHOverridableComputerPlayer);
VHModOverridable* const sRetaliateSlot = VHModMemberSlot<&VHCPDefenseCommander::RetaliateBase>::Add(
    "VHCPDefenseCommander::Retaliate", kVHOverridableComputerPlayer);
VHModOverridable* const sCheckNavalSlot =
    VHModMemberSlot<&VHCPDefenseCommander::CheckNavalBase>::Add("VHCPDefenseCommander::CheckNaval",
                                                                kVHOverridableComputerPlayer);
VHModOverridable* const sSaveSlot = VHModMemberSlot<&VHCPDefenseCommander::SaveBase>::Add(
    "VHCPDefenseCommander::Save", kVHOverridableComputerPlayer);
VHModOverridable* const sLoadSlot = VHModMemberSlot<&VHCPDefenseCommander::LoadBase>::Add(
    "VHCPDefenseCommander::Load", kVHOverridableComputerPlayer);

// In milliseconds. The stagger spreads the players' first updates: player 3 starts at 5000 + 3 *
// 1000 = 8000.
constexpr unsigned long kFirstUpdate = 5000;
constexpr unsigned long kStagger = 1000;

bool Has(const std::vector<uint64_t>& ids, uint64_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// ---- The filter of the defence's subgroups.

void VHCPDCSubGroupFilter::SetPackages(const std::map<int64_t, VHCPMilitaryAidPackage*>& packages)
{
    // The ids are copied, so subgroups that join a package after this call are not known to the
    // filter until it is called again.
    mPackagedIDs.clear();
    for (const auto& entry : packages)
        mPackagedIDs.insert(mPackagedIDs.end(), entry.second->mSubGroups.begin(),
                            entry.second->mSubGroups.end());
}

// The tests run from the cheapest to the dearest, and the first that fails decides.
bool VHCPDCSubGroupFilter::Accepts(VHCPAttackSubGroup& subGroup) const
{
    if (subGroup.mUnits.empty())
        return false;
    const VHCPAGTask& task = subGroup.mTask;
    // A valid task blocks the subgroup unless its mode is at most 1, its kind is not attack-place
    // and VirtualBC is false. The fields of an invalid task are not looked at.
    if (task.mIsValid &&
        !(task.mMode <= 1 && task.mKind != kVHCPTaskAttackPlace && !subGroup.VirtualBC()))
        return false;
    // A filter that was given no kind accepts nothing.
    if (std::find(mKinds.begin(), mKinds.end(), subGroup.mKind) == mKinds.end())
        return false;
    if (mContinent != 0) {
        const uint16_t main = subGroup.GetMainContinent();
        bool near = main == mContinent;
        // The neighbours are asked for only when the continent itself does not match. Without a
        // continent manager only an exact match passes.
        if (!near && mAdjacent && gContinentManager != nullptr) {
            std::vector<uint16_t> adjacent;
            gContinentManager->GetAdjacentIDs(adjacent, mContinent);
            near = std::find(adjacent.begin(), adjacent.end(), main) != adjacent.end();
        }
        if (!near)
            return false;
    }
    return mPackaged || !Has(mPackagedIDs, subGroup.mID);
}

// ---- The commander.

VHCPDefenseCommander::VHCPDefenseCommander(VHComputerPlayer* player, bool& enabled)
    : mPlayer(player), mEnabled(enabled)
{
    const unsigned long index = player != nullptr ? player->mPlayerNumber : 0;
    mNextUpdateTime = kFirstUpdate + kStagger * index;
}

void VHCPDefenseCommander::DrawFirstAidTime()
{
    // Drawn at the first update that finds the commander enabled rather than when it is made, so
    // that a player whose defence never runs draws nothing; the time is that of the first update
    // due, so the planning comes when it would.
    const unsigned long index = mPlayer != nullptr ? mPlayer->mPlayerNumber : 0;
    // The range is in minutes. A draw of 3 for player 2 gives 180000 + 5000 + 2000 = 187000 ms.
    // The result is above 0 for a draw of 0 as well, so the caller's test for 0 does not draw
    // again.
    const long minutes =
        VHSimulation().GetRandom(static_cast<long>(mPlayer->mTuning.mDefenseReplenishDelayMin),
                                 static_cast<long>(mPlayer->mTuning.mDefenseReplenishDelayMax));
    mNextAidTime = static_cast<unsigned long>(minutes) * 60000ul + kFirstUpdate + kStagger * index;
}

VHCPDefenseCommander::~VHCPDefenseCommander()
{
    FreePackages();
    // Packages that Restore has not taken over are emptied first, so that deleting them lets go of
    // no subgroup.
    for (VHCPMilitaryAidPackage* const package : mLoadedPackages) {
        package->mSubGroups.clear();
        delete package;
    }
}

VHCPCombatManager* VHCPDefenseCommander::GetCombatManager() const
{
    return mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
}

VHCPAttackCommander* VHCPDefenseCommander::GetAttackCommander() const
{
    VHCPCombatManager* const combat = GetCombatManager();
    return combat != nullptr ? combat->GetAttackCommander() : nullptr;
}

VHPlayer* VHCPDefenseCommander::GetRandomEnemy() const
{
    VHCPCombatManager* const combat = GetCombatManager();
    return combat != nullptr ? combat->GetRandomEnemy() : nullptr;
}

void VHCPDefenseCommander::Update(unsigned long now)
{
    VHModMemberSlot<&VHCPDefenseCommander::UpdateBase>::Call(sUpdateSlot, this, now);
}

void VHCPDefenseCommander::Retaliate(VHPlayer* enemy)
{
    VHModMemberSlot<&VHCPDefenseCommander::RetaliateBase>::Call(sRetaliateSlot, this, enemy);
}

unsigned long VHCPDefenseCommander::CheckNaval(unsigned long now)
{
    return VHModMemberSlot<&VHCPDefenseCommander::CheckNavalBase>::Call(sCheckNavalSlot, this, now);
}

void VHCPDefenseCommander::UpdateBase(unsigned long now)
{
    // While the defence is off, the commander looks again after 8 seconds and leaves the packages
    // and the aid time as they are.
    if (mPlayer == nullptr || !mPlayer->mCanDefend || !mEnabled) {
        mNextUpdateTime = now + kIdleInterval;
        return;
    }
    if (mNextAidTime == 0)
        DrawFirstAidTime();
    RefreshIntelligence();
    // The packages come before the towns: one dropped here leaves its town without a package, so
    // AidOwnTowns can send new aid in the same update.
    const uint64_t next = UpdatePackages(now);
    AidOwnTowns();
    AidAllies();
    if (now >= mNextAidTime)
        PlanAid(now);
    CheckRaids();
    CheckNaval(now);
    // The interval was worked out before any aid was sent, so packages made in this update do not
    // shorten it.
    mNextUpdateTime = now + static_cast<unsigned long>(next);
}

void VHCPDefenseCommander::RefreshIntelligence()
{
    mIntelligence.Refresh();
}

uint64_t VHCPDefenseCommander::UpdatePackages(unsigned long now)
{
    // The longest interval is the starting value and so the cap: package intervals of 12000 and
    // 45000 give 12000, and no packages at all give 30000.
    uint64_t next = kLongestInterval;
    for (auto entry = mPackages.begin(); entry != mPackages.end();) {
        VHCPMilitaryAidPackage* const package = entry->second;
        // 0 marks a package that is not due yet; the test below skips it, so it has no say in the
        // next update time.
        const uint64_t interval = now >= package->mNextUpdateTime ? package->Update(now) : 0;
        // A finished package for the player's own town stays as long as it holds subgroups. Others
        // go once they are finished and their reassign time has passed.
        const bool ownWithSubGroups =
            package->mAidedPlayer == mPlayer && !package->mSubGroups.empty();
        if (package->IsFinished() && !ownWithSubGroups && package->mReassignTime <= now) {
            delete package;
            // erase returns the following entry, which is why the loop header does not advance the
            // iterator.
            entry = mPackages.erase(entry);
            continue;
        }
        if (interval >= 1 && interval < next)
            next = interval;
        ++entry;
    }
    return next;
}

int64_t VHCPDefenseCommander::GetUnitLimit() const
{
    if (mPlayer == nullptr)
        return 0;
    const long limit = mPlayer->GetPopulationLimit(0);
    if (limit < 1)
        return 0;
    const VHCPCombatManager* const combat = GetCombatManager();
    // During a wonder race a twentieth of the limit is held back. The result is cut to a whole
    // number: a limit of 150 gives 142.5 and so 142.
    const double share = combat != nullptr && combat->mWonderRace ? 0.95 : 1.0;
    return static_cast<int64_t>(share * static_cast<double>(limit));
}

// Appends to the list without clearing it. The order, from the last group and subgroup to the
// first, matters to SendBestSubGroup, which settles ties by it.
void VHCPDefenseCommander::CollectFiltered(const VHCPDCSubGroupFilter& filter,
                                           std::vector<VHCPAttackSubGroup*>& out) const
{
    const VHCPAttackCommander* const commander = GetAttackCommander();
    if (commander == nullptr)
        return;
    for (size_t g = commander->mGroups.size(); g-- > 0;) {
        const VHCPAttackGroup* const group = commander->mGroups[g];
        if (group->mContinent != 0)
            continue;
        for (size_t s = group->mSubGroups.size(); s-- > 0;)
            if (filter.Accepts(*group->mSubGroups[s]))
                out.push_back(group->mSubGroups[s]);
    }
}

int64_t VHCPDefenseCommander::CountDefensiveUnits()
{
    // Continent 0 means any continent, and packaged subgroups are included, since they take up the
    // allowance too.
    VHCPDCSubGroupFilter filter(0, true, true);
    for (const int64_t kind : {0, 1, 2, 5, 6})
        filter.Accept(kind);
    std::vector<VHCPAttackSubGroup*> subGroups;
    CollectFiltered(filter, subGroups);
    int64_t used = 0;
    for (size_t k = subGroups.size(); k-- > 0;) {
        const VHCPAttackSubGroup* const subGroup = subGroups[k];
        // A subgroup with a request counts by the request's whole population, and its units are
        // then not added, as that would count them twice.
        if (subGroup->mRequest != nullptr) {
            used += subGroup->mRequest->GetPopulation();
            continue;
        }
        for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
            if (member->mUnit != nullptr && member->mUnit->mUnitClass != nullptr)
                used += member->mUnit->mUnitClass->GetPopulationCost();
    }
    return used;
}

int64_t VHCPDefenseCommander::GetUnitAllowance()
{
    const int64_t limit = GetUnitLimit();
    const float cap = mPlayer != nullptr ? mPlayer->mTuning.mDefensiveUnitCap : 0.0f;
    const int64_t used = CountDefensiveUnits();
    if (limit <= 0)
        return used;
    const double share = static_cast<double>(static_cast<float>(used)) / static_cast<double>(limit);
    if (share < static_cast<double>(cap))
        return static_cast<int64_t>((static_cast<double>(cap) - share) *
                                    static_cast<double>(limit));
    return 0;
}

void VHCPDefenseCommander::CollectDefendingUnits(const std::function<bool(VHComplexUnit*)>& screen,
                                                 std::vector<VHComplexUnit*>& units) const
{
    const VHCPAttackCommander* const commander = GetAttackCommander();
    if (commander == nullptr)
        return;
    std::vector<VHComplexUnit*> defending;
    commander->CollectDefendingUnits(defending);
    units.reserve(units.size() + defending.size());
    // Entries already in the list stay in front of those added here.
    for (size_t k = defending.size(); k-- > 0;)
        if (screen(defending[k]))
            units.push_back(defending[k]);
}

void VHCPDefenseCommander::HurryAid()
{
    // The time itself is halved, not the wait that is left: an aid time of 600000 at game time
    // 400000 becomes 300000 and is due at the next update.
    mNextAidTime >>= 1;
    for (auto& entry : mPackages)
        entry.second->mReassignTime >>= 1;
}

VHCPMilitaryAidPackage* VHCPDefenseCommander::GetPackage(int64_t townID) const
{
    const auto found = mPackages.find(townID);
    return found != mPackages.end() ? found->second : nullptr;
}

void VHCPDefenseCommander::FreePackages()
{
    for (auto& entry : mPackages)
        delete entry.second;
    mPackages.clear();
}

// ---- The saved record.

void VHCPDefenseCommander::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out)
{
    mFreedSubGroups.clear();
    out.Put(static_cast<uint32_t>(mNextUpdateTime));
    out.Flag(mEnabled);
    out.Put(static_cast<uint32_t>(mPackages.size()));
    // Every package follows, one whose town is gone as well (its tile (0, 0)): it holds its
    // subgroups, with their tasks, until its next update lets them go, and a loaded game's package
    // must do the same. Files of earlier builds, which freed those subgroups instead, still load.
    for (auto& entry : mPackages) {
        out.Flag(true);
        entry.second->Save(major, minor, out);
    }
    out.Put(static_cast<uint32_t>(mNextAidTime));
    out.Put(static_cast<uint32_t>(mFreedSubGroups.size()));
    for (const uint64_t id : mFreedSubGroups)
        out.Put(static_cast<uint32_t>(id));
    // Read repeats this same test. The two must agree, or the reader takes a wrong number of
    // bytes.
    if (major != 0 || minor >= kFirstMinorWithNavalTime)
        out.Put(static_cast<uint32_t>(mNextNavalTime));
}

// Reads into locals first and changes the members only when the whole record was read and apply is
// set, so a failed or checking pass leaves the commander as it was. The order of the fields must
// match Save.
void VHCPDefenseCommander::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                bool apply)
{
    const uint32_t next = in.U32();
    const bool enabled = in.Flag();
    const uint32_t count = in.Count(kMostPackages, 1);
    std::vector<VHCPMilitaryAidPackage*> loaded;
    for (uint32_t k = 0; k < count && in.mResult == keseOK; ++k) {
        // A clear flag has no package record behind it.
        if (!in.Flag())
            continue;
        auto* const package = new VHCPMilitaryAidPackage(mPlayer);
        package->Read(major, minor, in, apply);
        // The package is added even when its own read failed, so that the clean-up below frees it.
        loaded.push_back(package);
    }
    const uint32_t aid = in.U32();
    const uint32_t freed = in.Count(kMostFreedSubGroups, sizeof(uint32_t));
    std::vector<uint64_t> ids;
    for (uint32_t k = 0; k < freed && in.mResult == keseOK; ++k)
        ids.push_back(in.U32());
    const bool naval = major != 0 || minor >= kFirstMinorWithNavalTime;
    const uint32_t navalTime = naval ? in.U32() : 0;
    if (!apply || in.mResult != keseOK) {
        // The ids are removed before the delete here too, because this pass must not touch the
        // subgroups they name.
        for (VHCPMilitaryAidPackage* const package : loaded) {
            package->mSubGroups.clear();
            delete package;
        }
        return;
    }
    // The packages of before go without letting their subgroups go: the ids they hold name the
    // subgroups just loaded, whose tasks are the saved game's.
    for (auto& entry : mPackages) {
        entry.second->mSubGroups.clear();
        delete entry.second;
    }
    mPackages.clear();
    for (VHCPMilitaryAidPackage* const package : mLoadedPackages) {
        package->mSubGroups.clear();
        delete package;
    }
    // The swap leaves the pointers just deleted in the local vector, which goes away without using
    // them.
    mLoadedPackages.swap(loaded);
    mNextUpdateTime = next;
    mEnabled = enabled;
    mNextAidTime = aid;
    mFreedSubGroups.swap(ids);
    // A record without a naval time leaves the current one in place instead of setting it to 0.
    if (naval)
        mNextNavalTime = navalTime;
}

ESResult VHCPDefenseCommander::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHCPDefenseCommander::SaveBase>::Call(sSaveSlot, this, major, minor,
                                                                  file);
}

ESResult VHCPDefenseCommander::SaveBase(unsigned long major, unsigned long minor, FSFile& file)
{
    VHCPBlockWriter out(file);
    Save(major, minor, out);
    return out.Finish();
}

ESResult VHCPDefenseCommander::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHCPDefenseCommander::LoadBase>::Call(sLoadSlot, this, major, minor,
                                                                  file);
}

ESResult VHCPDefenseCommander::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    VHCPBlockReader in(file);
    Read(major, minor, in, true);
    return in.mResult;
}

// Gives each loaded package one of three ends: it enters mPackages, its subgroups join the package
// already held for its town, or they go to the freed list. An error does not stop the loop, and
// the first one met is returned. As the loop runs from the back, the last loaded of two packages
// for one town is the one kept.
long VHCPDefenseCommander::Restore(unsigned long, unsigned long)
{
    ESResult result = keseOK;
    for (size_t k = mLoadedPackages.size(); k-- > 0;) {
        VHCPMilitaryAidPackage* const package = mLoadedPackages[k];
        // Taken before Restore runs, because mTownID is read again afterwards as the result.
        const int64_t savedTown = package->mTownID;
        const ESResult restored = package->Restore();
        if (restored != keseOK && result == keseOK)
            result = restored;
        // A package saved after its town was gone: kept without a town under a key no town
        // number has (town numbers count from 1), as the saving game keeps it under its old
        // town's number, which no town has there either.
        if (restored == keseOK && package->mTownID == 0 &&
            package->mLocation == U2DPoint<long>(0, 0)) {
            // Saved town 7 gets the key -7, or -8 if that is taken; a saved town of 0 gets -1.
            // Negative keys cannot meet a lookup by town number.
            int64_t key = -std::max<int64_t>(savedTown, 1);
            while (mPackages.count(key) != 0)
                --key;
            mPackages[key] = package;
            continue;
        }
        VHCPMilitaryAidPackage* const known =
            restored == keseOK && package->mTownID != 0 ? GetPackage(package->mTownID) : nullptr;
        if (restored == keseOK && package->mTownID != 0 && known == nullptr) {
            mPackages[package->mTownID] = package;
            continue;
        }
        std::vector<uint64_t>& into = known != nullptr ? known->mSubGroups : mFreedSubGroups;
        into.insert(into.end(), package->mSubGroups.begin(), package->mSubGroups.end());
        // The ids went to their new holder: the package lets nothing go.
        package->mSubGroups.clear();
        delete package;
    }
    mLoadedPackages.clear();
    // This waits until the loop is done, as the loop may add to the ids that Read brought in. Ids
    // that no longer name a subgroup are passed over.
    if (VHCPAttackCommander* const commander = GetAttackCommander()) {
        for (const uint64_t id : mFreedSubGroups) {
            if (VHCPAttackSubGroup* const subGroup = commander->GetSubGroup(id)) {
                // An invalid task passes the task test of VHCPDCSubGroupFilter, so the defence can
                // take the subgroup again.
                subGroup->mTask.mMode = 1;
                subGroup->mTask.mIsValid = false;
            }
        }
    }
    mFreedSubGroups.clear();
    return static_cast<long>(result);
}

// Writes two 32-bit values, which is what kClockBytes states; the three must change together.
void VHCPDefenseCommander::SaveClocks(VHCPBlockWriter& out) const
{
    out.Put(static_cast<uint32_t>(mNextRaidTime));
    out.Put(static_cast<uint32_t>(mBuildUps));
}

void VHCPDefenseCommander::ReadClocks(VHCPBlockReader& in, bool apply)
{
    // Both values are read before the test, so a checking pass moves the reader on just as far as
    // an applying one.
    const uint32_t raid = in.U32();
    const uint32_t buildUps = in.U32();
    if (!apply || in.mResult != keseOK)
        return;
    mNextRaidTime = raid;
    mBuildUps = static_cast<long>(buildUps);
}
