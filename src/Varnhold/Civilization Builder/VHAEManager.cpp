#include "VHAEManager.h"

#include "FSFileSpec.h"
#include "U2DPoint.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"

static_assert(sizeof(VHDTRecords::VHAreaEffectData) == kVHAreaEffectRecordBytes);

VHAEManager gAEManager;

namespace {

typedef bool (*HasEffectFunction)(VHAEManager*, long, float, float, unsigned long, bool,
                                  VHUnitAreaEffectList*);
VHModOverridable* const sHasEffect = gVHModOverridables.Add(
    "VHAEManager::HasEffect", kVHOverridableSimulation, &VHAEManager::HasEffectBody);

// Lays one whole-map effect on every unit of the players that it covers.
class SetAffectedByAreaEffectFunctor : public VHUUUnitFunctor
{
public:
    SetAffectedByAreaEffectFunctor(VHAreaEffect* effect, unsigned long player,
                                   const GE2DPoint& centre)
        : mEffect(effect), mPlayer(player), mCentre(centre)
    {}
    void Apply(VHComplexUnit* unit) override
    {
        // A healer heals others only, over the whole map as within its radius.
        if (unit == mEffect->mUnit && mEffect->GetKind() == kVHAreaEffectHealing)
            return;
        if (!mEffect->Covers(mPlayer, unit, mCentre))
            return;
        unit->mAreaEffectsAffecting.Add(mEffect);
        mEffect->AppliedTo(unit);
    }

private:
    VHAreaEffect* mEffect;
    unsigned long mPlayer;
    GE2DPoint mCentre;
};

class ClearAreaEffectsFunctor : public VHUUUnitFunctor
{
public:
    void Apply(VHComplexUnit* unit) override { unit->RemoveAffectingAreaEffects(); }
};

class ApplyGeneratedEffectsToOthersFunctor : public VHUUUnitFunctor
{
public:
    void Apply(VHComplexUnit* unit) override { unit->ApplyAreaEffects(); }
};

class RemoveRedundantAreaEffectsFunctor : public VHUUUnitFunctor
{
public:
    void Apply(VHComplexUnit* unit) override { unit->mAreaEffectsAffecting.KeepStrongest(); }
};

class UpdateGeneratedAreaEffectsFunctor : public VHUUUnitFunctor
{
public:
    explicit UpdateGeneratedAreaEffectsFunctor(float milliseconds) : mMilliseconds(milliseconds) {}
    void Apply(VHComplexUnit* unit) override
    {
        unit->UpdateAreaEffects(static_cast<unsigned long>(mMilliseconds));
    }

private:
    float mMilliseconds;
};

class RebuildAreaEffectRegionListFunctor : public VHUUUnitFunctor
{
public:
    explicit RebuildAreaEffectRegionListFunctor(VHUnitAreaEffectList& list) : mList(list) {}
    void Apply(VHComplexUnit* unit) override
    {
        if (!unit->mIsComplete)
            return;
        for (VHAreaEffect* const effect : unit->mAreaEffectsGenerated.mEffects)
            mList.Add(effect);
    }

private:
    VHUnitAreaEffectList& mList;
};

class UpdateAffectedByAreaEffectsFunctor : public VHUUUnitFunctor
{
public:
    explicit UpdateAffectedByAreaEffectsFunctor(float milliseconds) : mMilliseconds(milliseconds) {}
    void Apply(VHComplexUnit* unit) override
    {
        unit->mAreaEffectsAffecting.Tick(unit, mMilliseconds);
    }

private:
    float mMilliseconds;
};

bool IsWorldUnit(const VHUnit* unit)
{
    return unit->mPlayer == nullptr || unit->mPlayer->mPlayerNumber < 1;
}

} // namespace

VHAEManager::~VHAEManager()
{
    Clear();
}

// Loading and making effects.

ESResult VHAEManager::Load(FSFile* file)
{
    Clear();
    struct Take
    {
        ESResult Begin(uint32_t count)
        {
            mTemplates.reserve(count);
            return keseOK;
        }
        void Record(uint32_t, const VHDTRecords::VHAreaEffectData& row)
        {
            if (row.mID < 1) {
                mTemplates.push_back(nullptr);
                return;
            }
            VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
            areaTemplate->Init(row);
            mTemplates.push_back(areaTemplate);
        }
        std::vector<VHAreaEffectTemplate*>& mTemplates;
    } take{mTemplates};
    return VHDbReadRecords<VHDTRecords::VHAreaEffectData>(file, take);
}

VHAreaEffectTemplate* VHAEManager::GetTemplate(unsigned long index) const
{
    return index < mTemplates.size() ? mTemplates[index] : nullptr;
}

VHAreaEffect* VHAEManager::CreateAreaEffect(unsigned long index, VHComplexUnit* unit)
{
    VHAreaEffectTemplate* const areaTemplate = GetTemplate(index);
    if (areaTemplate == nullptr)
        return nullptr;
    VHAreaEffect* effect = nullptr;
    switch (areaTemplate->mKind) {
    case kVHAreaEffectHealing: effect = new VHAEHealing(areaTemplate); break;
    case kVHAreaEffectMorale: effect = new VHAEMorale(areaTemplate); break;
    case kVHAreaEffectCalamityImmunity: effect = new VHAECalamityImmunity(areaTemplate); break;
    case kVHAreaEffectConversionImmunity: effect = new VHAEConversionImmunity(areaTemplate); break;
    case kVHAreaEffectBuildingMorale: effect = new VHAEMoraleFromBuildings(areaTemplate); break;
    case kVHAreaEffectHeroMorale: effect = new VHAEMoraleFromMilitaryHeroes(areaTemplate); break;
    case kVHAreaEffectEconomy: effect = new VHAEEconomyFromUnits(areaTemplate); break;
    case kVHAreaEffectCloaking: effect = new VHAECloaking(areaTemplate); break;
    default: return nullptr;
    }
    effect->SetUnit(unit);
    effect->mPlayer =
        unit != nullptr && unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : 0;
    return effect;
}

void VHAEManager::CollectEffects(float radius, GE2DPoint& centre, unsigned long player,
                                 VHUnitAreaEffectList* generated, VHComplexUnit* unit)
{
    if (generated == nullptr || generated->mEffects.empty())
        return;
    // The units of the tile rectangle around the centre that still have hit points.
    mGathered.clear();
    bool searched = false;
    for (VHAreaEffect* const effect : generated->mEffects) {
        if (effect->mUnit != nullptr && effect->mUnit->IsProtected())
            continue;
        if (effect->mTemplate == nullptr || effect->mTemplate->mRadius <= 0.0f) {
            SetAffectedByAreaEffectFunctor functor(effect, player, centre);
            VHForEachPlayersUnit(&functor);
            continue;
        }
        if (!searched) {
            searched = true;
            const U2DRectangle<long> area(
                VHFloorToTile(centre.y + radius), VHFloorToTile(centre.x - radius),
                VHFloorToTile(centre.x + radius), VHFloorToTile(centre.y - radius));
            VHGetUnitsInRectangle(area, mGathered, VHAnyUnit(), true);
        }
        const bool healing = effect->GetKind() == kVHAreaEffectHealing;
        for (VHUnit* const found : mGathered) {
            VHComplexUnit* const covered = found->mComplexUnit;
            // The world's own units are never cleared by the passes, so they take no effect.
            if (covered == nullptr || covered->mHitPoints < 1 || IsWorldUnit(covered))
                continue;
            if (healing && covered == unit)
                continue;
            if (!effect->Covers(player, covered, centre))
                continue;
            covered->mAreaEffectsAffecting.Add(effect);
            effect->AppliedTo(covered);
            if (healing)
                effect->ShowOn(covered);
        }
    }
}

// Questions about places.

bool VHAEManager::HasEffect(long kind, float x, float y, unsigned long player, bool immunity,
                            VHUnitAreaEffectList* excluded)
{
    return sHasEffect->Get<HasEffectFunction>()(this, kind, x, y, player, immunity, excluded);
}

bool VHAEManager::HasEffectBody(VHAEManager* manager, long kind, float x, float y,
                                unsigned long player, bool immunity, VHUnitAreaEffectList* excluded)
{
    const GE2DPoint point(x, y);
    for (VHAreaEffect* const effect : manager->mRegionList.mEffects) {
        if (excluded != nullptr && excluded->Contains(effect))
            continue;
        if (immunity && !effect->IsImmunity())
            continue;
        const VHAreaEffectTemplate* const areaTemplate = effect->mTemplate;
        if (areaTemplate == nullptr || areaTemplate->mKind != kind)
            continue;
        const long owner = static_cast<long>(effect->mPlayer);
        const long asked = static_cast<long>(player);
        if (immunity ? !areaTemplate->AffectsPlayerReversed(owner, asked)
                     : !areaTemplate->AffectsPlayer(owner, asked))
            continue;
        if (areaTemplate->IsWithin(point, effect->mPosition, effect->GetScale(), nullptr))
            return true;
    }
    return false;
}

bool VHAEManager::EffectAtTile(long kind, long x, long y, long player, bool immunity)
{
    return HasEffect(kind, static_cast<float>(x), static_cast<float>(y),
                     static_cast<unsigned long>(player), immunity, nullptr);
}

bool VHAEManager::HasAreaEffect(long kind, long x, long y, long player)
{
    return EffectAtTile(kind, x, y, player, false);
}

bool VHAEManager::HasAreaEffect2(long kind, long x, long y, long player)
{
    return EffectAtTile(kind, x, y, player, true);
}

void VHAEManager::LoadTemplateMedia(unsigned long index)
{
    if (VHAreaEffectTemplate* const areaTemplate = GetTemplate(index))
        areaTemplate->Load(false);
}

void VHAEManager::UnloadTemplateMedia(unsigned long index)
{
    if (VHAreaEffectTemplate* const areaTemplate = GetTemplate(index))
        areaTemplate->Unload();
}

// The recomputation.

void VHAEManager::Tick(float milliseconds)
{
    ClearAreaEffects();
    ApplyGeneratedAreaEffects();
    RemoveRedundantAreaEffects();
    UpdateGeneratedAreaEffects(milliseconds);
    RebuildAreaEffectRegionList();
    UpdateAffectedByAreaEffects(milliseconds);
}

void VHAEManager::ClearAreaEffects()
{
    ClearAreaEffectsFunctor functor;
    VHForEachPlayersUnit(&functor);
}

void VHAEManager::ApplyGeneratedAreaEffects()
{
    ApplyGeneratedEffectsToOthersFunctor functor;
    VHForEachPlayersUnit(&functor);
}

void VHAEManager::RemoveRedundantAreaEffects()
{
    RemoveRedundantAreaEffectsFunctor functor;
    VHForEachPlayersUnit(&functor);
}

void VHAEManager::UpdateGeneratedAreaEffects(float milliseconds)
{
    UpdateGeneratedAreaEffectsFunctor functor(milliseconds);
    VHForEachPlayersUnit(&functor);
}

void VHAEManager::RebuildAreaEffectRegionList()
{
    mRegionList.Release();
    RebuildAreaEffectRegionListFunctor functor(mRegionList);
    VHForEachPlayersUnit(&functor);
}

void VHAEManager::UpdateAffectedByAreaEffects(float milliseconds)
{
    UpdateAffectedByAreaEffectsFunctor functor(milliseconds);
    VHForEachPlayersUnit(&functor);
}

void VHAEManager::ClearEffects()
{
    mRegionList.Release();
}

void VHAEManager::Clear()
{
    ClearEffects();
    std::vector<VHAreaEffectTemplate*> templates;
    templates.swap(mTemplates);
    for (VHAreaEffectTemplate* const areaTemplate : templates) {
        if (areaTemplate != nullptr)
            areaTemplate->Dereference();
    }
}

ESResult VHLoadAreaEffects(FSFileSpec* file)
{
    return gAEManager.Load(file);
}
