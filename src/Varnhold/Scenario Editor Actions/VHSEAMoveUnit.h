// The unit page's move tool: a picked-up unit (with every part linked behind it) leaves the map
// and a ghost of its class follows the pointer; putting it down on a legal spot sets each part
// where its ghost stands (a building's footprint offset by half its size, a flyer at its cruise
// height, boarding a transport of its owner under the pointer); cancelling deletes the carried
// units. The moved units keep their ids. The editor is paused: no game message is sent.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "GETransformation.h"
#include "VHAction.h"

class VHComplexUnit;
class VHSESelection;
class VHUnit;

struct VHSEAMoveUnitEntry
{
    GETransformation mTransformation;
    VHUnit* mUnit = nullptr;             // counted
    VHComplexUnit* mContainer = nullptr; // counted
    int64_t mTileX = 0;
    int64_t mTileY = 0;
    float mYaw = 0.0f;
};

class VHSEAMoveUnit : public VHAction
{
public:
    explicit VHSEAMoveUnit(VHSESelection* selection) : mSelection(selection) {}
    ~VHSEAMoveUnit() override;
    VHSEAMoveUnit(const VHSEAMoveUnit&) = delete;
    VHSEAMoveUnit& operator=(const VHSEAMoveUnit&) = delete;

    void Virtual4() override;
    void Virtual8() override {}
    // Takes the unit of the id up (its ghost made at the point); nothing for an unknown id.
    void PickUp(uint64_t unitID, const GE2DPoint& point);
    // On a legal spot, records where each carried unit goes and posts the tool; false (still
    // carrying) on an illegal one.
    bool PutDown(VHUnit* underPointer);
    // The carried units are deleted.
    void Cancel();
    bool IsCarrying() const { return mCarrying; }
    const std::vector<VHSEAMoveUnitEntry>& GetEntries() const { return mEntries; }

private:
    void Clear();
    void TakeUp();
    void SetDown(VHSEAMoveUnitEntry& entry);

    // Forgotten (null) once the editor that owned it is gone.
    VHSESelection* mSelection;
    std::vector<VHSEAMoveUnitEntry> mEntries;
    GE2DPoint mPoint;
    bool mCarrying = false;
};
