// The Game effects: the hour of the day and its cycle, calamities on units, places and the whole
// world, graphic effects, the start and the end of a cinematic, and the ambient weather. Every
// draw comes from the simulation's generator, so all machines strike the same units and tiles.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "VHEnvironmentManager.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHUnit.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "RTSTile.h"
#include "VHPresentationHost.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

enum GameAction : uint64_t
{
    kDaylightHour = 0,
    kCycleTime = 1,
    kCalamity = 2,
    kGraphicEffect = 3,
    kStartCinematic = 4,
    kEndCinematic = 5,
    kAmbientWeather = 6
};

// One hour of the day's turn, as a 32-bit float; hour 6 is the time 0.
constexpr float kHour = 0.041666668f;
constexpr uint64_t kHoursToDayStart = 18;
constexpr uint64_t kHoursPerDay = 24;
// A cinematic's speed per step of its setting: step 9 is the normal speed.
constexpr float kSpeedStep = 0.1f;
// "Any Calamity" draws one of the calamity ids.
constexpr long kLastCalamityID = 22;
// The calamities' target kinds.
constexpr long kGlobalTarget = 1;
constexpr long kLocationTarget = 2;
constexpr long kUnitTarget = 3;
// The source of a calamity that no unit casts.
constexpr uint32_t kNoSource = UINT32_MAX;
// The graphic-effect kinds drawn between two units, and those only between complex units.
constexpr int64_t kBetweenAnyUnits = 45;
constexpr int64_t kBetweenComplexUnits[4] = {20, 22, 33, 38};
// The graphic-effect kinds that fall as weather over a whole area ("=" and "*").
constexpr int64_t kWeatherKinds[2] = {61, 42};

// The area that the effect's game operands name when it is set and on the map, else null.
VHSMArea* MapArea(const VHSMEffect& effect)
{
    if (!effect.mUseGameArea)
        return nullptr;
    VHSMArea* const area = VHSMResolveArea(effect.mGameArea);
    return area != nullptr && !area->IsUnset() && !area->IsOffMap() ? area : nullptr;
}

// The units of the refreshed game object that exist; empty when the object does not resolve.
std::vector<VHUnit*> ObjectUnits(const VHSMEffect& effect)
{
    std::vector<VHUnit*> units;
    VHSMObject* const object = effect.mGameObject != 0 ? VHSMResolveObject(effect.mGameObject)
                                                       : nullptr;
    if (object == nullptr || !object->Evaluate(false))
        return units;
    for (const uint64_t id : object->mUnits)
        units.push_back(VHSMFindUnit(id));
    return units;
}

// The area's tiles in the order of the simulation's shuffle (swap k with a draw in 0..k).
std::vector<U2DPoint<long>> ShuffledTiles(VHSMArea& area)
{
    std::vector<U2DPoint<long>> tiles;
    area.GetTiles(tiles);
    for (size_t k = 1; k < tiles.size(); ++k) {
        const long j = VHSimulation().GetRandom(0L, static_cast<long>(k));
        std::swap(tiles[k], tiles[static_cast<size_t>(j)]);
    }
    return tiles;
}

bool CanCast(long id, long x, long y, VHUnit* unit)
{
    GE3DPoint zero(0.0f, 0.0f, 0.0f);
    return x >= 0 && y >= 0 &&
           VHSimulation().CanCastCalamityAt(id, nullptr, zero, static_cast<unsigned long>(x),
                                            static_cast<unsigned long>(y), true, unit) == 0;
}

// The ids of the units standing on the area's tiles, each once, players and their units in the
// world's order.
std::vector<uint64_t> UnitsInArea(VHSMArea& area)
{
    std::vector<U2DPoint<long>> tiles;
    area.GetTiles(tiles);
    std::vector<uint64_t> ids;
    if (tiles.empty() || gWorld == nullptr)
        return ids;
    for (uint64_t slot = 0; slot < gWorld->mNumPlayers; ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot));
        if (player == nullptr)
            continue;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            const VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
            const U2DPoint<long> tile(static_cast<long>(gameUnit->mTileX),
                                      static_cast<long>(gameUnit->mTileY));
            if (!unit->mQueuedForDelete && std::find(tiles.begin(), tiles.end(), tile) != tiles.end())
                ids.push_back(unit->mUnitID);
        }
    }
    return ids;
}

void ReleaseCalamity(const VHSMEffect& effect)
{
    const long id = effect.mGameEffectID != 0
                        ? static_cast<long>(effect.mGameEffectID)
                        : VHSimulation().GetRandom(1L, kLastCalamityID);
    VHCalamityClassInfo info;
    if (!VHSimulation().GetCalamityClass(id, info))
        return;
    VHSMArea* const area = MapArea(effect);
    if (effect.mUseGameArea && area == nullptr)
        return;
    switch (info.mTargetKind) {
    case kUnitTarget: {
        std::vector<uint64_t> ids;
        if (area != nullptr)
            ids = UnitsInArea(*area);
        else
            for (const VHUnit* const unit : ObjectUnits(effect))
                if (unit != nullptr)
                    ids.push_back(unit->mUnitID);
        for (const uint64_t unitID : ids) {
            VHUnit* const unit = VHSMFindUnit(unitID);
            if (unit != nullptr && CanCast(id, unit->mTileX, unit->mTileY, unit))
                VHSimulation().CreateUnitCalamity(id, kNoSource, static_cast<uint32_t>(unitID), 0);
        }
        break;
    }
    case kLocationTarget:
        if (area != nullptr) {
            // An area with no tiles strikes nowhere.
            const std::vector<U2DPoint<long>> tiles = ShuffledTiles(*area);
            if (!tiles.empty() && CanCast(id, tiles.front().mX, tiles.front().mY, nullptr))
                VHSimulation().CreateLocationCalamity(id, kNoSource, tiles.front().mX,
                                                      tiles.front().mY, 0);
        } else {
            for (VHUnit* const unit : ObjectUnits(effect))
                if (unit != nullptr && CanCast(id, unit->mTileX, unit->mTileY, unit))
                    VHSimulation().CreateLocationCalamity(id, kNoSource, unit->mTileX,
                                                          unit->mTileY, 0);
        }
        break;
    case kGlobalTarget:
        if (CanCast(id, 0, 0, nullptr))
            VHSimulation().CreateGlobalCalamity(id, 0, 0);
        break;
    default: break;
    }
}

bool DrawnBetweenUnits(const VHGraphicEffect& graphic, const VHUnit& unit)
{
    if (graphic.mKind == kBetweenAnyUnits)
        return true;
    return unit.mComplexUnit != nullptr &&
           std::find(std::begin(kBetweenComplexUnits), std::end(kBetweenComplexUnits),
                     graphic.mKind) != std::end(kBetweenComplexUnits);
}

// A graphic effect at one tile of the area drawn as for a location calamity, at the tile's centre
// and height; on water it stands on the water's level 0.
void PlaceOnAreaTile(VHSMArea& area, VHGraphicEffect& graphic)
{
    const std::vector<U2DPoint<long>> tiles = ShuffledTiles(area);
    const VHMap* const map = gWorld->GetMap();
    const RTSTile* const tile = !tiles.empty() && map != nullptr
                                    ? map->GetTile(tiles.front().mX, tiles.front().mY)
                                    : nullptr;
    if (tile == nullptr)
        return;
    const U2DPoint<long> at = tiles.front();
    const bool water =
        tile->mTerrainType == kRTSTerrainDeepWater || tile->mTerrainType == kRTSTerrainShallowWater;
    VHPresentation().CreatePlacedEffect(GE3DPoint(static_cast<float>(at.mX) + 0.5f,
                                                  static_cast<float>(at.mY) + 0.5f,
                                                  water ? 0.0f : VHSMTileHeight(at.mX, at.mY)),
                                        &graphic);
}

// Graphic effects are pictures only: they go to the presentation, which may drop them. The area's
// tile is drawn from the simulation's generator all the same, so every machine draws alike.
void ShowGraphicEffect(const VHSMEffect& effect)
{
    VHGraphicEffect* const graphic =
        VHGraphicEffect::Get(static_cast<unsigned long>(effect.mGameEffectID));
    if (graphic == nullptr)
        return;
    VHPresentationHost& presentation = VHPresentation();
    const long id = static_cast<long>(effect.mGameEffectID);
    presentation.LoadGraphicEffect(id);
    if (!effect.mUseGameArea) {
        const std::vector<VHUnit*> units = ObjectUnits(effect);
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == nullptr)
                continue;
            VHUnit* const next = i + 1 < units.size() ? units[i + 1] : nullptr;
            if (next != nullptr && DrawnBetweenUnits(*graphic, *units[i]))
                presentation.CreateEffectBetweenUnits(units[i], next, graphic);
            else
                presentation.CreateUnitEffect(units[i], graphic);
        }
    } else if (VHSMArea* const area = MapArea(effect)) {
        if (std::find(std::begin(kWeatherKinds), std::end(kWeatherKinds), graphic->mKind) !=
            std::end(kWeatherKinds)) {
            // Weather covers every tile of the area and draws nothing.
            std::vector<U2DPoint<long>> tiles;
            area->GetTiles(tiles);
            if (!tiles.empty())
                presentation.CreateWeatherEffect(tiles, graphic);
        } else {
            PlaceOnAreaTile(*area, *graphic);
        }
    }
    presentation.UnloadGraphicEffect(id);
}

} // namespace

void VHSMEffect::ExecuteGameAction()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || gWorld == nullptr)
        return;
    switch (mGameAction) {
    case kDaylightHour:
        gWorld->SetTimeOfDay(static_cast<float>((mGameSetting + kHoursToDayStart) % kHoursPerDay) *
                             kHour);
        break;
    case kCycleTime:
        if (gPhysics != nullptr)
            gPhysics->mDayNightCycle = mCycleTime != 0;
        break;
    case kCalamity: ReleaseCalamity(*this); break;
    case kGraphicEffect: ShowGraphicEffect(*this); break;
    case kStartCinematic:
        manager->StartCinematic();
        gWorld->mGameSpeed = static_cast<float>(mGameSetting) * kSpeedStep + kSpeedStep;
        gWorld->GameSpeedChanged();
        break;
    case kEndCinematic:
        // The end does not wait for dialogues: they are queued only on their recipient's machine,
        // and the cinematic's end changes the game speed on every machine.
        manager->EndCinematic();
        break;
    case kAmbientWeather:
        if (VHEnvironmentManager* const environment = gWorld->GetEnvironmentManager())
            environment->SetEnabled(mToggleValue);
        break;
    default: break;
    }
}
