/*
 * Walks an object's model trees at load time and files what it finds: turning parts, orbitals,
 * wheels, tag points and player-coloured materials. CollectParts and CollectTagPoints both recurse
 * depth first, handing each sub-model its parent's combined frame-0 transformation, so recorded
 * positions are in the object's frame. Tag points are filed by kind and then by the topmost model
 * of the tree, the same key GetTagPoints later uses through mModels. The colour groups gathered
 * per slot are what SetGroupColor repaints, so collection has to run before either of those gives
 * results.
 */
#include "VHGraphicObjectParts.h"

#include <cstring>

#include "GEModel.h"
#include "VHGraphicObject.h"
#include "VHOrbital.h"
#include "VHTagPoint.h"
#include "VHWheel.h"

// The position in the table is the kind number, so entries must not be moved or removed. A name
// may stand at several positions: "weapon_mount" is at 9, 30, 31 and 33, and a tag point with that
// name is filed under all four. Names are compared as prefixes from the first character, so
// "end_2dfire" matches kind 56 but not "2dfire" at 5.
const char gTagPointKindNames[kVHTagPointKindCount][kVHTagPointKindNameSize] = {
    "damage_trail",        // 0
    "2ddebris",            // 1
    "invalid",             // 2
    "exhaust_trail",       // 3
    "2dexplosion",         // 4
    "2dfire",              // 5
    "impact",              // 6
    "impact",              // 7
    "invalid",             // 8
    "weapon_mount",        // 9
    "invalid",             // 10
    "damage_trail",        // 11
    "water_splash",        // 12
    "light",               // 13
    "invalid",             // 14
    "invalid",             // 15
    "invalid",             // 16
    "invalid",             // 17
    "blast_wave",          // 18
    "invalid",             // 19
    "invalid",             // 20
    "invalid",             // 21
    "winter_breath",       // 22
    "invalid",             // 23
    "2dexplosion",         // 24
    "3ddebris",            // 25
    "invalid",             // 26
    "exhaust_trail",       // 27
    "3dexplosion",         // 28
    "3dfire",              // 29
    "weapon_mount",        // 30
    "weapon_mount",        // 31
    "terrain_deformation", // 32
    "weapon_mount",        // 33
    "water_ripple",        // 34
    "invalid",             // 35
    "invalid",             // 36
    "invalid",             // 37
    "invalid",             // 38
    "invalid",             // 39
    "invalid",             // 40
    "invalid",             // 41
    "invalid",             // 42
    "invalid",             // 43
    "invalid",             // 44
    "invalid",             // 45
    "invalid",             // 46
    "invalid",             // 47
    "invalid",             // 48
    "invalid",             // 49
    "invalid",             // 50
    "invalid",             // 51
    "invalid",             // 52
    "invalid",             // 53
    "invalid",             // 54
    "end_water_ripple",    // 55
    "end_2dfire",          // 56
    "invalid",             // 57
    "invalid",             // 58
    "invalid",             // 59
    "invalid",             // 60
    "invalid",             // 61
    "invalid",             // 62
    "invalid",             // 63
    "invalid",             // 64
    "invalid",             // 65
    "invalid",             // 66
    "invalid",             // 67
    "invalid",             // 68
    "invalid",             // 69
};

namespace {

// Case-sensitive, and a null text matches nothing. Only the prefix's length is compared: "turret_"
// checks seven characters, so "turret_top" passes and "turret" does not.
bool BeginsWith(const char* text, const char* prefix)
{
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The outer transformation applied to the model's frame-0 transformation.
GETransformation Combine(const GETransformation& outer, const GEModel* model)
{
    GETransformation combined;
    outer.Apply(model->GetTransformation(0), combined);
    return combined;
}

} // namespace

// Collection goes through this pointer at each level of the tree, the recursion included, so a
// function put here handles sub-models as well as the top model.
VHGraphicObject::CollectTagPointsFunction VHGraphicObject::sCollectTagPoints =
    VHGraphicObject::CollectTagPointsBody;

void VHGraphicObject::CollectParts(GEModel* model, const GETransformation& transformation)
{
    if (model == nullptr)
        return;
    const GETransformation combined = Combine(transformation, model);
    // The tests exclude one another and their order decides: a model named "turret_..." becomes a
    // turret part even if it would also pass the orbital or wheel test.
    if (BeginsWith(model->GetName().GetText(), "turret_")) {
        VHTurretPart* const part = new VHTurretPart;
        part->mPosition = combined.GetPosition();
        part->mTransformation = combined;
        part->mModel = model;
        mTurretParts.push_back(part);
    } else if (VHOrbital::IsOrbitalModel(model)) {
        VHOrbital* const orbital = new VHOrbital;
        orbital->Init(model);
        mOrbitals.push_back(orbital);
    } else if (VHIsWheelModel(model)) {
        mWheels.push_back(new VHWheel(model));
    }
    // Children are visited whether or not the model itself was a part, so a turret nested in
    // another turret is found too. A parent is pushed before its children, which fixes the order
    // of the indexes FindTurretPart returns.
    for (unsigned long i = 0; i < model->GetSubModelCount(); ++i)
        CollectParts(model->GetSubModel(i), combined);
}

void VHGraphicObject::CollectTagPoints(unsigned long slot, GEModel* model,
                                       const GETransformation& transformation)
{
    sCollectTagPoints(this, slot, model, transformation);
}

void VHGraphicObject::AddKindEntries(GEModel* model, GEModel* top, unsigned long index,
                                     const UString& name)
{
    for (long kind = 0; kind < kVHTagPointKindCount; ++kind) {
        const char* const kindName = gTagPointKindNames[kind];
        // An empty entry has to be skipped because a zero-length prefix would match every name.
        // There is no break after a match, since one name can belong to several kinds.
        if (kindName[0] == 0 || !BeginsWith(name.GetText(), kindName))
            continue;
        // Both levels are bound by reference so that a newly made map or list is stored in place.
        // They are created on first use, and kinds without tag points get none.
        TagPointsByModel*& byModel = mTagPoints[kind];
        if (byModel == nullptr)
            byModel = new TagPointsByModel;
        VHTagPointList*& list = (*byModel)[top];
        if (list == nullptr)
            list = new VHTagPointList;
        list->Append(new VHTagPoint(model, index));
    }
}

void VHGraphicObject::CollectTagPointsBody(VHGraphicObject* object, unsigned long slot,
                                           GEModel* model, const GETransformation& transformation)
{
    if (object == nullptr || model == nullptr || slot >= kVHGraphicSlotCount)
        return;
    const GETransformation combined = Combine(transformation, model);
    // Sub-models are filed under the root of their tree, not under themselves, because
    // GetTagPoints looks lists up by a slot's whole model.
    GEModel* top = model;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    // A model shared with slot 0 files its kinds once, from slot 0.
    const bool fileKinds = slot == 0 || top != object->mModels[0];

    bool hasStatusBar = false;
    for (unsigned long i = 0; i < model->GetTagPointCount(); ++i) {
        const UString& name = model->GetTagPointName(i);
        if (fileKinds)
            object->AddKindEntries(model, top, i, name);
        // Weapon mounts are kept per slot as well as by kind, and this is not subject to
        // fileKinds: a slot that shares slot 0's model still gets its own list, with its own
        // VHTagPoint objects.
        if (BeginsWith(name.GetText(), "weapon_mount")) {
            if (object->mWeaponMounts[slot] == nullptr)
                object->mWeaponMounts[slot] = new VHTagPointList;
            object->mWeaponMounts[slot]->Append(new VHTagPoint(model, i));
        }
        if (BeginsWith(name.GetText(), "attack")) {
            combined.Apply(model->GetTagPointPosition(i, 0), object->mAttackPoint);
            // The attack point is also recorded at the frame in mLastFrame[5], if the model has
            // that frame; with 20 frames, 0 to 19 qualify. Otherwise mAttackFramePoint keeps its
            // earlier value. If several tag points match, the last one visited wins.
            const int64_t attackFrame = object->mLastFrame[5];
            if (attackFrame >= 0 && attackFrame < static_cast<int64_t>(model->GetFrameCount()))
                combined.Apply(
                    model->GetTagPointPosition(i, static_cast<unsigned long>(attackFrame)),
                    object->mAttackFramePoint);
        }
        if (BeginsWith(name.GetText(), "status bar")) {
            combined.Apply(model->GetTagPointPosition(i, 0), object->mStatusBarPoint);
            hasStatusBar = true;
        }
    }
    if (!hasStatusBar) {
        // Without a status bar tag point, the top of the frame-0 bounding box stands in, using
        // only the z scale and z offset. A scale of 2, a box top of 3 and an offset of 1 give 7.
        // The height is only ever raised, so the tallest such model decides.
        const float boxTop =
            combined.m[2][2] * model->GetBoundingBox(0).mMaximum.z + combined.m[2][3];
        if (boxTop > object->mStatusBarPoint.z)
            object->mStatusBarPoint.z = boxTop;
    }

    VHColorGroup* group = nullptr;
    for (unsigned long i = 0; i < model->GetMaterialCount(); ++i) {
        if (model->GetMaterialName(i) != "player color")
            continue;
        // The group is made at the first matching material, so a model without any adds no empty
        // group. It stores material indexes, which SetGroupColor passes back to the same model.
        if (group == nullptr) {
            group = new VHColorGroup;
            group->mModel = model;
            object->mColorGroups[slot].push_back(group);
        }
        group->mMaterials.push_back(i);
    }

    for (unsigned long i = 0; i < model->GetSubModelCount(); ++i)
        sCollectTagPoints(object, slot, model->GetSubModel(i), combined);
}

VHTagPointList* VHGraphicObject::GetTagPoints(unsigned long slot, long kind) const
{
    if (slot >= kVHGraphicSlotCount)
        return nullptr;
    // Uses find rather than the index operator, so asking for a kind or model that was never filed
    // adds no empty entries.
    const auto byKind = mTagPoints.find(kind);
    if (byKind == mTagPoints.end() || byKind->second == nullptr)
        return nullptr;
    const auto byModel = byKind->second->find(mModels[slot]);
    return byModel == byKind->second->end() ? nullptr : byModel->second;
}

ESResult VHGraphicObject::FindTurretPart(const GEModel* model, unsigned long& index) const
{
    // Matches by model address, not by name. The index is left untouched when nothing is found, so
    // callers must check the result first.
    for (size_t i = 0; i < mTurretParts.size(); ++i) {
        if (mTurretParts[i]->mModel == model) {
            index = static_cast<unsigned long>(i);
            return keseOK;
        }
    }
    return keseNotFound;
}

void VHGraphicObject::SetGroupColor(const GEColor& color, unsigned long slot)
{
    if (slot >= kVHGraphicSlotCount)
        return;
    for (VHColorGroup* group : mColorGroups[slot]) {
        for (uint64_t material : group->mMaterials)
            group->mModel->SetMaterialColor(static_cast<unsigned long>(material), color.red,
                                            color.green, color.blue);
    }
}
