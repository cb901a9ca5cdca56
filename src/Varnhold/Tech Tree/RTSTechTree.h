// The engine bases of the tech tree: the node data record that the master tree loads and every
// player's copy shares, the node with its researched, obsolete and available flags, and the tree
// with the index of its player.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

constexpr long kVHResourceSlots = 7;

struct RTSTechTreeNodeData
{
    // Per producer unit type, the seven costs by resource index.
    std::map<long, std::array<int64_t, kVHResourceSlots>> mClassCosts;
    std::vector<long> mProducers;
    int64_t mCosts[kVHResourceSlots] = {};
    int64_t mCostResource = 0;
    int64_t mRequiredStatistic = 0;
    int64_t mDefaultUnitClass = 0;
    int64_t mCalamity = 0;
    int64_t mKind = 0;
    int64_t mID = 0;
    int64_t mResearchedEvent = 0;
    int64_t mObsoleteEvent = 0;
    int64_t mBuildTime = 0;
    std::vector<long> mPrerequisites;
    int64_t mUnitClass = 0;
    int64_t mRequiredStatisticValue = 0;
    int64_t mNameID = 0;
    int64_t mHotKey = 0;
    bool mMakesUnit = false;
    bool mCountsTowardEpoch = false;
    bool mShowInEditor = false;
    bool mObsoletedByDefault = false;
    bool mHasNoEpoch = false;
    bool mDependsOnOutside = false;
};

class RTSTechTreeNode
{
public:
    virtual ~RTSTechTreeNode() = default;
    virtual bool GetIsAvailable() const { return mAvailable != 0; }
    virtual bool GetIsObsolete() const { return mObsolete != 0; }

    // The record first, so that the flags end the object and a derived node's small fields can
    // share their word: a player's 17 trees are walked every checksum.
    RTSTechTreeNodeData* mData = nullptr;
    uint8_t mResearched = 0;
    uint8_t mObsolete = 0;
    uint8_t mAvailable = 0;
};

class RTSTechTree
{
public:
    virtual ~RTSTechTree() = default;
    virtual void SetPlayerIndex(long index) { mPlayerIndex = index; }

    int64_t mPlayerIndex = 0;
};
