// Helpers of the group tests: a formation that puts a fixed list of slots around its anchor (fewer
// slots than units leave the rest without one), a presentation that records the saved-group
// buttons it is asked to refresh, the auto-waypoints a unit was given, and group records as bytes.
#pragma once

#include <vector>

#include "FSMemoryFile.h"
#include "GE3DPoint.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGroup.h"
#include "VHUGLocation.h"
#include "VHUnitTestSupport.h"

namespace VHGroupSupport {

using Bytes = std::vector<unsigned char>;

// Slot k lies at the anchor plus offset k, for the first units only.
class OffsetFormation : public VHFormation
{
public:
    explicit OffsetFormation(std::vector<GE3DPoint> offsets)
        : VHFormation(kVHFormationShortLine), mOffsets(std::move(offsets))
    {}
    void Place(const std::vector<VHComplexUnit*>& units,
               std::vector<VHFormationSlot>& slots) override
    {
        slots.clear();
        ++mPlacements;
        for (size_t i = 0; i < units.size() && i < mOffsets.size(); ++i) {
            VHFormationSlot slot;
            slot.mPosition = GE3DPoint(mCenter.x + mOffsets[i].x, mCenter.y + mOffsets[i].y,
                                       mCenter.z + mOffsets[i].z);
            slot.mUnit = units[i];
            slots.push_back(slot);
        }
    }
    std::vector<GE3DPoint> mOffsets;
    long mPlacements = 0;
};

// The presentation, with the saved-group buttons it refreshed in order.
class GroupPresentation : public VHUnitTest::RecordingPresentation
{
public:
    void RefreshSavedGroup(long number) override { mButtons.push_back(number); }
    std::vector<long> mButtons;
};

// The locations of the auto-waypoint goals of the unit's order queue, front first.
inline std::vector<GE3DPoint> AutoWaypoints(const VHComplexUnit* unit)
{
    std::vector<GE3DPoint> points;
    for (VHUnitGoal* const goal : unit->GetQueueGoals(0)) {
        const VHUGLocation* const location = VHAsLocationGoal(goal);
        if (location != nullptr && location->mIsAutoWaypoint)
            points.push_back(location->mLocation);
    }
    return points;
}

// The groups a test makes, released when it ends (before the world that holds their units).
class GroupKeeper
{
public:
    GroupKeeper() = default;
    ~GroupKeeper()
    {
        for (VHGroup* const group : mGroups)
            group->Dereference();
    }
    GroupKeeper(const GroupKeeper&) = delete;
    GroupKeeper& operator=(const GroupKeeper&) = delete;
    template <class G>
    G* Keep(G* group)
    {
        mGroups.push_back(group);
        return group;
    }
    std::vector<VHGroup*> mGroups;
};

// A group's (or any record's) saved bytes, of the minor version given.
template <class G>
Bytes Record(const G& group, unsigned long minor = 0)
{
    FSMemoryFile file(256, true, 1);
    EXPECT_EQ(group.Save(0, minor, file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

// Loads the bytes into the group; the result of its Load.
template <class G>
ESResult Read(G& group, const Bytes& bytes, unsigned long minor = 0)
{
    FSMemoryFile file(256, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file.SetPosition(0, 0, false);
    return group.Load(0, minor, file);
}

} // namespace VHGroupSupport
