/*
 * Turns each input pass into wall orders or a ghost preview. Update finds the tile under the
 * pointer and hands it with the buttons to Step, which places a point, cancels, or rebuilds the
 * preview. mState, mStart and mEnd carry the placement from pass to pass, so Initialize has to
 * reset them before a new one.
 */
#include "VHUIBuildWall.h"

#include <cmath>

#include "GEViewport.h"
#include "ISEntity.h"
#include "TSCriticalSection.h"
#include "UIManager.h"
#include "VHMapView.h"
#include "VHUIFMainGame.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {
GE2DPoint TileCentre(long x, long y)
{
    // The half keeps the point clear of tile borders: tile (3, 7) gives (3.5, 7.5), which floors
    // back to (3, 7).
    return GE2DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

bool OnTile(const GE2DPoint& point, long x, long y)
{
    // A plain cast rounds towards zero and would put -0.5 on tile 0; floor puts it on tile -1.
    return static_cast<long>(std::floor(point.x)) == x &&
           static_cast<long>(std::floor(point.y)) == y;
}
} // namespace

VHUIMouseButtons VHUIMouseButtons::FromManager()
{
    VHUIMouseButtons buttons;
    if (ISEntity* const left = UIManager::sLMouseButton) {
        buttons.mLeftJustPressed = left->JustPressed();
        buttons.mLeftHeld = left->GetValue() != 0;
        buttons.mLeftJustReleased = left->JustUnpressed();
    }
    if (ISEntity* const right = UIManager::sRMouseButton) {
        buttons.mRightJustPressed = right->JustPressed();
        buttons.mRightHeld = right->GetValue() != 0;
        buttons.mRightJustReleased = right->JustUnpressed();
    }
    return buttons;
}

void VHUIBuildWall::Cancel()
{
    if (mForm != nullptr)
        mForm->SetUIState(0);
}

void VHUIBuildWall::Initialize(const long playerIndex)
{
    // -99 lies on no tile with coordinates from 0 up, so OnTile cannot match before a point is
    // set.
    mStart = GE2DPoint(-99.0f, -99.0f);
    mEnd = GE2DPoint(-99.0f, -99.0f);
    mState = 0;
    mPlayerIndex = playerIndex;
    mPreview.clear();
}

void VHUIBuildWall::Terminate()
{
    if (mForm != nullptr)
        mForm->SetCursorKindHeld(false);
}

void VHUIBuildWall::Build()
{
    if (mForm != nullptr)
        mForm->BuildWall(mStart, mEnd);
}

void VHUIBuildWall::Update(const GE2DPoint& point)
{
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    VHPointUnitOrTileXY(point, tile, x, y, true);
    Step(x, y, gViewport.mViewRectangle.Contains(point), VHUIMouseButtons::FromManager());
}

void VHUIBuildWall::Step(const long x, const long y, const bool inView,
                         const VHUIMouseButtons& buttons)
{
    // Only releases act; a left release outside the game view is no click.
    if (buttons.LeftDown())
        return;
    if (buttons.mLeftJustReleased && inView) {
        if (mState == 1) {
            mEnd = TileCentre(x, y);
            Build();
            // Moved only after Build, which reads mStart. With a start on (2, 2), a release on (6,
            // 2) orders (2.5, 2.5) to (6.5, 2.5), and the next segment starts at (6.5, 2.5).
            mStart = TileCentre(x, y);
        } else {
            mState = 1;
            mStart = TileCentre(x, y);
            // The first click orders a segment whose two ends are the same point.
            mEnd = mStart;
            Build();
        }
        return;
    }
    if (buttons.RightDown())
        return;
    // Unlike the left release, this one counts outside the game view too.
    if (buttons.mRightJustReleased) {
        if (gWorld != nullptr)
            gWorld->ClearGhostUnits();
        Cancel();
        return;
    }
    // The preview is rebuilt only when the pointer reaches a new tile.
    if (OnTile(mStart, x, y) || OnTile(mEnd, x, y))
        return;
    Preview(x, y);
}

void VHUIBuildWall::Preview(const long x, const long y)
{
    mPreview.clear();
    if (mState == 0) {
        mPreview.push_back(U2DPoint<long>(x, y));
    } else {
        // Moving mEnd here makes Step skip later passes on the same tile.
        mEnd = TileCentre(x, y);
        std::vector<GE2DPoint> points;
        mStart.InterpolateTo(mEnd, 1.0f, points);
        for (const GE2DPoint& point : points)
            mPreview.push_back(
                U2DPoint<long>(static_cast<long>(point.x), static_cast<long>(point.y)));
    }
    // mPreview is already filled here, so GetPreview works without a world.
    if (gWorld == nullptr || gWorld->mGhostLock == nullptr)
        return;
    VHTileList tiles(mPreview.begin(), mPreview.end());
    const TSCriticalSectionLock hold(*gWorld->mGhostLock);
    VHPreviewWall(tiles, static_cast<long>(mTechnology), static_cast<long>(mPlayerIndex));
}
