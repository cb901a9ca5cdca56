// A tech tree made in memory for the tests of what reads or changes players' trees: a few epochs
// with one technology per unit class, copied for players as the game copies the master tree.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"

namespace VHTechTreeTest {

// A tech tree of a few epochs with one technology per class; every class's technology id is set
// to its node. Trees made for players share the records, which live as long as this object.
class Tree
{
public:
    explicit Tree(long epochs) : mEpochs(static_cast<size_t>(epochs))
    {
        mSavedReached = gTechTree.mReachedEpochCount;
        // The epoch numbering reads the master tree's count: the standard numbers stay the
        // indices.
        gTechTree.mReachedEpochCount = 15;
    }
    ~Tree() { gTechTree.mReachedEpochCount = mSavedReached; }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // A technology of the epoch making the class; `listed` are the classes on its node.
    RTSTechTreeNodeData& Add(long epoch, VHUnitClass* unitClass, long kind = 0,
                             const std::vector<long>& listed = {})
    {
        std::vector<RTSTechTreeNodeData*>& nodes = mEpochs[static_cast<size_t>(epoch)];
        mData.emplace_back();
        RTSTechTreeNodeData& data = mData.back();
        data.mID = (epoch + 1) * 1000 + static_cast<long>(nodes.size());
        data.mMakesUnit = true;
        data.mUnitClass = unitClass->mUnitType;
        data.mKind = kind;
        data.mProducers = listed;
        unitClass->mTechnology = data.mID;
        nodes.push_back(&data);
        return data;
    }
    // A tree for the player in the epoch; the player owns it.
    void GiveTo(VHPlayer* player, long currentEpoch)
    {
        VHTechTree* const tree = new VHTechTree();
        tree->mEpochs.resize(mEpochs.size());
        // The index is built again below: the constructed tree's may name epochs just dropped.
        tree->mEpochIndex.clear();
        for (size_t e = 0; e < mEpochs.size(); ++e) {
            VHTechTreeEpoch& epoch = tree->mEpochs[e];
            mData.emplace_back();
            epoch.mData = &mData.back();
            epoch.mNodeID = static_cast<int64_t>(e);
            epoch.mFirstNodeID = static_cast<int64_t>(e + 1) * 1000;
            epoch.mTechnologies.resize(mEpochs[e].size());
            for (size_t k = 0; k < mEpochs[e].size(); ++k) {
                VHTechTreeNode& node = epoch.mTechnologies[k];
                node.mData = mEpochs[e][k];
                node.mNodeID = mEpochs[e][k]->mID;
                node.mEpoch = static_cast<int64_t>(e);
                node.mAvailable = 1;
                node.mTree = tree;
            }
            tree->mEpochIndex.push_back(&epoch);
        }
        tree->mCurrentEpoch = currentEpoch;
        tree->mPlayer = player;
        delete player->mTechTree;
        player->mTechTree = tree;
    }

private:
    std::vector<std::vector<RTSTechTreeNodeData*>> mEpochs;
    std::deque<RTSTechTreeNodeData> mData;
    int64_t mSavedReached = 0;
};

} // namespace VHTechTreeTest
