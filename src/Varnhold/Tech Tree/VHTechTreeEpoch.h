// An epoch of a tech tree: itself a node (researching it advances into it) that owns the nodes of
// its technologies, found by position from its first node id. Its SOL count of researched counting
// technologies of the previous epoch opens it.
#pragma once

#include <string>
#include <vector>

#include "VHTechTreeNode.h"

class VHTechTreeEpoch : public VHTechTreeNode
{
public:
    VHTechTreeEpoch() = default;
    VHTechTreeEpoch(const VHTechTreeEpoch& other) = default;
    ~VHTechTreeEpoch() override;
    VHTechTreeEpoch& operator=(const VHTechTreeEpoch& other);
    // The own bodies of the destructor and the copy, which they reach through their overridable
    // slots.
    void DestroyBase();
    VHTechTreeEpoch& AssignBase(const VHTechTreeEpoch& other);

    bool GetIsAvailable() const override;
    bool GetIsObsolete() const override;
    long GetCost(long resource, long producer, float multiplier) const override;
    long GetBuildTime() const override;
    void LoadMedia(VHPlayer* player) override;
    long ResearchNode() override;
    long ResearchNode(VHComplexUnit* unit) override;
    void UnloadMedia(VHPlayer* player) override;
    void LoadMediaOfKind(long kind);
    void UnloadMediaOfKind(long kind);

    // Reads the epoch record, its producers and its technologies (master tree only).
    ESResult Load(FSFile& file, VHTechTree* tree);
    void Unload();

    VHTechTreeNode* Get(long id);
    VHTechTreeNode* FindNode(long id);
    void IndexPlacedNodes();
    void GetNodeIDs(std::vector<long>& ids) const;
    void Unlock();
    void UpdateAvailability();
    void AddSOL();
    long GetCurrentSOL() const { return static_cast<long>(mSOLCount); }
    long Research(long id, VHComplexUnit* unit);
    void ResearchSelf();
    void ResearchAll(bool unused);
    void ResearchKind(long kind, bool unused);
    void MakeObsolete(long id);
    void ObsoleteOutdatedNodes();
    void SetPrerequisite(long technology, long prerequisite);
    // The saved chunk: the SOL count.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);

    std::vector<VHTechTreeNode> mTechnologies;
    std::vector<long> mMediaClasses;
    int64_t mRequiredSOL = 0;
    int64_t mFirstNodeID = 0;
    int64_t mSOLCount = 0;
    int64_t mNextEpoch = -1;
    std::string mLabelKey;
    uint8_t mSOLCounting = 0;

    // The epoch's own bodies of its overridable functions, which their slots call unless a mod
    // replaced them.
    ESResult LoadBase(FSFile& file, VHTechTree* tree);
    void UnloadBase();
    VHTechTreeNode* GetBase(long id);
    void IndexPlacedNodesBase();
    void GetNodeIDsBase(std::vector<long>& ids) const;
    void LoadMediaBase(VHPlayer* player);
    void LoadMediaOfKindBase(long kind);
    void UnloadMediaOfKindBase(long kind);
    long ResearchNodeBase();
    long ResearchNodeByBase(VHComplexUnit* unit);
    void UnlockBase();
    void UpdateAvailabilityBase();
    long ResearchBase(long id, VHComplexUnit* unit);
    void ResearchSelfBase();
    void ResearchAllBase(bool unused);
    void ResearchKindBase(long kind, bool unused);
    void MakeObsoleteBase(long id);
    void ObsoleteOutdatedNodesBase();
    void SetPrerequisiteBase(long technology, long prerequisite);
};
