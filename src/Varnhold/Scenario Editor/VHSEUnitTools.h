// The tools through which the unit page changes the world: placing a class, a wall or a gate,
// picking units up and putting them down, turning and deleting units. The page only decides what
// the designer asked for and hands it on; the tools post the actions that change the world under
// its write lock. Until the world-changing tools are built, the page drives the recording stand-in
// here, which keeps a line for each request and changes nothing.
#pragma once

#include <string>
#include <vector>

#include "GE2DPoint.h"

class VHSEUnitTools
{
public:
    virtual ~VHSEUnitTools() = default;

    // A unit of the class for the player at the window point, turned by the angle (radians).
    virtual void PlaceUnit(long unitType, long player, const GE2DPoint& point, float angle) = 0;
    // A wall of the technology from one map point to another.
    virtual void PlaceWall(const GE2DPoint& from, const GE2DPoint& to, long player,
                           long technology) = 0;
    // A gate of the technology into the wall at the tile, in the orientation.
    virtual void PlaceGate(long x, long y, long player, long technology, long orientation) = 0;
    // The unit is carried until it is put down or the carrying is cancelled.
    virtual void PickUp(long unitID) = 0;
    virtual void PutDown(const GE2DPoint& point) = 0;
    // The carried units are deleted.
    virtual void CancelMove() = 0;
    virtual bool IsCarrying() const = 0;
    // The units are turned to the yaw.
    virtual void RotateUnits(const std::vector<long>& unitIDs, float yaw) = 0;
    // The units are deleted (a gate the designer takes up again among them).
    virtual void DeleteUnits(const std::vector<long>& unitIDs) = 0;
};

class VHSEUnitToolStandIn : public VHSEUnitTools
{
public:
    void PlaceUnit(long unitType, long player, const GE2DPoint& point, float angle) override;
    void PlaceWall(const GE2DPoint& from, const GE2DPoint& to, long player,
                   long technology) override;
    void PlaceGate(long x, long y, long player, long technology, long orientation) override;
    void PickUp(long unitID) override;
    void PutDown(const GE2DPoint& point) override;
    void CancelMove() override;
    bool IsCarrying() const override { return !mCarried.empty(); }
    void RotateUnits(const std::vector<long>& unitIDs, float yaw) override;
    void DeleteUnits(const std::vector<long>& unitIDs) override;

    // One line per request, in order ("place 7 by 1 at 300,200 turned 79", "delete 4 5", ...).
    std::vector<std::string> mLog;

private:
    std::vector<long> mCarried;
};
