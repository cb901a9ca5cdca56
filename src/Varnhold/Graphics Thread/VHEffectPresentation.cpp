/*
 * Passes the game model's effect requests on to the world's effect manager and its picking
 * questions to the unit picker or the map. The manager is looked up again on each call and nothing
 * is kept between calls, so a request made while there is no manager does nothing and yields the
 * empty answer. The creators drop the manager's result code: a caller learns of failure from the
 * handle or the bool alone.
 */
#include "VHEffectPresentation.h"

#include "VHEffectManager.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHUnitPicker.h"
#include "VHWorld.h"

namespace {

// A negative id has to be stopped before the cast: -1 would turn into the largest unsigned long
// and be looked up as an id.
VHGraphicEffect* GraphicEffect(const long id)
{
    return id >= 0 ? VHGraphicEffect::Get(static_cast<unsigned long>(id)) : nullptr;
}

} // namespace

void VHEffectPresentation::ClearEffects()
{
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->ClearEffects();
}

VHEffectHandle VHEffectPresentation::CreateUnitEffect(VHUnit* const unit,
                                                      VHGraphicEffect* const effect)
{
    // This start value is the failure answer. The manager leaves the handle untouched when it
    // makes nothing, be it for the detail setting or a maker that refuses, so the same line opens
    // the other creators that return a handle.
    VHEffectHandle handle = kVHNoEffect;
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreateUnitEffect(unit, effect, &handle);
    return handle;
}

// A marker on `onUnit` takes precedence: `point` and `attached` are then ignored. Both branches
// hand `queue` to the maker as its first number.
bool VHEffectPresentation::CreateOrderMarker(const long effect, const GE3DPoint& point,
                                             VHUnit* const attached, VHUnit* const onUnit,
                                             const long queue, const unsigned long owner)
{
    VHEffectManager* const manager = VHGetEffectManager();
    VHGraphicEffect* const record = GraphicEffect(effect);
    if (manager == nullptr || record == nullptr)
        return false;
    VHEffectID made = 0;
    if (onUnit != nullptr) {
        manager->CreateUnitEffect(onUnit, record, &made, false, queue, 0);
    } else {
        // The creator takes its point by non-const reference, so it gets a copy and the caller's
        // point cannot change.
        GE3DPoint place = point;
        manager->CreateEffect(attached, place, record, &made, queue);
    }
    // Stands in for a check of the result code: if nothing was made, `made` is still 0, which
    // names no effect, and the lookup gives null.
    VHEffect* const marker = manager->GetEffect(made);
    if (marker == nullptr)
        return false;
    marker->SetPlayerOnly(true);
    // Queuing compares this player with the local one and skips a player-only effect when they
    // differ, so the owner must be set along with the flag.
    marker->mPlayer = static_cast<int64_t>(owner);
    marker->mSaved = false;
    return true;
}

// The effect stays live until the manager's next Update, so GetActiveUnitEffect can still find it
// after this call.
void VHEffectPresentation::DestroyEffect(const VHEffectHandle handle)
{
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->DestroyEffect(handle);
}

VHEffectHandle VHEffectPresentation::CreateAttachedEffect(VHUnit* const unit,
                                                          VHGraphicEffect* const effect,
                                                          const bool placed)
{
    VHEffectHandle handle = kVHNoEffect;
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreateUnitEffect(unit, effect, &handle, placed);
    return handle;
}

VHEffectHandle VHEffectPresentation::CreatePlacedEffect(const GE3DPoint& point,
                                                        VHGraphicEffect* const effect)
{
    VHEffectHandle handle = kVHNoEffect;
    GE3DPoint place = point;
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreatePlacedEffect(place, effect, &handle);
    return handle;
}

VHEffectHandle VHEffectPresentation::CreateEffectBetweenUnits(VHUnit* const from, VHUnit* const to,
                                                              VHGraphicEffect* const effect)
{
    VHEffectHandle handle = kVHNoEffect;
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreateEffectBetweenUnits(from, to, effect, &handle);
    return handle;
}

VHEffectHandle VHEffectPresentation::CreateEffectAtPoint(VHUnit* const unit, const GE3DPoint& point,
                                                         VHGraphicEffect* const effect)
{
    VHEffectHandle handle = kVHNoEffect;
    GE3DPoint place = point;
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreateEffect(unit, place, effect, &handle);
    return handle;
}

VHEffectHandle VHEffectPresentation::CreateEffectBetweenPoints(const GE3DPoint& from,
                                                               const GE3DPoint& to,
                                                               VHGraphicEffect* const effect)
{
    VHEffectHandle handle = kVHNoEffect;
    GE3DPoint first = from;
    GE3DPoint second = to;
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreateEffectBetween(first, second, effect, &handle);
    return handle;
}

VHEffectHandle VHEffectPresentation::CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                                         VHGraphicEffect* const effect)
{
    VHEffectHandle handle = kVHNoEffect;
    // These arguments select the overload that obeys the detail setting; the storms' overload,
    // which takes an id, ignores it.
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreateWeatherEffect(tiles, effect, &handle);
    return handle;
}

VHGraphicEffect* VHEffectPresentation::GetActiveUnitEffect(VHUnit* const unit, const long kind)
{
    VHEffectManager* const manager = VHGetEffectManager();
    if (manager == nullptr || unit == nullptr)
        return nullptr;
    // New effects are added at the head of the list, so the first match is the newest.
    for (VHEffect* effect = manager->GetFirstEffect(); effect != nullptr; effect = effect->mNext) {
        if (effect->mUnit == unit && effect->mGraphicEffect != nullptr &&
            effect->mGraphicEffect->mKind == kind)
            return effect->mGraphicEffect;
    }
    return nullptr;
}

long VHEffectPresentation::GetEffectDetail()
{
    return VHCurrentEffectDetail();
}

void VHEffectPresentation::LoadGraphicEffect(const long id)
{
    if (VHGraphicEffect* const effect = GraphicEffect(id))
        effect->Load(false);
}

void VHEffectPresentation::UnloadGraphicEffect(const long id)
{
    if (VHGraphicEffect* const effect = GraphicEffect(id))
        effect->Unload();
}

void VHEffectPresentation::ResetPicker()
{
    if (gUnitPicker == nullptr)
        return;
    // No guard object releases this lock, so a return added before Unlock would leave the picker
    // locked.
    gUnitPicker->Lock();
    gUnitPicker->Reset();
    gUnitPicker->Unlock();
}

void VHEffectPresentation::PickUnits(const GERectangle& rectangle, const int64_t mode,
                                     std::vector<uint32_t>& ids)
{
    // Cleared before the checks, so without a picker or world the caller gets an empty list, not
    // its old contents.
    ids.clear();
    if (gUnitPicker == nullptr || gWorld == nullptr)
        return;
    std::vector<unsigned long> picked;
    VHPlayer* const local = gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer));
    gUnitPicker->PickUnits(rectangle, local, static_cast<long>(mode), picked);
    for (const unsigned long id : picked)
        ids.push_back(static_cast<uint32_t>(id));
}

VHUnit* VHEffectPresentation::PickUnit(const GE2DPoint& screen)
{
    return gUnitPicker != nullptr ? gUnitPicker->PickUnit(screen, 0) : nullptr;
}

// Only the terrain is consulted; no unit is looked for here.
bool VHEffectPresentation::PointUnitOrTile(const GE2DPoint& screen, const bool water,
                                           GE3DPoint& location)
{
    location = GE3DPoint(0.0f, 0.0f, 0.0f);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    GE3DPoint hit;
    if (map->GetLocationAt(screen, hit, water) != nullptr) {
        location = hit;
        return true;
    }
    long x = 0;
    long y = 0;
    map->GetTileAt(screen, x, y);
    // Half a tile is added to reach the centre: tile (12, 7) gives (12.5, 7.5).
    location = GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    // The mesh is asked for a height only where it has the tile; elsewhere z stays 0.
    if (map->HasMeshTile(x, y))
        location.z = map->mTerrainMesh.GetMeshZ(location.x, location.y);
    // `location` is filled here too; false tells the caller it is the tile's centre and not an
    // exact hit.
    return false;
}
