/*
 * Turns a right press, drag and release over the map into one call of the mouse-click action.
 * StartCommandBody picks the world point under the press, notes whether the selection can take a
 * facing and captures the mouse; MouseMove decides when the drag is long enough and keeps the
 * angle current; MouseRButtonUp hands over the order and ends the capture. CopyData passes the
 * angle and its flag on to DrawPolygons, which draws the arrow with changed rasterizer settings
 * and then puts the old ones back.
 */
#include "VHUICCommandUnits.h"

#include <algorithm>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "GEViewport.h"
#include "UMFastMath.h"
#include "VHAMouseClick.h"
#include "VHComplexUnit.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The arrow's depth: drawn with the depth buffer in mode 2 and compare state 1.
constexpr unsigned long kArrowZBuffer = 2;
constexpr unsigned long kArrowZCompare = 1;

typedef void (*StartCommandFunction)(VHUICCommandUnits*, const GE2DPoint&);
// The body is registered under this name and StartCommand calls whatever the slot holds. A
// replacement must have the signature of StartCommandFunction, because the slot is read as that
// type.
VHModOverridable* const sStartCommand =
    gVHModOverridables.Add("VHUICCommandUnits::StartCommand", kVHOverridablePresentation,
                           &VHUICCommandUnits::StartCommandBody);

// The categories of units that end a move facing a chosen way.
constexpr int64_t kFacingCategories[] = {4,  5,  6,  7,  8,  10, 13, 14, 15,
                                         16, 17, 18, 21, 22, 23, 26, 31, 33};

// Null without a world, without a local player or without a selection, so callers test the result.
// No reference is taken here.
VHGroup* DisplayedSelection()
{
    VHPlayer* const local =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
    return local != nullptr ? local->mSyncedSelection : nullptr;
}

// A missing unit or a unit without a class counts as one that takes no facing.
bool TakesFacing(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return false;
    return std::find(std::begin(kFacingCategories), std::end(kFacingCategories),
                     unitClass->mCategory) != std::end(kFacingCategories);
}

// The facing from one ground point towards another: 0 straight along +y.
float FacingFrom(float fromX, float fromY, float toX, float toY)
{
    // The x difference is negated so that angles grow from +y towards -x: a target straight along
    // +x gives minus a quarter turn, one along -x plus a quarter turn. The arrow model also points
    // along +y, so DrawPolygons can use the angle directly as its yaw.
    return static_cast<float>(UMArcTan2(-(toX - fromX), toY - fromY));
}

} // namespace

VHUICCommandUnits::VHUICCommandUnits(unsigned long id, unsigned long formIndex, UIForm* form,
                                     VHAMouseClick* mouseClick)
    : UIControl(0, id, GERectangle(), form, formIndex, 0), mMouseClick(mouseClick)
{
    const GERectangle view = VHMapViewServices().GetViewRectangle();
    SetRectangle(GERectangle::FromEdges(view.left, view.top, view.left + 1.0f, view.top + 1.0f));
    // Mode 0 is the resting state; StartCommandBody sets 1 for the length of the gesture and
    // MouseRButtonUp returns to 0.
    mDisplayMode = 0;
    SetAlwaysDirty(true);
    SetMapAnchor(5);
    if (mMouseClick != nullptr)
        mMouseClick->Reference();
    // The model comes with a reference already taken for the control, so none is added here; the
    // destructor gives it back.
    mDirectionModel = CreateDirectionModel();
}

VHUICCommandUnits::~VHUICCommandUnits()
{
    if (mMouseClick != nullptr)
        mMouseClick->Dereference();
    if (mDirectionModel != nullptr)
        mDirectionModel->Dereference();
    if (mArrowTexture != nullptr)
        mArrowTexture->Dereference();
}

GEModel* VHUICCommandUnits::CreateDirectionModel()
{
    if (gModelManager == nullptr)
        return nullptr;
    GEModel* const model = gModelManager->CreateModel(2, 4, 1, 0, 1, 0, "Unit Direction Model", 1);
    if (model == nullptr)
        return nullptr;
    // The origin lies in the middle of the near edge, so turning the model swings the arrow around
    // the press point. The far edge, at y 0.5, has texture v 0 and the near edge v 1, which puts
    // the top of the picture at the arrow's tip.
    static const GE3DPoint kCorners[4] = {
        {-0.25f, 0.5f, 0.0f}, {0.25f, 0.5f, 0.0f}, {0.25f, 0.0f, 0.0f}, {-0.25f, 0.0f, 0.0f}};
    static const GETextureCoordinate kCoordinates[4] = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    if (GEModelVertexList* const vertices = model->GetVertexList(0)) {
        // The list's own size bounds the loop too, so a shorter list is not overrun.
        for (unsigned long i = 0; i < 4 && i < vertices->GetSize(); ++i) {
            vertices->SetPoint(kCorners[i], i);
            vertices->SetNormal(GEVector(0.0f, 0.0f, 1.0f), i);
            vertices->SetTextureCoordinate(kCoordinates[i], i);
        }
    }
    if (GEModelPolygonList* const polygons = model->GetPolygonList(0)) {
        if (polygons->GetSize() >= 2) {
            // Both triangles share the diagonal from corner 0 to corner 2 and run round the same
            // way, so they face the same side.
            polygons->SetVertexIndices(0, 0, 1, 2);
            polygons->SetVertexIndices(1, 0, 2, 3);
        }
    }
    if (model->GetMaterialCount() > 0) {
        GEMaterial* const material = model->GetMaterial(0);
        // The single material covers polygons 0 and 1 and vertices 0 to 3. These ranges must
        // follow the lists above if the shape changes.
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, 2);
        material->mFirstVertex = 0;
        material->mVertexCount = 4;
    }
    // The bounds come from the vertex positions, so this has to follow the filling of the lists.
    model->ComputeBoundingVolumes();
    // The manager's cache keeps its own reference; the control takes one more.
    model->Reference();
    return model;
}

void VHUICCommandUnits::StartCommand(const GE2DPoint& point)
{
    sStartCommand->Get<StartCommandFunction>()(this, point);
}

void VHUICCommandUnits::StartCommandBody(VHUICCommandUnits* control, const GE2DPoint& point)
{
    VHMapView& view = VHMapViewServices();
    const unsigned long modifiers = view.GetModifiers();
    VHGroup* const group = DisplayedSelection();
    // The pick writes the world point straight into the control, where MouseMove and DrawPolygons
    // read it later. On a miss the action runs at once with its hit flag false and no facing; the
    // return comes before the capture, so this press starts no gesture.
    if (!view.PointUnitOrTile(point, false, control->mWorldPoint)) {
        if (control->mMouseClick != nullptr)
            control->mMouseClick->Execute(0.0f, 0.0f, false, modifiers, false, 0.0f, false);
        return;
    }
    control->mCanFace = 0;
    if (group != nullptr) {
        // One unit that takes a facing is enough for the whole selection.
        for (long i = 0; i < group->GetNumUnits(); ++i) {
            if (TakesFacing(group->GetUnit(i))) {
                control->mCanFace = 1;
                break;
            }
        }
    }
    // Cleared for each press; otherwise the facing of the last gesture would count as a finished
    // drag in this one.
    control->mFacingSet = 0;
    control->mPressPoint = point;
    control->SetRectangle(GERectangle(point));
    control->CaptureKeyboard();
    // The control's rectangle is now built from the press point alone, so the capture is what
    // brings it the moves and the release elsewhere on the screen. MouseRButtonUp releases it.
    control->CaptureMouse();
    control->ReleaseCapturedKeyboard();
    control->UpdateMouse(point);
    control->mDisplayMode = 1;
}

void VHUICCommandUnits::MouseMove(const GE2DPoint& point)
{
    VHMapView& view = VHMapViewServices();
    GE3DPoint hit;
    // The pointer is projected onto the level plane through the press point, so the angle is
    // measured at one height whatever the terrain under the pointer.
    const bool onPlane = view.PointOnPlane(point, mWorldPoint.z, hit);
    if (mCanFace != 0 && mFacingSet == 0) {
        const float dx = point.x - mPressPoint.x;
        const float dy = point.y - mPressPoint.y;
        const float limit = kVHFacingDragShare * view.GetWindowSize().x;
        // Squares are compared to save the root. In a window 1920 wide the limit is 38.4, squared
        // about 1475: a drag of 30 by 25 gives 1525 and sets the facing, 30 by 20 gives 1300 and
        // does not. Once set, the flag is no longer tested, so moving back towards the press point
        // does not undo it.
        mFacingSet = dx * dx + dy * dy > limit * limit ? 1 : 0;
    }
    // The move that crosses the limit already sets the angle. A pointer that misses the plane
    // leaves the last angle standing.
    if (mFacingSet != 0 && onPlane)
        mFacingAngle = FacingFrom(mWorldPoint.x, mWorldPoint.y, hit.x, hit.y);
}

void VHUICCommandUnits::MouseRButtonUp()
{
    VHMapView& view = VHMapViewServices();
    const unsigned long modifiers = view.GetModifiers();
    // Read before the branch below, which sets mFacingSet for a plain click as well; the action is
    // told separately whether the facing came from a drag.
    const bool dragged = mFacingSet != 0;
    GE3DPoint target;
    // The pick is repeated at the press point, not at the release point: the drag only turns the
    // units and does not move their destination.
    const bool hit = view.PointUnitOrTile(mPressPoint, false, target);
    if (mCanFace != 0 && mFacingSet == 0) {
        GERectangle bounds;
        if (VHGroup* const group = DisplayedSelection())
            group->GetBounds(bounds);
        GE2DPoint centre;
        bounds.GetCenter(centre);
        // A click without a drag faces the units the way they travel, from the centre of the
        // selection's bounds to the target. With the centre at (10, 10) and the target at (10, 20)
        // the angle is 0.
        mFacingAngle = FacingFrom(centre.x, centre.y, target.x, target.y);
        mFacingSet = 1;
    }
    if (mMouseClick != nullptr)
        mMouseClick->Execute(target.x, target.y, hit, modifiers, mFacingSet != 0, mFacingAngle,
                             dragged);
    mDisplayMode = 0;
    ReleaseCapturedMouse();
}

void VHUICCommandUnits::CopyData()
{
    // DrawPolygons reads these copies, so a mouse move after the copy does not alter the angle or
    // the flag of the frame being drawn.
    mDrawAngle = mFacingAngle;
    mDrawFacing = mFacingSet;
    UIControl::CopyData();
}

void VHUICCommandUnits::DrawPolygons()
{
    GERasterizer* const rasterizer = GetRasterizer();
    const unsigned long screen = GetScreenIndex();
    GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(screen) : nullptr;
    if (mDrawFacing != 0 && mDirectionModel != nullptr && state != nullptr) {
        // The settings the arrow changes, given back after it.
        const GEViewport savedViewport = state->mViewport;
        const unsigned long savedZBuffer = static_cast<unsigned long>(state->mZBuffer);
        const unsigned long savedZCompare = static_cast<unsigned long>(state->mZCompare);
        const unsigned long savedLighting = static_cast<unsigned long>(state->mLighting);
        const GEColor savedAmbient = rasterizer->mAmbientColor;
        const float savedIntensity = rasterizer->mAmbientIntensity;
        // The camera of the drawn frame with its depth range collapsed, so that the arrow lies
        // over everything, lit by a full white ambient light alone.
        GEViewport viewport = VHMapViewServices().GetFrameViewport();
        viewport.mMinimumDepth = 0.0f;
        viewport.mMaximumDepth = 0.0f;
        rasterizer->SetViewport(viewport, screen);
        rasterizer->SetZBuffer(kArrowZBuffer, screen);
        rasterizer->SetZCompare(kArrowZCompare, screen);
        rasterizer->SetAmbientColor(GEColor{1.0f, 1.0f, 1.0f}, screen);
        rasterizer->SetAmbientIntensity(1.0f, screen);
        rasterizer->SetLighting(0, screen);

        // The placement starts from a fresh transformation each time, so nothing of the last
        // frame's turn or position remains in it.
        mDirectionModel->mPlacementTransformation = GETransformation();
        mDirectionModel->mPlacementTransformation.SetOrientationYPR(mDrawAngle, 0.0f, 0.0f);
        mDirectionModel->mPlacementTransformation.SetPosition(mWorldPoint);
        mDirectionModel->SetGraphicsCurrentFrame(0);
        // The arrow grows with the camera's zoom value: at 1.0 the scale is 1.5, which makes the
        // half-tile arrow three quarters of a tile long.
        mDirectionModel->mScale = VHMapViewServices().GetCameraZoom() + 0.5f;
        mDirectionModel->SetOpacity(1.0f);
        // Must follow the placement and scale and precede the draw, which relies on the transforms
        // prepared here.
        mDirectionModel->PrepareTransforms();
        rasterizer->Draw(mDirectionModel, screen, 1.0f, true);

        // The settings belong to the screen, not to this control, so whatever is drawn next would
        // inherit the arrow's camera and light without this.
        rasterizer->SetViewport(savedViewport, screen);
        rasterizer->SetZBuffer(savedZBuffer, screen);
        rasterizer->SetZCompare(savedZCompare, screen);
        rasterizer->SetLighting(savedLighting, screen);
        rasterizer->SetAmbientColor(savedAmbient, screen);
        rasterizer->SetAmbientIntensity(savedIntensity, screen);
    }
    UIControl::DrawPolygons();
}
