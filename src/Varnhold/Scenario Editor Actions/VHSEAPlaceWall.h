// The unit page's wall and gate tools: a wall segment is laid as finished pieces at no cost along
// its line by the wall class of the technology, and a gate replaces five level pieces of a wall
// (the editor is paused: no game message is sent). Each queued segment or gate holds one use of
// its class's media, released once after its run or when the tool goes with it still queued.
#pragma once

#include <vector>

#include "GE2DPoint.h"
#include "VHAction.h"

struct VHSEAPlaceWallEntry
{
    GE2DPoint mFrom;
    GE2DPoint mTo;
    long mPlayerIndex = 0;
    long mTechnology = 0;
};

struct VHSEAPlaceGateEntry
{
    long mTileX = 0;
    long mTileY = 0;
    long mPlayerIndex = 0;
    long mTechnology = 0;
    long mOrientation = 0;
};

// The unit type the technology's node names in the master tech tree (0 when none).
long VHSETechnologyClass(long technology);

class VHSEAPlaceWall : public VHAction
{
public:
    VHSEAPlaceWall() = default;
    ~VHSEAPlaceWall() override;
    VHSEAPlaceWall(const VHSEAPlaceWall&) = delete;
    VHSEAPlaceWall& operator=(const VHSEAPlaceWall&) = delete;

    void Virtual4() override;
    void Virtual8() override {}
    void Place(const GE2DPoint& from, const GE2DPoint& to, long playerIndex, long technology);
    long GetMediaUses() const { return mMediaUses; }

private:
    std::vector<VHSEAPlaceWallEntry> mQueue;
    long mMediaUses = 0;
};

class VHSEAPlaceGate : public VHAction
{
public:
    VHSEAPlaceGate() = default;
    ~VHSEAPlaceGate() override;
    VHSEAPlaceGate(const VHSEAPlaceGate&) = delete;
    VHSEAPlaceGate& operator=(const VHSEAPlaceGate&) = delete;

    void Virtual4() override;
    void Virtual8() override {}
    // Queued (and posted) unless a ghost of the world stands on an illegal spot.
    bool Place(long x, long y, long playerIndex, long technology, long orientation);
    long GetMediaUses() const { return mMediaUses; }

private:
    std::vector<VHSEAPlaceGateEntry> mQueue;
    long mMediaUses = 0;
};
