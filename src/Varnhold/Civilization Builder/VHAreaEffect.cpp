/*
 * Decides which units an aura reaches and gives live auras their neutral base behaviour. Init
 * copies a table row into a template, and live effects then hold a counted reference to that
 * template. A coverage question goes from VHAreaEffect::Covers to CoversUnit, which checks the
 * unit and the player relation before it asks IsWithin about the shape. The scale comes from the
 * generating unit, so one template can give different radii. The base hooks do nothing or refuse,
 * and the kinds override those they need.
 */
#include "VHAreaEffect.h"

#include <cstring>

#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHMedia.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

// Must stay in step with IsWithinBody's parameters, because IsWithin calls whatever the slot holds
// through this type.
typedef bool (*IsWithinFunction)(const VHAreaEffectTemplate*, const GE2DPoint&, const GE2DPoint&,
                                 float, VHComplexUnit*);
VHModOverridable* const sIsWithin =
    gVHModOverridables.Add("VHAreaEffectTemplate::IsWithin", kVHOverridableSimulation,
                           &VHAreaEffectTemplate::IsWithinBody);

VHPlayer* PlayerNumbered(long number)
{
    return gWorld != nullptr ? gWorld->GetPlayer(number) : nullptr;
}

// The owner's stance toward another player: 0 at peace or allied, anything else at war; 0 when
// either player is missing.
int64_t StanceToward(long owner, long player)
{
    const VHPlayer* const ownerPlayer = PlayerNumbered(owner);
    // A unit without a player arrives here as -1, so the range test has to come before the array
    // index. The stance read is the owner's own; the other player's stance toward the owner is not
    // consulted.
    if (ownerPlayer == nullptr || player < 0 || player >= kVHPlayerNumbers)
        return 0;
    return ownerPlayer->mDiplomaticStance[player];
}

// A counted graphic effect of a row id (none below 1).
VHGraphicEffect* CountedGraphicEffect(int32_t id)
{
    // Tested while the id is still signed: -1 cast to unsigned long would become a huge row
    // number.
    if (id < 1)
        return nullptr;
    VHGraphicEffect* const effect = VHGraphicEffect::Get(static_cast<unsigned long>(id));
    if (effect != nullptr)
        effect->Reference();
    return effect;
}

void ReleaseGraphicEffect(VHGraphicEffect*& effect)
{
    if (effect != nullptr)
        effect->Dereference();
    // Cleared through the reference parameter, so a second release of the same field does nothing.
    effect = nullptr;
}

} // namespace

// Templates.

VHAreaEffectTemplate::VHAreaEffectTemplate() = default;

VHAreaEffectTemplate::~VHAreaEffectTemplate()
{
    ReleaseGraphicEffect(mGraphicEffect);
    ReleaseGraphicEffect(mGraphicEffect18);
}

bool VHAreaEffectTemplate::Init(const VHDTRecords::VHAreaEffectData& row)
{
    mRed = row.mRed;
    mGreen = row.mGreen;
    mBlue = row.mBlue;
    // Init may run again on a filled template, so the old references are given back before the
    // fields are overwritten.
    ReleaseGraphicEffect(mGraphicEffect);
    ReleaseGraphicEffect(mGraphicEffect18);
    mGraphicEffect = CountedGraphicEffect(row.mGraphicEffect);
    mGraphicEffect18 = CountedGraphicEffect(row.mGraphicEffect18);
    mMedia = row.mMedia >= 1 ? VHMedia::Get(static_cast<unsigned long>(row.mMedia)) : nullptr;
    mKind = row.mKind;
    mShape = row.mShape;
    mMode = row.mMode;
    mRadius = row.mRadius;
    mAlpha = row.mAlpha;
    mID = row.mID;
    mUnitSet = row.mUnitSet;
    mMaxLevel = row.mMaxLevel;
    mLevel = row.mLevel;
    // The row keeps these as raw bytes, so they are copied out: offsets 0, 4 and 8 give signed
    // 32-bit values, widened to 64 bits.
    for (size_t i = 0; i < 3; ++i) {
        int32_t value = 0;
        std::memcpy(&value, row.mReserved144 + 4 * i, sizeof value);
        mExtraIntegers[i] = value;
    }
    // The first four bytes of this block are the float; the five flags follow at offsets 4 to 8.
    std::memcpy(&mExtraFloat, row.mReserved176, sizeof mExtraFloat);
    std::memcpy(mExtraFlags, row.mReserved176 + sizeof mExtraFloat, sizeof mExtraFlags);
    return true;
}

void VHAreaEffectTemplate::Load(bool recordIfNotPreloaded)
{
    if (mGraphicEffect != nullptr)
        mGraphicEffect->Load(recordIfNotPreloaded);
    if (mGraphicEffect18 != nullptr)
        mGraphicEffect18->Load(recordIfNotPreloaded);
    if (mMedia != nullptr)
        mMedia->LoadMedia();
}

void VHAreaEffectTemplate::Unload()
{
    if (mGraphicEffect != nullptr)
        mGraphicEffect->Unload();
    if (mGraphicEffect18 != nullptr)
        mGraphicEffect18->Unload();
    if (mMedia != nullptr)
        mMedia->UnloadMedia();
}

// If owner 3 is at war with player 5, Enemies mode accepts 5 and refuses 3 itself. Everyone mode
// accepts even -1, the number CoversUnit passes for a unit without a player. A mode outside the
// four constants acts on nobody.
bool VHAreaEffectTemplate::AffectsPlayer(long owner, long player) const
{
    switch (mMode) {
    case kVHAreaEffectEveryone: return true;
    case kVHAreaEffectOwnerOnly: return owner == player;
    case kVHAreaEffectAllies: {
        const VHPlayer* const ownerPlayer = PlayerNumbered(owner);
        return ownerPlayer != nullptr && ownerPlayer->IsAlliedWith(PlayerNumbered(player));
    }
    case kVHAreaEffectEnemies: return owner != player && StanceToward(owner, player) != 0;
    default: return false;
    }
}

// Not a plain negation of AffectsPlayer: an unknown mode, or Allies mode with a missing owner,
// answers false in both. Enemies mode here accepts a missing player, whose stance reads as 0.
bool VHAreaEffectTemplate::AffectsPlayerReversed(long owner, long player) const
{
    switch (mMode) {
    case kVHAreaEffectOwnerOnly: return owner != player;
    case kVHAreaEffectAllies: return owner != player && StanceToward(owner, player) != 0;
    case kVHAreaEffectEnemies: return owner == player || StanceToward(owner, player) == 0;
    default: return false;
    }
}

bool VHAreaEffectTemplate::CoversUnit(unsigned long owner, VHComplexUnit* unit,
                                      const GE2DPoint& centre, float scale) const
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    // A negative set means none and covers no unit, so a template left at its defaults covers
    // nothing. The sign is tested before the cast to unsigned.
    if (mUnitSet < 0 || !gUnitSetManager.Contains(static_cast<long>(unit->mUnitClass->mUnitType),
                                                  static_cast<unsigned long>(mUnitSet)))
        return false;
    const long player =
        unit->mPlayer != nullptr ? static_cast<long>(unit->mPlayer->mPlayerNumber) : -1;
    if (!AffectsPlayer(static_cast<long>(owner), player))
        return false;
    if (!unit->mIsComplete)
        return false;
    // Tests the unscaled radius, so a scale of 0 does not turn a limited aura into a map-wide one.
    // It must come before IsWithin, which would reject a negative radius for both shapes.
    if (mRadius <= 0.0f)
        return true;
    GE3DPoint position;
    unit->GetPosition(position);
    return IsWithin(GE2DPoint(position.x, position.y), centre, scale, unit);
}

bool VHAreaEffectTemplate::IsWithin(const GE2DPoint& point, const GE2DPoint& centre, float scale,
                                    VHComplexUnit* unit) const
{
    // Goes through the slot rather than straight to IsWithinBody, so that an override takes effect
    // for callers here too.
    return sIsWithin->Get<IsWithinFunction>()(this, point, centre, scale, unit);
}

// The edge counts as inside. Radius 4 at scale 1.5 gives r = 6: a point 5 away on both axes lies
// in the square (5 <= 6) but not in the circle (50 > 36).
bool VHAreaEffectTemplate::IsWithinBody(const VHAreaEffectTemplate* areaTemplate,
                                        const GE2DPoint& point, const GE2DPoint& centre,
                                        float scale, VHComplexUnit* unit)
{
    (void)unit;
    const double r = static_cast<double>(scale * areaTemplate->mRadius);
    const double dx = static_cast<double>(point.x) - static_cast<double>(centre.x);
    const double dy = static_cast<double>(point.y) - static_cast<double>(centre.y);
    // The sign test is needed because squaring would hide it: r = -2 would otherwise behave like
    // 2.
    if (areaTemplate->mShape == kVHAreaEffectCircle)
        return r >= 0.0 && dx * dx + dy * dy <= r * r;
    if (areaTemplate->mShape == kVHAreaEffectSquare)
        return (dx < 0.0 ? -dx : dx) <= r && (dy < 0.0 ? -dy : dy) <= r;
    return false;
}

// Live effects.

VHAreaEffect::VHAreaEffect(VHAreaEffectTemplate* areaTemplate)
    : mPosition(0.0f, 0.0f), mTemplate(areaTemplate), mUnit(nullptr), mPlayer(0)
{
    if (mTemplate != nullptr)
        mTemplate->Reference();
    // A virtual call during construction runs this class's version, so a LoadMedia override in a
    // derived kind is not reached from here.
    LoadMedia(false);
}

VHAreaEffect::~VHAreaEffect()
{
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = nullptr;
    if (mTemplate != nullptr) {
        // Unload has to come first, since giving back the reference may end the template's life.
        mTemplate->Unload();
        mTemplate->Dereference();
    }
    mTemplate = nullptr;
}

void VHAreaEffect::AppliedTo(VHComplexUnit* unit)
{
    (void)unit;
}

bool VHAreaEffect::Covers(unsigned long player, VHComplexUnit* unit, const GE2DPoint& centre)
{
    return mTemplate != nullptr && mTemplate->CoversUnit(player, unit, centre, GetScale());
}

void VHAreaEffect::ShowOn(VHUnit* unit)
{
    if (unit != nullptr && mTemplate != nullptr && mTemplate->mGraphicEffect != nullptr)
        VHPresentation().CreateUnitEffect(unit, mTemplate->mGraphicEffect);
}

void VHAreaEffect::Dump(std::FILE* file) const
{
    if (file == nullptr)
        return;
    std::fprintf(file, "OUT OF SYNCH DUMP:  Area Effect Position Location X: %6.6f\n",
                 static_cast<double>(mPosition.x));
    std::fprintf(file, "OUT OF SYNCH DUMP:  Area Effect Position Location Y: %6.6f\n",
                 static_cast<double>(mPosition.y));
    // No unit is dumped as -1, printed as ffffffff where long has 32 bits; Checksum uses 0 for the
    // same case.
    const long id = mUnit != nullptr ? static_cast<long>(mUnit->mUnitID) : -1L;
    std::fprintf(file, "OUT OF SYNCH DUMP:  Area Effect Owning Unit ID #%08lx\n",
                 static_cast<unsigned long>(id));
    std::fprintf(file, "OUT OF SYNCH DUMP:  Area Effect Player Number %ld\n",
                 static_cast<long>(mPlayer));
}

int64_t VHAreaEffect::Checksum() const
{
    // The float bits are summed, not rounded values, so even the smallest difference in a
    // coordinate changes its term. Position (1.0, 0.0), player 2 and unit 7 give 1065353216 + 0 +
    // 2 + 7 = 1065353225.
    int32_t x = 0;
    int32_t y = 0;
    std::memcpy(&x, &mPosition.x, sizeof x);
    std::memcpy(&y, &mPosition.y, sizeof y);
    const int64_t id = mUnit != nullptr ? static_cast<int64_t>(mUnit->mUnitID) : 0;
    return static_cast<int64_t>(x) + static_cast<int64_t>(y) + mPlayer + id;
}

int64_t VHAreaEffect::GetStrength() const
{
    return 0;
}

double VHAreaEffect::GetRadius() const
{
    return mTemplate != nullptr ? static_cast<double>(GetScale() * mTemplate->mRadius) : 0.0;
}

bool VHAreaEffect::IsImmunity() const
{
    return false;
}

void VHAreaEffect::SetUnit(VHComplexUnit* unit)
{
    // The new unit is referenced before the old one is released, so setting the same unit again
    // cannot drop its last reference.
    if (unit != nullptr)
        unit->Reference();
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = unit;
}

void VHAreaEffect::LoadMedia(bool recordIfNotPreloaded)
{
    if (mTemplate != nullptr)
        mTemplate->Load(recordIfNotPreloaded);
}

bool VHAreaEffect::Virtual2C(long a, long b, long& out)
{
    (void)a, (void)b, (void)out;
    return false;
}

bool VHAreaEffect::Modify(long attribute, long value, long& out)
{
    (void)attribute, (void)value, (void)out;
    return false;
}

bool VHAreaEffect::Virtual34(long a, long b, long& out)
{
    (void)a, (void)b, (void)out;
    return false;
}

void VHAreaEffect::RemovedFrom(VHComplexUnit* unit)
{
    (void)unit;
}

// Works as a pair with Recount: VHAEMoraleFromBuildings overrides both, setting a flag here and
// counting there.
void VHAreaEffect::MarkDirty() {}

void VHAreaEffect::UnloadMedia()
{
    if (mTemplate != nullptr)
        mTemplate->Unload();
}

void VHAreaEffect::Recount(long milliseconds)
{
    (void)milliseconds;
}

void VHAreaEffect::Tick(VHComplexUnit* unit, float milliseconds)
{
    (void)unit, (void)milliseconds;
}

// Read afresh on each call rather than stored, so a changed class upgrade shows in the next Covers
// or GetRadius.
float VHAreaEffect::GetScale() const
{
    if (mUnit == nullptr)
        return 1.0f;
    return mUnit->mPlayerUnitClass != nullptr ? mUnit->mPlayerUnitClass->mAreaEffect : 1.0f;
}

bool VHAreaEffectSameGroup(int64_t kind, int64_t other)
{
    // Kinds 2 and 6 share a group and so do 7 and 7, but 1 and 2 do not.
    const auto morale = [](int64_t k) {
        return k == kVHAreaEffectMorale || k == kVHAreaEffectBuildingMorale ||
               k == kVHAreaEffectHeroMorale;
    };
    return kind == other || (morale(kind) && morale(other));
}
