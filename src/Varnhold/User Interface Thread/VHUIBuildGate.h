// The gate tool of the main game form: while the form is in its gate placement state, the
// player's wall pieces that can take the gate are highlighted, a ghost gate follows the pointer
// over such a piece and one left release orders the gate and ends the placement; a right release
// ends it without an order. The tool orders nothing itself: the gate goes to the form's build
// action, which sends the game message.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "VHUIBuildWall.h"

class VHUIFMainGame;
class VHUnitClass;

class VHUIBuildGate
{
public:
    explicit VHUIBuildGate(VHUIFMainGame* form) : mForm(form) {}
    virtual ~VHUIBuildGate() = default;

    // Sets the form's state back to normal play, which ends the placement.
    virtual void Cancel();
    // Starts a placement for the player: the walls of mWallType that can take a gate light up.
    virtual void Initialize(long playerIndex);
    // Ends a placement: the highlights and ghosts go and the form chooses the cursor kind again.
    virtual void Terminate();
    // One input pass at the pointer (window pixels): the tile under it and the buttons.
    virtual void Update(const GE2DPoint& point);
    // Orders a gate at a tile with an orientation through the form.
    virtual void Build(const GE2DPoint& point, long orientation);

    // The pass on a tile already found.
    void Step(long x, long y, const GE2DPoint& point, const VHUIMouseButtons& buttons);
    // The highlights go and the world's ghosts are cleared.
    void ClearGhostUnits();

    VHUnitClass* mGateClass = nullptr;
    int64_t mLastX = -99;
    int64_t mLastY = -99;
    // The gate's technology; 100000 names none.
    int64_t mTechnology = 100000;
    // The unit type of the walls that can take the gate.
    int64_t mWallType = 0;
    // The orientation the last preview found.
    int64_t mOrientation = 2;
    int64_t mPlayerIndex = 0;

private:
    VHUIFMainGame* mForm;
};
