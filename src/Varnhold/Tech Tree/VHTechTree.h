// The tech tree: an ordered run of epochs, each holding its technologies. The master tree gTechTree
// loads once from dbtechtree and orders its epochs along their chain (which mods may change); every
// player owns a copy that shares the master's node records and keeps what that player researched,
// may research and has lost. The tree has no lock: player trees change on the simulation thread and
// on the user-interface thread under the world's write lock; the master is written only at start-up.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "RTSTechTree.h"
#include "VHTechTreeEpoch.h"

class ESChecksum;
class FSFile;
class FSFileSpec;
class UWideString;

extern long gEpochCount;

constexpr long kVHNoTechnology = 100000;
constexpr long kVHEpochNameText = 30145;
constexpr long kVHRandomEpochText = 30159;

// The technologies whose researched events change a unit type's model and sounds, and the one
// that makes its technology obsolete.
struct VHTechTreeUnitClassInfo
{
    std::vector<long> mLists[7];
    long mObsoletedBy = kVHNoTechnology;
};

class VHTechTree : public RTSTechTree
{
public:
    VHTechTree();
    ~VHTechTree() override;
    VHTechTree(const VHTechTree&) = delete;
    // The per-player copy: shares the node records of the source.
    VHTechTree& operator=(const VHTechTree& other);

    // Lookup of epoch and technology ids: a regular technology by arithmetic, anything else
    // through GetOther.
    VHTechTreeNode* Get(long id)
    {
        const long epochIndex = id / 1000 - 1;
        if (id >= gEpochCount && epochIndex >= 0 &&
            epochIndex < static_cast<long>(mEpochIndex.size())) {
            VHTechTreeEpoch& epoch = *mEpochIndex[static_cast<size_t>(epochIndex)];
            const int64_t position = id - epoch.mFirstNodeID;
            if (position >= 0 && position < static_cast<int64_t>(epoch.mTechnologies.size())) {
                VHTechTreeNode& node = epoch.mTechnologies[static_cast<size_t>(position)];
                if (node.mNodeID == id && node.mData != nullptr)
                    return &node;
            }
        }
        return GetOther(id);
    }
    const VHTechTreeNode* Get(long id) const { return const_cast<VHTechTree*>(this)->Get(id); }
    RTSTechTreeNodeData* GetData(long id);
    bool GetTechIDState(long id, bool& researched, bool& obsolete, bool& scenEditorObsoleted);
    long GetEpochOf(long id) const;
    void GetNodeIDs(std::vector<long>& ids) const;
    void GetEpochNodeIDs(long epoch, std::vector<long>& ids) const;
    VHPlayer* GetPlayer() const;
    void SetPlayer(VHPlayer* player);
    VHTechTreeEpoch* GetEpoch(long index);
    long GetEpochCount() const { return static_cast<long>(mEpochs.size()); }

    // The master tree from an opened dbtechtree file; the file is opened, reopened and closed.
    ESResult Load(FSFileSpec& file);
    // Its own body, which the member reaches through its overridable slot.
    ESResult LoadBase(FSFileSpec& file);
    // The database start-up's reader of dbtechtree into gTechTree.
    static ESResult LoadMaster(FSFileSpec* file);
    static void BuildUnitClassInfo();
    static bool IsLatestEffect(VHTechTree* tree, long technology, long unitType, long effectType);
    void UnloadAll();

    // Research, availability and obsolescence.
    void Research(long id, VHComplexUnit* unit);
    void ResearchToEpoch(long epoch);
    void AdvanceEpoch();
    void SetEpoch(long epoch);
    void ResetEpochRange(long start, long end);
    void MakeObsolete(long id);
    void ObsoleteOutdatedNodes();
    void SetPrerequisite(long technology, long prerequisite);
    void TellModDependents(long id);
    void SetNodeAvailable(long id, bool available);
    void OnResearched(long id, VHComplexUnit* unit);
    bool IsAvailableAtStart(const VHTechTreeNode* node) const;
    bool BlocksAtStart(long id) const;
    void WaiveStartPrerequisites(VHTechTreeNode* node) const;
    void UpdateInterface(bool showEpochName);
    // Adds to entries 2 to 6 what it still takes to get the technology.
    void SumCosts(long id, long producer, long* costs);
    void GetChecksum(ESChecksum& checksum) const;

    // The saved chunk.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    void ApplySavedState(bool applyScenEditorObsoleted, bool applyResearch);
    void ApplySavedResearch();
    void ApplySavedScenEditorObsoleted();

    // Epoch numbering of saved games.
    static long GetSavedEpochCount();
    static long GetSavedEpochNumber(long saved);
    // GetSavedEpochNumber of every saved position below count, into numbers[0 .. count).
    static void GetSavedEpochNumbers(long count, long* numbers);
    static void GetEpochName(long epoch, UWideString& name);
    static long GetEpochNameID(long epoch);
    static ESResult ReadSavedEpochs(FSFile& file, long count, unsigned long minor);
    static ESResult WriteSavedEpochs(FSFile& file);

    long GetCurrentEpoch() const { return static_cast<long>(mCurrentEpoch); }
    long GetStartEpoch() const { return static_cast<long>(mStartEpoch); }
    long GetEndEpoch() const { return static_cast<long>(mEndEpoch); }
    bool IsLocal() const;

    std::deque<VHTechTreeEpoch> mEpochs;
    // The epochs by game index, rebuilt whenever the sequence changes: a lookup indexes it
    // directly.
    std::vector<VHTechTreeEpoch*> mEpochIndex;
    std::vector<long> mResearchedToApply;
    std::vector<long> mObsoleteToApply;
    std::vector<long> mScenEditorObsoletedToApply;
    std::set<long> mStartResearched;
    std::map<long, VHTechTreeNode*> mPlacedNodes;
    std::vector<long> mEpochOrder;
    int64_t mReachedEpochCount = 0;
    std::vector<std::pair<long, long>> mSavedSOL;
    VHPlayer* mPlayer = nullptr;
    int64_t mCurrentEpoch = 0;
    int64_t mStartEpoch = 0;
    int64_t mEndEpoch = 0;
    int64_t mLaterTechDelay = 1;
    int64_t mBackgroundMedia = 0;
    int64_t mEpochNameID = kVHEpochNameText;
    bool mLoadedFromSavedGame = false;

    static std::map<long, VHTechTreeUnitClassInfo> sUnitClassInfo;
    static std::vector<long> sSavedEpochs;

private:
    VHTechTreeNode* GetOther(long id);
    void IndexEpochs();
    ESResult LoadBlocks(FSFileSpec& file, long count);
    void OrderEpochs(FSFileSpec& file);
    void NumberEpochReferences();
    void FindTechsOutsideEpochs();
    void RebuildPlacedNodes();
    void DecideStartResearch(long epoch);
    void SumCostsWalk(long id, long producer, long* costs, std::vector<long>& path);
};

extern VHTechTree gTechTree;
extern long gEpochCount;
extern long gEpochChoiceCount;
extern bool gEventsEnabled;

// The node of an id in the master tree, or null.
VHTechTreeNode* VHTechTreeFindNode(long id);
