// A technology of a player's tech tree, as far as the database uses it: the media that the
// technology brings, loaded and released for one player.
#pragma once

class VHPlayer;

class VHTechTreeNode
{
public:
    virtual ~VHTechTreeNode() = default;

    virtual void LoadMedia(VHPlayer* player) { (void)player; }
    virtual void UnloadMedia(VHPlayer* player) { (void)player; }
};
