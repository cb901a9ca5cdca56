/*
 * Owns the live effects of a world: it makes them through maker registries, steps them, destroys
 * them, and saves and loads them. Each effect sits in a map by id and in a linked list, with one
 * reference for each, and the two must change together through AddEffect and Drop. A Create call
 * finds the maker for the graphic effect's kind and hands the result to Finish, which sets the
 * effect up and adds it. DestroyEffect only queues an id; Update then drops the queued effects and
 * steps the rest. The makers must be registered before effects are created or loaded.
 */
#include "VHEffectManager.h"

#include <algorithm>

#include "FSRemainingBytes.h"
#include "VHE2DExplosion.h"
#include "VHE2DImpact.h"
#include "VHE2DLightGlow.h"
#include "VHE2DLightning.h"
#include "VHE2DMarchingIcons.h"
#include "VHE2DParticle.h"
#include "VHE2DSmoke.h"
#include "VHE2DWaterRipple.h"
#include "VHE3DCommandConfirmation.h"
#include "VHE3DEarthquake.h"
#include "VHE3DFarm.h"
#include "VHE3DIcon.h"
#include "VHE3DLinearProjectile.h"
#include "VHE3DMarchingLine.h"
#include "VHE3DHurricane.h"
#include "VHE3DModelOverlays.h"
#include "VHE3DMultiEffect.h"
#include "VHE3DNuclearExplosion.h"
#include "VHE3DShield.h"
#include "VHE3DTeleport.h"
#include "VHE3DTimeWarp.h"
#include "VHE3DVirus.h"
#include "VHE3DVolcano.h"
#include "VHE3DParticle.h"
#include "VHE3DParticleEmitter.h"
#include "VHE3DSmokeGenerator.h"
#include "VHE3DTracers.h"
#include "VHE3DWaterSplash.h"
#include "VHE3DWeather.h"
#include "VHEDamagedEffect.h"
#include "VHEWaves.h"
#include "VHGraphicEffect.h"
#include "VHGraphicalGoalManager.h"
#include "VHPreferences.h"
#include "VHRecordStream.h"
#include "VHUnit.h"
#include "VHWorld.h"

// Filled by VHRegisterEffectClasses. The registries are searched by the graphic effect's kind,
// except gSavedEffectClasses, which Load searches by the effect type written in the save.
VHClassRegistry<VHUnitEffectMaker> gUnitEffectClasses;
VHClassRegistry<VHBetweenUnitsEffectMaker> gBetweenUnitsEffectClasses;
VHClassRegistry<VHPointEffectMaker> gPointEffectClasses;
VHClassRegistry<VHPlacedEffectMaker> gPlacedEffectClasses;
VHClassRegistry<VHTransformationEffectMaker> gTransformationEffectClasses;
VHClassRegistry<VHSavedEffectMaker> gSavedEffectClasses;
VHClassRegistry<VHLineEffectMaker> gLineEffectClasses;
VHClassRegistry<VHPointsEffectMaker> gPointsEffectClasses;
VHClassRegistry<VHTilesEffectMaker> gTilesEffectClasses;

// The last id given out. It is global, so it does not restart with a new manager; 0 is never
// given, since GetEffect takes it as no effect.
uint64_t sEffectManagerHandle = 0;

namespace {

// The saved form of versions up to 0.200 may hold effect ids beyond the saved counter.
constexpr unsigned long kFreshIDsUpToMinor = 200;
// The smallest saved effect: its type and the base record.
constexpr uint64_t kSmallestSavedEffect = 4 + 21;

// Whether the graphic effect is more detailed than the setting allows (compared unsigned).
bool TooDetailed(const VHGraphicEffect* const effect)
{
    // A level equal to the setting is allowed: with setting 2, levels 0 to 2 pass and 3 does not.
    // Compared unsigned, a level of -1 is the largest value and counts as too detailed for a
    // setting from 0 up.
    return static_cast<uint64_t>(effect->mDetailLevel) >
           static_cast<uint64_t>(VHCurrentEffectDetail());
}

unsigned long KindOf(const VHGraphicEffect* const effect)
{
    return static_cast<unsigned long>(effect->mKind);
}

VHEffectManager* CreateManager()
{
    return new VHEffectManager();
}

VHWorldEffectManager* CreateWorldManager()
{
    return CreateManager();
}

// A read that ran past the chunk's end is damaged data.
ESResult ChunkResult(const ESResult result)
{
    return result == keseEndOfFile ? keseBadData : result;
}

} // namespace

long VHCurrentEffectDetail()
{
    return gEffectDetail != nullptr ? *gEffectDetail : 2;
}

VHEffectManager* VHGetEffectManager()
{
    // Null without a world, and also when the world's manager is of another class, so callers must
    // check.
    return gWorld != nullptr ? dynamic_cast<VHEffectManager*>(gWorld->GetEffectManager()) : nullptr;
}

void VHInstallEffectManager()
{
    VHRegisterEffectClasses();
    VHSetEffectManagerFactory(&CreateWorldManager);
}

void VHRemoveEffectManager()
{
    VHSetEffectManagerFactory(nullptr);
}

void VHRegisterEffectClasses()
{
    // The effect families register their makers here as they are built.
    VHRegisterParticleClasses();
    VHRegisterSpriteParticleClasses();
    VHRegisterParticleEmitterClasses();
    VHRegisterExplosionClasses();
    VHRegisterImpactClasses();
    VHRegisterLightningClasses();
    VHRegisterLinearProjectileClasses();
    VHRegisterTracerClasses();
    VHRegisterDamagedEffectClasses();
    VHRegisterWaveClasses();
    VHRegisterSmokeClasses();
    VHRegisterSmokeGeneratorClasses();
    VHRegisterLightGlowClasses();
    VHRegisterMarchingLineClasses();
    VHRegisterIconClasses();
    VHRegisterWaterRippleClasses();
    VHRegisterCommandConfirmationClasses();
    VHRegisterMarchingIconClasses();
    VHRegisterModelOverlayClasses();
    VHRegisterWeatherClasses();
    VHRegisterWaterSplashClasses();
    VHRegisterEarthquakeClasses();
    VHRegisterMultiEffectClasses();
    VHRegisterTeleportClasses();
    VHRegisterVirusClasses();
    VHRegisterNuclearExplosionClasses();
    VHRegisterShieldClasses();
    VHRegisterTimeWarpClasses();
    VHRegisterHurricaneClasses();
    VHRegisterVolcanoClasses();
    VHRegisterFarmClasses();
}

VHEffectManager::VHEffectManager() : mGoalMarkers(std::make_unique<VHGraphicalGoalManager>(*this))
{}

VHEffectManager::~VHEffectManager()
{
    // The markers give their effects up first; then every effect goes.
    mGoalMarkers.reset();
    mDestroyQueue.clear();
    ClearEffects();
}

// Takes over the caller's reference for the map and adds one for the list. With newID false the
// effect keeps its id, which must not be in the map yet: emplace would insert nothing and the
// effect would be in the list alone.
void VHEffectManager::AddEffect(VHEffect* const effect, const bool newID)
{
    if (newID) {
        // Ids are saved in 32 bits: past the last one the count starts again at 1, skipping the
        // ids still taken, so a saved game never holds a cut id that names another effect.
        do {
            // After 0xFFFFFFFF comes 1, and an id still in the map is passed over: a counter at 5
            // with 6 taken gives 7.
            sEffectManagerHandle =
                sEffectManagerHandle >= 0xFFFFFFFFu ? 1 : sEffectManagerHandle + 1;
        } while (mEffects.count(sEffectManagerHandle) != 0);
        effect->mEffectID = sEffectManagerHandle;
    }
    // New effects go in front, so one made while Update walks the list is not stepped in that
    // pass.
    effect->mNext = mFirstEffect;
    effect->mPrevious = nullptr;
    if (mFirstEffect != nullptr)
        mFirstEffect->mPrevious = effect;
    mFirstEffect = effect;
    effect->Reference();
    mEffects.emplace(effect->mEffectID, effect);
}

// Unlinks the effect and gives back the list's reference, leaving the map alone. Without a
// previous effect the list's start moves only if it is this one, so an effect outside the list
// does not break it.
void VHEffectManager::RemoveEffect(VHEffect* const effect)
{
    if (effect->mPrevious != nullptr)
        effect->mPrevious->mNext = effect->mNext;
    else if (mFirstEffect == effect)
        mFirstEffect = effect->mNext;
    if (effect->mNext != nullptr)
        effect->mNext->mPrevious = effect->mPrevious;
    // The links are cleared because other holders, such as the draw queues, may keep the effect
    // alive after it left the list.
    effect->mNext = nullptr;
    effect->mPrevious = nullptr;
    effect->Release();
}

void VHEffectManager::Drop(const std::map<VHEffectID, VHEffect*>::iterator entry)
{
    // The pointer is read first because erase ends the iterator. Then the list's reference goes,
    // and last the map's, after which the effect may be gone.
    VHEffect* const effect = entry->second;
    mEffects.erase(entry);
    RemoveEffect(effect);
    effect->Release();
}

// Takes over the reference the maker gave. A missing or failed effect is not added and the handle
// stays unwritten; a maker that returns null with keseOK gives keseOK.
ESResult VHEffectManager::Finish(VHEffect* const effect, const ESResult made,
                                 VHEffectID* const handle)
{
    if (effect == nullptr || made != keseOK) {
        if (effect != nullptr)
            effect->Release();
        return made;
    }
    // SetUp runs before the effect has its id or is in the list, so it cannot be found by id yet.
    const ESResult result = effect->SetUp();
    AddEffect(effect, true);
    if (handle != nullptr)
        *handle = effect->mEffectID;
    return result;
}

// A missing or too detailed graphic effect gives keseOK with no effect and an unwritten handle, so
// the caller cannot tell from the result whether one was made. The other Create calls that return
// a result begin the same way.
ESResult VHEffectManager::CreateUnitEffect(VHUnit* const unit, VHGraphicEffect* const effect,
                                           VHEffectID* const handle, const bool flag,
                                           const long value1, const long value2)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHUnitEffectMaker maker = gUnitEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return kVHEffectNotQueued;
    long result = keseOK;
    VHEffect* const made = maker(unit, effect, flag, value1, value2, result);
    return Finish(made, static_cast<ESResult>(result), handle);
}

ESResult VHEffectManager::CreateEffectBetweenUnits(VHUnit* const from, VHUnit* const to,
                                                   VHGraphicEffect* const effect,
                                                   VHEffectID* const handle)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHBetweenUnitsEffectMaker maker = gBetweenUnitsEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return kVHEffectNotQueued;
    long result = keseOK;
    VHEffect* const made = maker(from, to, effect, result);
    return Finish(made, static_cast<ESResult>(result), handle);
}

ESResult VHEffectManager::CreateEffect(VHUnit* const unit, GE3DPoint& point,
                                       VHGraphicEffect* const effect, VHEffectID* const handle,
                                       const long value)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHPointEffectMaker maker = gPointEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return kVHEffectNotQueued;
    long result = keseOK;
    VHEffect* const made = maker(unit, point, effect, value, result);
    return Finish(made, static_cast<ESResult>(result), handle);
}

ESResult VHEffectManager::CreatePlacedEffect(GE3DPoint& point, VHGraphicEffect* const effect,
                                             VHEffectID* const handle)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHPlacedEffectMaker maker = gPlacedEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return kVHEffectNotQueued;
    return Finish(maker(point, effect), keseOK, handle);
}

ESResult VHEffectManager::CreateTransformationEffect(const GETransformation& transformation,
                                                     VHGraphicEffect* const effect,
                                                     VHEffectID* const handle)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHTransformationEffectMaker maker = gTransformationEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return kVHEffectNotQueued;
    return Finish(maker(transformation, effect), keseOK, handle);
}

ESResult VHEffectManager::CreateLineEffect(GE3DLine& line, VHGraphicEffect* const effect,
                                           VHEffectID* const handle)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHLineEffectMaker maker = gLineEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return kVHEffectNotQueued;
    return Finish(maker(line, effect), keseOK, handle);
}

ESResult VHEffectManager::CreateEffectBetween(GE3DPoint& from, GE3DPoint& to,
                                              VHGraphicEffect* const effect,
                                              VHEffectID* const handle)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHPointsEffectMaker maker = gPointsEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return keseOK;
    return Finish(maker(from, to, effect), keseOK, handle);
}

ESResult VHEffectManager::CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                              VHGraphicEffect* const effect,
                                              VHEffectID* const handle)
{
    if (effect == nullptr || TooDetailed(effect))
        return keseOK;
    const VHTilesEffectMaker maker = gTilesEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return keseOK;
    return Finish(maker(tiles, effect), keseOK, handle);
}

VHE3DStorm* VHEffectManager::CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                                 const long graphicEffect)
{
    // A negative index means no graphic effect. The detail setting is not consulted on this path,
    // so a storm is made at a low setting too.
    VHGraphicEffect* const effect =
        graphicEffect >= 0 ? VHGraphicEffect::Get(static_cast<unsigned long>(graphicEffect))
                           : nullptr;
    if (effect == nullptr)
        return nullptr;
    const VHTilesEffectMaker maker = gTilesEffectClasses.Find(KindOf(effect));
    if (maker == nullptr)
        return nullptr;
    // The id stays 0 if the maker fails, and GetStormEffect then returns null.
    VHEffectID id = 0;
    Finish(maker(tiles, effect), keseOK, &id);
    return GetStormEffect(static_cast<long>(id));
}

VHE3DStorm* VHEffectManager::GetStormEffect(const long handle)
{
    // Null for an id of another kind of effect. The pointer comes without a reference of its own
    // and is good only while the manager keeps the effect.
    return handle > 0 ? dynamic_cast<VHE3DWeather*>(GetEffect(static_cast<VHEffectID>(handle)))
                      : nullptr;
}

VHEffect* VHEffectManager::GetEffect(const VHEffectID id) const
{
    if (id == 0)
        return nullptr;
    const auto found = mEffects.find(id);
    return found != mEffects.end() ? found->second : nullptr;
}

// The effect stays alive and can be found until the next Update. Unknown ids and repeated ones may
// be queued.
ESResult VHEffectManager::DestroyEffect(const VHEffectID id)
{
    mDestroyQueue.push_back(id);
    return keseOK;
}

void VHEffectManager::DestroyQueued()
{
    // Every queued id is looked at once: a live effect goes, and an id that names no live effect
    // (0, or an effect that finished by itself) is dropped, so the queue never grows without end.
    for (const VHEffectID id : mDestroyQueue) {
        // An id queued twice is dropped once: the first Drop takes it out of the map, so the
        // second look finds nothing.
        const auto found = id != 0 ? mEffects.find(id) : mEffects.end();
        if (found != mEffects.end())
            Drop(found);
    }
    mDestroyQueue.clear();
}

ESResult VHEffectManager::Update()
{
    // The markers go first, so an effect they queue for destruction is gone before the stepping;
    // one queued during a Step waits for the next Update.
    mGoalMarkers->Update();
    DestroyQueued();
    ESResult result = keseOK;
    VHEffect* effect = mFirstEffect;
    while (effect != nullptr) {
        // Taken before Step, since a finished effect is unlinked and may be destroyed below.
        VHEffect* const next = effect->mNext;
        result = effect->Step();
        if (result == kVHEffectFinished) {
            const auto found = mEffects.find(effect->mEffectID);
            // The id alone is not enough: if the map holds another effect under it, only this
            // one's list reference is given back.
            if (found != mEffects.end() && found->second == effect) {
                Drop(found);
            } else {
                RemoveEffect(effect);
            }
        }
        effect = next;
    }
    return result;
}

void VHEffectManager::ClearEffects()
{
    // Null while the destructor runs, which resets the markers before it calls this.
    if (mGoalMarkers != nullptr)
        mGoalMarkers->Forget();
    // The effects let go of their units here, on the thread that clears the world: an effect that
    // the draw queues still hold would otherwise drop its unit's last reference on the graphics
    // thread, while the next game's units are made from the same pool.
    for (const auto& entry : mEffects) {
        VHEffect* const effect = entry.second;
        if (effect->mUnit != nullptr) {
            effect->mUnit->Dereference();
            effect->mUnit = nullptr;
        }
    }
    while (!mEffects.empty())
        Drop(mEffects.begin());
}

void VHEffectManager::ReplaceUnit(VHUnit* const oldUnit, VHUnit* const newUnit)
{
    for (VHEffect* effect = mFirstEffect; effect != nullptr; effect = effect->mNext)
        effect->ReplaceUnit(oldUnit, newUnit);
}

ESResult VHEffectManager::ElevationChanged(const long x1, const long y1, const long x2,
                                           const long y2)
{
    for (VHEffect* effect = mFirstEffect; effect != nullptr; effect = effect->mNext)
        effect->ElevationChanged(x1, y1, x2, y2);
    return keseOK;
}

ESResult VHEffectManager::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    VHRecordWriter out(file);
    out.U32(sEffectManagerHandle & 0xFFFFFFFFu);
    // The count stands before the records, so it is found in a first pass with the same mSaved
    // test as the writing loop; if the two differed, Load would read past the records or stop
    // short of them.
    int64_t saved = 0;
    for (const auto& entry : mEffects)
        saved += entry.second->mSaved ? 1 : 0;
    out.I32(saved);
    for (const auto& entry : mEffects) {
        if (!out.Ok())
            break;
        VHEffect* const effect = entry.second;
        if (!effect->mSaved)
            continue;
        // The type goes before the effect's own record, because Load must choose a maker before
        // the effect can read itself.
        out.U32(static_cast<uint64_t>(effect->mEffectType));
        if (out.Ok())
            out.Take(effect->Save(major, minor, file));
    }
    // Effects still waiting for destruction are among the records above, so their ids are saved
    // too and their pending end is not lost.
    out.U32(mDestroyQueue.size());
    for (const VHEffectID id : mDestroyQueue)
        out.U32(id);
    return out.Result();
}

ESResult VHEffectManager::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // Games saved before the effects were kept hold an empty chunk: no effects.
    uint64_t remaining = 0;
    if (FSRemainingBytes(&file, remaining) && remaining == 0)
        return keseOK;
    VHRecordReader in(file);
    const uint32_t counter = in.U32();
    if (in.Ok())
        sEffectManagerHandle = counter;
    const uint32_t count = in.SignedCount(kSmallestSavedEffect);
    // The largest id seen so far, kept apart from the counter. With counter 10, a kept id of 12
    // sets it to 12; if the next record has id 0, the counter is raised to 12 and AddEffect gives
    // 13.
    uint64_t largest = sEffectManagerHandle;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        const uint32_t type = in.U32();
        if (!in.Ok())
            break;
        // A type without a saved maker leaves its record unreadable: the chunk is damaged.
        const VHSavedEffectMaker maker = gSavedEffectClasses.Find(type);
        VHEffect* const effect = maker != nullptr ? maker() : nullptr;
        if (effect == nullptr) {
            in.Fail();
            break;
        }
        const ESResult loaded = effect->Load(major, minor, file);
        if (loaded != keseOK) {
            // The effect is not in the map or the list yet, so the reference from the maker is the
            // one to give back.
            effect->Release();
            in.Take(loaded);
            break;
        }
        const uint64_t id = effect->mEffectID;
        // For version 0.150 with counter 10, a saved id of 12 gets a fresh id; in 0.201 it is
        // kept.
        const bool older = major == 0 && minor <= kFreshIDsUpToMinor;
        // An id of 0 or one already taken would name two effects: such an effect gets a fresh
        // id, as do the older forms' ids beyond the counter.
        const bool fresh = id == 0 || mEffects.count(id) != 0 || (older && id > counter);
        if (!fresh)
            largest = std::max(largest, id);
        else if (largest > sEffectManagerHandle)
            sEffectManagerHandle = largest;
        AddEffect(effect, fresh);
        // AddEffect took the list's reference; the map keeps the one the effect was made with.
        largest = std::max(largest, effect->mEffectID);
    }
    // Raised to the largest kept id so that new effects are numbered after it.
    sEffectManagerHandle = std::max(sEffectManagerHandle, largest);
    const uint32_t queued = in.Count(4);
    for (uint32_t i = 0; i < queued && in.Ok(); ++i) {
        const uint32_t id = in.U32();
        if (in.Ok() && id != 0)
            mDestroyQueue.push_back(id);
    }
    if (in.Ok())
        in.Take(mGoalMarkers->Load(major, minor, file));
    return ChunkResult(in.Result());
}

ESResult VHEffectManager::RepairPointers(const unsigned long major, const unsigned long minor)
{
    auto entry = mEffects.begin();
    while (entry != mEffects.end()) {
        VHEffect* const effect = entry->second;
        const ESResult result = effect->RepairPointers();
        const bool tooDetailed =
            effect->mGraphicEffect != nullptr && TooDetailed(effect->mGraphicEffect);
        // A too detailed effect is dropped only when its repair succeeded; another failure is
        // returned at once and leaves the later effects unrepaired.
        if (result == kVHEffectFinished || (result == keseOK && tooDetailed)) {
            // A map's erase invalidates the erased entry's iterator alone, so next stays valid.
            const auto next = std::next(entry);
            Drop(entry);
            entry = next;
            continue;
        }
        if (result != keseOK)
            return result;
        ++entry;
    }
    // The markers come last, when the dropped effects are already out of the map.
    return mGoalMarkers->RepairPointers(major, minor);
}
