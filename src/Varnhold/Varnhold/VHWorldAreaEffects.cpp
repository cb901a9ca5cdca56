// The area effects a saved game keeps: taken from the world's units in the x-sorted list's order
// and put back on the effects the loaded units made.
#include "VHWorldAreaEffects.h"

#include <map>

#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// The complex units of the x-sorted list whose effects a load remakes: those with hit points.
template <typename Visit>
void ForEachLivingUnit(const VHWorld& world, Visit visit)
{
    for (const RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr;
         unit = unit->mSortLink->next) {
        VHComplexUnit* const complex = static_cast<const VHUnit*>(unit)->mComplexUnit;
        if (complex != nullptr && complex->mHitPoints >= 1)
            visit(complex);
    }
}

VHComplexUnit* ComplexUnitOf(const VHWorld& world, uint64_t id)
{
    const VHUnit* const unit =
        static_cast<const VHUnit*>(world.GetUnit(static_cast<unsigned long>(id)));
    return unit != nullptr ? unit->mComplexUnit : nullptr;
}

// The effect a reference names, null when its unit is missing or its list shorter.
VHAreaEffect* EffectOf(const VHWorld& world, const VHWorldEffectRef& ref)
{
    VHComplexUnit* const unit = ComplexUnitOf(world, ref.mUnitID);
    if (unit == nullptr || ref.mIndex >= unit->mAreaEffectsGenerated.mEffects.size())
        return nullptr;
    return unit->mAreaEffectsGenerated.mEffects[ref.mIndex];
}

} // namespace

VHWorldAreaEffects VHWorldAreaEffectsOf(const VHWorld& world)
{
    VHWorldAreaEffects saved;
    // Looked up only: the lists are walked in their own orders.
    std::map<const VHAreaEffect*, VHWorldEffectRef> refs;
    ForEachLivingUnit(world, [&](VHComplexUnit* unit) {
        const std::vector<VHAreaEffect*>& effects = unit->mAreaEffectsGenerated.mEffects;
        for (size_t i = 0; i < effects.size(); ++i) {
            const VHAreaEffect* const effect = effects[i];
            const VHWorldEffectRef ref{unit->mUnitID, static_cast<uint32_t>(i)};
            refs.emplace(effect, ref);
            saved.mGenerated.push_back({ref.mUnitID, ref.mIndex, effect->mPosition.x,
                                        effect->mPosition.y, effect->GetKeptCount(),
                                        effect->IsCountDirty()});
        }
    });
    auto named = [&refs](const VHAreaEffect* effect) {
        const auto found = refs.find(effect);
        return found != refs.end() ? &found->second : nullptr;
    };
    for (const VHAreaEffect* const effect : gAEManager.mRegionList.mEffects) {
        if (const VHWorldEffectRef* const ref = named(effect))
            saved.mRegion.push_back(*ref);
    }
    ForEachLivingUnit(world, [&](VHComplexUnit* unit) {
        VHWorldCoveredUnit covered{unit->mUnitID, {}};
        for (const VHAreaEffect* const effect : unit->mAreaEffectsAffecting.mEffects) {
            if (const VHWorldEffectRef* const ref = named(effect))
                covered.mEffects.push_back(*ref);
        }
        if (!covered.mEffects.empty())
            saved.mCovered.push_back(std::move(covered));
    });
    return saved;
}

bool VHRestoreWorldAreaEffects(VHWorld& world, const VHWorldAreaEffects& effects)
{
    // Every entry is resolved before anything changes.
    std::vector<VHAreaEffect*> generated;
    for (const VHWorldGeneratedEffect& entry : effects.mGenerated) {
        VHAreaEffect* const effect = EffectOf(world, {entry.mUnitID, entry.mIndex});
        if (effect == nullptr)
            return false;
        generated.push_back(effect);
    }
    std::vector<VHAreaEffect*> region;
    for (const VHWorldEffectRef& ref : effects.mRegion) {
        VHAreaEffect* const effect = EffectOf(world, ref);
        if (effect == nullptr)
            return false;
        region.push_back(effect);
    }
    std::vector<std::pair<VHComplexUnit*, std::vector<VHAreaEffect*>>> covered;
    for (const VHWorldCoveredUnit& entry : effects.mCovered) {
        VHComplexUnit* const unit = ComplexUnitOf(world, entry.mUnitID);
        if (unit == nullptr)
            return false;
        std::vector<VHAreaEffect*> list;
        for (const VHWorldEffectRef& ref : entry.mEffects) {
            VHAreaEffect* const effect = EffectOf(world, ref);
            if (effect == nullptr)
                return false;
            list.push_back(effect);
        }
        covered.emplace_back(unit, std::move(list));
    }
    for (size_t i = 0; i < generated.size(); ++i) {
        const VHWorldGeneratedEffect& entry = effects.mGenerated[i];
        generated[i]->mPosition = GE2DPoint(entry.mX, entry.mY);
        generated[i]->RestoreCount(entry.mCount, entry.mDirty);
    }
    gAEManager.mRegionList.Release();
    for (VHAreaEffect* const effect : region)
        gAEManager.mRegionList.Add(effect);
    // The covered units' flags that an effect set when it began to act are saved with the units,
    // so the effects are put back on the lists without acting again.
    for (auto& [unit, list] : covered) {
        unit->mAreaEffectsAffecting.Release();
        for (VHAreaEffect* const effect : list)
            unit->mAreaEffectsAffecting.Add(effect);
    }
    return true;
}
