#include "VHCPCombatManager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPAGTask.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPBlockIO.h"
#include "VHCPDebugLog.h"
#include "VHCPCivilizationManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPPersonnel.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHCPRounding.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): the member forwards through its slot to its own body.
VHModOverridable* const sUpdateSlot = VHModMemberSlot<&VHCPCombatManager::UpdateBase>::Add(
    "VHCPCombatManager::Update", kVHOverridableComputerPlayer);

// The categories of the military kinds: soldiers, riders, siege, ships, aircraft and the
// transports among them, whatever their attack.
bool IsMilitaryCategory(int64_t category)
{
    constexpr int64_t kCategories[] = {3,  4,  5,  7,  8,  10, 13, 14, 15, 16, 17,
                                       18, 21, 23, 26, 27, 28, 31, 32, 33, 34};
    for (const int64_t military : kCategories) {
        if (category == military)
            return true;
    }
    return false;
}

int64_t SquaredDistance(const VHComplexUnit* unit, long x, long y)
{
    const int64_t dx = unit->mTileX - x;
    const int64_t dy = unit->mTileY - y;
    return dx * dx + dy * dy;
}

// The attack commander's record is written and read through the file interface; in a block it
// is read through this file, which hands out the block's bytes as they are asked for. Only what
// the reader knows to be the rest of the block bounds the counts of the record.
class BlockReaderFile : public FSMemoryFile
{
public:
    explicit BlockReaderFile(VHCPBlockReader& in) : FSMemoryFile(1, false, 1), mIn(in) {}

    ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) override
    {
        count = 0;
        const unsigned char* const at = mIn.Bytes(n);
        if (at == nullptr)
            return keseEndOfFile;
        if (n != 0)
            std::memcpy(destination, at, n);
        count = n;
        mRead += n;
        return keseOK;
    }
    using FSMemoryFile::Read;
    ESResult GetLength(unsigned long& length) override
    {
        if (!mIn.KnowsLeft())
            return keseBadData;
        length = mRead + static_cast<unsigned long>(mIn.Left());
        return keseOK;
    }
    ESResult GetPosition(unsigned long& position) override
    {
        position = mRead;
        return keseOK;
    }

private:
    VHCPBlockReader& mIn;
    unsigned long mRead = 0;
};

} // namespace

VHCPCombatManager::VHCPCombatManager(VHComputerPlayer* player)
    : mPlayer(player), mDefenseCommander(new VHCPDefenseCommander(player, mDefenseEnabled)),
      mAttackCommander(new VHCPAttackCommander(this)), mPersonnel(new VHCPPersonnel(player))
{
    // Refused, and harmless, while another computer player's subgroups hold records.
    VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
}

VHCPCombatManager::~VHCPCombatManager()
{
    // The defence commander first, whose packages let their subgroups go while they exist; then
    // the attack groups, while their subgroups can still hand their requests back to the office;
    // then the office: its requests and pool give their units back to no group.
    delete mDefenseCommander;
    mDefenseCommander = nullptr;
    mAttackCommander->DeleteGroups();
    delete mPersonnel;
    delete mAttackCommander;
}

bool VHCPCombatManager::KeepsUnit(const VHComplexUnit* unit) const
{
    return mAttackCommander->KeepsUnit(unit);
}

void VHCPCombatManager::TakeFromAttack(VHComplexUnit* unit, bool)
{
    if (unit != nullptr)
        mAttackCommander->RemoveUnit(unit);
}

void VHCPCombatManager::ReleaseFromAreaGroups(VHComplexUnit* unit)
{
    if (unit != nullptr)
        mAttackCommander->ReleaseFromAreaGroups(unit);
}

bool VHCPCombatManager::OfferUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    return newUnit != nullptr && mAttackCommander->Offer(oldUnit, newUnit);
}

bool VHCPCombatManager::IsMilitaryType(int64_t classID)
{
    // By category alone: a transport without a weapon is of a military type too, so that the
    // groups and requests of a loaded game keep their ships and aircraft that carry the army.
    return classID > 0 && static_cast<unsigned long>(classID) < gUnitClassTableSize &&
           gUnitClassTable[classID] != nullptr &&
           IsMilitaryCategory(gUnitClassTable[classID]->mCategory);
}

bool VHCPCombatManager::IsMilitaryTypeUnit(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           IsMilitaryCategory(unit->mUnitClass->mCategory);
}

bool VHCPCombatManager::IsPersonnelUnit(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           !VHCPIsCitizenClass(unit->mUnitClass) &&
           !const_cast<VHUnitClass*>(unit->mUnitClass)->IsBuilding();
}

bool VHCPCombatManager::IsMilitaryClass(const VHUnitClass* unitClass)
{
    if (unitClass == nullptr || VHCPIsCitizenClass(unitClass))
        return false;
    VHUnitClass* const mutableClass = const_cast<VHUnitClass*>(unitClass);
    return unitClass->mMaxVelocity > 0.0f && unitClass->mAttack >= 1 && !mutableClass->IsBuilding();
}

VHUnit* VHCPCombatManager::FindNearestEnemyBuilding(long x, long y) const
{
    if (gWorld == nullptr || mPlayer == nullptr)
        return nullptr;
    VHComplexUnit* nearest = nullptr;
    int64_t best = 0;
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other == nullptr || other == mPlayer || other->mOutOfGame || !mPlayer->IsEnemyOf(other))
            continue;
        // The owner's list as it stands: a tie goes to the lower unit id, so the list's order
        // does not matter and no sorted copy is made.
        for (VHComplexUnit* unit = other->GetNextComplexUnit(nullptr); unit != nullptr;
             unit = other->GetNextComplexUnit(unit)) {
            if (!VHCPIsLiveUnit(unit) || !unit->mUnitClass->IsBuilding() ||
                !unit->mUnitClass->CanBeAttacked())
                continue;
            const int64_t distance = SquaredDistance(unit, x, y);
            if (nearest == nullptr || distance < best ||
                (distance == best && unit->mUnitID < nearest->mUnitID)) {
                nearest = unit;
                best = distance;
            }
        }
    }
    return nearest;
}

long VHCPCombatManager::ChooseMilitaryClass() const
{
    return VHCPFirstTrainedClass(mPlayer, &VHCPCombatManager::IsMilitaryClass);
}

void VHCPCombatManager::UnitAdded(VHComplexUnit* unit)
{
    if (IsPersonnelUnit(unit))
        mPersonnel->AddNewUnit(unit);
}

void VHCPCombatManager::UnitRemoved(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    mAttackCommander->RemoveUnit(unit);
    mPersonnel->RemoveUnit(unit);
    // A citizen lost is a threat where it stood.
    if (VHCPIsCitizenClass(unit->mUnitClass))
        NoteThreat(unit, false);
}

void VHCPCombatManager::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    mAttackCommander->UnitsSwapped(swaps);
    mPersonnel->UnitsSwapped(swaps);
}

void VHCPCombatManager::EpochReached(long) {}

void VHCPCombatManager::AnswerFlare(VHPlayer* sender, const U2DPoint<long>& tile)
{
    VHUnit* const target = FindNearestEnemyBuilding(tile.mX, tile.mY);
    if (target != nullptr)
        Attack(target, sender);
}

void VHCPCombatManager::TargetPlayerNotice(VHPlayer* player, bool flag)
{
    mAttackCommander->TargetPlayerNotice(player, flag);
}

long VHCPCombatManager::Attack(VHUnit* target, const VHPlayer* announceTo)
{
    if (target == nullptr || mPlayer == nullptr)
        return 0;
    // An attack on the target's place (kind 10, the combat manager's lists and points): a task
    // group of strategy kind 0 takes the idle military units.
    VHCPAGTask task;
    task.mLocation.SetUnit(target);
    task.mPlayer = target->mPlayer;
    task.mKind = kVHCPTaskAttackAtPoint;
    task.mMode = 2;
    task.mIsValid = true;
    const VHCPAttackGroup* const group = mAttackCommander->CreateGroup(task, 0);
    // The player who asked hears whether the army comes; the line is shown on its machine only.
    if (announceTo != nullptr)
        SendChat(group != nullptr ? kVHChatArmySent : kVHChatNothingToSend,
                 static_cast<long>(announceTo->mPlayerNumber));
    if (group == nullptr)
        return 0;
    // The units the group holds or asked for, by id, for the log.
    std::string ids;
    const long sent = VHCPAttackGroupUnitIDs(*group, ids);
    VHCPDebugOut("VHCPCombatManager::Attack  group %ld of %zu subgroups with %ld units against "
                 "player %ld at (%ld, %ld):%s\n",
                 static_cast<long>(group->mID), group->mSubGroups.size(), sent,
                 task.GetPlayerID(), task.mLocation.mPoint.mX, task.mLocation.mPoint.mY,
                 ids.c_str());
    return sent;
}

bool VHCPCombatManager::SendChat(int64_t family, long recipient) const
{
    return VHCPSendChat(mPlayer, family, recipient);
}

void VHCPCombatManager::Tick(unsigned long now)
{
    if (mPlayer == nullptr)
        return;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    VHCPUnitManager* const units =
        civilization != nullptr ? civilization->GetUnitManager() : nullptr;
    const long military = ChooseMilitaryClass();
    if (units != nullptr && military != 0) {
        const int64_t wanted =
            VHCPRoundToInteger(static_cast<double>(mPlayer->GetPopulationLimit(0)) *
                               mPlayer->mTuning.mMilitaryUnitPercentage);
        // One more soldier while the player has fewer than it wants, counting those on order
        // and those its buildings train or hold queued; the next once none waits, as the
        // citizens are topped up.
        VHCPUGatherSpecialUnitsCount count(military, 0, true, true);
        units->GatherUnits(count);
        if (count.mExisting + count.mRequested < wanted && !units->IsRequested(military) &&
            !units->IsInProduction(military))
            units->RequestUnits(military, 1, 0, 0);
    }
    mAttackCommander->Update(now);
    if (now >= mDefenseCommander->mNextUpdateTime)
        mDefenseCommander->Update(now);
    if (mPersonnel->IsDue(now))
        mPersonnel->Update(now);
    Update(now);
    if (mWonderRace)
        UpdateWonderRace(now);
}

void VHCPCombatManager::Update(unsigned long now)
{
    VHModMemberSlot<&VHCPCombatManager::UpdateBase>::Call(sUpdateSlot, this, now);
}

void VHCPCombatManager::DeleteGroups()
{
    mAttackCommander->DeleteGroups();
    ++mGroupsDeleted;
}

ESResult VHCPCombatManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPCombatManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPCombatManager::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const
{
    mPersonnel->Save(major, minor, out);
    // The attack commander's record, written through a memory file into the block.
    FSMemoryFile commander(256, true, 1);
    if (mAttackCommander->Save(major, minor, commander) == keseOK) {
        const size_t n = commander.GetDataLength();
        if (n != 0)
            std::memcpy(out.Room(n), commander.GetData(), n);
    }
    // The defence commander's record, its switch among its items.
    mDefenseCommander->Save(major, minor, out);
    out.Put(static_cast<uint32_t>(mLegacyValue1));
    out.Put(static_cast<uint32_t>(mLegacyValue2));
    out.Flag(mWonderResponse);
    out.Flag(mImprovementEnabled);
    for (const std::vector<VHCPAGTask>* const tasks : {&mDefendTasks, &mAttackTasks}) {
        out.Put(static_cast<int32_t>(tasks->size()));
        FSMemoryFile records(256, true, 1);
        for (size_t k = tasks->size(); k-- > 0;)
            (*tasks)[k].Save(major, minor, records);
        const size_t n = records.GetDataLength();
        if (n != 0)
            std::memcpy(out.Room(n), records.GetData(), n);
    }
    // The layout of the version asked for, as every part of the block.
    const int form = SavedForm(major, minor);
    if (form < 2)
        return;
    out.Flag(mWonderRace);
    out.Put(static_cast<uint32_t>(mWonderAttackTimes.size()));
    for (const uint64_t time : mWonderAttackTimes)
        out.Put(static_cast<uint32_t>(time));
    if (form < 3)
        return;
    out.Put(static_cast<uint32_t>(mThreatMap.size()));
    for (const auto& cell : mThreatMap) {
        out.Put(static_cast<int32_t>(cell.first.mX));
        out.Put(static_cast<int32_t>(cell.first.mY));
        out.Put(static_cast<int32_t>(cell.second));
    }
}

int VHCPCombatManager::SavedForm(unsigned long major, unsigned long minor)
{
    if (major == 0 && minor < kFirstMinorWithWonderRace)
        return 1;
    if (major == 0 && minor < kFirstMinorWithThreatMap)
        return 2;
    return 3;
}

void VHCPCombatManager::ReadTasks(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                  bool apply, std::vector<VHCPAGTask>& tasks)
{
    const uint32_t count = in.Count(kMostTasks, VHCPAGTask::kSavedBytes);
    if (in.mResult != keseOK)
        return;
    std::vector<VHCPAGTask> read(count);
    BlockReaderFile file(in);
    // Written from the last task to the first: read into their places, the order is kept.
    for (size_t k = count; k-- > 0;) {
        if (read[k].Load(major, minor, file) != keseOK) {
            in.Fail(keseBadData);
            return;
        }
    }
    if (apply)
        tasks.swap(read);
}

void VHCPCombatManager::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                             bool apply, bool earlierMembers)
{
    const int form = SavedForm(major, minor);
    // The first two forms were written with children of major 0.
    const unsigned long childMajor = form == 3 ? major : 0;
    mPersonnel->Read(childMajor, minor, in, apply);
    ReadCommander(childMajor, minor, in, apply, earlierMembers);
    mDefenseCommander->Read(childMajor, minor, in, apply);
    const uint32_t legacy1 = in.U32();
    const uint32_t legacy2 = in.U32();
    const bool wonderResponse = in.Flag();
    const bool improvements = in.Flag();
    ReadTasks(childMajor, minor, in, apply, mDefendTasks);
    ReadTasks(childMajor, minor, in, apply, mAttackTasks);
    bool wonderRace = false;
    std::vector<uint64_t> times;
    if (form >= 2) {
        wonderRace = in.Flag();
        const uint32_t n = in.Count(kMostWonderTimes, sizeof(uint32_t));
        for (uint32_t k = 0; k < n && in.mResult == keseOK; ++k)
            times.push_back(in.U32());
    }
    VHCPThreatMap threats;
    if (form >= 3) {
        const uint32_t n = in.Count(kMostThreatCells, 3 * sizeof(int32_t));
        for (uint32_t k = 0; k < n && in.mResult == keseOK; ++k) {
            const long x = static_cast<long>(in.Take<int32_t>());
            const long y = static_cast<long>(in.Take<int32_t>());
            // A cell read twice keeps its last weight.
            threats[U2DPoint<long>(x, y)] = in.Take<int32_t>();
        }
    }
    if (!apply || in.mResult != keseOK)
        return;
    mLegacyValue1 = legacy1;
    mLegacyValue2 = legacy2;
    mWonderResponse = wonderResponse;
    mImprovementEnabled = improvements;
    if (form >= 2) {
        mWonderRace = wonderRace;
        mWonderAttackTimes.swap(times);
    }
    if (form >= 3)
        mThreatMap.swap(threats);
}

void VHCPCombatManager::ReadCommander(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                      bool apply, bool earlierMembers)
{
    if (in.mResult != keseOK)
        return;
    BlockReaderFile file(in);
    ESResult result = keseOK;
    if (!apply) {
        // The check reads the groups into a commander of no combat manager, which draws no ids
        // and touches no office, and lets them go.
        VHCPAttackCommander check(nullptr);
        check.mEarlierMemberRecords = earlierMembers;
        result = check.Load(major, minor, file);
    } else {
        mAttackCommander->DeleteGroups();
        mAttackCommander->mEarlierMemberRecords = earlierMembers;
        result = mAttackCommander->Load(major, minor, file);
        mAttackCommander->mEarlierMemberRecords = false;
    }
    // A record that reads short or holds a kind without a factory is a damaged block.
    if (result != keseOK)
        in.Fail(keseBadData);
}

long VHCPCombatManager::Restore(unsigned long major, unsigned long minor)
{
    long result = mPersonnel->Restore(major, minor);
    for (std::vector<VHCPAGTask>* const tasks : {&mDefendTasks, &mAttackTasks}) {
        for (size_t k = tasks->size(); k-- > 0;) {
            const long task = (*tasks)[k].Restore(major, minor);
            if (result == 0)
                result = task;
        }
    }
    // The groups take their units and requests from the restored office; the defence's
    // packages then find their towns and subgroups.
    const long groups = mAttackCommander->Restore(major, minor);
    const long defense = mDefenseCommander->Restore(major, minor);
    return result != 0 ? result : (groups != 0 ? groups : defense);
}

void VHCPCombatManager::NoteLoadedGroupID(uint64_t id)
{
    if (id >= mNextGroupID)
        mNextGroupID = id + 1;
}

void VHCPCombatManager::NoteLoadedSubGroupID(uint64_t id)
{
    if (id >= mNextSubGroupID)
        mNextSubGroupID = id + 1;
}
