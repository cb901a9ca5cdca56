/*
 * Runs the placement of a gate from highlighting the fitting walls to ordering the gate or giving
 * up. Update turns the pointer into a tile and hands it to Step, which reads the buttons and then
 * orders, cancels or previews. mWallType has to be set before Initialize and, like mPlayerIndex,
 * kept until the highlights are cleared, because ClearGhostUnits uses both to find them again.
 */
#include "VHUIBuildGate.h"

#include "VHALocalInput.h"
#include "VHGhostUnit.h"
#include "VHMapView.h"
#include "VHUCGate.h"
#include "VHUIFMainGame.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

void VHUIBuildGate::Cancel()
{
    if (mForm != nullptr)
        mForm->SetUIState(0);
}

void VHUIBuildGate::Initialize(const long playerIndex)
{
    mPlayerIndex = playerIndex;
    mLastX = -99;
    mLastY = -99;
    mOrientation = 2;
    VHHighlightGateWalls(playerIndex, static_cast<long>(mWallType));
}

void VHUIBuildGate::ClearGhostUnits()
{
    VHClearGateHighlights(static_cast<long>(mPlayerIndex), static_cast<long>(mWallType));
    if (gWorld != nullptr)
        gWorld->ClearGhostUnits();
}

void VHUIBuildGate::Terminate()
{
    ClearGhostUnits();
    if (mForm != nullptr)
        mForm->SetCursorKindHeld(false);
}

void VHUIBuildGate::Build(const GE2DPoint& point, const long orientation)
{
    if (mForm != nullptr)
        mForm->BuildGate(point, orientation);
}

void VHUIBuildGate::Update(const GE2DPoint& point)
{
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    VHPointUnitOrTileXY(point, tile, x, y, true);
    // A pointer over a wall piece means that piece's own tile.
    if (VHUnit* const picked = VHMapViewServices().PickUnit(point, false)) {
        const VHUnitClass* const unitClass = picked->GetUnitClass();
        if (unitClass != nullptr && unitClass->mIsWallPiece) {
            x = static_cast<long>(picked->mTileX);
            y = static_cast<long>(picked->mTileY);
        }
        // The picked unit comes with a hold that is given back for every kind of unit, and its
        // tile is read before that.
        picked->Release();
    }
    Step(x, y, point, VHUIMouseButtons::FromManager());
}

void VHUIBuildGate::Step(const long x, const long y, const GE2DPoint& point,
                         const VHUIMouseButtons& buttons)
{
    long orientation = static_cast<long>(mOrientation);
    // While the button is held nothing changes, so the ghost stays put until the release decides.
    // Left is tested before right, so a left release wins when both come in one pass.
    if (buttons.LeftDown())
        return;
    if (buttons.mLeftJustReleased) {
        // One release ends the placement, whether a gate was ordered or not.
        if (VHFindGateWall(U2DPoint<long>(x, y), orientation)) {
            mLastX = x;
            mLastY = y;
            // Build takes tile coordinates, while the preview below takes the pointer's own
            // position.
            Build(GE2DPoint(static_cast<float>(x), static_cast<float>(y)), orientation);
        }
        ClearGhostUnits();
        Cancel();
        return;
    }
    if (buttons.RightDown())
        return;
    if (buttons.mRightJustReleased) {
        ClearGhostUnits();
        Cancel();
        return;
    }
    if (x == mLastX && y == mLastY)
        return;
    if (VHFindGateWall(U2DPoint<long>(x, y), orientation)) {
        VHGhostUnit::CreateGate(0.0f, mGateClass, VHLocalPlayer());
        VHGhostUnit::PreviewGate(point, orientation);
        mOrientation = orientation;
    } else if (gWorld != nullptr) {
        // Clears the world's ghosts directly, not through this class's ClearGhostUnits, so the
        // wall highlights stay while the pointer is off a fitting piece.
        gWorld->ClearGhostUnits();
    }
}
