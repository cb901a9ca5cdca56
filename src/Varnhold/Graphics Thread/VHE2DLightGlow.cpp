/*
 * Makes blinking glow sprites from the light tag points of a unit's model. Set-up parses each
 * tag's name into a spot; each step near the view advances one shared clock, decides which spots
 * are lit and moves them with the model. Queueing copies the lit state and place of each spot, and
 * the drawing pass reads only those copies. Spot i belongs to tag i throughout, so the order of
 * the list must be kept. Only the clock is saved; the spots are rebuilt when pointers are repaired
 * after loading.
 */
#include "VHE2DLightGlow.h"

#include <cstdio>

#include "GEModel.h"
#include "VHComplexUnit.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

VHEffect* MakeLightGlow(VHUnit* unit, VHGraphicEffect* effect, bool keep, long, long, long&)
{
    return new VHE2DLightGlow(unit, effect, keep);
}
VHEffect* MakeSavedLightGlow()
{
    return new VHE2DLightGlow();
}

// The text between underscore `index` and the next one, when that next one exists (or, with
// `toEnd`, all the rest after underscore `index`).
bool Field(const std::string& name, const unsigned long index, const bool toEnd, std::string& field)
{
    // For "lamp_255_128_0_500_1000_200", index 1 gives "255" and index 6 with toEnd gives "200". A
    // name ending in an underscore leaves start at its length, where substr still returns an empty
    // string instead of throwing.
    size_t start = 0;
    for (unsigned long i = 0; i < index; ++i) {
        start = name.find('_', start);
        if (start == std::string::npos)
            return false;
        ++start;
    }
    // An empty rest counts as missing. An empty field between two underscores is returned as
    // found, and the number parsing of the callers then rejects it.
    if (toEnd) {
        field = name.substr(start);
        return !field.empty();
    }
    const size_t end = name.find('_', start);
    if (end == std::string::npos)
        return false;
    field = name.substr(start, end - start);
    return true;
}

// The value changes only when a number was read, so callers put the default in it beforehand. Text
// after a leading number is ignored: "12x" reads as 12.
void ReadFloat(const std::string& name, const unsigned long index, float& value)
{
    std::string field;
    float read = 0.0f;
    if (Field(name, index, false, field) && std::sscanf(field.c_str(), "%f", &read) == 1)
        value = read;
}

void ReadTime(const std::string& name, const unsigned long index, const bool toEnd, uint64_t& value)
{
    std::string field;
    long read = 0;
    // A negative time is refused, since the cast to unsigned would turn it into an enormous one.
    if (Field(name, index, toEnd, field) && std::sscanf(field.c_str(), "%ld", &read) == 1 &&
        read >= 0)
        value = static_cast<uint64_t>(read);
}

} // namespace

void VHRegisterLightGlowClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE2DLightGlow::kEffectType, &MakeLightGlow);
    gSavedEffectClasses.RegisterOwn(VHE2DLightGlow::kEffectType, &MakeSavedLightGlow);
}

// VHE2DLightGlowSpot.

VHE2DLightGlowSpot VHE2DLightGlowSpot::Parse(const std::string& name)
{
    // "lamp_255_128_0_500_1000_200" gives a colour of 1, 0.5 and 0, lit for 500 ms of every 1000
    // after a delay of 200. In "lamp_255_0_0_200" no underscore follows the 200, so the on time
    // stays 500.
    VHE2DLightGlowSpot spot;
    // The defaults are on the 0 to 255 scale, so a component left out ends as 1/255, unlike the
    // full white of a spot that was never parsed.
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    ReadFloat(name, 1, red);
    ReadFloat(name, 2, green);
    ReadFloat(name, 3, blue);
    spot.mColor = GEColor{red / 255.0f, green / 255.0f, blue / 255.0f};
    spot.mOnTime = 500;
    ReadTime(name, 4, false, spot.mOnTime);
    // The cycle defaults to the on time just read, so the order matters. With both equal the
    // remainder never exceeds the on time, and the light burns steadily once its delay is over.
    spot.mCycleTime = spot.mOnTime;
    ReadTime(name, 5, false, spot.mCycleTime);
    spot.mDelay = 0;
    // The delay is the last field, so it takes the rest of the name and needs no underscore after
    // it.
    ReadTime(name, 6, true, spot.mDelay);
    return spot;
}

bool VHE2DLightGlowSpot::IsOn(const float elapsed) const
{
    // Written as a negation so that a NaN clock also counts as off and never reaches the integer
    // cast below.
    if (!(elapsed >= static_cast<float>(mDelay)))
        return false;
    const uint64_t since = static_cast<uint64_t>(elapsed) - mDelay;
    // A cycle time of 0 does not repeat: the light shines once, for its on time.
    const uint64_t inCycle = mCycleTime > 0 ? since % mCycleTime : since;
    // With delay 200, on time 500 and cycle 1000, an elapsed 1300 is 100 ms into its cycle and
    // lit, while 1900 is 700 ms in and dark. The millisecond equal to the on time still counts as
    // lit.
    return inCycle <= mOnTime;
}

// VHE2DLightGlow.

VHE2DLightGlow::VHE2DLightGlow(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                               const bool keepUnit)
    : VHEffect2D(unit, graphicEffect, kEffectType, keepUnit, nullptr)
{}

VHE2DLightGlow::VHE2DLightGlow() : VHEffect2D(kEffectType, nullptr) {}

VHE2DLightGlow::~VHE2DLightGlow()
{
    VHDropGraphicObject(mGraphicObject);
}

// The transformation is returned unscaled, with the scale beside it; PlaceGlows applies it when it
// needs tag positions. Without a unit the frame has no tags and default values.
VHE2DLightGlow::Frame VHE2DLightGlow::ReferenceFrame() const
{
    Frame frame;
    if (mUnit == nullptr)
        return frame;
    if (const VHComplexUnit* const unit = mUnit->GetComplexUnit()) {
        const VHGraphicObject* const object = unit->GetGraphicObject();
        const unsigned long slot =
            unit->mAnimation > 0 && unit->mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
                ? static_cast<unsigned long>(unit->mAnimation)
                : 0;
        frame.mTags = object != nullptr ? object->GetTagPoints(slot, kLightTagPointKind) : nullptr;
        frame.mTransformation = unit->mPhysicalModel.mTransformation;
        frame.mAnchor = frame.mTransformation.GetPosition();
        frame.mScale = unit->mPhysicalModel.mScale;
        frame.mRow = unit->mPhysicalModel.mFrame;
        return frame;
    }
    // A simple unit hangs its lights at the middle of its tiles, on the ground.
    const VHUnitClass* const unitClass = mUnit->GetUnitClass();
    const VHGraphicObject* const object =
        unitClass != nullptr ? static_cast<const VHGraphicObject*>(unitClass->mGraphic) : nullptr;
    frame.mTags = object != nullptr ? object->GetTagPoints(0, kLightTagPointKind) : nullptr;
    // Half the tile size moves the anchor from the tile's corner to the middle: a class of size 2
    // at column 10 gets x = 11. Without a class the corner itself is used.
    const float half =
        unitClass != nullptr ? static_cast<float>(unitClass->mTileSize) * 0.5f : 0.0f;
    frame.mAnchor.x = static_cast<float>(mUnit->mTileX) + half;
    frame.mAnchor.y = static_cast<float>(mUnit->mTileY) + half;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The ground height is looked up at the centred x and y, so those have to be set first.
    frame.mAnchor.z =
        map != nullptr ? map->mTerrainMesh.GetMeshZ(frame.mAnchor.x, frame.mAnchor.y) : 0.0f;
    frame.mTransformation.SetPosition(frame.mAnchor);
    const VHUnitClassUpgrade* const statistics = mUnit->GetUpgrade();
    frame.mScale = statistics != nullptr ? statistics->mScale : 1.0f;
    return frame;
}

// May run again on the same effect: the old object is dropped and the spots cleared first. The
// clock is left alone, so a glow rebuilt after loading goes on where its blinking stopped.
ESResult VHE2DLightGlow::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    const Frame frame = ReferenceFrame();
    mSpots.clear();
    if (frame.mTags != nullptr && !frame.mTags->IsEmpty()) {
        for (unsigned long i = 0; i < frame.mTags->GetCount(); ++i) {
            const VHTagPoint& tag = *frame.mTags->Get(i);
            const GEModel* const model = tag.GetModel();
            // A tag whose name cannot be found still gets a spot, parsed from an empty name, so
            // that spots and tags keep the same numbering.
            const char* const text =
                model != nullptr && tag.GetIndex() < model->GetTagPointCount()
                    ? model->GetTagPointName(static_cast<unsigned long>(tag.GetIndex())).GetText()
                    : nullptr;
            const std::string name = text != nullptr ? text : "";
            mSpots.push_back(VHE2DLightGlowSpot::Parse(name));
        }
    } else {
        // Without lights one white glow shines at the anchor all the time.
        mSpots.emplace_back();
    }
    mPosition = frame.mAnchor;
    MoveToPoint(mPosition);
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return keseOK;
}

// Expects a unit; Step checks that first. Without a map or visible tiles nothing counts as near.
// Both ends are inclusive: with first column 20 and width 30, columns 18 to 52 pass.
bool VHE2DLightGlow::NearTheView() const
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || map->mTerrainMesh.mVisibleTileCount == 0)
        return false;
    const GETerrainMesh& mesh = map->mTerrainMesh;
    const long x = static_cast<long>(mUnit->mTileX);
    const long y = static_cast<long>(mUnit->mTileY);
    return x >= mesh.mVisibleColumn - kViewMargin &&
           x <= mesh.mVisibleColumn + mesh.mVisibleWidth + kViewMargin &&
           y >= mesh.mVisibleRow - kViewMargin &&
           y <= mesh.mVisibleRow + mesh.mVisibleHeight + kViewMargin;
}

ESResult VHE2DLightGlow::Step()
{
    if (mUnit == nullptr || mUnit->GetHitPoints() == 0)
        return kVHEffectFinished;
    // Away from the view PlaceGlows is skipped altogether, which is what stops the clock. Its
    // result is not needed here, as the same end conditions have just been tested.
    mHidden = !NearTheView();
    if (!mHidden)
        PlaceGlows();
    return keseOK;
}

// Only an unfinished land building is kept dark; simple units, other complex units and units
// without a class may light.
bool VHE2DLightGlow::MayLight() const
{
    const VHComplexUnit* const unit = mUnit->GetComplexUnit();
    if (unit == nullptr)
        return true;
    VHUnitClass* const unitClass = mUnit->GetUnitClass();
    return !(unitClass != nullptr && unitClass->IsLandBuilding() && !unit->mIsComplete);
}

ESResult VHE2DLightGlow::PlaceGlows()
{
    // Tested again because this method is public and can be called without Step, and MayLight
    // needs a unit.
    if (mUnit == nullptr || mUnit->GetHitPoints() == 0)
        return kVHEffectFinished;
    const bool mayLight = MayLight();
    Frame frame = ReferenceFrame();
    mPosition = frame.mAnchor;
    MoveToPoint(mPosition);
    // The clock also runs while a building is unfinished, so its lights come on in mid-cycle when
    // it is completed.
    mElapsed += VHEffectTickMs();
    const bool tagged = frame.mTags != nullptr && !frame.mTags->IsEmpty();
    // Only the local frame is scaled, never the unit's own transformation, and the anchor was
    // taken before this.
    if (tagged)
        VHTagPointList::Scale(frame.mTransformation, frame.mScale);
    // The spots come from the model current at set-up; a later model with fewer lights leaves
    // the spots beyond its list dark rather than reading past it.
    const unsigned long lights = tagged ? frame.mTags->GetCount() : 0;
    for (size_t i = 0; i < mSpots.size(); ++i) {
        VHE2DLightGlowSpot& spot = mSpots[i];
        // If the current model has no lights, every spot can be placed and goes to the anchor,
        // even those parsed from an earlier model's tags.
        const bool placeable = !tagged || i < lights;
        spot.mLit = mayLight && placeable && spot.IsOn(mElapsed);
        if (!spot.mLit)
            continue;
        if (tagged)
            frame.mTags->Get(static_cast<unsigned long>(i))
                ->GetPoint(frame.mRow, frame.mTransformation, spot.mPosition);
        else
            spot.mPosition = frame.mAnchor;
    }
    return keseOK;
}

ESResult VHE2DLightGlow::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    // Tested after the base has had its turn, so the base's own result comes first.
    if (mHidden)
        return kVHEffectNotQueued;
    for (VHE2DLightGlowSpot& spot : mSpots) {
        spot.mDrawn = spot.mLit;
        // The place of an unlit spot may be out of date, so it is not copied; drawing skips such
        // spots.
        if (spot.mLit)
            spot.mDrawnPosition = spot.mPosition;
    }
    // The effect is queued once however many spots it has, even if all are dark at the moment.
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE2DLightGlow::DrawPass6()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    // All spots share one graphic object, so the alpha reference is worked out once for the whole
    // loop.
    const float reference = VHEffectAlphaReference(mGraphicObject);
    for (const VHE2DLightGlowSpot& spot : mSpots)
        if (spot.mDrawn)
            AddGlowSprite(spot.mDrawnPosition, spot.mColor, 0.0f, mGraphicEffect->mHeight, 1.0f,
                          1.0f, reference);
    return keseOK;
}

// The base must succeed first, because SetUp reads the lights through the unit pointer.
ESResult VHE2DLightGlow::RepairPointers()
{
    const ESResult result = VHEffect::RepairPointers();
    if (result != keseOK)
        return result;
    return SetUp();
}

// The base record is written while the arguments are evaluated, so it precedes the clock in the
// file. Load has to read in the same order.
ESResult VHE2DLightGlow::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file,
                              [&](VHRecordWriter& out) { out.Float(mElapsed); });
}

ESResult VHE2DLightGlow::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file,
                              [&](VHRecordReader& in) { mElapsed = in.Float(); });
}
