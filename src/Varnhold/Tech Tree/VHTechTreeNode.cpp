/*
 * Holds the behaviour of a single technology: reading its record, tracking its prerequisites,
 * researching it, making it obsolete, pricing it and loading its media. The record behind mData is
 * shared between copies of a node, while the flags, the prerequisite bits and the button belong to
 * each copy. A technology collects bits through SetPrerequisite until mAvailable is set,
 * ResearchNode then marks it researched and fires its event, and the tree is told through
 * OnResearched. Player, current epoch and interface are reached through mTree, which many methods
 * allow to be null.
 */
#include "VHTechTreeNode.h"

#include <cstring>

#include "FSFile.h"
#include "PlatText.h"
#include "PlatTime.h"
#include "VHAEManager.h"
#include "VHMedia.h"
#include "VHSoundObject.h"
#include "VHUnitClassUpgrade.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHButtonObject.h"
#include "VHDbGameServices.h"
#include "VHDbTableFile.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHScenarioHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHTechTreeNode: each member forwards through its slot to its own
// body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// The copy constructor (its two entries share the slot) and the copy of a node.
VHModOverridable* const sCopyConstruct = ModSlot<&VHTechTreeNode::CopyConstructBase>::Add(
    "VHTechTreeNode::VHTechTreeNode", kVHOverridableSimulation);
VHModOverridable* const sAssign = ModSlot<&VHTechTreeNode::AssignBase>::Add(
    "VHTechTreeNode::operator=", kVHOverridableSimulation);

VHModOverridable* const sSetPrerequisiteSlot = ModSlot<&VHTechTreeNode::SetPrerequisiteBase>::Add(
    "VHTechTreeNode::SetPrerequisite", kVHOverridableSimulation);
VHModOverridable* const sIsResearchedAtStartSlot =
    ModSlot<&VHTechTreeNode::IsResearchedAtStartBase>::Add("VHTechTreeNode::IsResearchedAtStart",
                                                        kVHOverridableSimulation);
VHModOverridable* const sResearchNodeSlot = ModSlot<&VHTechTreeNode::ResearchNodeBase>::Add(
    "VHTechTreeNode::ResearchNode()", kVHOverridableSimulation);
VHModOverridable* const sResearchNodeForUnitSlot =
    ModSlot<&VHTechTreeNode::ResearchNodeForUnitBase>::Add(
        "VHTechTreeNode::ResearchNode(VHComplexUnit*)", kVHOverridableSimulation);

} // namespace

namespace {

// The 32-bit float nearest to 0.0001, widened: the addend that keeps whole costs whole.
const double kCostAddend = static_cast<double>(0.0001f);

// A missing row reads as 0.0. In NodeCost that cancels the growth taken from row 80, but brings a
// cost multiplied by row 90 down to 0.
double WorldFloat(unsigned long row)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(row);
    return entry != nullptr ? static_cast<double>(entry->mFloatValue) : 0.0;
}

// Gives null for a negative type, one past the table or a table not yet there, and an entry may
// itself be null, so callers test the result.
VHUnitClass* ClassOf(int64_t type)
{
    if (type < 0 || static_cast<uint64_t>(type) >= gUnitClassTableSize ||
        gUnitClassTable == nullptr)
        return nullptr;
    return gUnitClassTable[type];
}

// The truncation toward zero of a double, kept inside the range of a 64-bit number.
int64_t Truncate(double value)
{
    // Written as a negated test so that NaN, which fails both comparisons, also ends as 0.
    // Converting a double outside the range would be undefined behaviour.
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    return static_cast<int64_t>(value);
}

} // namespace

VHTechTreeNode::VHTechTreeNode() = default;

VHTechTreeNode::VHTechTreeNode(const VHTechTreeNode& other) : RTSTechTreeNode(other)
{
    ModSlot<&VHTechTreeNode::CopyConstructBase>::Call(sCopyConstruct, this, other);
}

// Goes through operator= and so through its slot: a mod that replaces the assignment changes copy
// construction too.
void VHTechTreeNode::CopyConstructBase(const VHTechTreeNode& other)
{
    *this = other;
}

VHTechTreeNode::~VHTechTreeNode() = default;

VHTechTreeNode& VHTechTreeNode::operator=(const VHTechTreeNode& other)
{
    return ModSlot<&VHTechTreeNode::AssignBase>::Call(sAssign, this, other);
}

// Copies the pointer to the record, not the record, so both nodes read the same costs and
// prerequisites. mTree is not assigned here; whoever copies nodes between trees sets it, as
// VHTechTreeEpoch::AssignBase does.
VHTechTreeNode& VHTechTreeNode::AssignBase(const VHTechTreeNode& other)
{
    if (this == &other)
        return *this;
    mData = other.mData;
    mNodeID = other.mNodeID;
    mEpoch = other.mEpoch;
    mObsoleteEpoch = other.mObsoleteEpoch;
    mPrerequisiteBits = other.mPrerequisiteBits;
    mResearched = other.mResearched;
    mObsolete = other.mObsolete;
    mAvailable = other.mAvailable;
    mScenEditorObsoleted = other.mScenEditorObsoleted;
    mUnitMediaLoaded = other.mUnitMediaLoaded;
    mButton = other.mButton;
    return *this;
}

long VHTechTreeNode::GetPrerequisiteCount() const
{
    return mData != nullptr ? static_cast<long>(mData->mPrerequisites.size()) : 0;
}

// Needs mData, because the producers are appended to it. A short read counts as bad data even if
// the file reports success.
ESResult VHTechTreeNode::ReadRecord(FSFile& file, unsigned char* record)
{
    unsigned long count = 0;
    ESResult result = file.Read(record, kVHTechRecordBytes, count);
    if (result == keseOK && count != kVHTechRecordBytes)
        result = keseBadData;
    if (result != keseOK)
        return result;
    unsigned int producers = 0;
    result = file.Read(producers);
    if (result != keseOK)
        return result;
    uint64_t remaining = 0;
    // Checked before the loop, so a damaged count is turned down before the list grows.
    if (VHDbRemainingBytes(&file, remaining) && uint64_t(producers) * 4 > remaining)
        return keseBadData;
    for (unsigned int i = 0; i < producers; ++i) {
        unsigned int value = 0;
        const ESResult read = file.Read(value);
        if (read != keseOK)
            return read;
        // Passes through int to keep the sign: 0xFFFFFFFF becomes -1, where a direct conversion to
        // a 64-bit long would give 4294967295.
        mData->mProducers.push_back(static_cast<long>(static_cast<int>(value)));
    }
    return keseOK;
}

// Expects a fresh mData, since the prerequisites are appended. The id is stored twice, in the
// shared record and in the node, and the tree's quick lookup compares the node's copy.
void VHTechTreeNode::FillData(const VHDTRecords::VHTechTreeRecord& r)
{
    RTSTechTreeNodeData& d = *mData;
    d.mCosts[2] = r.mCost2;
    d.mCosts[3] = r.mCost3;
    d.mCosts[4] = r.mCost4;
    d.mCosts[5] = r.mCost5;
    d.mCosts[6] = r.mCost6;
    d.mID = r.mID;
    mNodeID = r.mID;
    d.mResearchedEvent = r.mResearchedEvent;
    d.mObsoleteEvent = r.mObsoleteEvent;
    d.mBuildTime = r.mBuildTime;
    for (const int32_t prerequisite :
         {r.mPrerequisite1, r.mPrerequisite2, r.mPrerequisite3, r.mPrerequisite4}) {
        // Zero means no prerequisite and the gaps close up: 4010, 0, 4011, 0 gives a list of two,
        // whose bits are 1 and 2.
        if (prerequisite != 0)
            d.mPrerequisites.push_back(prerequisite);
    }
    d.mUnitClass = r.mUnitClass;
    d.mMakesUnit = r.mMakesUnit != 0;
    d.mCountsTowardEpoch = r.mCountsTowardEpoch != 0;
    d.mNameID = r.mNameID;
    d.mKind = r.mKind;
    d.mCalamity = r.mCalamity;
    d.mHotKey = r.mHotKey;
    d.mCostResource = r.mCostResource;
    d.mRequiredStatistic = r.mRequiredStatistic;
    d.mRequiredStatisticValue = r.mRequiredStatisticValue;
    d.mDefaultUnitClass = r.mDefaultUnitClass;
    d.mShowInEditor = r.mShowInEditor != 0;
    d.mObsoletedByDefault = r.mObsoletedByDefault != 0;
    mObsoleteEpoch = r.mObsoleteEpoch;
    mButton = VHButtonObject::Get(static_cast<unsigned long>(r.mButton));
}

// Completes the node even if the read fails and reports the error at the end, so mData is set
// whatever the result.
ESResult VHTechTreeNode::Load(FSFile& file, VHTechTree* tree)
{
    mTree = tree;
    mData = new RTSTechTreeNodeData();
    VHDTRecords::VHTechTreeRecord record = {};
    const ESResult result = ReadRecord(file, reinterpret_cast<unsigned char*>(&record));
    FillData(record);
    const long id = static_cast<long>(mData->mID);
    bool hasNoEpoch = false;
    VHMod().GetHasNoEpoch(id, hasNoEpoch);
    mData->mHasNoEpoch = hasNoEpoch;
    mData->mDependsOnOutside = false;
    std::vector<long> prerequisites = mData->mPrerequisites;
    // A mod's list must be in place before mPrerequisiteBits is sized below, as there is one bit
    // for each entry.
    if (VHMod().GetPrerequisites(id, prerequisites))
        mData->mPrerequisites = prerequisites;
    const float factors[4] = {record.mFactor1, record.mFactor2, record.mFactor3, record.mFactor4};
    // The first producer pays the plain cost, the second to fifth use factors 1 to 4, and later
    // ones pay the plain cost again. A cost of 150 with factor 0.75 is stored as 112. A producer
    // listed twice keeps its first entry.
    for (size_t i = 0; i < mData->mProducers.size(); ++i) {
        const long producer = mData->mProducers[i];
        if (mData->mClassCosts.count(producer) != 0)
            continue;
        const double factor = i >= 1 && i <= 4 ? static_cast<double>(factors[i - 1]) : 1.0;
        std::array<int64_t, kVHResourceSlots> costs = {};
        for (long k = 0; k < kVHResourceSlots; ++k)
            costs[k] = Truncate(static_cast<double>(mData->mCosts[k]) * factor);
        mData->mClassCosts[producer] = costs;
    }
    if (mData->mObsoletedByDefault)
        mScenEditorObsoleted = 1;
    // An epoch's id is its own index; for a technology the thousands give it, so 4012 belongs to
    // epoch 3.
    mEpoch = id >= 0 && id < gEpochCount ? id : id / 1000 - 1;
    mPrerequisiteBits.assign(mData->mPrerequisites.size() + 1, 0);
    return result;
}

// Frees the record that copies of this node share, so their mData must not be used afterwards. A
// second call does no harm, because deleting null does nothing. The id of -1 keeps lookups from
// matching the node.
void VHTechTreeNode::Unload()
{
    delete mData;
    mData = nullptr;
    mNodeID = -1;
}

// Also writes to the shared record, so the mID seen by other copies changes while their own
// mNodeID stays as it was.
void VHTechTreeNode::SetID(long id)
{
    mNodeID = id;
    if (mData != nullptr)
        mData->mID = id;
}

// Turns true as soon as the current epoch passes mObsoleteEpoch, even before SetObsolete has set
// the flag and fired the event.
bool VHTechTreeNode::GetIsObsolete() const
{
    return mObsolete != 0 || (mTree != nullptr && mObsoleteEpoch < mTree->mCurrentEpoch);
}

bool VHTechTreeNode::GetIsAvailable() const
{
    if (mAvailable == 0 || GetIsObsolete() || mScenEditorObsoleted != 0 || mTree == nullptr ||
        mData == nullptr)
        return false;
    if (mEpoch > mTree->mCurrentEpoch)
        return false;
    // A researched technology normally drops out, but one that makes units stays available so that
    // it can be used again.
    if (mResearched != 0 && !mData->mMakesUnit && mData->mKind != kVHTechKindNeverResearched1)
        return false;
    // With start epoch 2 and mLaterTechDelay 1, such a technology is held back in epoch 2 and
    // offered from epoch 3. If the current epoch is also the end epoch it is offered at once,
    // since no later one will come.
    if (mData->mKind == kVHTechKindLater) {
        return mTree->mCurrentEpoch == mTree->mEndEpoch ||
               mTree->mCurrentEpoch - mTree->mStartEpoch >= mTree->mLaterTechDelay;
    }
    return true;
}

// Bit 0 stands for the epoch and bit i + 1 for prerequisite i. An array that is too short counts
// as not fulfilled.
bool VHTechTreeNode::HasAllPrerequisites() const
{
    if (static_cast<long>(mPrerequisiteBits.size()) < GetPrerequisiteCount() + 1)
        return false;
    for (const uint8_t bit : mPrerequisiteBits) {
        if (bit == 0)
            return false;
    }
    return true;
}

// Records one fulfilled condition and makes the node available when the last one arrives. With
// prerequisites 4010 and 4011 there are three bits: the epoch sets the first, and the two
// technologies set the others in either order. An id that is not listed changes nothing.
void VHTechTreeNode::SetPrerequisiteBase(long id)
{
    if (mAvailable != 0 || mData == nullptr)
        return;
    const size_t needed = mData->mPrerequisites.size() + 1;
    if (mPrerequisiteBits.size() < needed)
        mPrerequisiteBits.resize(needed, 0);
    // Any epoch id sets bit 0 without a check of which epoch it is, so callers pass the epoch the
    // node belongs to.
    if (id >= 0 && id < gEpochCount) {
        mPrerequisiteBits[0] = 1;
    } else {
        bool found = false;
        for (size_t i = 0; i < mData->mPrerequisites.size() && !found; ++i) {
            if (mData->mPrerequisites[i] == id) {
                mPrerequisiteBits[i + 1] = 1;
                found = true;
            }
        }
        if (!found)
            return;
    }
    if (!HasAllPrerequisites())
        return;
    mAvailable = 1;
    VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    if (player != nullptr)
        player->mStatistics.Reset(kVHStatMadeAvailable, 1);
    if (mTree != nullptr)
        mTree->UpdateInterface(false);
}

// Fills all the bits so that they agree with mAvailable. It leaves mScenEditorObsoleted and the
// epoch alone, so GetIsAvailable may still answer false.
void VHTechTreeNode::MakeAvailable()
{
    mObsolete = 0;
    mPrerequisiteBits.assign(static_cast<size_t>(GetPrerequisiteCount()) + 1, 1);
    mAvailable = 1;
    if (mTree != nullptr)
        mTree->UpdateInterface(false);
}

// In the start epoch itself just the kind kVHTechKindAtStart passes; for other epochs any kind
// will do except the two that are never researched. Ids up to gEpochCount are turned down here.
bool VHTechTreeNode::IsResearchedAtStartBase(bool inStartEpoch) const
{
    if (mData == nullptr)
        return false;
    const long kind = GetKind();
    if (kind == kVHTechKindNeverResearched1 || kind == kVHTechKindNeverResearched2)
        return false;
    if (GetID() <= gEpochCount || mScenEditorObsoleted != 0 || mData->mHasNoEpoch ||
        mData->mDependsOnOutside)
        return false;
    if (inStartEpoch && kind != kVHTechKindAtStart)
        return false;
    return true;
}

// Uses the same codes as the epoch: 0 done, 2 already researched, 9 refused. It tests mAvailable
// and not GetIsAvailable, so the current epoch, obsolescence and the delay of later technologies
// do not stop it.
long VHTechTreeNode::ResearchNodeBase()
{
    if (mData == nullptr)
        return 9;
    const long kind = GetKind();
    if (kind == kVHTechKindNeverResearched1 || kind == kVHTechKindNeverResearched2 ||
        GetID() <= gEpochCount || mScenEditorObsoleted != 0)
        return 9;
    if (mResearched != 0)
        return 2;
    if (mAvailable == 0)
        return 9;
    // Marked before the event and the tree calls, so that code reached from them sees the
    // technology as researched and a repeated request returns 2.
    mResearched = 1;
    VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    VHScenario().TriggerEvent(static_cast<long>(mData->mResearchedEvent),
                              player != nullptr ? static_cast<long>(player->mPlayerNumber) : 0,
                              GetID(), player, nullptr);
    if (mTree != nullptr) {
        mTree->TellModDependents(GetID());
        mTree->UpdateInterface(false);
        mTree->OnResearched(GetID(), nullptr);
    }
    return 0;
}

long VHTechTreeNode::ResearchNodeForUnitBase(VHComplexUnit*)
{
    return ResearchNode();
}

void VHTechTreeNode::SetObsolete(bool obsolete, bool quiet)
{
    // Clearing the flag is silent: no event, no interface update and no media reloaded.
    if (!obsolete) {
        mObsolete = 0;
        return;
    }
    if (mObsolete != 0)
        return;
    mObsolete = 1;
    VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    if (mData != nullptr)
        VHScenario().TriggerEvent(static_cast<long>(mData->mObsoleteEvent),
                                  player != nullptr ? static_cast<long>(player->mPlayerNumber) : 0,
                                  GetID(), player, nullptr);
    if (mTree != nullptr)
        mTree->UpdateInterface(false);
    // quiet holds back the media release alone; the event has already fired and the interface has
    // been updated.
    if (quiet || mData == nullptr || player == nullptr)
        return;
    VHUnitClass* const unitClass = mData->mUnitClass > 0 ? ClassOf(mData->mUnitClass) : nullptr;
    // The family, mark and epoch conditions mirror NeedsUnitMedia, so the two should change
    // together. Clearing mUnitMediaLoaded keeps the same media from being released twice.
    if (unitClass != nullptr && (unitClass->mFamily == 22 || unitClass->mFamily == 3) &&
        mScenEditorObsoleted == 0 && mTree != nullptr && mObsoleteEpoch >= mTree->mStartEpoch &&
        mUnitMediaLoaded != 0) {
        player->UnloadUnitClassMedia(static_cast<long>(mData->mUnitClass));
        mUnitMediaLoaded = 0;
    }
}

// Marking spreads to the technologies that need this one, clearing spreads to those it needs. If
// 4011 needs 4010, marking 4010 marks 4011 as well, and clearing 4011 clears 4010, but clearing
// 4010 leaves 4011 marked.
void VHTechTreeNode::CascadeMark(bool mark, std::vector<long>& path)
{
    if ((mScenEditorObsoleted != 0) == mark)
        return;
    const long id = GetID();
    // The node's own flag changes only after the recursion, so the flag cannot stop a cycle; the
    // path does.
    for (const long visited : path) {
        if (visited == id)
            return; // a prerequisite cycle: this node is already being marked
    }
    path.push_back(id);
    if (id != 0 && mTree != nullptr && mData != nullptr) {
        std::vector<long> ids;
        mTree->GetNodeIDs(ids);
        for (const long other : ids) {
            VHTechTreeNode* const node = mTree->Get(other);
            if (node == nullptr || node == this || node->mData == nullptr)
                continue;
            bool linked = false;
            if (mark) {
                for (const long p : node->mData->mPrerequisites)
                    linked = linked || p == id;
            } else {
                for (const long p : mData->mPrerequisites)
                    linked = linked || p == other;
            }
            if (linked)
                node->CascadeMark(mark, path);
        }
    }
    path.pop_back();
    mScenEditorObsoleted = mark ? 1 : 0;
}

void VHTechTreeNode::SetScenEditorObsoleted(bool mark, bool cascade)
{
    if ((mScenEditorObsoleted != 0) == mark)
        return;
    if (!cascade) {
        mScenEditorObsoleted = mark ? 1 : 0;
        return;
    }
    std::vector<long> path;
    CascadeMark(mark, path);
}

// True when id is the node itself or is reached along its prerequisites: if 4012 needs 4011 and
// that needs 4010, then 4012 depends on 4010. An id of 0 is also true for a node without
// prerequisites.
bool VHTechTreeNode::DependsOnWalk(long id, std::vector<long>& path) const
{
    const long own = GetID();
    if (id == own)
        return true;
    path.push_back(own);
    bool answer = id == 0;
    bool decided = false;
    for (size_t i = 0; mData != nullptr && i < mData->mPrerequisites.size() && !decided; ++i) {
        const long prerequisite = mData->mPrerequisites[i];
        const VHTechTreeNode* const node = mTree != nullptr ? mTree->Get(prerequisite) : nullptr;
        // A prerequisite that leads back into the chain being walked is a broken link.
        bool cycle = false;
        for (const long visited : path)
            cycle = cycle || visited == prerequisite;
        // A missing node or a loop settles the answer as false at once, and prerequisites listed
        // after it are not looked at.
        if (prerequisite == own || node == nullptr || (cycle && prerequisite != id)) {
            answer = false;
            decided = true;
        } else if (prerequisite == id || node->DependsOnWalk(id, path)) {
            answer = true;
            decided = true;
        }
    }
    path.pop_back();
    return answer;
}

bool VHTechTreeNode::DependsOn(long id) const
{
    std::vector<long> path;
    return DependsOnWalk(id, path);
}

bool VHTechTreeNode::Contains(long unitType) const
{
    if (mData == nullptr)
        return false;
    for (const long producer : mData->mProducers) {
        if (producer == unitType)
            return true;
    }
    return false;
}

// Positions past the last producer give the default unit class instead of an error, so this cannot
// serve to find the end of the list.
long VHTechTreeNode::GetUnitClass(unsigned long position) const
{
    if (mData == nullptr)
        return 0;
    if (position < mData->mProducers.size())
        return mData->mProducers[position];
    return static_cast<long>(mData->mDefaultUnitClass);
}

// Starts from the cost stored for this producer, or from the general cost if it has none, applies
// the multipliers and lets a mod have the last word. Resources outside the slots cost 0.
long VHTechTreeNode::NodeCost(long resource, long producer, double multiplier) const
{
    if (mData == nullptr || resource < 0 || resource >= kVHResourceSlots)
        return 0;
    const auto costs = mData->mClassCosts.find(producer);
    int64_t base =
        costs != mData->mClassCosts.end() ? costs->second[resource] : mData->mCosts[resource];
    VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    double m = multiplier;
    if (!mData->mMakesUnit) {
        // The addend makes up for float rounding: 100 times 0.7f is about 69.999999, which would
        // truncate to 69 but now gives 70.
        base = Truncate(m * static_cast<double>(base) + kCostAddend);
    } else {
        // Later technologies grow dearer with time: if row 80 held 0.1, one of epoch 3 bought in
        // epoch 5 would cost 1.2 times as much. Epoch 0 is exempt.
        if (GetKind() == kVHTechKindLater && mEpoch != 0 && mTree != nullptr)
            m = m * (1.0 + WorldFloat(80) * static_cast<double>(mTree->mCurrentEpoch - mEpoch));
        VHUnitClassUpgrade* const upgrade =
            player != nullptr ? player->GetUnitClassUpgrade(static_cast<long>(mData->mUnitClass))
                              : nullptr;
        // The multiplier is applied together with the upgrade factor, so without a player or an
        // upgrade the stored cost stands.
        if (upgrade != nullptr)
            base = Truncate(static_cast<double>(base) *
                                static_cast<double>(upgrade->mUpgradeCostFactor) * m +
                            kCostAddend);
        VHUnitClass* const maker = ClassOf(producer);
        // Works on the cost already truncated and truncates again, without the addend: 135 at a
        // factor of 0.5 gives 67.
        if (player != nullptr && player->mJITManufacturing && maker != nullptr &&
            ((maker->IsLandBuilding() && maker->mCanSetRallyPoint) ||
             (maker->IsAirBase() && !maker->IsLandBuilding()) || maker->mUnitType == 749))
            base = Truncate(static_cast<double>(base) * WorldFloat(90));
    }
    if (VHMod().HandlesTechCost())
        base = VHMod().AskTechCost(const_cast<VHTechTreeNode*>(this), resource, producer,
                                   static_cast<long>(base));
    return static_cast<long>(base);
}

long VHTechTreeNode::GetCost(long resource, long producer, float multiplier) const
{
    return NodeCost(resource, producer, static_cast<double>(multiplier));
}

long VHTechTreeNode::GetBuildTime() const
{
    return mData != nullptr ? static_cast<long>(mData->mBuildTime) : 0;
}

// Lists the resources in a fixed display order. Whether one appears depends on its cost at
// multiplier 1, while the figure shown uses the given multiplier, so a small cost may be shown as
// 0. GetCost is virtual, so an epoch's own factors are included.
void VHTechTreeNode::GetCostString(UWideString& text, long producer, float multiplier) const
{
    text = "";
    const bool alternativeWood = false; // the world's alternative wood name is not set yet
    const long order[5] = {2, 5, 6, 4, 3};
    const long names[kVHResourceSlots] = {0,     0,     30116, alternativeWood ? 30121 : 30117,
                                          30118, 30119, 30120};
    for (const long resource : order) {
        if (GetCost(resource, producer, 1.0f) <= 0)
            continue;
        UWideString name;
        if (gResource != nullptr)
            gResource->GetString(names[resource], name);
        char digits[32] = {};
        PlatIToA(static_cast<int32_t>(GetCost(resource, producer, multiplier)), digits, 10);
        text += name;
        text += ": ";
        text += digits;
        text += " ";
    }
}

bool VHTechTreeNode::NeedsUnitMedia() const
{
    if (mData == nullptr || mData->mUnitClass <= 0 || mTree == nullptr)
        return false;
    const VHUnitClass* const unitClass = ClassOf(mData->mUnitClass);
    return unitClass != nullptr && (unitClass->mFamily == 22 || unitClass->mFamily == 3) &&
           mScenEditorObsoleted == 0 && mObsoleteEpoch >= mTree->mStartEpoch;
}

// Loading and unloading walk the same branches, so an effect type added here needs both
// directions, or its media would not be given back. Both callers have already made sure that
// player and mData are set.
void VHTechTreeNode::ChangeEventMedia(VHPlayer* player, bool load)
{
    const long row = static_cast<long>(mData->mResearchedEvent);
    if (row == kVHEventNone1 || row == kVHEventNone2 || !VHScenario().HasEvent(row))
        return;
    std::vector<VHScenarioEffect> effects;
    VHScenario().GetEventEffects(row, effects);
    for (const VHScenarioEffect& effect : effects) {
        const long type = effect.mType;
        if ((type >= 15 && type <= 18) || type == 20 || type == 21) {
            VHSoundObject* const sound =
                effect.mSoundID >= 0
                    ? VHSoundObject::Get(static_cast<unsigned long>(effect.mSoundID))
                    : nullptr;
            if (sound != nullptr)
                load ? sound->LoadMedia() : sound->UnloadMedia();
        } else if (type == 6) {
            VHMedia* const media =
                effect.mMediaIndex >= 0
                    ? VHMedia::Get(static_cast<unsigned long>(effect.mMediaIndex))
                    : nullptr;
            if (media != nullptr)
                load ? media->LoadMedia() : media->UnloadMedia();
        } else if (type == 19) {
            if (load)
                player->SetUnitClassMedia(effect.mNewUnitClass, kVHMediaAll);
            else
                player->UnloadUnitClassMedia(effect.mNewUnitClass);
        } else if (type == 2 && effect.mAttribute == 40) {
            if (load)
                gAEManager.LoadTemplateMedia(effect.mAreaEffect);
            else
                gAEManager.UnloadTemplateMedia(effect.mAreaEffect);
        } else if (type == 1) {
            VHButtonObject* const button =
                effect.mButton >= 0
                    ? VHButtonObject::Get(static_cast<unsigned long>(effect.mButton))
                    : nullptr;
            if (button != nullptr)
                load ? button->Acquire() : button->Release();
        } else {
            // Effects without media skip the pause below as well.
            continue;
        }
        // The loader pauses after each effect it loads, leaving the media threads room.
        if (load)
            PlatSleep(1);
    }
}

UIHotKey* VHTechTreeNode::GetHotKey() const
{
    // Zero and negative values mean no hot key, so entry 0 of the table is never returned.
    if (mData == nullptr || mData->mHotKey <= 0 ||
        static_cast<uint64_t>(mData->mHotKey) >= VHDbServices().GetHotKeyCount())
        return nullptr;
    return VHDbServices().GetHotKey(static_cast<unsigned long>(mData->mHotKey));
}

void VHTechTreeNode::SetButton(unsigned long button)
{
    // Changes this node alone, since the button is not part of the shared record.
    mButton = VHButtonObject::Get(button);
}

void VHTechTreeNode::LoadMedia(VHPlayer* player)
{
    if (player == nullptr || mData == nullptr)
        return;
    if (mData->mMakesUnit) {
        player->SetUnitClassMedia(static_cast<long>(mData->mUnitClass), kVHMediaAll);
        player->LoadUnitClassButtons(static_cast<long>(mData->mUnitClass));
    }
    ChangeEventMedia(player, true);
    // Reported last, after the load calls for the unit class and the event have been made;
    // UnloadMedia keeps the same order.
    player->EpochMediaLoaded(GetID());
}

void VHTechTreeNode::UnloadMedia(VHPlayer* player)
{
    if (player == nullptr || mData == nullptr)
        return;
    if (mData->mMakesUnit) {
        player->UnloadUnitClassMedia(static_cast<long>(mData->mUnitClass));
        player->UnloadUnitClassButtons(static_cast<long>(mData->mUnitClass));
    }
    ChangeEventMedia(player, false);
    player->EpochMediaUnloaded(GetID());
}

void VHTechTreeNode::SetPrerequisite(long id)
{
    ModSlot<&VHTechTreeNode::SetPrerequisiteBase>::Call(sSetPrerequisiteSlot, this, id);
}

bool VHTechTreeNode::IsResearchedAtStart(bool inStartEpoch) const
{
    return ModSlot<&VHTechTreeNode::IsResearchedAtStartBase>::Call(sIsResearchedAtStartSlot, this,
                                                                inStartEpoch);
}

// The epoch overrides both forms of ResearchNode with slots of its own, so replacing these two
// affects technologies and not epochs.
long VHTechTreeNode::ResearchNode()
{
    return ModSlot<&VHTechTreeNode::ResearchNodeBase>::Call(sResearchNodeSlot, this);
}

long VHTechTreeNode::ResearchNode(VHComplexUnit* unit)
{
    return ModSlot<&VHTechTreeNode::ResearchNodeForUnitBase>::Call(sResearchNodeForUnitSlot, this,
                                                                unit);
}
