// The main game form's panel artwork: which backgrounds show, and the ones drawn over the game
// view on every frame (the view is drawn again each frame, so they are too).
#include <algorithm>
#include <atomic>

#include "GEViewport.h"
#include "TSCriticalSection.h"
#include "UIBackground.h"
#include "UIEntityGroup.h"
#include "UIManager.h"
#include "VHALocalInput.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHUIFMainGame.h"

namespace {

// Both ends are inclusive: the show and hide loops run from 103 up to and including 124. An id in
// between that has no background does no harm, since SetBackgroundShown skips it.
constexpr unsigned long kFirstPanelBackground = 103;
constexpr unsigned long kLastPanelBackground = 124;
// The artwork behind the unit panel, shown only while a unit is selected or viewed.
constexpr unsigned long kSelectionBackgrounds[] = {111, 112, 113};
// The artwork that lies over the game view, in drawing order.
constexpr unsigned long kOverViewBackgrounds[] = {116, 115, 114};
// The frame pieces outside the panel range that show and hide with it.
constexpr unsigned long kFrameBackgrounds[] = {101, 144, 143, 145};
constexpr unsigned long kGameViewBackground = 100;
constexpr unsigned long kCinematicState = 17;

bool IsSelectionBackground(const unsigned long id)
{
    for (const unsigned long selection : kSelectionBackgrounds)
        if (id == selection)
            return true;
    return false;
}

} // namespace

// Atomic so that DrawPolygons can read it without a lock even while another thread stores a new
// value.
std::atomic<bool> gUnitSelected{false};

GERectangle VHUIFMainGame::GameViewRectangle()
{
    const GERectangle& view = gViewport.mViewRectangle;
    // Right and bottom move in by one pixel, so a view from 0 to 800 gives 0 to 799.
    return GERectangle::FromEdges(view.left, view.top, view.right - 1.0f, view.bottom - 1.0f);
}

bool VHUIFMainGame::LocalUnitSelected()
{
    const VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr)
        return false;
    VHSelectedGroup* const selection = local->mSyncedSelection;
    return (selection != nullptr && selection->GetNumUnits() > 0) ||
           local->mSyncedViewedUnit != nullptr;
}

void VHUIFMainGame::SetBackgroundShown(const unsigned long id, const bool shown) const
{
    if (UIBackground* const background = GetBackgroundByID(id))
        background->SetVisibility(shown);
}

void VHUIFMainGame::ShowAllBackgrounds()
{
    // 107 and the selection artwork 111 to 113 keep the visibility they have, so bringing the
    // panel back does not put up unit artwork when nothing is selected.
    for (unsigned long id = kFirstPanelBackground; id <= kLastPanelBackground; ++id)
        if (id != 107 && !IsSelectionBackground(id))
            SetBackgroundShown(id, true);
    for (const unsigned long id : kFrameBackgrounds)
        SetBackgroundShown(id, true);
    for (unsigned long group = 0; group < 2; ++group)
        if (UIEntityGroup* const entities = GetEntityGroup(group))
            entities->Enable();
    if (UIManager* const manager = GetManager())
        manager->RedrawAll();
}

// Not the mirror image of ShowAllBackgrounds: this also turns off 107, 111 to 113, the game view
// background and entity group 2, which that method does not turn back on.
void VHUIFMainGame::HideAllBackgrounds()
{
    for (unsigned long id = kFirstPanelBackground; id <= kLastPanelBackground; ++id)
        SetBackgroundShown(id, false);
    SetBackgroundShown(kGameViewBackground, false);
    for (const unsigned long id : kFrameBackgrounds)
        SetBackgroundShown(id, false);
    for (unsigned long group = 0; group < 3; ++group)
        if (UIEntityGroup* const entities = GetEntityGroup(group))
            entities->Disable();
}

void VHUIFMainGame::DrawOverGameView(const unsigned long id, const GERectangle& view) const
{
    UIBackground* const background = GetBackgroundByID(id);
    if (background == nullptr)
        return;
    const GERectangle& own = background->GetRectangle();
    // The overlap of artwork and view: artwork from 0 to 300 in a view from 100 to 799 is drawn
    // from 100 to 300.
    const GERectangle area =
        GERectangle::FromEdges(std::max(own.left, view.left), std::max(own.top, view.top),
                               std::min(own.right, view.right), std::min(own.bottom, view.bottom));
    // Without an overlap the edges cross: artwork from 0 to 50 in that view gives left 100 and
    // right 50, and nothing is drawn.
    if (area.left > area.right || area.top > area.bottom)
        return;
    background->DrawBackground(area);
}

void VHUIFMainGame::DrawPolygons()
{
    if (mUIState != static_cast<long>(kCinematicState)) {
        const GERectangle view = GameViewRectangle();
        // Held across both loops, and released at the end of this block, before the base form
        // draws.
        const TSCriticalSectionLock hold(GetBackgroundLock());
        for (const unsigned long id : kOverViewBackgrounds)
            DrawOverGameView(id, view);
        if (gUnitSelected.load())
            for (const unsigned long id : kSelectionBackgrounds)
                DrawOverGameView(id, view);
    }
    // Runs in the cinematic state too, and after the artwork, so whatever the base form draws
    // lands on top of it.
    UIForm::DrawPolygons();
}
