// The unit page's tools that change the world: placing from the ghosts, walls, gates, moving,
// turning and deleting go to the editor's actions, which change the world under its write lock.
// Each request is also kept as a line of the recording tools it builds on.
#pragma once

#include "VHSEUnitTools.h"

class VHSEAMoveUnit;
class VHSEAPlaceGate;
class VHSEAPlaceUnit;
class VHSEAPlaceWall;
class VHSEARotateUnits;
class VHSESelection;

class VHSEWorldUnitTools : public VHSEUnitToolStandIn
{
public:
    explicit VHSEWorldUnitTools(VHSESelection* selection);
    ~VHSEWorldUnitTools() override;
    VHSEWorldUnitTools(const VHSEWorldUnitTools&) = delete;
    VHSEWorldUnitTools& operator=(const VHSEWorldUnitTools&) = delete;

    void PlaceUnit(long unitType, long player, const GE2DPoint& point, float angle) override;
    void PlaceWall(const GE2DPoint& from, const GE2DPoint& to, long player,
                   long technology) override;
    void PlaceGate(long x, long y, long player, long technology, long orientation) override;
    void PickUp(long unitID) override;
    void PutDown(const GE2DPoint& point) override;
    void CancelMove() override;
    bool IsCarrying() const override;
    // The page hands only units that can turn; the action turns the selection's.
    void RotateUnits(const std::vector<long>& unitIDs, float yaw) override;
    void DeleteUnits(const std::vector<long>& unitIDs) override;

    VHSEAPlaceUnit& GetPlaceTool() { return *mPlace; }
    VHSEAMoveUnit& GetMoveTool() { return *mMove; }

private:
    VHSESelection* const mSelection;
    VHSEAPlaceUnit* const mPlace;
    VHSEAMoveUnit* const mMove;
    VHSEAPlaceWall* const mWall;
    VHSEAPlaceGate* const mGate;
    VHSEARotateUnits* const mRotate;
    GE2DPoint mLastPoint;
};
