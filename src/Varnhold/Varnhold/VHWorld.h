// The game world: the one concrete world over the engine world, owning the map. The global gWorld
// names the world of the running program (null until one is made).
#pragma once

#include "RTSWorld.h"

class VHWorld : public RTSWorld
{
public:
    VHWorld() = default;
    ~VHWorld() override = default;

    void ResortUnit(RTSUnit* unit) override;
    void CameraChanged(const GETransformation& transformation) override;
    void PlaceQueuedUnits() override;
    void GameSpeedChanged() override;

    // The player of this machine (the world's current player), or null.
    VHPlayer* GetCurrentPlayer() const { return mCurrentPlayer; }
    void SetCurrentPlayer(VHPlayer* player) { mCurrentPlayer = player; }
    VHMap* GetMap() const { return mMap; }
    // Replaces the map (the world owns it; the old one is deleted).
    void SetMap(VHMap* map);

private:
    VHPlayer* mCurrentPlayer = nullptr;
};

extern VHWorld* gWorld;
