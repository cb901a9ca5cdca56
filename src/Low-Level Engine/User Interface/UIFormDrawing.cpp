// The form's drawing: the dirty queue (written by the input pass and by the copy pass), the
// per-frame copy into the draw list and the areas to repaint, the polygon and text passes, and
// text clipped against the forms and the popup above it. Rectangles include their edges.
#include <algorithm>
#include <cmath>

#include "GEColor.h"
#include "GEVertexArray.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "GEText.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIBackground.h"
#include "UIControl.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITextLabel.h"

namespace {

// Edges count as inside, so a rectangle covers an equal one. Both queues rely on this to drop
// exact duplicates.
bool Covers(const GERectangle& outer, const GERectangle& inner)
{
    return outer.left <= inner.left && outer.right >= inner.right && outer.top <= inner.top &&
           outer.bottom >= inner.bottom;
}

// Only the result of And matters here; the overlap it fills in is thrown away.
bool Meets(const GERectangle& a, const GERectangle& b)
{
    GERectangle overlap;
    return a.And(b, overlap);
}

// The farthest screen coordinate of an area to repaint: far beyond any screen, and small enough
// that one pixel more or less is always another float, so that cutting an area around another
// always leaves smaller parts and ends.
constexpr float kMaxDirtyCoordinate = 4194304.0f;

// `area` with every edge brought into +-kMaxDirtyCoordinate; false (nothing to repaint) when an
// edge is not a number.
bool BoundedArea(const GERectangle& area, GERectangle& bounded)
{
    // This has to run before the clamp: comparisons with a NaN are false, so clamping would let it
    // through, and the later Covers tests would fail for it against every rectangle. On false,
    // `bounded` is left untouched.
    for (const float edge : {area.left, area.top, area.right, area.bottom})
        if (std::isnan(edge))
            return false;
    const auto bound = [](const float edge) {
        return std::clamp(edge, -kMaxDirtyCoordinate, kMaxDirtyCoordinate);
    };
    bounded = GERectangle::FromEdges(bound(area.left), bound(area.top), bound(area.right),
                                     bound(area.bottom));
    return true;
}

} // namespace

// Queues an area for the full dirty frame count and merges it with what is already waiting. An old
// entry that lies inside the new area is dropped, and the new area is not queued when an entry
// with its full count already covers it.
void UIForm::AddDirtyRectangle(const GERectangle& changed)
{
    GERectangle area;
    if (!BoundedArea(changed, area))
        return;
    // The popup is drawn above the controls, so a repaint under it has to bring it back as well.
    if (mPopup != nullptr && Meets(area, mPopup->GetRectangle()))
        mPopup->SetDirty(true);
    const int64_t frames = mManager != nullptr ? mManager->GetDirtyFrameCount() : 1;
    const TSCriticalSectionLock hold(*mDirtyLock);
    bool covered = false;
    // The count is taken once because the loop takes each entry from the front and puts survivors
    // at the back. One full turn visits every entry once and keeps the oldest-first order.
    const size_t count = mDirtyRectangles.size();
    for (size_t i = 0; i < count; ++i) {
        const UIDirtyRectangle entry = mDirtyRectangles.front();
        mDirtyRectangles.pop_front();
        // Only an entry with its full count may stand in for the new area. With a count of 3, an
        // entry that CopyData has already used once holds 2; relying on it would repaint the new
        // change one frame too few.
        if (!covered && entry.mFrames == frames && Covers(entry.mArea, area)) {
            covered = true;
            mDirtyRectangles.push_back(entry);
        } else if (Covers(area, entry.mArea)) {
            // The new area repaints it for the full count.
        } else {
            mDirtyRectangles.push_back(entry);
        }
    }
    if (!covered)
        mDirtyRectangles.push_back(UIDirtyRectangle{area, frames});
}

// Returns a copy made under the lock, so the caller can walk it while the other thread goes on
// queuing.
std::vector<GERectangle> UIForm::GetDirtyRectangles() const
{
    const TSCriticalSectionLock hold(*mDirtyLock);
    std::vector<GERectangle> areas;
    for (const UIDirtyRectangle& entry : mDirtyRectangles)
        areas.push_back(entry.mArea);
    return areas;
}

std::vector<UIDirtyRectangle> UIForm::GetDirtyEntries() const
{
    const TSCriticalSectionLock hold(*mDirtyLock);
    return std::vector<UIDirtyRectangle>(mDirtyRectangles.begin(), mDirtyRectangles.end());
}

void UIForm::ClearDirtyRectangles()
{
    const TSCriticalSectionLock hold(*mDirtyLock);
    mDirtyRectangles.clear();
}

// Works only through the dirty flags: nothing is queued here. CopyData later turns the flag of a
// control it visits into an area to repaint.
void UIForm::RedrawIntersectControls(const GERectangle& area)
{
    for (const UIEntityGroup* const group : mEntityGroups) {
        if (group->GetDisabled())
            continue;
        for (UIEntity* const entity : group->GetEntities()) {
            // The kind is checked first because the static_cast below is valid only for entities
            // that are controls.
            if (entity->mEntityKind != kUIEntityControl)
                continue;
            UIControl* const control = static_cast<UIControl*>(entity);
            if (control->GetDisplayMode() != 0 && Meets(control->GetRectangle(), area))
                control->SetDirty(true);
        }
    }
}

// Goes by the control slots, not the entity groups, so controls of disabled groups are marked too.
void UIForm::SetAllControlsDirty()
{
    for (auto control = mControls.rbegin(); control != mControls.rend(); ++control)
        if (*control != nullptr)
            (*control)->SetDirty(true);
}

// Keeps mCopyRectangles free of overlaps, so no background pixel is painted twice in a frame. An
// area that partly overlaps a listed one is never added itself: it is cut into the strips outside
// that one, and each strip goes through this method again, against the whole list.
void UIForm::AddCopyDirtyRectangle(const GERectangle& changed)
{
    GERectangle area;
    if (!BoundedArea(changed, area))
        return;
    for (size_t i = 0; i < mCopyRectangles.size();) {
        const GERectangle listed = mCopyRectangles[i];
        // The larger new area replaces the listed one. Erasing shifts the later entries down, so
        // the scan starts again from the front.
        if (Covers(area, listed)) {
            mCopyRectangles.erase(mCopyRectangles.begin() + static_cast<long>(i));
            i = 0;
            continue;
        }
        if (Covers(listed, area))
            return;
        if (!Meets(area, listed)) {
            ++i;
            continue;
        }
        // The parts of the area outside the listed one; a strip one pixel wide is a part too.
        const GERectangle a = area;
        const GERectangle e = listed;
        // Edges are inclusive, hence the one pixel step. With an area from 0 to 10 across and a
        // listed one from 5 to 20, both equally high, only the left test holds and the strip 0 to
        // 4 is added.
        if (a.right > e.right)
            AddCopyDirtyRectangle(GERectangle::FromEdges(e.right + 1.0f, a.top, a.right, a.bottom));
        if (a.left < e.left)
            AddCopyDirtyRectangle(GERectangle::FromEdges(a.left, a.top, e.left - 1.0f, a.bottom));
        // The top and bottom strips take the full width, so they can overlap the side strips at
        // the corners. The recursion cuts that away, because the side strips are in the list by
        // then.
        if (a.top < e.top)
            AddCopyDirtyRectangle(GERectangle::FromEdges(a.left, a.top, a.right, e.top - 1.0f));
        if (a.bottom > e.bottom)
            AddCopyDirtyRectangle(
                GERectangle::FromEdges(a.left, e.bottom + 1.0f, a.right, a.bottom));
        return;
    }
    mCopyRectangles.push_back(area);
}

// The bound is the draw list's length, while CopyData tests against mControls; both depend on the
// two lists having the same number of slots.
void UIForm::AddDrawControl(const unsigned long slot)
{
    if (slot < mDrawControls.size())
        mDrawControls[slot] = mControls[slot];
}

// Prepares one frame: the update event runs first, then dirty controls are copied and their areas
// reported, then the draw list and repaint areas are filled. DrawPolygons and DrawTextA use these
// up afterwards, in that order.
void UIForm::CopyData()
{
    if (mUpdateEvent != nullptr)
        mUpdateEvent->ProcessEvent(this, nullptr);
    mOpacity = 1.0f;
    const long frames = mManager != nullptr ? static_cast<long>(mManager->GetDirtyFrameCount()) : 1;
    // A mapped form is redrawn whole each frame: every control is marked and the form's full
    // rectangle is reported.
    if (mMappedHeight != 0) {
        SetAllControlsDirty();
        if (mManager != nullptr)
            mManager->AddDirtyRectangle(mRectangle, this);
    }
    for (auto group = mEntityGroups.rbegin(); group != mEntityGroups.rend(); ++group) {
        if ((*group)->GetDisabled())
            continue;
        const std::vector<UIEntity*>& entities = (*group)->GetEntities();
        for (auto entity = entities.rbegin(); entity != entities.rend(); ++entity) {
            if ((*entity)->mEntityKind != kUIEntityControl)
                continue;
            UIControl* const control = static_cast<UIControl*>(*entity);
            if (control->GetDisplayMode() != 1)
                continue;
            if (control->GetDirty()) {
                if (mManager != nullptr)
                    mManager->AddDirtyRectangle(control->GetRectangle(), this);
                // Restarts the popup's countdown when the popup itself changed or a dirty control
                // touches it. DrawTextA takes one off for each frame the popup is drawn.
                if (mPopup != nullptr &&
                    (control == mPopup || Meets(control->GetRectangle(), mPopup->GetRectangle())))
                    mPopupDrawFrames = frames;
                control->CopyData();
            }
            const uint64_t slot = control->GetFormIndex();
            // The popup is kept out of the draw list because it is drawn last, through mDrawPopup;
            // listing it here would draw it twice.
            if (control->GetDrawCount() != 0 && control != mPopup && slot < mControls.size() &&
                mControls[slot] != nullptr)
                mDrawControls[slot] = mControls[slot];
        }
    }
    if (mPopup != nullptr && mPopupDrawFrames > 0)
        mDrawPopup = mPopup;
    {
        // Drained after the control loop, so areas queued by then are repainted in this frame.
        const TSCriticalSectionLock hold(*mDirtyLock);
        const size_t count = mDirtyRectangles.size();
        for (size_t i = 0; i < count; ++i) {
            UIDirtyRectangle entry = mDirtyRectangles.front();
            mDirtyRectangles.pop_front();
            AddCopyDirtyRectangle(entry.mArea);
            // An entry with 2 frames is used now, goes back with 1, is used in the next frame and
            // then disappears. One with 1 is used just this once.
            if (entry.mFrames > 1) {
                --entry.mFrames;
                mDirtyRectangles.push_back(entry);
            }
        }
    }
    // Runs after the queue is drained, so areas it queues wait for the next CopyData.
    if (mHelpLabel != nullptr && mMouseOverControl != nullptr)
        UpdateHelpText(false);
}

void UIForm::DrawBackground(const GERectangle& area)
{
    for (UIBackground* const background : mBackgrounds)
        if (background->GetVisible() && Meets(background->GetRectangle(), area))
            background->DrawBackground(area);
}

// Paints from back to front: backgrounds in the repaint areas, controls in slot order, the tool
// tip shadow, then the popup. The draw list is left filled because DrawTextA still needs it.
void UIForm::DrawPolygons()
{
    {
        const TSCriticalSectionLock hold(*mDrawBackgroundLock);
        for (const GERectangle& area : mCopyRectangles)
            DrawBackground(area);
        // Cleared under the same lock once painted; the next CopyData builds the list afresh.
        mCopyRectangles.clear();
    }
    const bool mapped = mMappedHeight != 0;
    bool mapping = false;
    for (UIControl* const control : mDrawControls) {
        if (control == nullptr)
            continue;
        if (mapped) {
            // The mapping is set for each control because its anchor can differ from the one
            // before.
            UIAnchor::BeginMapping(this, static_cast<unsigned long>(control->GetFormMapAnchor()));
            mapping = true;
        }
        control->DrawPolygons();
    }
    if (mapping)
        UIAnchor::EndMapping();
    if (mDrawPopup == nullptr)
        return;
    GERasterizer* const rasterizer = mManager != nullptr ? mManager->GetRasterizer() : nullptr;
    // Only the help label gets a shadow, and it is drawn before the popup so that it lies beneath.
    // A non-null rasterizer also means mManager is not null, which the Draw call relies on.
    if (mToolTipShadow && mDrawPopup == mHelpLabel && rasterizer != nullptr) {
        GERhombus shadow;
        GetToolTipShadowRectangle(mDrawPopup->GetRectangle(), shadow.mBounds);
        shadow.ComputeRotation();
        const UITextLabel* const label = dynamic_cast<const UITextLabel*>(mDrawPopup);
        const GEColor colour = label != nullptr ? label->GetTextColor() : GEColor();
        GEVertexArray* const vertices = shadow.GetVertices();
        for (unsigned long corner = 0; corner < 4; ++corner) {
            vertices->SetColor(colour, corner);
            vertices->SetOpacity(0.4f, corner);
        }
        rasterizer->Draw(&shadow, mManager->GetScreen());
    }
    if (mapped)
        UIAnchor::BeginMapping(this, static_cast<unsigned long>(mDrawPopup->GetFormMapAnchor()));
    mDrawPopup->DrawPolygons();
    if (mapped)
        UIAnchor::EndMapping();
}

// Ends the frame: each slot is emptied after its text is drawn, so a control appears next time
// only if CopyData lists it again. It must therefore follow DrawPolygons.
void UIForm::DrawTextA()
{
    for (auto control = mDrawControls.rbegin(); control != mDrawControls.rend(); ++control) {
        if (*control == nullptr)
            continue;
        // Tells the clipping methods whose text is being drawn, even when they are handed another
        // control.
        sTextControl = *control;
        (*control)->DrawTextA();
        sTextControl = nullptr;
        *control = nullptr;
    }
    if (mDrawPopup != nullptr) {
        sTextControl = mDrawPopup;
        mDrawPopup->DrawTextA();
        sTextControl = nullptr;
        --mPopupDrawFrames;
        mDrawPopup = nullptr;
    }
}

// Cuts the area around whatever lies above and draws the text once per remaining piece. If nothing
// remains, nothing is drawn and the result is keseOK. The same result comes back without a
// rasterizer or text.
ESResult UIForm::DrawWindowClippedText(const GERectangle& area, GEText* const text,
                                       UIControl* const control)
{
    GERasterizer* const rasterizer = mManager != nullptr ? mManager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr || text == nullptr)
        return keseOK;
    GESurface* const target = rasterizer->GetRenderSurface(mManager->GetScreen());
    std::vector<GERectangle> pieces;
    const auto drawPieces = [&]() {
        for (const GERectangle& piece : pieces) {
            const ESResult result = rasterizer->Draw(text, piece, target);
            if (result != keseOK)
                return result;
        }
        return keseOK;
    };
    // Forms above come first: when there are any, this branch returns and the popup and candidate
    // tests below are not reached.
    if (!mClipRectangles.empty()) {
        bool meets = false;
        for (const GERectangle& clip : mClipRectangles)
            meets = meets || Meets(clip, area);
        if (!meets)
            return rasterizer->Draw(text, area, target);
        pieces.push_back(area);
        for (const GERectangle& clip : mClipRectangles) {
            if (!Meets(clip, area))
                continue;
            std::vector<GERectangle> next;
            // Each clip rectangle cuts the pieces left by the one before, so the final pieces lie
            // outside all of them.
            for (const GERectangle& piece : pieces)
                piece.RemoveIntersectingRectangle(clip, next);
            pieces.swap(next);
        }
        return drawPieces();
    }
    // The popup's own text must not be cut by the popup's rectangle, so the owner is compared with
    // it first.
    const UIControl* const owner = sTextControl != nullptr ? sTextControl : control;
    if (mDrawPopup != nullptr && owner != mDrawPopup &&
        Meets(area, mDrawPopup->GetDrawnRectangle())) {
        area.RemoveIntersectingRectangle(mDrawPopup->GetDrawnRectangle(), pieces);
        return drawPieces();
    }
    if (mManager != nullptr) {
        GERectangle candidate;
        if (mManager->GetCandidateRectangle(candidate) && Meets(area, candidate)) {
            area.RemoveIntersectingRectangle(candidate, pieces);
            return drawPieces();
        }
    }
    return rasterizer->Draw(text, area, target);
}

// Brings text and area into window coordinates for a mapped form, then leaves the cutting to
// DrawWindowClippedText. Unmapped forms and null text go straight there.
ESResult UIForm::DrawClippedText(const GERectangle& area, GEText* const text,
                                 UIControl* const control)
{
    if (mMappedHeight == 0 || text == nullptr)
        return DrawWindowClippedText(area, text, control);
    const UIControl* const owner = sTextControl != nullptr ? sTextControl : control;
    // Must be the anchor DrawPolygons used for this control, or text and polygons would drift
    // apart. Without an owner, anchor 1 is used.
    const unsigned long anchor =
        owner != nullptr ? static_cast<unsigned long>(owner->GetFormMapAnchor()) : 1;
    float scale = 1.0f, dx = 0.0f, dy = 0.0f;
    UIAnchor::GetMapping(this, anchor, scale, dx, dy);
    if (scale == 1.0f && dx == 0.0f && dy == 0.0f)
        return DrawWindowClippedText(area, text, control);
    // The location is changed on a copy, so the caller's text keeps its own and is not mapped
    // again next frame. With scale 2 and dx 10, an x of 5 becomes 20.
    GEText copy(*text);
    copy.mLocation = GE2DPoint(text->mLocation.x * scale + dx, text->mLocation.y * scale + dy);
    return DrawWindowClippedText(UIAnchor::MapToWindow(this, anchor, area), &copy, control);
}
