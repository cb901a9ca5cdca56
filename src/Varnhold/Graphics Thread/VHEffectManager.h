// The effect manager of a game: it owns every live visual effect, makes effects by the effect
// type of a graphic effect through the registries of maker functions, steps them once per
// simulation tick, destroys those whose handles were given up and those that finished, and saves
// and restores them as the game's chunk 10. Every operation runs under the world's write lock;
// the graphics thread reads the effects only through the map's region table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GEGeometry.h"
#include "VHClassRegistry.h"
#include "VHEffect.h"
#include "VHWorldManagers.h"

class GE3DLine;
class VHGraphicalGoalManager;
class VHGraphicEffect;
class VHUnit;

// An effect's id; 0 names none.
typedef uint64_t VHEffectID;

// The makers of the registries; a maker that refuses sets the result (10) and returns null.
typedef VHEffect* (*VHUnitEffectMaker)(VHUnit*, VHGraphicEffect*, bool, long, long, long&);
typedef VHEffect* (*VHBetweenUnitsEffectMaker)(VHUnit*, VHUnit*, VHGraphicEffect*, long&);
typedef VHEffect* (*VHPointEffectMaker)(VHUnit*, GE3DPoint&, VHGraphicEffect*, long, long&);
typedef VHEffect* (*VHPlacedEffectMaker)(GE3DPoint&, VHGraphicEffect*);
typedef VHEffect* (*VHTransformationEffectMaker)(const GETransformation&, VHGraphicEffect*);
typedef VHEffect* (*VHSavedEffectMaker)();

extern VHClassRegistry<VHUnitEffectMaker> gUnitEffectClasses;
extern VHClassRegistry<VHBetweenUnitsEffectMaker> gBetweenUnitsEffectClasses;
extern VHClassRegistry<VHPointEffectMaker> gPointEffectClasses;
extern VHClassRegistry<VHPlacedEffectMaker> gPlacedEffectClasses;
extern VHClassRegistry<VHTransformationEffectMaker> gTransformationEffectClasses;
extern VHClassRegistry<VHSavedEffectMaker> gSavedEffectClasses;
// The builders of the types that the line, two-point and tile creators make directly (each
// effect family adds its own); null: that type makes nothing.
typedef VHEffect* (*VHLineEffectMaker)(GE3DLine&, VHGraphicEffect*);
typedef VHEffect* (*VHPointsEffectMaker)(GE3DPoint&, GE3DPoint&, VHGraphicEffect*);
typedef VHEffect* (*VHTilesEffectMaker)(const std::vector<U2DPoint<long>>&, VHGraphicEffect*);
extern VHClassRegistry<VHLineEffectMaker> gLineEffectClasses;
extern VHClassRegistry<VHPointsEffectMaker> gPointsEffectClasses;
extern VHClassRegistry<VHTilesEffectMaker> gTilesEffectClasses;

// The last effect id handed out; ids start at 1.
extern uint64_t sEffectManagerHandle;

class VHEffectManager : public VHWorldEffectManager
{
public:
    // With its goal-marker manager.
    VHEffectManager();
    ~VHEffectManager() override;
    VHEffectManager(const VHEffectManager&) = delete;
    VHEffectManager& operator=(const VHEffectManager&) = delete;

    // Each creator returns keseOK or the effect's SetUp result, writes the new id to the handle
    // when one is given (leaving it untouched otherwise), makes nothing (keseOK) when the graphic
    // effect is more detailed than the "Effect Detail" setting, and answers kVHEffectNotQueued
    // when the type has no maker or the maker refuses.
    ESResult CreateUnitEffect(VHUnit* unit, VHGraphicEffect* effect, VHEffectID* handle,
                              bool flag = false, long value1 = 0, long value2 = 0);
    ESResult CreateEffectBetweenUnits(VHUnit* from, VHUnit* to, VHGraphicEffect* effect,
                                      VHEffectID* handle);
    ESResult CreateEffect(VHUnit* unit, GE3DPoint& point, VHGraphicEffect* effect,
                          VHEffectID* handle, long value = 0);
    ESResult CreatePlacedEffect(GE3DPoint& point, VHGraphicEffect* effect, VHEffectID* handle);
    ESResult CreateTransformationEffect(const GETransformation& transformation,
                                        VHGraphicEffect* effect, VHEffectID* handle);
    ESResult CreateLineEffect(GE3DLine& line, VHGraphicEffect* effect, VHEffectID* handle);
    // A type without a builder makes nothing and answers keseOK.
    ESResult CreateEffectBetween(GE3DPoint& from, GE3DPoint& to, VHGraphicEffect* effect,
                                 VHEffectID* handle);
    ESResult CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles, VHGraphicEffect* effect,
                                 VHEffectID* handle);
    // The storms' weather cell of a graphic effect along tiles: made whatever the detail setting
    // (a storm's course must not depend on one machine's preference; a cell above the setting
    // makes and plays nothing), null when the type makes no weather.
    VHE3DStorm* CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                    long graphicEffect) override;
    // The weather cell of an effect id, null for any other effect.
    VHE3DStorm* GetStormEffect(long handle) override;

    // The live effect of an id, null for 0 and dead ids.
    VHEffect* GetEffect(VHEffectID id) const;
    // The id goes at the next Update.
    ESResult DestroyEffect(VHEffectID id);
    // The goal markers' update, queued destructions, then one Step of every effect, newest first;
    // finished effects go.
    ESResult Update() override;
    void ClearEffects() override;
    void ReplaceUnit(VHUnit* oldUnit, VHUnit* newUnit) override;
    ESResult ElevationChanged(long x1, long y1, long x2, long y2);

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    // The head of the list and the destroy queue, for those that walk them.
    VHEffect* GetFirstEffect() const { return mFirstEffect; }
    const std::vector<VHEffectID>& GetDestroyQueue() const { return mDestroyQueue; }
    unsigned long GetEffectCount() const { return static_cast<unsigned long>(mEffects.size()); }

    // Adds an effect at the head of the list with one more reference; a fresh id with the flag.
    void AddEffect(VHEffect* effect, bool newID);

    VHGraphicalGoalManager& GetGoalMarkers() { return *mGoalMarkers; }

private:
    ESResult Finish(VHEffect* effect, ESResult result, VHEffectID* handle);
    void DestroyQueued();
    // Unlinks the effect from the list and releases the list's reference.
    void RemoveEffect(VHEffect* effect);
    // Erases the map entry and drops both references.
    void Drop(std::map<VHEffectID, VHEffect*>::iterator entry);

    std::map<VHEffectID, VHEffect*> mEffects;
    std::vector<VHEffectID> mDestroyQueue;
    VHEffect* mFirstEffect = nullptr;
    std::unique_ptr<VHGraphicalGoalManager> mGoalMarkers;
};

// The current effect detail setting (the preference "Effect Detail", 2 without preferences).
long VHCurrentEffectDetail();
// Fills the registries with the game's own makers; each effect family adds its makers here.
void VHRegisterEffectClasses();
// The world's effect manager, null when the world has none of this kind.
VHEffectManager* VHGetEffectManager();
// Installs the renderer's manager as the maker of every game's effect manager, and removes it.
void VHInstallEffectManager();
void VHRemoveEffectManager();
