/*
 * Builds area effects from a table of templates and works out which of them reach which units of
 * the players. Tick takes one snapshot of those units and runs its passes over it: the affecting
 * lists are emptied, refilled, reduced to the strongest, and finally ticked. CollectEffects lays
 * effects on units and uses the snapshot while a pass holds it. HasEffect answers questions about
 * places from the region list, so its answers are as fresh as the last rebuild of that list.
 */
#include "VHAEManager.h"

#include "FSFileSpec.h"
#include "U2DPoint.h"
#include "UPrefetch.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayersUnitArray.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"

// Load reads the table as this type, so a field added or resized here without the matching record
// size stops the build.
static_assert(sizeof(VHDTRecords::VHAreaEffectData) == kVHAreaEffectRecordBytes);

VHAEManager gAEManager;

namespace {

// The players' units between recomputations: walked again only when an owner list has changed. It
// copies the world's lists, so every manager may share it.
VHPlayersUnitArray gPlayersUnits;

// The signature has to stay that of HasEffectBody, with the manager passed explicitly as the first
// argument, because HasEffect fetches the function through this type.
typedef bool (*HasEffectFunction)(VHAEManager*, long, float, float, unsigned long, bool,
                                  VHUnitAreaEffectList*);
// HasEffect goes through this entry on every call; calling HasEffectBody directly bypasses
// whatever has been put in its place.
VHModOverridable* const sHasEffect = gVHModOverridables.Add(
    "VHAEManager::HasEffect", kVHOverridableSimulation, &VHAEManager::HasEffectBody);

// Lays one whole-map effect on a unit of the players when it covers it.
void SetAffectedByAreaEffect(VHAreaEffect* effect, unsigned long player, const GE2DPoint& centre,
                             VHComplexUnit* unit)
{
    // A healer heals others only, over the whole map as within its radius.
    if (unit == effect->mUnit && effect->GetKind() == kVHAreaEffectHealing)
        return;
    if (!effect->Covers(player, unit, centre))
        return;
    // The effect joins the unit's list before AppliedTo runs, the same order as in the radius
    // branch of CollectEffects.
    unit->mAreaEffectsAffecting.Add(effect);
    effect->AppliedTo(unit);
}

// Carries the arguments of SetAffectedByAreaEffect through VHForEachPlayersUnit, for calls made
// while no snapshot is held. The effect is borrowed, so it must outlive the walk.
class SetAffectedByAreaEffectFunctor : public VHUUUnitFunctor
{
public:
    SetAffectedByAreaEffectFunctor(VHAreaEffect* effect, unsigned long player,
                                   const GE2DPoint& centre)
        : mEffect(effect), mPlayer(player), mCentre(centre)
    {}
    void Apply(VHComplexUnit* unit) override
    {
        SetAffectedByAreaEffect(mEffect, mPlayer, mCentre, unit);
    }

private:
    VHAreaEffect* mEffect;
    unsigned long mPlayer;
    GE2DPoint mCentre;
};

// The passes walk thousands of units scattered through memory, one cache miss each: the unit a few
// places ahead is fetched while the current one is worked on. Fetching changes no result.
constexpr size_t kPrefetchAhead = 8;

// Entries must not be null. With 20 units, index 11 fetches unit 19, and from index 12 on nothing
// is left to fetch.
void PrefetchUnit(const std::vector<VHComplexUnit*>& units, size_t index)
{
    if (index + kPrefetchAhead >= units.size())
        return;
    const VHComplexUnit* const unit = units[index + kPrefetchAhead];
    UPrefetch(&unit->mUnitClass);
    UPrefetch(&unit->mPlayer);
    UPrefetch(&unit->mIsComplete);
    UPrefetch(&unit->mAreaEffectsAffecting);
}

// A unit without a player counts as the world's, matching CreateAreaEffect, which gives such a
// unit's effect the owner number 0.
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
    // Clearing first makes a second load replace the table; otherwise its rows would land behind
    // the old ones and an index would still find the old template.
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
            // A blank row keeps its slot, because templates are found by row position and not by
            // ID. Rows with the IDs 5, 0 and 7 give templates at 0 and 2 and null at 1.
            if (row.mID < 1) {
                mTemplates.push_back(nullptr);
                return;
            }
            VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
            areaTemplate->Init(row);
            mTemplates.push_back(areaTemplate);
        }
        // A reference to the manager's own table, so records handed over before a read fails stay
        // in it even though Load returns the error.
        std::vector<VHAreaEffectTemplate*>& mTemplates;
    } take{mTemplates};
    return VHDbReadRecords<VHDTRecords::VHAreaEffectData>(file, take);
}

// Null stands both for an index past the end and for a blank row, so callers have to test the
// result. A negative number converted to the unsigned index becomes huge and gives null too.
VHAreaEffectTemplate* VHAEManager::GetTemplate(unsigned long index) const
{
    return index < mTemplates.size() ? mTemplates[index] : nullptr;
}

// The new effect is put into no list here; keeping or releasing it is up to the caller. Null comes
// back for a missing template or an unhandled kind, in both cases before anything is allocated.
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
    // The owner is stored as a number, which HasEffectBody later compares without going through
    // the unit.
    effect->mPlayer =
        unit != nullptr && unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : 0;
    return effect;
}

// One tile search with the caller's radius serves all effects of the list that have a radius, so
// it must span the widest of them or units further out are missed. mGathered is a shared buffer
// that is being iterated while AppliedTo and ShowOn run, so neither may lead back into this method
// on the same manager.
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
        // A radius of zero or less means the whole map: every unit of the players is offered to
        // the effect, and no tile search is needed.
        if (effect->mTemplate == nullptr || effect->mTemplate->mRadius <= 0.0f) {
            if (mUnitsTaken) {
                for (size_t i = 0; i < mUnits.size(); ++i) {
                    PrefetchUnit(mUnits, i);
                    SetAffectedByAreaEffect(effect, player, centre, mUnits[i]);
                }
            } else {
                SetAffectedByAreaEffectFunctor functor(effect, player, centre);
                VHForEachPlayersUnit(&functor);
            }
            continue;
        }
        // The flag, rather than an empty mGathered, records the search, so an area without units
        // is not searched again for each effect.
        if (!searched) {
            searched = true;
            // The arguments run upper y, lower x, upper x, lower y. A centre of (10.5, 20.5) with
            // radius 4 gives 24, 6, 14 and 16.
            const U2DRectangle<long> area(
                VHFloorToTile(centre.y + radius), VHFloorToTile(centre.x - radius),
                VHFloorToTile(centre.x + radius), VHFloorToTile(centre.y - radius));
            VHGetUnitsInRectangle(area, mGathered, VHAnyUnit(), true);
        }
        const bool healing = effect->GetKind() == kVHAreaEffectHealing;
        // The list is gathered once but hit points are tested for each effect, so a unit that
        // falls to 0 in between is passed over by the next one.
        for (VHUnit* const found : mGathered) {
            VHComplexUnit* const covered = found->mComplexUnit;
            // The world's own units are never cleared by the passes, so they take no effect.
            if (covered == nullptr || covered->mHitPoints < 1 || IsWorldUnit(covered))
                continue;
            if (healing && covered == unit)
                continue;
            // The rectangle is only a coarse choice: with radius 4 its corner lies about 5.66 from
            // the centre. Covers makes the decision for each unit.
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
        // Lets a caller ask about a place while leaving certain effects, such as a unit's own, out
        // of the answer.
        if (excluded != nullptr && excluded->Contains(effect))
            continue;
        // The filter works one way: without the flag, immunity effects are not skipped and can
        // still match by kind.
        if (immunity && !effect->IsImmunity())
            continue;
        const VHAreaEffectTemplate* const areaTemplate = effect->mTemplate;
        if (areaTemplate == nullptr || areaTemplate->mKind != kind)
            continue;
        const long owner = static_cast<long>(effect->mPlayer);
        const long asked = static_cast<long>(player);
        // Immunity questions use the reversed player test, with owner and asked player passed in
        // the same order.
        if (immunity ? !areaTemplate->AffectsPlayerReversed(owner, asked)
                     : !areaTemplate->AffectsPlayer(owner, asked))
            continue;
        if (areaTemplate->IsWithin(point, effect->mPosition, effect->GetScale(), nullptr))
            return true;
    }
    return false;
}

// The tile numbers become the point unchanged: tile (12, 7) is tested at (12.0, 7.0), with no half
// tile added.
bool VHAEManager::EffectAtTile(long kind, long x, long y, long player, bool immunity)
{
    return HasEffect(kind, static_cast<float>(x), static_cast<float>(y),
                     static_cast<unsigned long>(player), immunity, nullptr);
}

bool VHAEManager::HasAreaEffect(long kind, long x, long y, long player)
{
    return EffectAtTile(kind, x, y, player, false);
}

// Differs from HasAreaEffect in the immunity flag: only immunity effects count, and the player
// test is the reversed one.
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

// The recomputation. Every pass visits the same units in the same order as a walk of the players'
// lists; the units are taken once, and the passes that only concern generating units visit those.

void VHAEManager::Tick(float milliseconds)
{
    // The order matters: lists are emptied before they are refilled, and the strongest can be
    // chosen only after every generator has laid its effects. TickAffected comes last so that it
    // works on the reduced lists.
    TakeUnits();
    ClearAffected();
    ApplyGenerated();
    KeepStrongestAffecting();
    UpdateGenerated(milliseconds);
    RebuildRegionList();
    TickAffected(milliseconds);
    // From here CollectEffects walks the current lists again. mUnits and mGenerators keep their
    // old pointers until the next TakeUnits and must not be read in between, as units may have
    // gone.
    mUnitsTaken = false;
}

void VHAEManager::ClearAreaEffects()
{
    // A single pass takes its own snapshot, because the helpers read mUnits and mGenerators
    // without checking their age. None of these public passes may be called from inside another:
    // it would refill the vectors under iteration and drop the flag early.
    TakeUnits();
    ClearAffected();
    mUnitsTaken = false;
}

void VHAEManager::ApplyGeneratedAreaEffects()
{
    // Adds to whatever the affecting lists still hold, so a fresh result needs ClearAreaEffects
    // first.
    TakeUnits();
    ApplyGenerated();
    mUnitsTaken = false;
}

void VHAEManager::RemoveRedundantAreaEffects()
{
    TakeUnits();
    KeepStrongestAffecting();
    mUnitsTaken = false;
}

void VHAEManager::UpdateGeneratedAreaEffects(float milliseconds)
{
    TakeUnits();
    UpdateGenerated(milliseconds);
    mUnitsTaken = false;
}

void VHAEManager::RebuildAreaEffectRegionList()
{
    TakeUnits();
    RebuildRegionList();
    mUnitsTaken = false;
}

void VHAEManager::UpdateAffectedByAreaEffects(float milliseconds)
{
    TakeUnits();
    TickAffected(milliseconds);
    mUnitsTaken = false;
}

void VHAEManager::TakeUnits()
{
    mUnits.clear();
    mGenerators.clear();
    // The players' units in the order of a walk of their lists, with their complex-unit views.
    const std::vector<RTSUnit*>& listed = gPlayersUnits.Get();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i + kPrefetchAhead < listed.size())
            UPrefetch(&static_cast<VHUnit*>(listed[i + kPrefetchAhead])->mComplexUnit);
        // Units without a complex-unit view are left out here, which is why the passes can use the
        // entries of mUnits without a null test.
        if (VHComplexUnit* const complex = static_cast<VHUnit*>(listed[i])->mComplexUnit)
            mUnits.push_back(complex);
    }
    // The units that generate effects, in the same order: a pass of its own over the taken units,
    // so that their lists can be asked for a few units ahead.
    for (size_t i = 0; i < mUnits.size(); ++i) {
        if (i + kPrefetchAhead < mUnits.size())
            UPrefetch(&mUnits[i + kPrefetchAhead]->mAreaEffectsGenerated);
        // Decided once per snapshot: a unit that gets its first generated effect during a Tick
        // joins the generators at the next one.
        if (!mUnits[i]->mAreaEffectsGenerated.mEffects.empty())
            mGenerators.push_back(mUnits[i]);
    }
    mUnitsTaken = true;
}

void VHAEManager::ClearAffected()
{
    // Visits all units and not just the generators, since a unit that generates nothing can still
    // be affected by others.
    for (size_t i = 0; i < mUnits.size(); ++i) {
        PrefetchUnit(mUnits, i);
        mUnits[i]->RemoveAffectingAreaEffects();
    }
}

void VHAEManager::ApplyGenerated()
{
    // A unit without generated effects lays nothing.
    for (VHComplexUnit* const unit : mGenerators)
        unit->ApplyAreaEffects();
}

void VHAEManager::KeepStrongestAffecting()
{
    for (size_t i = 0; i < mUnits.size(); ++i) {
        PrefetchUnit(mUnits, i);
        mUnits[i]->mAreaEffectsAffecting.KeepStrongest();
    }
}

// The time is cut to whole milliseconds here, 16.7 becoming 16, while TickAffected passes the
// fraction on. It must not be negative, as that conversion is undefined.
void VHAEManager::UpdateGenerated(float milliseconds)
{
    // Only generated effects follow their unit.
    for (VHComplexUnit* const unit : mGenerators)
        unit->UpdateAreaEffects(static_cast<unsigned long>(milliseconds));
}

void VHAEManager::RebuildRegionList()
{
    mRegionList.Release();
    for (VHComplexUnit* const unit : mGenerators) {
        // Effects of an unfinished unit stay out of the region list, so HasEffect does not find
        // them until a rebuild after completion.
        if (!unit->mIsComplete)
            continue;
        for (VHAreaEffect* const effect : unit->mAreaEffectsGenerated.mEffects)
            mRegionList.Add(effect);
    }
}

void VHAEManager::TickAffected(float milliseconds)
{
    for (size_t i = 0; i < mUnits.size(); ++i) {
        PrefetchUnit(mUnits, i);
        mUnits[i]->mAreaEffectsAffecting.Tick(mUnits[i], milliseconds);
    }
}

// Empties the region list alone; the units' own lists are untouched. HasEffectBody finds nothing
// until the next rebuild.
void VHAEManager::ClearEffects()
{
    mRegionList.Release();
}

void VHAEManager::Clear()
{
    ClearEffects();
    std::vector<VHAreaEffectTemplate*> templates;
    // The table is emptied before any template is let go, so a lookup made during the release gets
    // null instead of a template already given up.
    templates.swap(mTemplates);
    for (VHAreaEffectTemplate* const areaTemplate : templates) {
        // Blank rows left null entries. The table gives up its reference instead of deleting, as
        // the templates are reference counted.
        if (areaTemplate != nullptr)
            areaTemplate->Dereference();
    }
}

// Fills the global manager only; any other instance needs its own Load.
ESResult VHLoadAreaEffects(FSFileSpec* file)
{
    return gAEManager.Load(file);
}
