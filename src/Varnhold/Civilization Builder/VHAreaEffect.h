// An area effect bound to a unit: healing, morale, immunities, economy or cloaking within a radius
// around it. Counted: the last release deletes it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "UReferenceCounter.h"

class VHComplexUnit;
class VHGraphicEffect;

// Template kinds.
constexpr int64_t kVHAreaEffectHealing = 1;
constexpr int64_t kVHAreaEffectMorale = 2;
constexpr int64_t kVHAreaEffectCalamityImmunity = 3;
constexpr int64_t kVHAreaEffectConversionImmunity = 4;
constexpr int64_t kVHAreaEffectBuildingMorale = 5;
constexpr int64_t kVHAreaEffectHeroMorale = 6;
constexpr int64_t kVHAreaEffectEconomy = 7;
constexpr int64_t kVHAreaEffectCloaking = 8;

// What the effects of one template share: their kind and the graphic effect shown with them.
struct VHAreaEffectTemplate
{
    int64_t mKind = 0;
    VHGraphicEffect* mGraphicEffect = nullptr;
};

class VHAreaEffect : public UReferenceCounter
{
public:
    virtual float GetRadius() const { return 0.0f; }
    // The template, null for an effect made without one.
    virtual const VHAreaEffectTemplate* GetTemplate() const { return nullptr; }
    // The effect stops acting on a unit.
    virtual void RemovedFrom(VHComplexUnit* unit) { (void)unit; }
    // The effect follows its unit to (x, y) and runs for the elapsed game time.
    virtual void MoveAndUpdate(float x, float y, float elapsedMs)
    {
        (void)x;
        (void)y;
        (void)elapsedMs;
    }
    // The effect's share of the out-of-synch checksum and its lines of the dump.
    virtual int64_t GetChecksum() const { return 0; }
    virtual void DumpOutOfSynch(std::FILE* file) const { (void)file; }
};
