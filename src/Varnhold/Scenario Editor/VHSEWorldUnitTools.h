// The unit page's tools that change the world: placing from the ghosts, moving and deleting go
// to the editor's place, move and delete actions; turning goes to the rotation of the selected
// units. Walls and gates are still recorded only (by the stand-in's lines).
#pragma once

#include "VHSEUnitTools.h"

class VHSEAMoveUnit;
class VHSEAPlaceUnit;
class VHSESelection;

class VHSEWorldUnitTools : public VHSEUnitToolStandIn
{
public:
    explicit VHSEWorldUnitTools(VHSESelection* selection);
    ~VHSEWorldUnitTools() override;
    VHSEWorldUnitTools(const VHSEWorldUnitTools&) = delete;
    VHSEWorldUnitTools& operator=(const VHSEWorldUnitTools&) = delete;

    void PlaceUnit(long unitType, long player, const GE2DPoint& point, float angle) override;
    void PickUp(long unitID) override;
    void PutDown(const GE2DPoint& point) override;
    void CancelMove() override;
    bool IsCarrying() const override;
    void DeleteUnits(const std::vector<long>& unitIDs) override;

    VHSEAPlaceUnit& GetPlaceTool() { return *mPlace; }
    VHSEAMoveUnit& GetMoveTool() { return *mMove; }

private:
    VHSESelection* const mSelection;
    VHSEAPlaceUnit* const mPlace;
    VHSEAMoveUnit* const mMove;
    GE2DPoint mLastPoint;
};
