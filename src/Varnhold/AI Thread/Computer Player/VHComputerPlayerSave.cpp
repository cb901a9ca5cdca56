// The computer player's saved block: the player's record, a mark, then the managers' blocks, the
// own fields in the layout of the version pair (VHComputerPlayerFields.cpp) and the resource
// manager's gatherer lists and the defence commander's raid clock and build-up count; behind the
// players, the running state that this program keeps besides, so that a loaded game plays on as
// the saved one would. A block behind an earlier mark (earlier builds) ends without the defence
// commander's values ("CPSC") or without the gatherer lists too ("CPSB"). A block without a mark is the interim block
// of earlier builds: its running state follows the record and its own fields lie behind the
// players. Flat little-endian values: bools as one byte, times and counts as 32 bits.
#include "VHComputerPlayer.h"

#include <algorithm>
#include <cstring>

#include "FSFile.h"
#include "FSMemoryFile.h"
#include "FSRemainingBytes.h"
#include "VHCPBlockIO.h"
#include "VHArtificialIntelligence.h"
#include "VHCPAttackCommander.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPExplorationManager.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHModOverridables.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sRepairPointersSlot = VHModMemberSlot<&VHComputerPlayer::RepairPointersBase>::Add(
    "VHComputerPlayer::RepairPointers", kVHOverridableComputerPlayer);

VHModOverridable* const sLoadSlot = VHModMemberSlot<&VHComputerPlayer::LoadBase>::Add(
    "VHComputerPlayer::Load", kVHOverridableComputerPlayer);

VHModOverridable* const sSaveSlot = VHModMemberSlot<&VHComputerPlayer::SaveBase>::Add(
    "VHComputerPlayer::Save", kVHOverridableComputerPlayer);

// The switches of the running state, in their order.
constexpr int kFlags = 16;
// The running state kept behind the players is read a bounded piece at a time, so a length
// larger than the file fails at its end without sizing anything by it.
constexpr uint32_t kPiece = 4096;

ESResult WriteFlags(FSFile& file, const bool (&flags)[kFlags])
{
    ESResult result = keseOK;
    for (int k = 0; result == keseOK && k < kFlags; ++k)
        result = file.Write(static_cast<uint8_t>(flags[k]));
    return result;
}

bool HasExplorationBlock(unsigned long major, unsigned long minor)
{
    return major != 0 || minor >= 32;
}

} // namespace

ESResult VHComputerPlayer::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHModMemberSlot<&VHComputerPlayer::SaveBase>::Call(sSaveSlot, this, major, minor, file);
}

ESResult VHComputerPlayer::SaveBase(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = VHPlayer::Save(major, minor, file);
    if (result == keseOK)
        result = file.Write(kStateMark);
    if (result == keseOK)
        result = SaveState(major, minor, file);
    return result;
}

ESResult VHComputerPlayer::SaveState(unsigned long major, unsigned long minor, FSFile& file) const
{
    VHCPBlockWriter out(file);
    SaveState(major, minor, out);
    return out.Finish();
}

void VHComputerPlayer::SaveState(unsigned long major, unsigned long minor,
                                 VHCPBlockWriter& out) const
{
    // The game time once, for the civilization manager's differences and the own fields'.
    const int64_t now = static_cast<int64_t>(GetNow());
    mCombatManager->Save(major, minor, out);
    mCivilizationManager->Save(major, minor, now, out);
    if (HasExplorationBlock(major, minor))
        mExplorationManager->Save(major, minor, out);
    SaveOwnFields(out, now, major != 0 ? 231 : minor);
    mCivilizationManager->GetResourceManager()->SaveGatherers(out);
    mCombatManager->GetDefenseCommander()->SaveClocks(out);
}

ESResult VHComputerPlayer::LoadState(unsigned long major, unsigned long minor, FSFile& file,
                                     int form)
{
    // The whole block is checked before any manager takes a value, so a block cut short
    // changes nothing.
    const ESResult result = VHCPReadWhole(
        file, [&](VHCPBlockReader& in, bool apply) { ReadState(major, minor, in, apply, form); });
    if (result == keseOK)
        mStateLoaded = true;
    return result;
}

void VHComputerPlayer::ReadState(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                 bool apply, int form)
{
    VHCPResourceManager& resources = *mCivilizationManager->GetResourceManager();
    if (!apply) {
        // The managers' fixed runs are passed over with a check each; only their counts and the
        // own fields are looked at (the combat manager checks its office's counts).
        mCombatManager->Read(major, minor, in, false, form < kMembersRecord);
        VHCPCivilizationManager::Check(major, minor, in);
        if (HasExplorationBlock(major, minor))
            VHCPExplorationManager::Check(major, minor, in);
        ReadOwnFields(major != 0 ? 231 : minor, in, false);
        if (form >= kTailGatherers)
            VHCPResourceManager::CheckGatherers(in);
        if (form >= kTailWithDefense)
            mCombatManager->GetDefenseCommander()->ReadClocks(in, false);
        return;
    }
    mCombatManager->Read(major, minor, in, apply, form < kMembersRecord);
    mCivilizationManager->Read(major, minor, in, apply);
    if (HasExplorationBlock(major, minor))
        mExplorationManager->Read(major, minor, in, apply);
    ReadOwnFields(major != 0 ? 231 : minor, in, apply);
    if (form >= kTailGatherers)
        resources.ReadGatherers(in, apply);
    if (form >= kTailWithDefense)
        mCombatManager->GetDefenseCommander()->ReadClocks(in, apply);
}

ESResult VHComputerPlayer::RepairState(unsigned long major, unsigned long minor)
{
    const int64_t now = static_cast<int64_t>(GetNow());
    const unsigned long layout = major != 0 ? 231 : minor;
    long result = mCombatManager->Restore(major, minor);
    if (result == 0)
        result = mExplorationManager->Restore(major, minor);
    if (result == 0)
        result = mCivilizationManager->Restore(major, minor);
    if (result == 0) {
        // A due time already past at saving is due at once after loading.
        mNextAttackTime = now + std::max<int64_t>(mNextAttackTime, 0);
        for (VHCPResourceCenter* const center : mResourceCenters) {
            if (result == 0)
                result = center->Restore(major, minor);
        }
        if (result == 0)
            mNextExpansionTime = now + std::max<int64_t>(mNextExpansionTime, 0);
    }
    if (result == 0)
        TakeDropOffRoot(layout);
    mRegroupRequested = true;
    RepairOwnFieldsAlways(layout);
    mChatSeed = mPlayerNumber % 10;
    if (mPlayerInteractionManager != nullptr)
        mPlayerInteractionManager->mChatSeed = mChatSeed;
    mStateLoaded = false;
    return static_cast<ESResult>(result);
}

ESResult VHComputerPlayer::RepairPointers(unsigned long major, unsigned long minor)
{
    return VHModMemberSlot<&VHComputerPlayer::RepairPointersBase>::Call(sRepairPointersSlot, this, major, minor);
}

ESResult VHComputerPlayer::RepairPointersBase(unsigned long major, unsigned long minor)
{
    ESResult result = VHPlayer::RepairPointers(major, minor);
    if (mStateLoaded) {
        if (result == keseOK) {
            result = RepairState(major, minor);
        } else {
            RepairOwnFieldsAlways(major != 0 ? 231 : minor);
            mRegroupRequested = true;
            mStateLoaded = false;
        }
        if (mRunningState.empty())
            return result;
        // The running state this program kept goes over the repaired block, so the game goes
        // on exactly as saved.
        std::vector<unsigned char> bytes;
        bytes.swap(mRunningState);
        unsigned char* const copy = new unsigned char[bytes.size()];
        std::memcpy(copy, bytes.data(), bytes.size());
        FSMemoryFile running(copy, static_cast<unsigned long>(bytes.size()), 64, true);
        const ESResult applied = LoadRunningState(running, nullptr, 0);
        if (applied == keseOK) {
            for (VHCPResourceCenter* const center : mResourceCenters)
                delete center;
            mResourceCenters.clear();
            mCivilizationManager->RestoreCenters();
        }
        return result != keseOK ? result : applied;
    }
    for (VHCPResourceCenter* const center : mResourceCenters)
        delete center;
    mResourceCenters.clear();
    mCivilizationManager->RestoreCenters();
    if (mOwnFieldsLoaded) {
        RepairOwnFields(major, minor, static_cast<int64_t>(GetNow()));
        mOwnFieldsLoaded = false;
    }
    return result;
}

ESResult VHComputerPlayer::SaveTrailingBlock(unsigned long, unsigned long, FSFile& file) const
{
    FSMemoryFile running(256, true, 4);
    ESResult result = SaveRunningState(running);
    if (result == keseOK)
        result = file.Write(static_cast<uint32_t>(running.GetDataLength()));
    unsigned long written = 0;
    if (result == keseOK && running.GetDataLength() > 0)
        result = file.Write(running.GetData(), running.GetDataLength(), written);
    return result;
}

ESResult VHComputerPlayer::LoadTrailingBlock(unsigned long major, unsigned long minor, FSFile& file)
{
    if (!mStateLoaded) {
        // An interim block: its own fields lie here.
        const ESResult result = LoadOwnFields(major, minor, file);
        mOwnFieldsLoaded = result == keseOK;
        return result;
    }
    uint32_t length = 0;
    ESResult result = file.Read(length);
    std::vector<unsigned char> bytes;
    while (result == keseOK && bytes.size() < length) {
        const size_t at = bytes.size();
        const uint32_t n = std::min<uint32_t>(kPiece, length - static_cast<uint32_t>(at));
        bytes.resize(at + n);
        unsigned long read = 0;
        result = file.Read(bytes.data() + at, n, read);
        if (result == keseOK && read != n)
            result = keseEndOfFile;
    }
    if (result == keseEndOfFile)
        result = keseBadData;
    if (result == keseOK)
        mRunningState.swap(bytes);
    return result;
}

ESResult VHComputerPlayer::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHComputerPlayer::LoadBase>::Call(sLoadSlot, this, major, minor, file);
}

ESResult VHComputerPlayer::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHPlayer::Load(major, minor, file);
    uint32_t mark = 0;
    if (result == keseOK)
        result = file.Read(mark);
    if (result != keseOK)
        return result;
    if (mark == kStateMark)
        return LoadState(major, minor, file, kMembersRecord);
    if (mark == kDefenseStateMark)
        return LoadState(major, minor, file, kTailWithDefense);
    if (mark == kGatherersStateMark)
        return LoadState(major, minor, file, kTailGatherers);
    if (mark == kFirstStateMark)
        return LoadState(major, minor, file, kTailNone);
    // No mark: the interim block, whose first four switches were just read.
    uint8_t first[sizeof mark];
    std::memcpy(first, &mark, sizeof mark);
    return LoadRunningState(file, first, sizeof first);
}

ESResult VHComputerPlayer::SaveRunningState(FSFile& file) const
{
    ESResult result = keseOK;
    const VHCPCivilizationManager& civ = *mCivilizationManager;
    const bool flags[kFlags] = {mInitialized,
                                mManagerTimeSet,
                                mCitizenAttacked,
                                mBuildingAttacked,
                                mRegroupRequested,
                                mAttackTimeRescheduled,
                                mActive,
                                mCanAttack,
                                civ.mSOLResearchEnabled,
                                civ.mCountsEnabled,
                                civ.mMoraleEnabled,
                                civ.GetResearchManager()->mResearchEnabled,
                                mExplorationManager->mEnabled,
                                mCombatManager->GetDefenseCommander()->mEnabled,
                                mCombatManager->mImprovementEnabled,
                                mCombatManager->mNoteThreats};
    result = WriteFlags(file, flags);
    const int64_t values[] = {mDifficulty,
                              mNextAttackTime,
                              mNextManagerUpdateTime,
                              mLastDamageTime,
                              mNextPopulationUpdateTime,
                              mNextExpansionTime,
                              mNextIslandExpansionTime,
                              mPopulationLimit,
                              civ.mNextEpochAdvanceTime,
                              static_cast<int64_t>(gArtificialIntelligence.mNextUpdateTime),
                              static_cast<int64_t>(gArtificialIntelligence.mNextIndex)};
    for (const int64_t value : values) {
        if (result == keseOK)
            result = file.Write(static_cast<int32_t>(value));
    }
    if (result == keseOK)
        result = civ.GetUnitManager()->Save(file);
    if (result == keseOK)
        result = civ.GetResourceManager()->Save(file);
    if (result == keseOK)
        result = civ.SaveState(file);
    if (result == keseOK)
        result = mCombatManager->GetAttackCommander()->SaveRunning(file);
    return result;
}

ESResult VHComputerPlayer::LoadRunningState(FSFile& file, const uint8_t* firstBytes,
                                            size_t firstCount)
{
    // The attack groups' part comes last in the file, after the civilization manager took its
    // values: should it fail, the state taken here is put back, so that a failed load changes
    // nothing.
    static thread_local bool sPuttingBack = false;
    FSMemoryFile before(256, true, 256);
    const bool kept = !sPuttingBack && firstCount == 0 && SaveRunningState(before) == keseOK;
    ESResult result = keseOK;
    uint8_t flags[kFlags] = {};
    std::copy(firstBytes, firstBytes + firstCount, flags);
    for (size_t k = firstCount; result == keseOK && k < kFlags; ++k)
        result = file.Read(flags[k]);
    int32_t values[11] = {};
    for (int32_t& value : values) {
        if (result == keseOK)
            result = file.Read(value);
    }
    VHCPUnitManager units(this);
    VHCPResourceManager resources(this);
    if (result == keseOK)
        result = units.Load(file);
    if (result == keseOK)
        result = resources.Load(file);
    // The last part: it takes its values only when the whole of it was read.
    if (result == keseOK)
        result = mCivilizationManager->LoadState(file);
    if (result != keseOK)
        return result;
    uint64_t left = 0;
    const bool attackPart = firstCount == 0 && FSRemainingBytes(&file, left) && left > 0;

    VHCPCivilizationManager& civ = *mCivilizationManager;
    mInitialized = flags[0] != 0;
    mManagerTimeSet = flags[1] != 0;
    mCitizenAttacked = flags[2] != 0;
    mBuildingAttacked = flags[3] != 0;
    mRegroupRequested = flags[4] != 0;
    mAttackTimeRescheduled = flags[5] != 0;
    mActive = flags[6] != 0;
    mCanAttack = flags[7] != 0;
    civ.mSOLResearchEnabled = flags[8] != 0;
    civ.mCountsEnabled = flags[9] != 0;
    civ.mMoraleEnabled = flags[10] != 0;
    civ.GetResearchManager()->mResearchEnabled = flags[11] != 0;
    mExplorationManager->mEnabled = flags[12] != 0;
    mCombatManager->GetDefenseCommander()->mEnabled = flags[13] != 0;
    mCombatManager->mImprovementEnabled = flags[14] != 0;
    mCombatManager->mNoteThreats = flags[15] != 0;
    mDifficulty = values[0];
    mNextAttackTime = values[1];
    mNextManagerUpdateTime = values[2];
    mLastDamageTime = values[3];
    mNextPopulationUpdateTime = values[4];
    mNextExpansionTime = values[5];
    mNextIslandExpansionTime = values[6];
    mPopulationLimit = values[7];
    civ.mNextEpochAdvanceTime = values[8];
    VHCPUnitManager& ownUnits = *civ.GetUnitManager();
    ownUnits.mProductionEnabled = units.mProductionEnabled;
    ownUnits.mRequests = units.mRequests;
    ownUnits.mRequestedCounts = units.mRequestedCounts;
    ownUnits.mTotalRequested = units.mTotalRequested;
    ownUnits.mInProduction = units.mInProduction;
    ownUnits.mSavedRegistry = units.mSavedRegistry;
    VHCPResourceManager& ownResources = *civ.GetResourceManager();
    ownResources.mSettlementEnabled = resources.mSettlementEnabled;
    for (long r = VHCPResourceManager::kFirstResource; r <= VHCPResourceManager::kLastResource; ++r)
        ownResources.mNeeded[r] = resources.mNeeded[r];
    for (size_t k = 0; k < VHCPResourceManager::kKinds; ++k) {
        ownResources.mDropSiteClasses[k] = resources.mDropSiteClasses[k];
        ownResources.mWantedGatherers[k] = resources.mWantedGatherers[k];
        ownResources.mResourceFlags[k] = resources.mResourceFlags[k];
    }
    ownResources.mStarted = resources.mStarted;
    // Its clocks were saved as differences from the game time: a loaded game assigns, requeues
    // and counts its wanted gatherers when the saving game went on to.
    ownResources.TakeSavedClocks(resources, sPuttingBack);
    // The driver takes its rotation back when it collects the loaded game's computer players.
    gArtificialIntelligence.NoteLoadedRotation(static_cast<uint32_t>(values[9]),
                                               static_cast<uint32_t>(values[10]));
    // Behind them, in the trailing block of a game whose groups were just restored: the attack
    // groups' running state (a block of earlier builds ends before it).
    if (!attackPart)
        return keseOK;
    const ESResult attack = mCombatManager->GetAttackCommander()->LoadRunning(file);
    if (attack != keseOK && kept) {
        before.SetPosition(0, 0, false);
        sPuttingBack = true;
        LoadRunningState(before, nullptr, 0);
        sPuttingBack = false;
    }
    return attack;
}
