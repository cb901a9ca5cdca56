// A technology of a player's tech tree, as far as the database and the unit classes use it: the
// media that the technology brings, loaded and released for one player, and its id, kind and epoch.
#pragma once

class VHPlayer;

class VHTechTreeNode
{
public:
    virtual ~VHTechTreeNode() = default;

    virtual void LoadMedia(VHPlayer* player) { (void)player; }
    virtual void UnloadMedia(VHPlayer* player) { (void)player; }

    // The node's id, its kind (5: a calamity) and the id of the epoch it belongs to.
    virtual long GetID() const { return -1; }
    virtual long GetKind() const { return 0; }
    virtual long GetEpochID() const { return 0; }
};

// The node of a technology or epoch id in the game's master tech tree; no node while the tree is
// not built.
inline VHTechTreeNode* VHTechTreeFindNode(long id)
{
    (void)id;
    return nullptr;
}
