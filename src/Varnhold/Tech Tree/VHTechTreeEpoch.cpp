/*
 * Carries one epoch's share of a tech tree: it loads the epoch, opens it, researches it and passes
 * research, obsolescence and media requests on to its technologies. An epoch opens when mSOLCount
 * reaches mRequiredSOL or when Unlock forces it; researching it then sets the epoch bit of its
 * technologies, moves the tree's mCurrentEpoch and obsoletes what has fallen behind. Research
 * requests for another id go through FindNode, which tries the position first and the tree's
 * mPlacedNodes second. Many public members forward through a mod slot to a body whose name ends in
 * Base.
 */
#include "VHTechTreeEpoch.h"

#include "FSFile.h"
#include "VHDbTableFile.h"
#include "VHEpochNumber.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHScenarioHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUnitClassUpgrade.h"

namespace {

// The epoch's overridable functions: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// The destructor (its three entries share the slot) and the copy of an epoch.
VHModOverridable* const sDestroy = ModSlot<&VHTechTreeEpoch::DestroyBase>::Add(
    "VHTechTreeEpoch::~VHTechTreeEpoch", kVHOverridableSimulation);
VHModOverridable* const sAssign = ModSlot<&VHTechTreeEpoch::AssignBase>::Add(
    "VHTechTreeEpoch::operator=", kVHOverridableSimulation);

// Each entry ties a name to a Base body. The forwarding member at the end of the file passes the
// entry back under the same template argument, so both places must name the same body.
VHModOverridable* const sLoad =
    ModSlot<&VHTechTreeEpoch::LoadBase>::Add("VHTechTreeEpoch::Load", kVHOverridableSimulation);
VHModOverridable* const sUnload =
    ModSlot<&VHTechTreeEpoch::UnloadBase>::Add("VHTechTreeEpoch::Unload", kVHOverridableSimulation);
VHModOverridable* const sGet =
    ModSlot<&VHTechTreeEpoch::GetBase>::Add("VHTechTreeEpoch::Get", kVHOverridableSimulation);
VHModOverridable* const sIndexPlacedNodes = ModSlot<&VHTechTreeEpoch::IndexPlacedNodesBase>::Add(
    "VHTechTreeEpoch::IndexPlacedNodes", kVHOverridableSimulation);
VHModOverridable* const sGetNodeIDs = ModSlot<&VHTechTreeEpoch::GetNodeIDsBase>::Add(
    "VHTechTreeEpoch::GetNodeIDs", kVHOverridableSimulation);
VHModOverridable* const sLoadMedia = ModSlot<&VHTechTreeEpoch::LoadMediaBase>::Add(
    "VHTechTreeEpoch::LoadMedia", kVHOverridableSimulation);
VHModOverridable* const sLoadMediaOfKind = ModSlot<&VHTechTreeEpoch::LoadMediaOfKindBase>::Add(
    "VHTechTreeEpoch::LoadMediaOfKind", kVHOverridableSimulation);
VHModOverridable* const sUnloadMediaOfKind = ModSlot<&VHTechTreeEpoch::UnloadMediaOfKindBase>::Add(
    "VHTechTreeEpoch::UnloadMediaOfKind", kVHOverridableSimulation);
VHModOverridable* const sResearchNode = ModSlot<&VHTechTreeEpoch::ResearchNodeBase>::Add(
    "VHTechTreeEpoch::ResearchNode()", kVHOverridableSimulation);
VHModOverridable* const sResearchNodeBy = ModSlot<&VHTechTreeEpoch::ResearchNodeByBase>::Add(
    "VHTechTreeEpoch::ResearchNode(VHComplexUnit*)", kVHOverridableSimulation);
VHModOverridable* const sUnlock =
    ModSlot<&VHTechTreeEpoch::UnlockBase>::Add("VHTechTreeEpoch::Unlock", kVHOverridableSimulation);
VHModOverridable* const sUpdateAvailability = ModSlot<&VHTechTreeEpoch::UpdateAvailabilityBase>::Add(
    "VHTechTreeEpoch::UpdateAvailability", kVHOverridableSimulation);
VHModOverridable* const sResearch = ModSlot<&VHTechTreeEpoch::ResearchBase>::Add(
    "VHTechTreeEpoch::Research", kVHOverridableSimulation);
VHModOverridable* const sResearchSelf = ModSlot<&VHTechTreeEpoch::ResearchSelfBase>::Add(
    "VHTechTreeEpoch::ResearchSelf", kVHOverridableSimulation);
VHModOverridable* const sResearchAll = ModSlot<&VHTechTreeEpoch::ResearchAllBase>::Add(
    "VHTechTreeEpoch::ResearchAll", kVHOverridableSimulation);
VHModOverridable* const sResearchKind = ModSlot<&VHTechTreeEpoch::ResearchKindBase>::Add(
    "VHTechTreeEpoch::ResearchKind", kVHOverridableSimulation);
VHModOverridable* const sMakeObsolete = ModSlot<&VHTechTreeEpoch::MakeObsoleteBase>::Add(
    "VHTechTreeEpoch::MakeObsolete", kVHOverridableSimulation);
VHModOverridable* const sObsoleteOutdatedNodes =
    ModSlot<&VHTechTreeEpoch::ObsoleteOutdatedNodesBase>::Add("VHTechTreeEpoch::ObsoleteOutdatedNodes",
                                                           kVHOverridableSimulation);
VHModOverridable* const sSetPrerequisite = ModSlot<&VHTechTreeEpoch::SetPrerequisiteBase>::Add(
    "VHTechTreeEpoch::SetPrerequisite", kVHOverridableSimulation);

} // namespace

VHTechTreeEpoch::~VHTechTreeEpoch()
{
    ModSlot<&VHTechTreeEpoch::DestroyBase>::Call(sDestroy, this);
}

void VHTechTreeEpoch::DestroyBase() {}

VHTechTreeEpoch& VHTechTreeEpoch::operator=(const VHTechTreeEpoch& other)
{
    return ModSlot<&VHTechTreeEpoch::AssignBase>::Call(sAssign, this, other);
}

// Copies the state but not mTree: the target stays in its own tree, and its technologies are
// pointed at that tree too. The node records are shared through mData, not duplicated. Counting
// starts switched off in the copy.
VHTechTreeEpoch& VHTechTreeEpoch::AssignBase(const VHTechTreeEpoch& other)
{
    if (this == &other)
        return *this;
    VHTechTreeNode::operator=(other);
    mRequiredSOL = other.mRequiredSOL;
    mFirstNodeID = other.mFirstNodeID;
    mSOLCount = other.mSOLCount;
    mNextEpoch = other.mNextEpoch;
    mLabelKey = other.mLabelKey;
    mSOLCounting = 0;
    // Resizing can move the nodes in memory. The tree's mPlacedNodes holds plain pointers into
    // this vector, so it has to be rebuilt after the size changes.
    mTechnologies.resize(other.mTechnologies.size());
    for (size_t i = 0; i < mTechnologies.size(); ++i) {
        mTechnologies[i] = other.mTechnologies[i];
        // The node assignment leaves mTree alone, so without this line a node would not answer for
        // the player who owns this epoch.
        mTechnologies[i].mTree = mTree;
    }
    return *this;
}

ESResult VHTechTreeEpoch::LoadBase(FSFile& file, VHTechTree* tree)
{
    mTree = tree;
    mData = new RTSTechTreeNodeData();
    unsigned int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    // Every technology takes its record and a producer count: a count the bytes left cannot hold
    // is damaged.
    uint64_t remaining = 0;
    // The product is taken in 64 bits, since a large 32-bit count could wrap and pass. If the
    // bytes left cannot be told, the test is skipped and a bad count shows up as a failed read.
    if (VHDbRemainingBytes(&file, remaining) &&
        uint64_t(count) * (kVHTechRecordBytes + 4) > remaining)
        return keseBadData;
    VHDTRecords::VHTechTreeRecord record = {};
    // The result is looked at only after the fields are filled and the technologies sized. The
    // record starts zeroed, so a failed read fills in zeros or partial data, not random memory.
    result = ReadRecord(file, reinterpret_cast<unsigned char*>(&record));
    FillData(record);
    mEpoch = record.mEpoch;
    mRequiredSOL = record.mRequiredSOL;
    mFirstNodeID = record.mFirstNodeID;
    mNextEpoch = record.mNextEpoch;
    mSOLCount = 0;
    mSOLCounting = 0;
    // One byte longer than the field, so the text is terminated even when the label uses its full
    // width.
    char label[sizeof record.label + 1] = {};
    for (size_t i = 0; i < sizeof record.label; ++i)
        label[i] = record.label[i];
    mLabelKey = VHEpochNameFromLabel(label);
    mPrerequisiteBits.assign(mData->mPrerequisites.size() + 1, 0);
    mTechnologies.resize(count);
    if (result != keseOK)
        return result;
    for (VHTechTreeNode& node : mTechnologies) {
        result = node.Load(file, tree);
        if (result != keseOK)
            break;
    }
    // Nodes not reached by a failed read still get a record, so that unloading frees evenly.
    for (VHTechTreeNode& node : mTechnologies) {
        if (node.mData == nullptr) {
            node.mTree = tree;
            node.mData = new RTSTechTreeNodeData();
        }
    }
    return result;
}

// Clearing the vector destroys the nodes, so any pointer to them held elsewhere, as in
// mPlacedNodes, is dead afterwards.
void VHTechTreeEpoch::UnloadBase()
{
    for (VHTechTreeNode& node : mTechnologies)
        node.Unload();
    mTechnologies.clear();
    VHTechTreeNode::Unload();
}

// Goes by position alone and does not compare the id of the node found there. With mFirstNodeID
// 3000 and 40 technologies, 3005 gives the node at index 5 and 3040 gives null.
VHTechTreeNode* VHTechTreeEpoch::GetBase(long id)
{
    if (mData != nullptr && id == GetID())
        return this;
    const int64_t position = id - mFirstNodeID;
    if (position >= 0 && position < static_cast<int64_t>(mTechnologies.size()))
        return &mTechnologies[static_cast<size_t>(position)];
    return nullptr;
}

// Unlike Get, it confirms the id at that position and then falls back to the tree's placed nodes,
// taking one only if its mEpoch is this epoch. The epoch itself is not found this way.
VHTechTreeNode* VHTechTreeEpoch::FindNode(long id)
{
    const int64_t position = id - mFirstNodeID;
    if (position >= 0 && position < static_cast<int64_t>(mTechnologies.size()) &&
        mTechnologies[static_cast<size_t>(position)].GetID() == id)
        return &mTechnologies[static_cast<size_t>(position)];
    if (mTree == nullptr)
        return nullptr;
    const auto placed = mTree->mPlacedNodes.find(id);
    if (placed != mTree->mPlacedNodes.end() && placed->second->mEpoch == GetID())
        return placed->second;
    return nullptr;
}

// Claims the technologies for this epoch and registers those that id arithmetic cannot find. In
// epoch 2 with mFirstNodeID 3000, id 3004 at index 4 fits (3004 / 1000 - 1 = 2, offset 4) and is
// left out, while id 9500 gives 8 and is registered. Ids up to gEpochCount are skipped. mTree must
// be set.
void VHTechTreeEpoch::IndexPlacedNodesBase()
{
    const long own = GetID();
    for (size_t i = 0; i < mTechnologies.size(); ++i) {
        VHTechTreeNode& node = mTechnologies[i];
        const long id = node.GetID();
        if (id <= gEpochCount)
            continue;
        node.mEpoch = own;
        if (id / 1000 - 1 != own || id - mFirstNodeID != static_cast<int64_t>(i))
            mTree->mPlacedNodes[id] = &node;
    }
}

void VHTechTreeEpoch::GetNodeIDsBase(std::vector<long>& ids) const
{
    for (const VHTechTreeNode& node : mTechnologies) {
        if (node.GetID() > gEpochCount)
            ids.push_back(node.GetID());
    }
}

// Replaces the node's test, which also weighs the current epoch, the kind and
// mScenEditorObsoleted. An epoch goes by these three flags alone.
bool VHTechTreeEpoch::GetIsAvailable() const
{
    return mAvailable != 0 && mObsolete == 0 && mResearched == 0;
}

bool VHTechTreeEpoch::GetIsObsolete() const
{
    return mObsolete != 0;
}

long VHTechTreeEpoch::GetCost(long resource, long producer, float multiplier) const
{
    double m = static_cast<double>(multiplier);
    const VHGameVariant* const variant = VHPlayerWorldGameVariant();
    const double epochFactor = variant != nullptr ? variant->mEpochCostFactor : 1.0;
    // d is how many epochs the player has advanced since the start. With an epoch factor of 1.5
    // and a first-epoch factor of 0.5, a multiplier of 1 becomes 0.75 at d = 0, and at d = 2 just
    // 1.5. Without a variant the factors are 1.0.
    const int64_t d = mTree != nullptr ? mTree->mCurrentEpoch - mTree->mStartEpoch : 0;
    if (d == 0)
        m = m * epochFactor * (variant != nullptr ? variant->mFirstEpochCostFactor : 1.0);
    else if (d == 1)
        m = m * epochFactor * (variant != nullptr ? variant->mSecondEpochCostFactor : 1.0);
    else
        m = m * epochFactor;
    return NodeCost(resource, producer, m);
}

long VHTechTreeEpoch::GetBuildTime() const
{
    const long time = VHTechTreeNode::GetBuildTime();
    const VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    // Computer players need half the time, rounded down: 45 becomes 22.
    if (player != nullptr && !player->IsHuman())
        return time / 2;
    return time;
}

void VHTechTreeEpoch::LoadMediaBase(VHPlayer* player)
{
    if (player == nullptr)
        return;
    for (const VHTechTreeNode& node : mTechnologies) {
        if (!node.NeedsUnitMedia())
            continue;
        const long type = static_cast<long>(node.mData->mUnitClass);
        player->SetUnitClassMedia(type, kVHMediaAll);
        // The types are noted because NeedsUnitMedia may answer differently by the time of
        // unloading. UnloadMedia works from this list, with one unload for each entry, and clears
        // it so that a second call does not unload them again.
        mMediaClasses.push_back(type);
    }
    VHTechTreeNode::LoadMedia(player);
}

void VHTechTreeEpoch::UnloadMedia(VHPlayer* player)
{
    if (player == nullptr)
        return;
    for (const long type : mMediaClasses)
        player->UnloadUnitClassMedia(type);
    mMediaClasses.clear();
    VHTechTreeNode::UnloadMedia(player);
}

void VHTechTreeEpoch::LoadMediaOfKindBase(long kind)
{
    // A tree without a player is harmless here: the node's LoadMedia returns at once on null.
    VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    for (VHTechTreeNode& node : mTechnologies) {
        if (node.GetKind() == kind)
            node.LoadMedia(player);
    }
}

void VHTechTreeEpoch::UnloadMediaOfKindBase(long kind)
{
    VHPlayer* const player = mTree != nullptr ? mTree->GetPlayer() : nullptr;
    for (VHTechTreeNode& node : mTechnologies) {
        if (node.GetKind() == kind)
            node.UnloadMedia(player);
    }
}

long VHTechTreeEpoch::ResearchNodeBase()
{
    return Research(GetID(), nullptr);
}

long VHTechTreeEpoch::ResearchNodeByBase(VHComplexUnit*)
{
    return ResearchNode();
}

// Opens the epoch without waiting for researched technologies, by setting the count to the
// requirement. Technologies that may be available at the start and are tied to nothing outside the
// epochs become available outright; the others just receive the epoch bit and still wait for their
// remaining prerequisites.
void VHTechTreeEpoch::UnlockBase()
{
    mObsolete = 0;
    mAvailable = 1;
    mSOLCount = mRequiredSOL;
    if (mTree != nullptr)
        mTree->UpdateInterface(false);
    for (VHTechTreeNode& node : mTechnologies) {
        if (node.GetIsAvailable())
            continue;
        const bool marked =
            node.mData == nullptr || node.mData->mHasNoEpoch || node.mData->mDependsOnOutside;
        const bool atStart = mTree != nullptr && mTree->IsAvailableAtStart(&node);
        if (!marked && atStart) {
            node.MakeAvailable();
        } else {
            // Must come before SetPrerequisite, which is where the bits are tested; nothing in
            // this loop tests them again.
            if (!atStart && mTree != nullptr)
                mTree->WaiveStartPrerequisites(&node);
            node.SetPrerequisite(GetID());
        }
    }
}

// Does nothing while the count is short or when the epoch lies beyond the player's end epoch.
// Repeated calls do no harm, since a technology that is already available ignores SetPrerequisite.
void VHTechTreeEpoch::UpdateAvailabilityBase()
{
    if (mTree == nullptr || mTree->mEndEpoch < GetID() || mSOLCount < mRequiredSOL)
        return;
    if (mAvailable == 0) {
        mAvailable = 1;
        mTree->UpdateInterface(false);
    }
    for (VHTechTreeNode& node : mTechnologies)
        node.SetPrerequisite(GetID());
}

// Counts only while mSOLCounting is set. With mRequiredSOL 6, the sixth call from zero opens the
// epoch and later calls just raise the count. The technologies do not get their epoch bit here,
// but in UpdateAvailability or Research.
void VHTechTreeEpoch::AddSOL()
{
    if (mTree == nullptr || mTree->mEndEpoch < GetID() || mSOLCounting == 0)
        return;
    ++mSOLCount;
    if (mSOLCount >= mRequiredSOL && mAvailable == 0) {
        mAvailable = 1;
        mTree->UpdateInterface(false);
    }
}

// Returns 0 when the research is done, 2 when it was done before and 9 when it is refused or the
// id is not found. The unit is not used.
long VHTechTreeEpoch::ResearchBase(long id, VHComplexUnit*)
{
    if (id != GetID()) {
        VHTechTreeNode* const node = FindNode(id);
        return node != nullptr ? node->ResearchNode() : 9;
    }
    if (mResearched != 0)
        return 2;
    // An epoch without its database record (a tree made before the tables loaded) is never
    // researched.
    if (mAvailable == 0 || mTree == nullptr || mData == nullptr || mTree->mEndEpoch < id)
        return 9;
    // Set before the calls below, so that one of them asking for this epoch again gets 2 instead
    // of repeating the advance.
    mResearched = 1;
    for (VHTechTreeNode& node : mTechnologies)
        node.SetPrerequisite(id);
    VHPlayer* const player = mTree->GetPlayer();
    VHScenario().TriggerEvent(static_cast<long>(mData->mResearchedEvent),
                              player != nullptr ? static_cast<long>(player->mPlayerNumber) : 0, id,
                              player, nullptr);
    // The order matters: the researched event fires while the old epoch is still current, and
    // ObsoleteOutdatedNodes compares against mCurrentEpoch, so it must run after this change. The
    // technologies given their bit above also report themselves available only from here on, as
    // GetIsAvailable refuses epochs later than the current one.
    mTree->mCurrentEpoch = id;
    VHGameLayer().LogEpochResearched(player, id);
    mTree->ObsoleteOutdatedNodes();
    mTree->UpdateInterface(true);
    mTree->OnResearched(id, nullptr);
    VHMod().ApplyEpochLooks(player, id);
    // Loading a saved game researches epochs again without announcing them.
    if (VHMod().HandlesEpochAdvanced() && !VHGameLayer().IsLoadingSavedGame())
        VHMod().AnnounceEpochAdvanced(player, id);
    return 0;
}

void VHTechTreeEpoch::ResearchSelfBase()
{
    // Skips the count requirement, but Research still refuses an epoch after the end epoch.
    mAvailable = 1;
    Research(GetID(), nullptr);
}

void VHTechTreeEpoch::ResearchAllBase(bool)
{
    // The epoch goes first because its research sets the epoch bit; without it ResearchNode would
    // refuse the technologies that wait for it. ResearchKind leaves the epoch itself alone.
    ResearchSelf();
    for (VHTechTreeNode& node : mTechnologies) {
        if (node.mData != nullptr && !node.mData->mHasNoEpoch && !node.mData->mDependsOnOutside)
            node.ResearchNode();
    }
}

void VHTechTreeEpoch::ResearchKindBase(long kind, bool)
{
    for (VHTechTreeNode& node : mTechnologies) {
        if (node.GetKind() == kind && node.mData != nullptr && !node.mData->mHasNoEpoch &&
            !node.mData->mDependsOnOutside)
            node.ResearchNode();
    }
}

void VHTechTreeEpoch::MakeObsoleteBase(long id)
{
    if (id == GetID()) {
        // An epoch already reached cannot become obsolete: with current epoch 4, id 4 is ignored
        // and id 5 is marked. The flag test keeps the event from firing twice.
        if (mObsolete != 0 || mTree == nullptr || mTree->mCurrentEpoch >= id)
            return;
        mObsolete = 1;
        VHPlayer* const player = mTree->GetPlayer();
        VHScenario().TriggerEvent(static_cast<long>(mData->mObsoleteEvent),
                                  player != nullptr ? static_cast<long>(player->mPlayerNumber) : 0,
                                  id, player, nullptr);
        mTree->UpdateInterface(false);
        return;
    }
    VHTechTreeNode* const node = FindNode(id);
    if (node != nullptr)
        node->SetObsolete(true, false);
}

void VHTechTreeEpoch::ObsoleteOutdatedNodesBase()
{
    if (mTree == nullptr)
        return;
    for (size_t i = mTechnologies.size(); i-- > 0;) {
        VHTechTreeNode& node = mTechnologies[i];
        // The comparison is strict, so a technology with mObsoleteEpoch 3 lasts through epoch 3
        // and goes when epoch 4 becomes current.
        if (node.mObsolete == 0 && node.mObsoleteEpoch < mTree->mCurrentEpoch)
            node.SetObsolete(true, false);
    }
}

void VHTechTreeEpoch::SetPrerequisiteBase(long technology, long prerequisite)
{
    if (technology < 0)
        return;
    VHTechTreeNode* const node = FindNode(technology);
    if (node != nullptr)
        node->SetPrerequisite(prerequisite);
}

ESResult VHTechTreeEpoch::Save(unsigned long, unsigned long, FSFile& file) const
{
    return file.Write(static_cast<unsigned int>(mSOLCount));
}

ESResult VHTechTreeEpoch::Load(unsigned long, unsigned long, FSFile& file)
{
    unsigned int value = 0;
    const ESResult result = file.Read(value);
    if (result == keseOK)
        mSOLCount = value;
    // The pair is kept in the tree as well as in mSOLCount. After a failed read it holds the count
    // from before the call.
    if (mTree != nullptr)
        mTree->mSavedSOL.emplace_back(GetID(), static_cast<long>(mSOLCount));
    mSOLCounting = 0;
    return result;
}

// The bodies above call one another by these public names, as ResearchSelfBase calls Research, so
// a function replaced by a mod also takes effect for calls made inside the epoch.
ESResult VHTechTreeEpoch::Load(FSFile& file, VHTechTree* tree)
{
    return ModSlot<&VHTechTreeEpoch::LoadBase>::Call(sLoad, this, file, tree);
}

void VHTechTreeEpoch::Unload()
{
    ModSlot<&VHTechTreeEpoch::UnloadBase>::Call(sUnload, this);
}

VHTechTreeNode* VHTechTreeEpoch::Get(long id)
{
    return ModSlot<&VHTechTreeEpoch::GetBase>::Call(sGet, this, id);
}

void VHTechTreeEpoch::IndexPlacedNodes()
{
    ModSlot<&VHTechTreeEpoch::IndexPlacedNodesBase>::Call(sIndexPlacedNodes, this);
}

void VHTechTreeEpoch::GetNodeIDs(std::vector<long>& ids) const
{
    ModSlot<&VHTechTreeEpoch::GetNodeIDsBase>::Call(sGetNodeIDs, this, ids);
}

void VHTechTreeEpoch::LoadMedia(VHPlayer* player)
{
    ModSlot<&VHTechTreeEpoch::LoadMediaBase>::Call(sLoadMedia, this, player);
}

void VHTechTreeEpoch::LoadMediaOfKind(long kind)
{
    ModSlot<&VHTechTreeEpoch::LoadMediaOfKindBase>::Call(sLoadMediaOfKind, this, kind);
}

void VHTechTreeEpoch::UnloadMediaOfKind(long kind)
{
    ModSlot<&VHTechTreeEpoch::UnloadMediaOfKindBase>::Call(sUnloadMediaOfKind, this, kind);
}

long VHTechTreeEpoch::ResearchNode()
{
    return ModSlot<&VHTechTreeEpoch::ResearchNodeBase>::Call(sResearchNode, this);
}

long VHTechTreeEpoch::ResearchNode(VHComplexUnit* unit)
{
    return ModSlot<&VHTechTreeEpoch::ResearchNodeByBase>::Call(sResearchNodeBy, this, unit);
}

void VHTechTreeEpoch::Unlock()
{
    ModSlot<&VHTechTreeEpoch::UnlockBase>::Call(sUnlock, this);
}

void VHTechTreeEpoch::UpdateAvailability()
{
    ModSlot<&VHTechTreeEpoch::UpdateAvailabilityBase>::Call(sUpdateAvailability, this);
}

long VHTechTreeEpoch::Research(long id, VHComplexUnit* unit)
{
    return ModSlot<&VHTechTreeEpoch::ResearchBase>::Call(sResearch, this, id, unit);
}

void VHTechTreeEpoch::ResearchSelf()
{
    ModSlot<&VHTechTreeEpoch::ResearchSelfBase>::Call(sResearchSelf, this);
}

void VHTechTreeEpoch::ResearchAll(bool unused)
{
    ModSlot<&VHTechTreeEpoch::ResearchAllBase>::Call(sResearchAll, this, unused);
}

void VHTechTreeEpoch::ResearchKind(long kind, bool unused)
{
    ModSlot<&VHTechTreeEpoch::ResearchKindBase>::Call(sResearchKind, this, kind, unused);
}

void VHTechTreeEpoch::MakeObsolete(long id)
{
    ModSlot<&VHTechTreeEpoch::MakeObsoleteBase>::Call(sMakeObsolete, this, id);
}

void VHTechTreeEpoch::ObsoleteOutdatedNodes()
{
    ModSlot<&VHTechTreeEpoch::ObsoleteOutdatedNodesBase>::Call(sObsoleteOutdatedNodes, this);
}

void VHTechTreeEpoch::SetPrerequisite(long technology, long prerequisite)
{
    ModSlot<&VHTechTreeEpoch::SetPrerequisiteBase>::Call(sSetPrerequisite, this, technology,
                                                      prerequisite);
}
