// The player's saved-game record: what Save writes, how Load reads it back across the version
// gates, how one unit record is written and recreated, and the rebuild after every object of the
// game has been read.
#include <algorithm>
#include <utility>

#include "FSFile.h"
#include "VHAIContinentManager.h"
#include "VHCivBuilder.h"
#include "VHComplexUnit.h"
#include "VHDbTableFile.h"
#include "VHHerd.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHRecordStream.h"
#include "VHPlayerActiveGroups.h"
#include "VHSavedGroup.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTown.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHPlayer: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sSaveSlot =
    ModSlot<&VHPlayer::SaveBase>::Add("VHPlayer::Save", kVHOverridableSimulation);
VHModOverridable* const sLoadSlot =
    ModSlot<&VHPlayer::LoadBase>::Add("VHPlayer::Load", kVHOverridableSimulation);
VHModOverridable* const sRepairPointersSlot =
    ModSlot<&VHPlayer::RepairPointersBase>::Add("VHPlayer::RepairPointers", kVHOverridableSimulation);

} // namespace

namespace {

constexpr unsigned int kUpgradeRecordTag = 16;
constexpr unsigned int kTributeRows = 2;
constexpr unsigned int kTributeColumns = 5;
constexpr unsigned int kAirTrafficControls = 2;
constexpr unsigned int kNoSavedGroup = 0xFFFFFFFFu;
// The groups' records carry no version of their own: they are written in the current form.
constexpr unsigned long kGroupRecordMinor = 231;
constexpr unsigned long kOffMapRecordBytes = 20;
constexpr unsigned long kImprovementEntryBytes = 12;

// A file of that version or newer; any major version other than 0 is newer than every minor one.
bool AtLeast(unsigned long major, unsigned long minor, unsigned long wanted)
{
    return VHRecordAtLeast(major, minor, wanted);
}

// The record's writer and reader: every value goes through them and the first failure ends the
// record.
using Writer = VHRecordWriter;
using Reader = VHRecordReader;

// The file layer's vector form: a u32 count and each value as u32.
void WriteVector(Writer& out, const std::vector<unsigned long>& values)
{
    out.U32(values.size());
    for (size_t i = 0; i < values.size() && out.Ok(); ++i)
        out.U32(values[i]);
}

void ReadVector(Reader& in, std::vector<unsigned long>& values)
{
    const uint32_t count = in.Count(4);
    values.clear();
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
        values.push_back(in.U32());
}

VHUnitClass* ClassOfType(unsigned long type)
{
    return type < gUnitClassTableSize ? gUnitClassTable[type] : nullptr;
}

// Whether a unit record's complex flag fits the class: the path marker is always complex, other
// classes as their records say.
bool ComplexFlagMatches(const VHUnitClass& unitClass, bool complex)
{
    if (unitClass.mUnitType == kVHUnitTypePathMarker)
        return complex;
    return (unitClass.mIsComplex == 0 && !complex) || (unitClass.mIsComplex == 1 && complex);
}

// The record of a group the player does not have: no formation, no members (and, for the
// selection, no saved group).
void WriteEmptyGroup(Writer& out, bool selection)
{
    out.U32(kVHGroupNoFormation);
    out.U32(0);
    if (selection)
        out.U32(kNoSavedGroup);
}

// A group read from the record starts without the formation a new group gets, so that it holds
// exactly the formation (or none) that was saved.
template <class Group>
ESResult LoadGroup(Group* group, unsigned long major, unsigned long minor, FSFile& file)
{
    group->SetFormation(nullptr);
    return group->Load(major, minor, file);
}

// Everything the record holds of the player itself, read before any of it is taken over.
struct Staged
{
    int64_t reserved[10] = {};
    uint32_t goalCounter = 0;
    VHTechTree* techTree = nullptr;
    int64_t populationBonus = 0;
    int64_t resources[kVHResourceCount] = {};
    std::vector<VHPPatrolGroup*> patrolGroups;
    VHPlayerStatistics statistics;
    int64_t population = 0;
    int64_t vitalUnits = 0;
    int64_t stances[kVHPlayerNumbers] = {};
    bool sees[kVHPlayerNumbers] = {};
    // The selection and the saved groups 1 to 20, with the member ids they read; counted.
    VHSelectedGroup* selection = nullptr;
    VHSavedGroup* saved[VHPlayer::kSavedGroups] = {};
    int64_t combatState = 0;
    bool sharedLOS = true;
    int64_t chatType = 1;
    VHCivilization civilization;
    UString civilizationFile;
    std::map<long, VHPlayer::ImprovementQueue> queued;
    std::vector<uint32_t> siteIDs;
    std::vector<VHHerd*> herds;
    int64_t tributes[kTributeRows][kTributeColumns] = {};
    int64_t gameResult = 0;
    float elevationBonus = 0.0f;
    float wonderHealTimer = 0.0f;
    bool flags[4] = {};
    std::vector<VHPlayer::OffMapRecord*> offMap;
    std::vector<uint32_t> wonderIDs;

    Staged() = default;
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;
    // What was not taken over is freed.
    ~Staged()
    {
        delete techTree;
        if (selection != nullptr)
            selection->Dereference();
        for (VHSavedGroup* const group : saved) {
            if (group != nullptr)
                group->Dereference();
        }
        for (VHPPatrolGroup* const group : patrolGroups)
            VHSimulation().ReleasePatrolGroup(group);
        for (VHHerd* const herd : herds)
            delete herd;
        for (VHPlayer::OffMapRecord* const record : offMap)
            delete record;
    }
};

} // namespace

ESResult VHPlayer::SaveBase(unsigned long major, unsigned long minor, FSFile& file) const
{
    Writer out(file);
    for (const int64_t value : mReserved)
        out.U32(static_cast<uint64_t>(value));
    unsigned int upgrades = 0;
    for (const VHUnitClassUpgrade* const upgrade : mUpgrades)
        upgrades += upgrade != nullptr ? 1 : 0;
    out.U32(upgrades);
    out.U32(kUpgradeRecordTag);
    for (size_t type = 0; type < mUpgrades.size() && out.Ok(); ++type) {
        if (mUpgrades[type] == nullptr)
            continue;
        out.U32(type);
        if (out.Ok())
            out.Take(mUpgrades[type]->Save(major, minor, file));
    }
    if (out.Ok())
        out.Take(RTSPlayer::Save(major, minor, file));
    out.U32(static_cast<uint64_t>(VHUnitGoal::sGoalCounter));
    out.Bool(mTechTree != nullptr);
    if (mTechTree != nullptr && out.Ok())
        out.Take(mTechTree->Save(major, minor, file));
    out.I32(mPopulationBonusFromUnits);
    out.U32(kVHResourceCount);
    for (const int64_t value : mResources)
        out.I32(value);
    // Every group, a town's too, from the last to the first: the path markers are saved with their
    // ids, and a loaded town takes its route back with its markers instead of making new ones.
    std::vector<VHPPatrolGroup*> groups;
    for (size_t i = mPatrolGroups.size(); i-- > 0;) {
        VHPPatrolGroup* const group = mPatrolGroups[i];
        if (group != nullptr)
            groups.push_back(group);
    }
    out.U32(groups.size());
    for (VHPPatrolGroup* const group : groups) {
        if (out.Ok())
            out.Take(VHSimulation().SavePatrolGroup(group, major, minor, file));
    }
    if (out.Ok())
        out.Take(mStatistics.Save(major, minor, file));
    out.I32(mPopulation);
    out.I32(mVitalUnitCount);
    for (long i = 0; i < kVHPlayerNumbers; ++i) {
        out.U32(static_cast<uint64_t>(mDiplomaticStance[i]));
        out.Bool(mSeesPlayer[i]);
    }
    out.U32(kAirTrafficControls);
    for (unsigned int i = 0; i < kAirTrafficControls && out.Ok(); ++i)
        out.Take(
            VHSimulation().SaveAirTrafficControl(this, static_cast<long>(i), major, minor, file));
    if (out.Ok())
        out.Take(SaveGroupRecord(0, file));
    out.U32(static_cast<uint64_t>(mCombatState));
    out.I32(mSpecialUnitCount);
    out.Bool(mSharedLOS);
    out.U32(static_cast<uint64_t>(mSendChatMessageType));
    if (out.Ok())
        out.Take(mCivilization.Save(major, minor, file));
    for (long number = 1; number <= kSavedGroups && out.Ok(); ++number)
        out.Take(SaveGroupRecord(number, file));
    if (out.Ok())
        out.Take(mCivilizationFile.Save(file));
    out.U32(mQueuedImprovements.size());
    for (const auto& [type, queue] : mQueuedImprovements) {
        out.U32(static_cast<uint64_t>(type));
        out.Float(queue.mSecondsLeft);
        WriteVector(out, queue.mImprovements);
    }
    out.U32(mConstructionSites.size());
    for (const VHComplexUnit* const site : mConstructionSites)
        out.U32(site->mUnitID);
    out.U32(mHerds.size());
    for (const VHHerd* const herd : mHerds) {
        if (out.Ok())
            out.Take(herd->Save(major, minor, file));
    }
    out.U32(kTributeRows);
    out.U32(kTributeColumns);
    for (const auto& row : mTributes)
        for (const int64_t value : row)
            out.U32(static_cast<uint64_t>(value));
    out.U32(static_cast<uint64_t>(mGameResult));
    if (out.Ok())
        out.Take(mEvents.Save(major, minor, file));
    out.Float(mElevationBonus);
    out.Float(mWonderHealTimer);
    for (const bool flag : mSavedFlags)
        out.Bool(flag);
    out.Bool(mCivilizationBought);
    if (!out.Ok() || !AtLeast(major, minor, 215))
        return out.Result();
    out.U32(mOffMapUnits.size());
    for (const OffMapRecord* const record : mOffMapUnits) {
        if (out.Ok() && !file.GetIsOpen())
            out.Take(keseNotOpen);
        out.U32(record->mUnitID);
        out.I32(record->mX);
        out.I32(record->mY);
        out.U32(record->mTime);
        out.I32(record->mState);
    }
    if (!out.Ok() || !AtLeast(major, minor, 225))
        return out.Result();
    out.U32(mWonders.size());
    for (const VHComplexUnit* const wonder : mWonders)
        out.U32(wonder->mUnitID);
    return out.Result();
}

ESResult VHPlayer::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    Reader in(file);
    Staged s;
    for (int64_t& value : s.reserved)
        value = in.U32();
    // Upgrade records: a unit type and the record, at least 8 bytes each.
    const uint32_t upgrades = in.Count(8);
    in.U32(); // the record tag
    VHUnitClass* firstClass = nullptr;
    for (unsigned long type = 0; type < gUnitClassTableSize && firstClass == nullptr; ++type)
        firstClass = gUnitClassTable[type];
    if (upgrades > 0 && firstClass == nullptr)
        in.Fail(); // no class to read a record of a type that is gone
    VHUnitClassUpgrade* const scratch =
        upgrades > 0 && firstClass != nullptr ? new VHUnitClassUpgrade(firstClass) : nullptr;
    for (uint32_t i = 0; i < upgrades && in.Ok(); ++i) {
        const uint32_t type = in.U32();
        if (!in.Ok())
            break;
        // Every type the upgrade table holds is read into its upgrade, however large the table
        // grew; a type that is gone is read into the scratch upgrade and dropped.
        VHUnitClassUpgrade* const upgrade =
            type < mUpgrades.size() && mUpgrades[type] != nullptr ? mUpgrades[type] : scratch;
        in.Take(upgrade->Load(major, minor, file));
    }
    delete scratch;
    if (in.Ok())
        in.Take(RTSPlayer::Load(major, minor, file));
    s.goalCounter = in.U32();
    if (in.Bool() && in.Ok()) {
        s.techTree = new VHTechTree();
        *s.techTree = gTechTree;
        s.techTree->SetPlayerIndex(static_cast<long>(mPlayerNumber));
        s.techTree->SetPlayer(this);
        in.Take(s.techTree->Load(major, minor, file));
    }
    s.populationBonus = in.I32();
    // More resources than the player has are outside the format.
    const uint32_t resources = in.U32();
    if (resources > kVHResourceCount)
        in.Fail();
    for (uint32_t i = 0; i < resources && in.Ok(); ++i)
        s.resources[i] = in.I32();
    const uint32_t patrolGroups = in.Count(1);
    for (uint32_t i = 0; i < patrolGroups && in.Ok(); ++i) {
        VHPPatrolGroup* group = nullptr;
        in.Take(VHSimulation().LoadPatrolGroup(major, minor, file, group));
        if (group != nullptr && in.Ok())
            s.patrolGroups.push_back(group);
        else if (group != nullptr)
            VHSimulation().ReleasePatrolGroup(group);
    }
    s.statistics = mStatistics;
    if (in.Ok())
        in.Take(s.statistics.Load(major, minor, file));
    s.population = in.I32();
    s.vitalUnits = in.I32();
    for (long i = 0; i < kVHPlayerNumbers; ++i) {
        s.stances[i] = in.U32();
        s.sees[i] = in.Bool();
    }
    const uint32_t controls = in.U32();
    if (controls > kAirTrafficControls)
        in.Fail();
    for (uint32_t i = 0; i < controls && in.Ok(); ++i)
        in.Take(
            VHSimulation().LoadAirTrafficControl(this, static_cast<long>(i), major, minor, file));
    if (in.Ok()) {
        s.selection = new VHSelectedGroup(this);
        in.Take(LoadGroup(s.selection, major, minor, file));
    }
    s.combatState = in.U32();
    in.I32(); // the special unit count, recounted from the units
    s.sharedLOS = in.Bool();
    s.chatType = in.U32();
    if (in.Ok())
        in.Take(s.civilization.Load(major, minor, file));
    for (long i = 0; i < kSavedGroups && in.Ok(); ++i) {
        s.saved[i] = new VHSavedGroup(this, i + 1);
        in.Take(LoadGroup(s.saved[i], major, minor, file));
    }
    if (in.Ok())
        in.Take(s.civilizationFile.Load(file));
    const uint32_t queues = in.Count(kImprovementEntryBytes);
    for (uint32_t i = 0; i < queues && in.Ok(); ++i) {
        const long type = static_cast<long>(in.U32());
        ImprovementQueue& queue = s.queued[type];
        queue.mSecondsLeft = in.Float();
        ReadVector(in, queue.mImprovements);
    }
    const uint32_t sites = in.Count(4);
    for (uint32_t i = 0; i < sites && in.Ok(); ++i)
        s.siteIDs.push_back(in.U32());
    const uint32_t herds = in.Count(1);
    for (uint32_t i = 0; i < herds && in.Ok(); ++i) {
        VHHerd* const herd = new VHHerd();
        s.herds.push_back(herd);
        in.Take(herd->Load(major, minor, file));
    }
    const uint32_t rows = in.U32();
    const uint32_t columns = in.U32();
    if (rows > kTributeRows || columns > kTributeColumns)
        in.Fail();
    for (uint32_t r = 0; r < rows && in.Ok(); ++r)
        for (uint32_t c = 0; c < columns && in.Ok(); ++c)
            s.tributes[r][c] = in.U32();
    s.gameResult = in.U32();
    // The alert events come last of the embedded blocks, so that a failure before them leaves the
    // list as it was; they read in place.
    if (in.Ok()) {
        mEvents.Clear(this);
        in.Take(mEvents.Load(major, minor, file));
    }
    s.elevationBonus = in.Float();
    s.wonderHealTimer = in.Float();
    for (bool& flag : s.flags)
        flag = in.Bool();
    if (AtLeast(major, minor, 215)) {
        const uint32_t records = in.Count(kOffMapRecordBytes);
        for (uint32_t i = 0; i < records && in.Ok(); ++i) {
            OffMapRecord* const record = new OffMapRecord();
            s.offMap.push_back(record);
            record->mUnitID = in.U32();
            record->mX = in.I32();
            record->mY = in.I32();
            record->mTime = in.U32();
            record->mState = in.I32();
        }
    }
    if (AtLeast(major, minor, 225)) {
        const uint32_t wonders = in.Count(4);
        for (uint32_t i = 0; i < wonders && in.Ok(); ++i)
            s.wonderIDs.push_back(in.U32());
    }
    if (!in.Ok())
        return in.Result();

    // All of it was read: the player takes it over.
    for (long i = 0; i < 10; ++i)
        mReserved[i] = s.reserved[i];
    VHUnitGoal::sGoalCounter = s.goalCounter;
    delete mTechTree;
    mTechTree = std::exchange(s.techTree, nullptr);
    mPopulationBonusFromUnits = s.populationBonus;
    for (uint32_t i = 0; i < resources; ++i)
        mResources[i] = s.resources[i];
    for (VHPPatrolGroup* const group : mPatrolGroups)
        VHSimulation().ReleasePatrolGroup(group);
    mPatrolGroups = std::exchange(s.patrolGroups, {});
    mStatistics = s.statistics;
    mPopulation = s.population;
    mVitalUnitCount = s.vitalUnits;
    for (long i = 0; i < kVHPlayerNumbers; ++i) {
        mDiplomaticStance[i] = s.stances[i];
        mSeesPlayer[i] = s.sees[i];
    }
    // The groups read take the places of the player's; the members join in RepairPointers. The
    // shown selection may name one of the saved groups that go: it names the new one instead.
    std::swap(mSelectedGroup, s.selection);
    for (long i = 0; i < kSavedGroups; ++i) {
        if (mSyncedSelection != nullptr && mSyncedSelection->mSavedGroup != nullptr &&
            mSyncedSelection->mSavedGroup == mSavedGroups[i])
            mSyncedSelection->mSavedGroup = s.saved[i];
        std::swap(mSavedGroups[i], s.saved[i]);
    }
    mCombatState = s.combatState;
    mSharedLOS = s.sharedLOS;
    mSendChatMessageType = s.chatType;
    mCivilization = s.civilization;
    mCivilizationFile = s.civilizationFile;
    mQueuedImprovements = std::move(s.queued);
    mLoadedSiteIDs = std::move(s.siteIDs);
    DeleteHerds();
    mHerds = std::exchange(s.herds, {});
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            mTributes[r][c] = s.tributes[r][c];
    mGameResult = s.gameResult;
    mElevationBonus = s.elevationBonus;
    mWonderHealTimer = s.wonderHealTimer;
    for (long i = 0; i < 3; ++i)
        mSavedFlags[i] = s.flags[i];
    mCivilizationBought = s.flags[3];
    for (OffMapRecord* const record : mOffMapUnits)
        DeleteOffMapRecord(record);
    mOffMapUnits = std::exchange(s.offMap, {});
    mLoadedWonderIDs = std::move(s.wonderIDs);
    // A file of minor version 225 listed its wonders twice: the saved ids replace the list.
    if (major == 0 && minor == 225) {
        for (VHComplexUnit* const wonder : mWonders)
            wonder->Release();
        mWonders.clear();
    }
    // The special units are those the units read count, whatever the file held.
    mSpecialUnitCount = 0;
    for (RTSUnit* unit = mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer) {
        if (VHPlayerWatchesClass(mTechTree, static_cast<VHUnit*>(unit)->GetUnitClass()))
            ++mSpecialUnitCount;
    }
    return keseOK;
}

ESResult VHPlayer::SaveUnit(RTSUnit* unit, unsigned long major, unsigned long minor,
                            FSFile& file) const
{
    VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
    const VHUnitClass* const unitClass = gameUnit->GetUnitClass();
    const unsigned long type = unitClass != nullptr ? unitClass->mUnitType : 0;
    Writer out(file);
    out.U32(type);
    // Every unit is saved, a path marker too, so that a loaded patrol route has the markers (and
    // unit ids) of the saving game. A file may hold a marker's record that ends with the false flag:
    // its marker is not made again.
    if (AtLeast(major, minor, 223))
        out.Bool(true);
    out.Bool(gameUnit->GetComplexUnit() != nullptr);
    if (out.Ok())
        out.Take(unit->Save(major, minor, file));
    return out.Result();
}

ESResult VHPlayer::LoadUnit(unsigned long major, unsigned long minor, FSFile& file)
{
    Reader in(file);
    const uint32_t type = in.U32();
    if (AtLeast(major, minor, 223) && !in.Bool())
        return in.Result(); // not saved: nothing to recreate
    const bool complex = in.Bool();
    if (!in.Ok())
        return in.Result();
    VHUnitClass* const unitClass = ClassOfType(type);
    if (unitClass != nullptr && ComplexFlagMatches(*unitClass, complex)) {
        VHUnit* const unit =
            unitClass->CreateUnitAtTile(this, kRTSOffMap, kRTSOffMap, nullptr, 3.1415927f);
        if (unit == nullptr)
            return keseBadData;
        const ESResult result = unit->Load(major, minor, file);
        if (result == keseOK && unit->mQueuedForDelete)
            KillUnit(unit, true);
        return result;
    }
    // A unit of a type that is gone, or of the other kind: a scratch unit reads the record so that
    // the file stays in step, and its id is remembered as discarded.
    VHUnit* const scratch = complex ? VHComplexUnit::Create() : VHUnit::Create();
    const ESResult result = scratch->Load(major, minor, file);
    mDiscardedUnitIDs.push_back(static_cast<uint32_t>(scratch->mUnitID));
    scratch->RepairPointers(major, minor);
    scratch->Clear();
    scratch->LastDereference();
    return result;
}

bool VHPlayer::HasLoadedUnitID(unsigned long id) const
{
    for (const uint32_t discarded : mDiscardedUnitIDs) {
        if (discarded == id)
            return true;
    }
    return false;
}

// Group `number` of the record (0 the selection, 1 to 20 the saved groups) in the group's own form.
ESResult VHPlayer::SaveGroupRecord(long number, FSFile& file) const
{
    const VHGroup* group = nullptr;
    if (number == 0)
        group = mSelectedGroup;
    else if (number >= 1 && number <= kSavedGroups)
        group = mSavedGroups[number - 1];
    else
        return keseBadData;
    if (group != nullptr)
        return group->Save(0, kGroupRecordMinor, file);
    Writer out(file);
    WriteEmptyGroup(out, number == 0);
    return out.Result();
}

// The saved groups' members from the ids their records read (the selection is repaired apart).
void VHPlayer::RepairGroupRecords(unsigned long major, unsigned long minor)
{
    for (VHSavedGroup* const group : mSavedGroups) {
        if (group != nullptr)
            group->RepairPointers(major, minor);
    }
}

ESResult VHPlayer::RepairPointersBase(unsigned long major, unsigned long minor)
{
    mCivilization.Reapply(this, major, minor);
    RTSPlayer::RepairPointers(major, minor);
    for (VHPPatrolGroup* const group : mPatrolGroups)
        VHSimulation().RepairPatrolGroup(group, major, minor);
    const ESResult traffic = VHSimulation().RepairAirTrafficControls(this, major, minor);
    mDiscardedUnitIDs.clear();
    // The towns are not saved: the units make them again (the world's own player has none). A
    // building still under construction joins its town only when it is completed, as in play: a
    // site placed as a foundation stays out of its town while it is raised, and a town that took
    // it here would have another outline and another patrol route than the saving game's.
    // The patrol routes wait for the whole outlines (RefreshTownGroups below).
    if (mPlayerNumber != 0) {
        mTownRoutesHeld = true;
        for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->GetComplexUnit();
            if (complex != nullptr && !complex->IsFoundation() && complex->mIsComplete)
                AddUnitToTown(complex);
        }
        mTownRoutesHeld = false;
    }
    // Points left to spend make the builder's button blink on the machine of their player.
    if (!mCivilization.GetNoPointsAdded() && mCivilization.GetAvailablePoints() > 0 &&
        gWorld != nullptr && mPlayerNumber >= 0 &&
        static_cast<uint64_t>(mPlayerNumber) == gWorld->mLocalPlayer)
        VHSetCivBuilderButtonBlinking(true);
    // The saved construction sites and wonders that stand on the map, by id.
    TakeLoadedUnits(mLoadedSiteIDs, mConstructionSites);
    TakeLoadedUnits(mLoadedWonderIDs, mWonders);
    RecountPopulation();
    // The groups' members, from the ids they read.
    if (traffic == keseOK && mSelectedGroup != nullptr)
        mSelectedGroup->RepairPointers(major, minor);
    RepairGroupRecords(major, minor);
    VHRepairPlayerActiveGroups(*this, major, minor);
    for (VHHerd* const herd : mHerds)
        herd->RepairPointers(major, minor);
    RegisterHerds();
    mEvents.RepairEvents(this, major, minor);
    // The saved improvement queues are queued again, already paid, in ascending unit-type order.
    for (auto entry = mQueuedImprovements.begin(); entry != mQueuedImprovements.end();) {
        std::vector<unsigned long> queued;
        queued.swap(entry->second.mImprovements);
        for (const unsigned long improvement : queued)
            QueueImprovement(static_cast<unsigned long>(entry->first), improvement, false, true);
        if (entry->second.mImprovements.empty())
            entry = mQueuedImprovements.erase(entry);
        else
            ++entry;
    }
    if (mSyncedSelection != nullptr && mSyncedSelection != mSelectedGroup)
        mSyncedSelection->CopySelection(mSelectedGroup);
    // The two technologies that follow whether the player holds special units.
    VHPlayerWatchedUnitsChanged(mTechTree, mSpecialUnitCount > 0);
    mTakingLoadedTownRoutes = true;
    RefreshTownGroups();
    mTakingLoadedTownRoutes = false;
    // Off-map records: newer files name their units, older ones are rebuilt from the units that
    // stand off the map.
    if (AtLeast(major, minor, 215)) {
        for (size_t i = mOffMapUnits.size(); i-- > 0;) {
            OffMapRecord* const record = mOffMapUnits[i];
            VHUnit* const unit = static_cast<VHUnit*>(GetUnit(record->mUnitID));
            VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
            if (complex == nullptr) {
                DeleteOffMapRecord(record);
                mOffMapUnits.erase(mOffMapUnits.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (record->mUnit == nullptr) {
                record->mUnit = complex;
                complex->Reference();
            }
        }
    } else {
        for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            if (unit->mTileX == kRTSOffMap)
                AddOffMapUnit(unit);
        }
    }
    RecountHeroesAndTeleporters();
    return keseOK;
}

void VHPlayer::DeleteRecordParts()
{
    DeleteHerds();
    for (OffMapRecord* const record : mOffMapUnits)
        DeleteOffMapRecord(record);
    mOffMapUnits.clear();
    for (VHComplexUnit* const site : mConstructionSites)
        site->Release();
    mConstructionSites.clear();
    for (VHComplexUnit* const wonder : mWonders)
        wonder->Release();
    mWonders.clear();
    mQueuedImprovements.clear();
    mLoadedSiteIDs.clear();
    mLoadedWonderIDs.clear();
    mDiscardedUnitIDs.clear();
    mSpecialUnitCount = 0;
}

void VHPlayer::TakeLoadedUnits(std::vector<uint32_t>& ids, std::vector<VHComplexUnit*>& units)
{
    for (const uint32_t id : ids) {
        VHUnit* const unit = static_cast<VHUnit*>(GetUnit(id));
        VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
        // Units of older records register themselves while they repair: they are not listed twice.
        if (complex != nullptr && complex->mTile != nullptr &&
            std::find(units.begin(), units.end(), complex) == units.end()) {
            complex->Reference();
            units.push_back(complex);
        }
    }
    ids.clear();
}

void VHPlayer::DeleteOffMapRecord(OffMapRecord* record)
{
    if (record->mUnit != nullptr)
        record->mUnit->Release();
    delete record;
}

ESResult VHPlayer::SaveTrailingBlock(unsigned long, unsigned long, FSFile&) const
{
    return keseOK;
}

ESResult VHPlayer::LoadTrailingBlock(unsigned long, unsigned long, FSFile&)
{
    return keseOK;
}

ESResult VHPlayer::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return ModSlot<&VHPlayer::SaveBase>::Call(sSaveSlot, this, major, minor, file);
}

ESResult VHPlayer::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return ModSlot<&VHPlayer::LoadBase>::Call(sLoadSlot, this, major, minor, file);
}

ESResult VHPlayer::RepairPointers(unsigned long major, unsigned long minor)
{
    return ModSlot<&VHPlayer::RepairPointersBase>::Call(sRepairPointersSlot, this, major, minor);
}
