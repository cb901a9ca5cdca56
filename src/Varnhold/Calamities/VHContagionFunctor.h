// The rules of a contagious calamity: which units it may afflict, how far, how likely and how often
// it spreads, and what infection, each update and the cure do to a unit. Each contagious calamity
// class owns one rule object; its contagion helpers only refer to it. Damage counts whole update
// intervals through the calamity's discrete updates, and every hit goes to the calamity's caster's
// account with the calamity's player number and the class's hit kind (2 for classes that immunity
// blocks, which skip the unit's modifiers; 3 for the others).
#pragma once

#include <cstdint>
#include <vector>

class VHCalamity;
class VHGraphicEffect;
class VHUnit;

class VHContagionFunctor
{
public:
    VHContagionFunctor() = default;
    virtual ~VHContagionFunctor() = default;
    VHContagionFunctor(const VHContagionFunctor&) = delete;
    VHContagionFunctor& operator=(const VHContagionFunctor&) = delete;

    // Infected units pass it on only to units of their own player or of players allied to them.
    virtual bool InfectsAlliesOnly() const { return true; }
    // Whether the unit set holds the type (the category is not read).
    virtual bool CanInfectType(int64_t category, int64_t type) const;
    virtual uint64_t GetUnitSet() const = 0;
    virtual float GetRadius() const { return 0.0f; }
    virtual float GetChance() const { return 0.0f; }
    // Milliseconds between spreads.
    virtual uint64_t GetSpreadTime() const { return 0; }
    // A contagion that never spreads keeps its units through UpdateUnits instead.
    virtual bool SkipsSpread() const { return false; }
    virtual void UpdateUnits(std::vector<VHUnit*>* units) { (void)units; }
    // Once per helper update, before the units are walked.
    virtual void Update(float elapsedMs, VHCalamity* calamity) = 0;
    virtual void Infect(VHUnit* unit, VHCalamity* calamity) = 0;
    virtual void Cure(VHUnit* unit, VHCalamity* calamity)
    {
        (void)unit;
        (void)calamity;
    }
    virtual void Apply(VHUnit* unit, float elapsedMs, VHCalamity* calamity) = 0;

    // CanInfectType with the category and type of the unit's class; false without a class.
    bool CanInfect(const VHUnit* unit) const;

protected:
    // The update count of the tick: the calamity's interval set, the tick's time added, and the
    // whole intervals taken from it.
    static int64_t CountUpdates(int64_t interval, float elapsedMs, VHCalamity* calamity);
    // The hit of a calamity on a unit, to the caster's account.
    static void Hit(VHUnit* unit, int64_t amount, VHCalamity* calamity, int64_t hitKind);
    // The unit's can-delete flag cleared, or back to its class's default.
    static void HoldDeletion(VHUnit* unit);
    static void ReleaseDeletion(VHUnit* unit);
    // A graphic effect shown on a unit (nothing for none).
    static void ShowOn(VHUnit* unit, VHGraphicEffect* effect);
};

// An area calamity's rules: units join when the area lands, and take damage per update interval
// scaled by their class's calamity damage factor. It never spreads.
class VHAreaEffectFunctor : public VHContagionFunctor
{
public:
    VHAreaEffectFunctor(VHGraphicEffect* infectEffect, VHGraphicEffect* hitEffect, int64_t damage,
                        int64_t interval, uint64_t unitSet, int64_t hitKind);

    uint64_t GetUnitSet() const override { return mUnitSet; }
    bool SkipsSpread() const override { return true; }
    void Update(float elapsedMs, VHCalamity* calamity) override;
    void Infect(VHUnit* unit, VHCalamity* calamity) override;
    void Apply(VHUnit* unit, float elapsedMs, VHCalamity* calamity) override;

    int64_t GetUpdateCount() const { return mUpdates; }

protected:
    VHGraphicEffect* mInfectEffect;
    VHGraphicEffect* mHitEffect;
    int64_t mDamagePerUpdate;
    int64_t mUpdateInterval;
    uint64_t mUnitSet;
    int64_t mHitKind;
    int64_t mUpdates = 0;
};

// The extra-damage mark: units of players that are neither the caster's nor allied to it take 60%
// more damage while the mark stays; the cure lowers the count again.
class VHAEExtraDamageFunctor : public VHAreaEffectFunctor
{
public:
    VHAEExtraDamageFunctor(uint64_t unitSet, int64_t hitKind, bool firstEffect);

    void Infect(VHUnit* unit, VHCalamity* calamity) override;
    void Cure(VHUnit* unit, VHCalamity* calamity) override;
    void Apply(VHUnit* unit, float elapsedMs, VHCalamity* calamity) override;

private:
    bool mFirstEffect;
};

// Plague: spreads every second across every border; sick units take damage per update interval
// and cannot be deleted.
class VHPlagueFunctor : public VHContagionFunctor
{
public:
    VHPlagueFunctor(float radius, float chance, int64_t damage, int64_t interval, uint64_t unitSet,
                    int64_t hitKind);

    static constexpr uint64_t kSpreadTime = 1000;

    bool InfectsAlliesOnly() const override { return false; }
    uint64_t GetUnitSet() const override { return mUnitSet; }
    float GetRadius() const override { return mRadius; }
    float GetChance() const override { return mChance; }
    uint64_t GetSpreadTime() const override { return kSpreadTime; }
    void Update(float elapsedMs, VHCalamity* calamity) override;
    void Infect(VHUnit* unit, VHCalamity* calamity) override;
    void Cure(VHUnit* unit, VHCalamity* calamity) override;
    void Apply(VHUnit* unit, float elapsedMs, VHCalamity* calamity) override;

private:
    float mRadius;
    float mChance;
    int64_t mDamagePerUpdate;
    int64_t mUpdateInterval;
    uint64_t mUnitSet;
    int64_t mHitKind;
    int64_t mUpdates = 0;
};

// Leprosy: never spreads, and never takes a unit's last hit point.
class VHLeprosyFunctor : public VHContagionFunctor
{
public:
    VHLeprosyFunctor(int64_t damage, int64_t interval, uint64_t unitSet, int64_t hitKind);

    uint64_t GetUnitSet() const override { return mUnitSet; }
    bool SkipsSpread() const override { return true; }
    void Update(float elapsedMs, VHCalamity* calamity) override;
    void Infect(VHUnit* unit, VHCalamity* calamity) override;
    void Apply(VHUnit* unit, float elapsedMs, VHCalamity* calamity) override;

private:
    int64_t mDamagePerUpdate;
    int64_t mUpdateInterval;
    uint64_t mUnitSet;
    int64_t mHitKind;
    int64_t mUpdates = 0;
};
