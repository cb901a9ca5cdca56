/*
 * Loads the master technology tree, gTechTree, puts its epochs in the order of the game's chain
 * and answers lookups by id; a tree also carries the research state of the player it is tied to.
 * Ids below gEpochCount are epochs by game index, while other ids are found by arithmetic or,
 * failing that, through mPlacedNodes. mEpochIndex and mPlacedNodes point into mEpochs, so whatever
 * moves or reloads the epochs has to rebuild them. AdvanceEpoch and SetEpoch both lead into
 * ResearchToEpoch, which settles the starting technologies before it unlocks anything. GetChecksum
 * folds the resulting state into one number.
 */
#include "VHTechTree.h"

#include <string>

#include "ESChecksum.h"
#include "ESVerify.h"
#include "FSFile.h"
#include "FSFileSpec.h"
#include "VHEpochNumber.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHPresentationHost.h"
#include "VHScenarioHost.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

// Also the dividing line between ids: 0 to gEpochCount - 1 are epochs. A load sets it to the
// number of blocks it accepted, and trees constructed later are sized by it.
long gEpochCount = 14;
// Length of the chain found by OrderEpochs, so it is smaller than gEpochCount when some epochs are
// not reached.
long gEpochChoiceCount = 14;
// Off while ResearchToEpoch runs. It is set back to true at the end there, not to its earlier
// value, so a caller that had cleared it finds it on again.
bool gEventsEnabled = true;
// Keyed by unit type, not by unit class, and shared by all trees. It holds ids taken from
// gTechTree, so a new load of the master needs a new BuildUnitClassInfo.
std::map<long, VHTechTreeUnitClassInfo> VHTechTree::sUnitClassInfo;
// Its constructor reads gEpochCount, which is set by constant initialization and therefore already
// holds its value by then.
VHTechTree gTechTree;

VHTechTree::VHTechTree()
{
    mEpochs.resize(static_cast<size_t>(gEpochCount));
    for (long i = 0; i < gEpochCount; ++i) {
        mEpochs[static_cast<size_t>(i)].mTree = this;
        mEpochOrder.push_back(i);
    }
    mReachedEpochCount = gEpochCount;
    mEndEpoch = gEpochCount - 1;
    IndexEpochs();
}

// The index holds addresses of the elements of mEpochs. Call this after anything that can
// reallocate the vector (resize, emplace_back, clear), or GetEpoch hands out dangling pointers.
void VHTechTree::IndexEpochs()
{
    mEpochIndex.clear();
    for (VHTechTreeEpoch& epoch : mEpochs)
        mEpochIndex.push_back(&epoch);
}

VHTechTree::~VHTechTree() = default;

// Copies the epochs but builds both indexes anew, since those of the other tree point at its own
// nodes. mStartResearched is not copied: it has contents only while ResearchToEpoch runs.
VHTechTree& VHTechTree::operator=(const VHTechTree& other)
{
    if (this == &other)
        return *this;
    mCurrentEpoch = other.mCurrentEpoch;
    mStartEpoch = other.mStartEpoch;
    mEndEpoch = other.mEndEpoch;
    mPlayerIndex = other.mPlayerIndex;
    mPlayer = other.mPlayer;
    mEpochs.resize(other.mEpochs.size());
    IndexEpochs();
    mEpochOrder = other.mEpochOrder;
    mReachedEpochCount = other.mReachedEpochCount;
    for (size_t i = 0; i < mEpochs.size(); ++i) {
        mEpochs[i].mTree = this;
        mEpochs[i] = other.mEpochs[i];
    }
    RebuildPlacedNodes();
    mLoadedFromSavedGame = false;
    return *this;
}

// Null for an index out of range, so callers may pass mCurrentEpoch + 1 or an unchecked result of
// GetEpochOf and test the pointer.
VHTechTreeEpoch* VHTechTree::GetEpoch(long index)
{
    if (index < 0 || index >= static_cast<long>(mEpochIndex.size()))
        return nullptr;
    return mEpochIndex[static_cast<size_t>(index)];
}

// Tries the place the id itself implies, then mPlacedNodes, and returns a node only if it has data
// and really bears the id. For example, with 14 epochs, id 3012 gives epoch index 3012 / 1000 - 1
// = 2 and, if that epoch's mFirstNodeID is 3000, position 12.
VHTechTreeNode* VHTechTree::GetOther(long id)
{
    VHTechTreeNode* node = nullptr;
    if (id >= 0 && id < gEpochCount) {
        node = GetEpoch(id);
    } else {
        // A regular technology: its epoch from the id, its place from the epoch's first id.
        const long epochIndex = id / 1000 - 1;
        // An id from gEpochCount to 999 gives -1 here (500 / 1000 - 1), so it can be found only
        // through mPlacedNodes.
        if (epochIndex >= 0 && epochIndex < static_cast<long>(mEpochIndex.size())) {
            VHTechTreeEpoch& epoch = *mEpochIndex[static_cast<size_t>(epochIndex)];
            const int64_t position = id - epoch.mFirstNodeID;
            if (position >= 0 && position < static_cast<int64_t>(epoch.mTechnologies.size())) {
                node = &epoch.mTechnologies[static_cast<size_t>(position)];
                if (node->mNodeID == id && node->mData != nullptr)
                    return node;
            } else if (epoch.mNodeID == id && epoch.mData != nullptr) {
                node = &epoch;
            }
        }
    }
    // The direct place may hold nothing or a node with another id; only then is the map asked,
    // which keeps the usual lookup free of a search.
    if (!mPlacedNodes.empty() && (node == nullptr || node->GetID() != id)) {
        const auto placed = mPlacedNodes.find(id);
        if (placed != mPlacedNodes.end())
            node = placed->second;
    }
    if (node != nullptr && (node->mData == nullptr || node->GetID() != id))
        return nullptr;
    return node;
}

RTSTechTreeNodeData* VHTechTree::GetData(long id)
{
    VHTechTreeNode* const node = Get(id);
    return node != nullptr ? node->mData : nullptr;
}

// When the id is not found the three outputs keep the values they had, so check the result before
// reading them.
bool VHTechTree::GetTechIDState(long id, bool& researched, bool& obsolete, bool& editor)
{
    VHTechTreeNode* const node = Get(id);
    if (node == nullptr)
        return false;
    researched = node->mResearched != 0;
    obsolete = node->GetIsObsolete();
    editor = node->mScenEditorObsoleted != 0;
    return true;
}

// Computes the epoch without checking that the technology exists, and the result can be out of
// range: 500 gives -1. The map comes before the arithmetic because the number of a placed node
// need not tell its epoch.
long VHTechTree::GetEpochOf(long id) const
{
    if (id >= 0 && id < gEpochCount)
        return id;
    const auto placed = mPlacedNodes.find(id);
    if (placed != mPlacedNodes.end())
        return static_cast<long>(placed->second->mEpoch);
    return id / 1000 - 1;
}

void VHTechTree::GetNodeIDs(std::vector<long>& ids) const
{
    for (const VHTechTreeEpoch& epoch : mEpochs)
        epoch.GetNodeIDs(ids);
}

void VHTechTree::GetEpochNodeIDs(long epoch, std::vector<long>& ids) const
{
    if (epoch >= 0 && epoch < static_cast<long>(mEpochs.size()))
        mEpochs[static_cast<size_t>(epoch)].GetNodeIDs(ids);
}

// A player set directly wins over the index; otherwise the world is asked each time. Null is
// possible, as when there is no world yet.
VHPlayer* VHTechTree::GetPlayer() const
{
    if (mPlayer != nullptr)
        return mPlayer;
    if (gWorld == nullptr)
        return nullptr;
    return gWorld->GetPlayer(static_cast<long>(mPlayerIndex));
}

// Passing null drops the pointer but keeps mPlayerIndex, so GetPlayer then goes back to looking
// the player up in the world.
void VHTechTree::SetPlayer(VHPlayer* player)
{
    mPlayer = player;
    if (player != nullptr)
        mPlayerIndex = player->mPlayerNumber;
}

bool VHTechTree::IsLocal() const
{
    const VHPlayer* const local = VHPlayerWorldLocalPlayer();
    return local != nullptr && local->mPlayerNumber == mPlayerIndex;
}

// The map's values are pointers to nodes inside the epochs, so it has to be rebuilt after the
// epochs are copied or loaded again.
void VHTechTree::RebuildPlacedNodes()
{
    mPlacedNodes.clear();
    for (VHTechTreeEpoch& epoch : mEpochs)
        epoch.IndexPlacedNodes();
}

// Loading the master tree.

namespace {

// The loading of the tech tree from its file is overridable: the member forwards through its slot.
VHModOverridable* const sLoadSlot =
    VHModMemberSlot<&VHTechTree::LoadBase>::Add("VHTechTree::Load", kVHOverridableSimulation);

// Whether every epoch is found by its index and every technology by its id, as the checksum and
// the saved chunk look them up; logs the first that is not.
bool FindsEveryNode(const VHTechTree& tree)
{
    for (long e = 0; e < tree.GetEpochCount(); ++e) {
        if (tree.Get(e) == nullptr) {
            ESReportMessage("dbtechtree: the epoch %ld is not found by its id\n", e);
            return false;
        }
    }
    for (const VHTechTreeEpoch& epoch : tree.mEpochs) {
        for (const VHTechTreeNode& node : epoch.mTechnologies) {
            const long id = node.GetID();
            if (id > gEpochCount && tree.Get(id) == nullptr) {
                ESReportMessage("dbtechtree: the technology %ld is not found by its id\n", id);
                return false;
            }
        }
    }
    return true;
}

} // namespace

ESResult VHTechTree::LoadBlocks(FSFileSpec& file, long count)
{
    // The first failure is the result: a damaged early block must not hide behind a later one
    // that happens to read.
    ESResult result = keseOK;
    // Reading goes on after a failed block, so the remaining epochs are still attempted; the
    // smaller of count and the vector's size ends the loop.
    for (long i = 0; i < count && i < static_cast<long>(mEpochs.size()); ++i) {
        VHTechTreeEpoch& epoch = mEpochs[static_cast<size_t>(i)];
        ESResult loaded = epoch.Load(file, this);
        // Every block is its epoch: the lookups find an epoch by its place.
        if (loaded == keseOK && epoch.GetID() != i) {
            ESReportMessage("dbtechtree: the epoch block at %ld has the id %ld\n", i,
                            epoch.GetID());
            loaded = keseBadData;
        }
        if (result == keseOK)
            result = loaded;
    }
    return result;
}

// A damaged file (a block cut short, an epoch block out of its place, a technology its own id does
// not find) is refused with keseBadData and leaves a tree of the earlier count that was never
// loaded.
ESResult VHTechTree::Load(FSFileSpec& file)
{
    return VHModMemberSlot<&VHTechTree::LoadBase>::Call(sLoadSlot, this, file);
}

// The order of the steps matters: read the blocks, index them, set gEpochCount, then order the
// epochs, which may read the file a second time. Placed nodes are indexed after that, because
// FindTechsOutsideEpochs and FindsEveryNode look nodes up by id. If the file does not open,
// nothing has been changed.
ESResult VHTechTree::LoadBase(FSFileSpec& file)
{
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK)
        return result;
    const long countBefore = gEpochCount;
    const long choicesBefore = gEpochChoiceCount;
    result = LoadBlocks(file, gEpochCount);
    // Looks for epochs beyond the expected count. With 14 expected, a further block is kept as
    // number 14 if it loads and its id is 14; the first that does not fit is dropped and ends the
    // loop. That is the normal end and leaves result alone. emplace_back may move the epochs,
    // hence the IndexEpochs that follows.
    for (;;) {
        mEpochs.emplace_back();
        VHTechTreeEpoch& added = mEpochs.back();
        added.mTree = this;
        const ESResult more = added.Load(file, this);
        if (more != keseOK || added.GetID() != static_cast<long>(mEpochs.size()) - 1) {
            added.Unload();
            mEpochs.pop_back();
            break;
        }
    }
    IndexEpochs();
    // Has to precede OrderEpochs, which sizes the reloaded tree by gEpochCount.
    gEpochCount = static_cast<long>(mEpochs.size());
    OrderEpochs(file);
    mLoadedFromSavedGame = false;
    mStartEpoch = 0;
    // The last epoch of the chain, not of the tree: with 15 epochs of which the chain reaches 12,
    // this is 11, and the epochs 12 to 14 exist without being played through.
    mEndEpoch = mReachedEpochCount - 1;
    file.Close();
    RebuildPlacedNodes();
    NumberEpochReferences();
    FindTechsOutsideEpochs();
    if (result == keseOK && !FindsEveryNode(*this))
        result = keseBadData;
    if (result != keseOK) {
        // A damaged tree is refused whole: the tree and the epoch counts are as before the load.
        ESReportMessage("dbtechtree: the tech tree is damaged and was not loaded\n");
        // Restored before the empty tree is constructed, because the constructor takes its number
        // of epochs from here.
        gEpochCount = countBefore;
        UnloadAll();
        const VHTechTree empty;
        *this = empty;
        // OrderEpochs may already have announced the new number of choices, so the way back is
        // announced too, with the count being left as the argument.
        if (gEpochChoiceCount != choicesBefore) {
            const long loaded = gEpochChoiceCount;
            gEpochChoiceCount = choicesBefore;
            VHGameLayer().EpochChoicesChanged(loaded);
        }
    }
    return result;
}

ESResult VHTechTree::LoadMaster(FSFileSpec* file)
{
    if (file == nullptr)
        return keseBadData;
    return gTechTree.Load(*file);
}

// Follows mNextEpoch from the mod's first epoch (0 if that is out of range) until the link leaves
// the range or meets an epoch already visited, so a cycle ends too. Unreached epochs follow in
// stable order. With four epochs and the links 0 to 2, 2 to 1, 1 to -1, the chain is 0 2 1 and
// mEpochOrder is 0 2 1 3.
void VHTechTree::OrderEpochs(FSFileSpec& file)
{
    const long count = static_cast<long>(mEpochs.size());
    std::vector<bool> visited(static_cast<size_t>(count), false);
    std::vector<long> chain;
    long first = VHMod().GetFirstEpoch();
    long b = first >= 0 && first < count ? first : 0;
    while (b >= 0 && b < count && !visited[static_cast<size_t>(b)]) {
        chain.push_back(b);
        visited[static_cast<size_t>(b)] = true;
        b = static_cast<long>(mEpochs[static_cast<size_t>(b)].mNextEpoch);
    }
    // Set before the early return below: a chain that stops early can still leave every epoch at
    // its own place, and the counts must show its length.
    mReachedEpochCount = static_cast<int64_t>(chain.size());
    const long old = gEpochChoiceCount;
    gEpochChoiceCount = static_cast<long>(chain.size());
    if (old != gEpochChoiceCount)
        VHGameLayer().EpochChoicesChanged(old);
    mEpochOrder = chain;
    for (long s = 0; s < count; ++s) {
        if (!visited[static_cast<size_t>(s)])
            mEpochOrder.push_back(s);
    }
    bool identity = true;
    for (long i = 0; i < count; ++i)
        identity = identity && mEpochOrder[static_cast<size_t>(i)] == i;
    // Each stable id equals its game index, so the blocks already stand where they belong.
    if (identity)
        return;
    for (VHTechTreeEpoch& epoch : mEpochs)
        epoch.Unload();
    mEpochs.clear();
    mEpochs.resize(static_cast<size_t>(gEpochCount));
    IndexEpochs();
    file.Close();
    file.Open(kfsaRead);
    // The inverse of mEpochOrder, from stable id to game index. For the order 0 2 1 3 the block
    // with stable id 2 goes to index 1.
    std::vector<long> indexOf(static_cast<size_t>(count), 0);
    for (long i = 0; i < count; ++i)
        indexOf[static_cast<size_t>(mEpochOrder[static_cast<size_t>(i)])] = i;
    // The file holds the blocks by stable id, so they are read in that order, each into the slot
    // of its game index.
    for (long j = 0; j < count; ++j) {
        VHTechTreeEpoch& epoch = mEpochs[static_cast<size_t>(indexOf[static_cast<size_t>(j)])];
        epoch.mTree = this;
        epoch.Load(file, this);
    }
    // From here on an epoch's id is its game index, which is what the lookups expect. The chain
    // becomes plain counting, and the last epoch's link is count, out of range.
    for (long j = 0; j < count; ++j) {
        VHTechTreeEpoch& epoch = mEpochs[static_cast<size_t>(j)];
        if (epoch.mData != nullptr)
            epoch.SetID(j);
        epoch.mEpoch = j;
        epoch.mNextEpoch = j + 1;
    }
    // For the order 0 2 1 3 with a chain of three the line reads " 0 2 1 | 3".
    std::string line;
    for (size_t i = 0; i < mEpochOrder.size(); ++i) {
        line += i == chain.size() ? " | " : " ";
        line += std::to_string(mEpochOrder[i]);
    }
    const std::string text =
        "the epochs' chain (stable ids in the game's order; after | the ones it does not reach):" +
        line;
    VHMod().Log(text.c_str());
}

// Turns the epoch numbers inside the loaded records from stable ids into game indexes. With the
// order 0 2 1 3, a prerequisite 2 becomes 1. Values outside 0 to gEpochCount - 1, such as
// technology ids, pass unchanged. It must run once per load: a second run would renumber the
// renumbered values, here turning the 1 back into 2.
void VHTechTree::NumberEpochReferences()
{
    bool identity = true;
    for (size_t i = 0; i < mEpochOrder.size(); ++i)
        identity = identity && mEpochOrder[i] == static_cast<long>(i);
    if (identity)
        return;
    auto renumber = [this](int64_t value) -> int64_t {
        if (value < 0 || value >= gEpochCount)
            return value;
        for (size_t i = 0; i < mEpochOrder.size(); ++i) {
            if (mEpochOrder[i] == value)
                return static_cast<int64_t>(i);
        }
        return value;
    };
    auto apply = [&](VHTechTreeNode& node) {
        node.mObsoleteEpoch = renumber(node.mObsoleteEpoch);
        if (node.mData == nullptr)
            return;
        for (long& prerequisite : node.mData->mPrerequisites)
            prerequisite = static_cast<long>(renumber(prerequisite));
    };
    for (VHTechTreeEpoch& epoch : mEpochs) {
        apply(epoch);
        for (VHTechTreeNode& node : epoch.mTechnologies)
            apply(node);
    }
}

// Spreads the mark from technologies without an epoch to whatever requires them, directly or
// through others. A technology may be visited before its prerequisite is marked, so the passes
// repeat until one changes nothing. Marks are only added, so this ends even with a prerequisite
// cycle.
void VHTechTree::FindTechsOutsideEpochs()
{
    for (bool changed = true; changed;) {
        changed = false;
        for (VHTechTreeEpoch& epoch : mEpochs) {
            for (VHTechTreeNode& node : epoch.mTechnologies) {
                RTSTechTreeNodeData* const data = node.mData;
                if (data == nullptr || data->mHasNoEpoch || data->mDependsOnOutside)
                    continue;
                for (const long prerequisite : data->mPrerequisites) {
                    // A required epoch cannot put a technology outside the epochs, so it is not
                    // looked up.
                    if (prerequisite >= 0 && prerequisite < gEpochCount)
                        continue;
                    const RTSTechTreeNodeData* const other = GetData(prerequisite);
                    if (other != nullptr && (other->mHasNoEpoch || other->mDependsOnOutside)) {
                        data->mDependsOnOutside = true;
                        changed = true;
                        break;
                    }
                }
            }
        }
    }
}

void VHTechTree::UnloadAll()
{
    for (VHTechTreeEpoch& epoch : mEpochs)
        epoch.Unload();
    // The map would otherwise keep pointers to nodes whose data is gone. The epochs themselves
    // stay in the vector, empty.
    mPlacedNodes.clear();
}

// Goes through the researched events of the master tree and notes, by unit type, which
// technologies affect it and which one makes it obsolete. Needs the master tree, the scenario's
// events and the unit class table to be loaded.
void VHTechTree::BuildUnitClassInfo()
{
    sUnitClassInfo.clear();
    // The position of an effect type here is its number in mLists: type 17 goes to list 4.
    // IsLatestEffect has the same table, and the two must stay equal.
    static const long kListTypes[7] = {6, 15, 20, 16, 17, 18, 21};
    auto visit = [](VHTechTreeNode& node) {
        if (node.mData == nullptr)
            return;
        const long row = static_cast<long>(node.mData->mResearchedEvent);
        if (row <= 0 || row == kVHEventNone1 || row == kVHEventNone2 || !VHScenario().HasEvent(row))
            return;
        std::vector<VHScenarioEffect> effects;
        VHScenario().GetEventEffects(row, effects);
        for (const VHScenarioEffect& effect : effects) {
            // Names a technology rather than a unit class, so the class comes from the target's
            // record. If several technologies obsolete the same unit type, the last one visited
            // stays.
            if (effect.mType == 9) {
                VHTechTreeNode* const target = gTechTree.Get(effect.mTechnology);
                const long type = target != nullptr && target->mData != nullptr
                                      ? static_cast<long>(target->mData->mUnitClass)
                                      : -1;
                if (type >= 0 && static_cast<unsigned long>(type) < gUnitClassTableSize &&
                    gUnitClassTable[type] != nullptr)
                    sUnitClassInfo[static_cast<long>(gUnitClassTable[type]->mUnitType)]
                        .mObsoletedBy = node.GetID();
                continue;
            }
            for (long list = 0; list < 7; ++list) {
                if (effect.mType != kListTypes[list])
                    continue;
                const long type = effect.mUnitClass;
                if (type >= 0 && static_cast<unsigned long>(type) < gUnitClassTableSize &&
                    gUnitClassTable[type] != nullptr)
                    sUnitClassInfo[static_cast<long>(gUnitClassTable[type]->mUnitType)]
                        .mLists[list]
                        .push_back(node.GetID());
            }
        }
    };
    for (VHTechTreeEpoch& epoch : gTechTree.mEpochs) {
        // Technologies come before their epoch's own record, and the epochs in game order.
        // IsLatestEffect relies on this order of the ids to tell which effect is later.
        for (VHTechTreeNode& node : epoch.mTechnologies)
            visit(node);
        visit(epoch);
    }
}

// False if a later technology in the same list belongs to an epoch before the tree's start and was
// not taken out by the scenario editor. With the list 1005, 3010 and mStartEpoch 4, 1005 gives
// false, since 3010 lies in epoch 2, and 3010 gives true. Effect types without a list, a null tree
// and a technology not in the list give true.
bool VHTechTree::IsLatestEffect(VHTechTree* tree, long technology, long unitType, long effectType)
{
    static const long kListTypes[7] = {6, 15, 20, 16, 17, 18, 21};
    long list = -1;
    for (long i = 0; i < 7; ++i) {
        if (kListTypes[i] == effectType)
            list = i;
    }
    if (list < 0 || tree == nullptr)
        return true;
    const std::vector<long>& ids = sUnitClassInfo[unitType].mLists[list];
    bool after = false;
    for (const long id : ids) {
        if (after) {
            VHTechTreeNode* const node = tree->Get(id);
            if (node != nullptr && tree->GetEpochOf(id) < tree->mStartEpoch &&
                node->mScenEditorObsoleted == 0)
                return false;
        }
        // Set after the test, so that the technology is not compared with itself.
        after = after || id == technology;
    }
    return true;
}

// Research.

void VHTechTree::Research(long id, VHComplexUnit* unit)
{
    VHTechTreeEpoch* const epoch = GetEpoch(GetEpochOf(id));
    if (epoch == nullptr)
        return;
    // Read before the research, so that the point below goes to the epoch after the one current at
    // the call, even if the research moves mCurrentEpoch.
    const int64_t current = mCurrentEpoch;
    const long answer = epoch->Research(id, unit);
    if (answer != 0 && answer != 2)
        return;
    VHPlayer* const player = GetPlayer();
    if (id >= 0 && id < gEpochCount) {
        if (player != nullptr)
            player->mStatistics.Reset(kVHStatEpoch, 1);
        return;
    }
    const RTSTechTreeNodeData* const data = GetData(id);
    // Such a technology counts toward the next epoch: researched in epoch 3 it adds to epoch 4. In
    // the last epoch there is no next one and nothing is added.
    if (data != nullptr && data->mCountsTowardEpoch) {
        VHTechTreeEpoch* const next = GetEpoch(static_cast<long>(current + 1));
        if (next != nullptr)
            next->AddSOL();
    }
}

void VHTechTree::OnResearched(long id, VHComplexUnit*)
{
    VHPlayer* const player = GetPlayer();
    if (player == nullptr)
        return;
    player->EpochReached(id);
    player->mStatistics.Reset(kVHStatResearched, 1);
    // Loading a saved game must not announce its research again; the player's own bookkeeping
    // above is done in either case.
    if (VHMod().HandlesResearchCompleted() && !VHGameLayer().IsLoadingSavedGame())
        VHMod().AnnounceResearchCompleted(player, id);
}

// Tells whether a prerequisite still stands in the way while the starting technologies are being
// decided. Epochs, ids not found and technologies the scenario editor took out do not block; any
// other blocks until it is in mStartResearched.
bool VHTechTree::BlocksAtStart(long id) const
{
    if (id >= 0 && id < gEpochCount)
        return false;
    const VHTechTreeNode* const node = Get(id);
    return node != nullptr && node->mScenEditorObsoleted == 0 && mStartResearched.count(id) == 0;
}

bool VHTechTree::IsAvailableAtStart(const VHTechTreeNode* node) const
{
    if (node == nullptr || node->mData == nullptr)
        return false;
    for (const long prerequisite : node->mData->mPrerequisites) {
        if (BlocksAtStart(prerequisite))
            return false;
    }
    return true;
}

// Marks as met the prerequisites that will not be researched but do not block either. Bit i + 1
// belongs to prerequisite i. With the prerequisites 3 (an epoch) and 4010 (in mStartResearched),
// bit 1 is set and bit 2 is left as it is. Depends on mStartResearched, so it is meaningful only
// between DecideStartResearch and the clearing in ResearchToEpoch.
void VHTechTree::WaiveStartPrerequisites(VHTechTreeNode* node) const
{
    if (node == nullptr || node->mData == nullptr)
        return;
    const std::vector<long>& prerequisites = node->mData->mPrerequisites;
    if (node->mPrerequisiteBits.size() < prerequisites.size() + 1)
        node->mPrerequisiteBits.resize(prerequisites.size() + 1, 0);
    for (size_t i = 0; i < prerequisites.size(); ++i) {
        if (!BlocksAtStart(prerequisites[i]) && mStartResearched.count(prerequisites[i]) == 0)
            node->mPrerequisiteBits[i + 1] = 1;
    }
}

// Collects the technologies that count as researched when the game begins in this epoch. Those
// already researched enter at once; candidates enter when no prerequisite blocks them. A negative
// start leaves the set empty.
void VHTechTree::DecideStartResearch(long start)
{
    mStartResearched.clear();
    if (start < 0)
        return;
    std::vector<VHTechTreeNode*> candidates;
    for (long e = 0; e <= start && e < static_cast<long>(mEpochs.size()); ++e) {
        for (VHTechTreeNode& node : mEpochs[static_cast<size_t>(e)].mTechnologies) {
            if (node.mResearched != 0)
                mStartResearched.insert(node.GetID());
            else if (node.IsResearchedAtStart(e == start))
                candidates.push_back(&node);
        }
    }
    // One candidate may open the way for another that was already passed over, so the passes
    // repeat until nothing is added. Candidates that require each other stay out.
    for (bool added = true; added;) {
        added = false;
        for (VHTechTreeNode* const node : candidates) {
            if (mStartResearched.count(node->GetID()) != 0 || !IsAvailableAtStart(node))
                continue;
            mStartResearched.insert(node->GetID());
            added = true;
        }
    }
}

// Brings the tree to the given epoch: earlier epochs are unlocked and researched whole, then the
// epoch itself, then its technologies of the starting kind. The earlier epochs are gone through
// from 0 on each call, also when AdvanceEpoch moves by a single epoch.
void VHTechTree::ResearchToEpoch(long start)
{
    gEventsEnabled = false;
    // Comes before any unlocking, because the set is decided from the research state as it was on
    // entry.
    DecideStartResearch(start);
    VHTechTreeEpoch* const startEpoch = GetEpoch(start);
    if (startEpoch != nullptr) {
        if (start == 0) {
            startEpoch->Unlock();
            startEpoch->ResearchSelf();
        } else {
            for (long i = 0; i < start; ++i) {
                mEpochs[static_cast<size_t>(i)].Unlock();
                mEpochs[static_cast<size_t>(i)].ResearchAll(true);
            }
            startEpoch->Unlock();
            startEpoch->ResearchSelf();
        }
        startEpoch->ResearchKind(kVHTechKindAtStart, true);
        if (IsLocal()) {
            // The name texts are numbered by stable id, whereas start is a game index. With the
            // order 0 2 1 3, index 1 shows the name at offset 2.
            mEpochNameID = kVHEpochNameText + VHEpochStableID(start);
            VHPresentation().ShowEpochName();
            VHPresentation().RedrawCurrentForm();
        }
    }
    mStartResearched.clear();
    VHGameLayer().LogStartState(GetPlayer(), start);
    gEventsEnabled = true;
}

// Does nothing past mEndEpoch or the last epoch. From -1 it enters epoch 0 without setting the
// statistic. mCurrentEpoch is already the new epoch when the research runs.
void VHTechTree::AdvanceEpoch()
{
    const int64_t next = mCurrentEpoch + 1;
    if (next < 0 || next >= static_cast<int64_t>(mEpochs.size()) || next > mEndEpoch)
        return;
    const int64_t previous = mCurrentEpoch;
    mCurrentEpoch = next;
    VHPlayer* const player = GetPlayer();
    if (previous != -1 && player != nullptr)
        player->mStatistics.Set(kVHStatEpoch, static_cast<long>(next));
    ResearchToEpoch(static_cast<long>(next));
}

// Does not go back to an earlier epoch, but the current one is accepted and its research runs
// again. Unlike AdvanceEpoch it does not look at mEndEpoch.
void VHTechTree::SetEpoch(long epoch)
{
    if (epoch < 0 || epoch >= static_cast<long>(mEpochs.size()) || epoch < mCurrentEpoch)
        return;
    mCurrentEpoch = epoch;
    VHPlayer* const player = GetPlayer();
    if (epoch != 0 && player != nullptr)
        player->mStatistics.Set(kVHStatEpoch, epoch);
    ResearchToEpoch(epoch);
}

// Only sets the range and the statistic: nothing is researched, the values are not checked, and
// the current epoch may move backwards.
void VHTechTree::ResetEpochRange(long start, long end)
{
    mStartEpoch = start;
    mEndEpoch = end;
    mCurrentEpoch = start;
    VHPlayer* const player = GetPlayer();
    if (player != nullptr)
        player->mStatistics.Set(kVHStatEpoch, start);
}

void VHTechTree::MakeObsolete(long id)
{
    VHTechTreeEpoch* const epoch = GetEpoch(GetEpochOf(id));
    if (epoch != nullptr)
        epoch->MakeObsolete(id);
}

void VHTechTree::ObsoleteOutdatedNodes()
{
    for (long e = 0; e <= mCurrentEpoch && e < static_cast<long>(mEpochs.size()); ++e)
        mEpochs[static_cast<size_t>(e)].ObsoleteOutdatedNodes();
}

void VHTechTree::SetPrerequisite(long technology, long prerequisite)
{
    VHTechTreeEpoch* const epoch = GetEpoch(GetEpochOf(technology));
    if (epoch != nullptr)
        epoch->SetPrerequisite(technology, prerequisite);
}

// The mod names the technologies that depend on this one; each is told that the prerequisite is
// met. A dependent whose epoch does not exist is ignored by SetPrerequisite.
void VHTechTree::TellModDependents(long id)
{
    std::vector<long> dependents;
    VHMod().GetDependents(id, dependents);
    for (const long dependent : dependents) {
        SetPrerequisite(dependent, id);
        VHGameLayer().LogTold(GetPlayer(), dependent, id);
    }
}

void VHTechTree::SetNodeAvailable(long id, bool available)
{
    VHTechTreeNode* const node = Get(id);
    if (node != nullptr)
        node->mAvailable = available ? 1 : 0;
}

void VHTechTree::UpdateInterface(bool showEpochName)
{
    if (!IsLocal())
        return;
    if (showEpochName) {
        mEpochNameID = kVHEpochNameText + VHEpochStableID(static_cast<long>(mCurrentEpoch));
        VHPresentation().ShowEpochName();
    }
    VHPresentation().RedrawCurrentForm();
}

// Adds the cost of a technology, of the technology behind its first producer and of its
// prerequisites, recursively. The walk stops at a technology that is researched or not available,
// so what lies behind it is not added either. path holds the current branch only, so a technology
// reached by two branches is added for each.
void VHTechTree::SumCostsWalk(long id, long producer, long* costs, std::vector<long>& path)
{
    if (id < 0 || id > 99999)
        return;
    for (const long visited : path) {
        if (visited == id)
            return; // a prerequisite cycle: this technology is already being costed
    }
    VHTechTreeNode* const node = Get(id);
    if (node == nullptr || !node->GetIsAvailable() || node->mResearched != 0)
        return;
    path.push_back(id);
    // The indexes 2 to 6 are written, so costs needs room for at least seven elements.
    for (long r = 2; r <= 6; ++r)
        costs[r] += node->GetCost(r, producer, 1.0f);
    const long firstProducer = node->GetUnitClass(0);
    const long maker = firstProducer >= 0 &&
                               static_cast<unsigned long>(firstProducer) < gUnitClassTableSize &&
                               gUnitClassTable[firstProducer] != nullptr
                           ? static_cast<long>(gUnitClassTable[firstProducer]->mTechnology)
                           : kVHNoTechnology;
    VHTechTreeNode* const makerNode = Get(maker);
    if (makerNode != nullptr && makerNode->mData != nullptr &&
        !makerNode->mData->mProducers.empty()) {
        const long makerProducer = makerNode->GetUnitClass(0);
        const long makerOfMaker =
            makerProducer >= 0 && static_cast<unsigned long>(makerProducer) < gUnitClassTableSize &&
                    gUnitClassTable[makerProducer] != nullptr
                ? static_cast<long>(gUnitClassTable[makerProducer]->mTechnology)
                : kVHNoTechnology;
        // If the producer is itself made by what this technology provides, it is left out with its
        // whole cost. The check of path alone would stop only on coming back to this id, after the
        // producer had been added.
        if (makerOfMaker != id)
            SumCostsWalk(maker, producer, costs, path);
    }
    if (node->mData != nullptr) {
        const std::vector<long> prerequisites = node->mData->mPrerequisites;
        for (const long prerequisite : prerequisites)
            SumCostsWalk(prerequisite, producer, costs, path);
    }
    path.pop_back();
}

// Adds to what costs already holds, so the caller has to clear the array first.
void VHTechTree::SumCosts(long id, long producer, long* costs)
{
    std::vector<long> path;
    SumCostsWalk(id, producer, costs, path);
}

void VHTechTree::GetChecksum(ESChecksum& checksum) const
{
    // Every technology id in the order GetNodeIDs lists them, then every epoch's id, each weighted
    // by its place in that list. A technology at its regular place is the node its id finds; any
    // other is looked up as the checksum's readers would look it up.
    VHTechTree* const self = const_cast<VHTechTree*>(this);
    int64_t weight = gEpochCount;
    uint64_t sum = 0;
    // The state is 1 for researched, 2 for obsolete and 3 for both. With 14 epochs, a first
    // technology 1000 that is researched adds 14 * 1000 * 1 = 14000, and a second, 1001, that is
    // obsolete adds 15 * 1001 * 2 = 30030. A state of 0 adds nothing but still uses up a weight.
    auto add = [&](long id, bool researched, bool obsolete) {
        const uint64_t state = (researched ? 1u : 0u) + (obsolete ? 2u : 0u);
        sum += static_cast<uint64_t>(weight) * static_cast<uint64_t>(id) * state;
        ++weight;
    };
    for (size_t e = 0; e < mEpochIndex.size(); ++e) {
        const VHTechTreeEpoch& epoch = *mEpochIndex[e];
        const std::vector<VHTechTreeNode>& nodes = epoch.mTechnologies;
        // The ids of the epoch's regular places: id / 1000 - 1 == e, at position id - first.
        const int64_t low = (static_cast<int64_t>(e) + 1) * 1000;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const VHTechTreeNode& node = nodes[i];
            const long id = node.GetID();
            if (id <= gEpochCount)
                continue;
            // Spares the lookup for a node that stands where its id says: in the epoch at index 2,
            // id 3012 at position 12 when mFirstNodeID is 3000.
            const bool regular =
                id >= low && id < low + 1000 && id - epoch.mFirstNodeID == static_cast<int64_t>(i);
            if (regular) {
                // The obsolete test is written out here, while the lookup branch asks
                // GetIsObsolete. The two have to agree, or the sum would depend on where a node is
                // stored.
                add(id, node.mResearched != 0,
                    node.mObsolete != 0 || node.mObsoleteEpoch < mCurrentEpoch);
                continue;
            }
            const VHTechTreeNode* const found = self->Get(id);
            if (found == nullptr) {
                ESVerify(__FILE__, __LINE__, "GetTechIDState(id)");
                continue;
            }
            add(id, found->mResearched != 0, found->GetIsObsolete());
        }
    }
    for (const VHTechTreeEpoch& epoch : mEpochs) {
        if (epoch.mData == nullptr) // a tree never loaded has no epoch records
            continue;
        const VHTechTreeNode* const found = self->Get(epoch.GetID());
        if (found == nullptr) {
            ESVerify(__FILE__, __LINE__, "GetTechIDState(id)");
            continue;
        }
        add(epoch.GetID(), found->mResearched != 0, found->GetIsObsolete());
    }
    checksum.AddChecksum(UString("VHTechTree"), static_cast<unsigned long>(sum));
}

// Searches the master tree, not the tree of a player, so the research state in the node is the
// master's.
VHTechTreeNode* VHTechTreeFindNode(long id)
{
    return gTechTree.Get(id);
}
