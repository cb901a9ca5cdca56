// Area effects: the auras that units of some classes spread over the units around them (healing,
// morale, immunities, economy, cloaking). A template is one row of the area-effect table, shared by
// every live effect made from it; a live effect belongs to the unit that generates it and is
// counted: the generating unit's list, the lists of the units it covers and the manager's region
// list each hold a reference, and the last release deletes it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "GE2DPoint.h"
#include "UReferenceCounter.h"
#include "VHDTRecords.h"

class VHComplexUnit;
class VHGraphicEffect;
class VHMedia;
class VHUnit;

// Template kinds.
constexpr int64_t kVHAreaEffectHealing = 1;
constexpr int64_t kVHAreaEffectMorale = 2;
constexpr int64_t kVHAreaEffectCalamityImmunity = 3;
constexpr int64_t kVHAreaEffectConversionImmunity = 4;
constexpr int64_t kVHAreaEffectBuildingMorale = 5;
constexpr int64_t kVHAreaEffectHeroMorale = 6;
constexpr int64_t kVHAreaEffectEconomy = 7;
constexpr int64_t kVHAreaEffectCloaking = 8;

// Template shapes and player modes (relative to the effect's owner).
constexpr int64_t kVHAreaEffectSquare = 1;
constexpr int64_t kVHAreaEffectCircle = 2;
constexpr int64_t kVHAreaEffectOwnerOnly = 1;
constexpr int64_t kVHAreaEffectAllies = 2;
constexpr int64_t kVHAreaEffectEnemies = 3;
constexpr int64_t kVHAreaEffectEveryone = 4;

// Modifier attributes of Modify and VHUnitAreaEffectList::ApplyModifiers.
constexpr long kVHAreaEffectDamageTaken = 1;
constexpr long kVHAreaEffectEconomyRate = 2;
constexpr long kVHAreaEffectCloakDetection = 3;

// The class type of the buildings that morale-from-buildings effects count.
constexpr int64_t kVHMoraleBuildingType = 37;

class VHAreaEffectTemplate : public UReferenceCounter
{
public:
    // A template without a row: white, radius 1, alpha 0.15, square, allies, no unit set, levels -1.
    VHAreaEffectTemplate();
    // Releases the graphic effects' references.
    ~VHAreaEffectTemplate() override;
    VHAreaEffectTemplate(const VHAreaEffectTemplate&) = delete;
    VHAreaEffectTemplate& operator=(const VHAreaEffectTemplate&) = delete;

    // Loads, or unloads, both graphic effects and the media.
    virtual void Load(bool recordIfNotPreloaded);
    virtual void Unload();

    // Copies the row; graphic effects and media are looked up by id (none below 1). True.
    bool Init(const VHDTRecords::VHAreaEffectData& row);

    // Whether an effect owned by `owner` acts on units of `player` (the mode's relation), and the
    // relation by which an immunity blocks a player.
    bool AffectsPlayer(long owner, long player) const;
    bool AffectsPlayerReversed(long owner, long player) const;
    // Unit set, player relation, built flag, then the shape around the centre at the scale (every
    // unit at a radius of 0 or less).
    bool CoversUnit(unsigned long owner, VHComplexUnit* unit, const GE2DPoint& centre,
                    float scale) const;
    // Overridable (simulation): whether the point lies in the shape of the scaled radius around
    // the centre; false for a shape other than square or circle.
    bool IsWithin(const GE2DPoint& point, const GE2DPoint& centre, float scale,
                  VHComplexUnit* unit) const;
    static bool IsWithinBody(const VHAreaEffectTemplate* areaTemplate, const GE2DPoint& point,
                             const GE2DPoint& centre, float scale, VHComplexUnit* unit);

    float mRed = 1.0f;
    float mGreen = 1.0f;
    float mBlue = 1.0f;
    VHGraphicEffect* mGraphicEffect = nullptr;   // shown on a covered unit; counted
    VHGraphicEffect* mGraphicEffect18 = nullptr; // loaded and unloaded with the template; counted
    VHMedia* mMedia = nullptr;                   // not counted
    int64_t mKind = 0;
    int64_t mShape = kVHAreaEffectSquare;
    int64_t mMode = kVHAreaEffectAllies;
    float mRadius = 1.0f; // tiles before scaling; 0 or less: the whole map
    float mAlpha = 0.15f;
    int64_t mID = 0;
    int64_t mUnitSet = -1;
    int64_t mMaxLevel = -1;
    int64_t mLevel = -1;
    // The row's values that the effects do not read, kept with it.
    int64_t mExtraIntegers[3] = {};
    float mExtraFloat = 0.0f;
    uint8_t mExtraFlags[5] = {};
};

class VHAreaEffect : public UReferenceCounter
{
public:
    // Count 1, at (0, 0), no unit and player 0; takes a reference on the template and loads its
    // media.
    explicit VHAreaEffect(VHAreaEffectTemplate* areaTemplate);
    // Releases the template and the unit and unloads the template's media.
    ~VHAreaEffect() override;
    VHAreaEffect(const VHAreaEffect&) = delete;
    VHAreaEffect& operator=(const VHAreaEffect&) = delete;

    // The effect begins acting on a unit.
    virtual void AppliedTo(VHComplexUnit* unit);
    virtual bool Covers(unsigned long player, VHComplexUnit* unit, const GE2DPoint& centre);
    // Starts the template's graphic effect on the unit (nothing without one).
    virtual void ShowOn(VHUnit* unit);
    // The effect's lines of the out-of-synch dump and its share of the checksum.
    virtual void Dump(std::FILE* file) const;
    virtual int64_t Checksum() const;
    // The strength by which the effects of one kind group are compared (signed).
    virtual int64_t GetStrength() const;
    // The template's radius at the generating unit's scale.
    virtual double GetRadius() const;
    virtual bool IsImmunity() const;
    // Stores the generating unit with a reference (null: none).
    virtual void SetUnit(VHComplexUnit* unit);
    virtual void LoadMedia(bool recordIfNotPreloaded);
    virtual bool Virtual2C(long a, long b, long& out);
    // Changes a value of a modifier attribute; false (and `out` untouched) when the effect does
    // not answer the attribute.
    virtual bool Modify(long attribute, long value, long& out);
    virtual bool Virtual34(long a, long b, long& out);
    // The effect stops acting on a unit.
    virtual void RemovedFrom(VHComplexUnit* unit);
    virtual void MarkDirty();
    virtual void UnloadMedia();
    virtual void Recount(long milliseconds);
    virtual void Tick(VHComplexUnit* unit, float milliseconds);
    // The count a recomputation keeps between passes and whether it is to be counted again, for
    // saved games: 0 and clean for the kinds that keep none, which ignore a restore.
    virtual int64_t GetKeptCount() const { return 0; }
    virtual bool IsCountDirty() const { return false; }
    virtual void RestoreCount(int64_t count, bool dirty)
    {
        (void)count;
        (void)dirty;
    }

    // The generating unit's area-effect scale (its class upgrade's value), 1 without a unit.
    float GetScale() const;
    int64_t GetKind() const { return mTemplate != nullptr ? mTemplate->mKind : 0; }

    GE2DPoint mPosition;
    VHAreaEffectTemplate* mTemplate;
    VHComplexUnit* mUnit;
    int64_t mPlayer;
};

// Healing: covers repairable units and heals them by the level per second.
class VHAEHealing : public VHAreaEffect
{
public:
    using VHAreaEffect::VHAreaEffect;
    bool Covers(unsigned long player, VHComplexUnit* unit, const GE2DPoint& centre) override;
    int64_t GetStrength() const override;
    void Tick(VHComplexUnit* unit, float milliseconds) override;
};

// Morale: each level takes a tenth off the damage of a hit (levels clamped to 0..10).
class VHAEMorale : public VHAreaEffect
{
public:
    using VHAreaEffect::VHAreaEffect;
    bool Modify(long attribute, long value, long& out) override;
    int64_t GetStrength() const override;
    virtual int64_t GetLevel() const;
    virtual int64_t Virtual50() const;
};

// Morale by the owner's morale buildings around the unit, up to the template's maximum plus the
// game variant's bonus; counted again when marked dirty.
class VHAEMoraleFromBuildings : public VHAEMorale
{
public:
    explicit VHAEMoraleFromBuildings(VHAreaEffectTemplate* areaTemplate);
    int64_t GetLevel() const override;
    void MarkDirty() override;
    void Recount(long milliseconds) override;
    int64_t GetKeptCount() const override { return mCount; }
    bool IsCountDirty() const override { return mDirty; }
    // A saved count is clamped as a recount clamps it.
    void RestoreCount(int64_t count, bool dirty) override;

    bool mDirty;
    int64_t mMaxCount;
    int64_t mCount;
};

// Morale by the generating hero's leadership while it lives.
class VHAEMoraleFromMilitaryHeroes : public VHAEMorale
{
public:
    using VHAEMorale::VHAEMorale;
    int64_t GetLevel() const override;
};

class VHAECalamityImmunity : public VHAreaEffect
{
public:
    using VHAreaEffect::VHAreaEffect;
    bool IsImmunity() const override { return true; }
};

class VHAEConversionImmunity : public VHAreaEffect
{
public:
    using VHAreaEffect::VHAreaEffect;
    bool IsImmunity() const override { return true; }
};

// Economy: scales a rate by a factor clamped to 0..10.
class VHAEEconomy : public VHAreaEffect
{
public:
    using VHAreaEffect::VHAreaEffect;
    bool Modify(long attribute, long value, long& out) override;
    virtual float GetRate() const = 0;
    virtual int64_t Virtual50() const = 0;
};

// Economy at the generating unit's class garrison bonus.
class VHAEEconomyFromUnits : public VHAEEconomy
{
public:
    using VHAEEconomy::VHAEEconomy;
    float GetRate() const override;
    int64_t GetStrength() const override;
    int64_t Virtual50() const override;
};

// Cloaking: makes covered units cloakable and answers the cloak detection radius.
class VHAECloaking : public VHAreaEffect
{
public:
    using VHAreaEffect::VHAreaEffect;
    // Overridable (simulation): AppliedTo, Covers and RemovedFrom.
    void AppliedTo(VHComplexUnit* unit) override;
    bool Covers(unsigned long player, VHComplexUnit* unit, const GE2DPoint& centre) override;
    void RemovedFrom(VHComplexUnit* unit) override;
    int64_t GetStrength() const override;
    bool Modify(long attribute, long value, long& out) override;

    static void AppliedToBody(VHAECloaking* effect, VHComplexUnit* unit);
    static bool CoversBody(VHAECloaking* effect, unsigned long player, VHComplexUnit* unit,
                           const GE2DPoint& centre);
    static void RemovedFromBody(VHAECloaking* effect, VHComplexUnit* unit);
};

// Whether two kinds belong to one group: equal, or both morale kinds (2, 5 and 6).
bool VHAreaEffectSameGroup(int64_t kind, int64_t other);
