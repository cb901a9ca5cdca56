// The area effects a unit generates or is covered by: an ordered vector of counted references.
#pragma once

#include <vector>

class GE2DPoint;
class VHAreaEffect;
class VHComplexUnit;

class VHUnitAreaEffectList
{
public:
    VHUnitAreaEffectList() = default;
    ~VHUnitAreaEffectList() { Release(); }
    VHUnitAreaEffectList(const VHUnitAreaEffectList&) = delete;
    VHUnitAreaEffectList& operator=(const VHUnitAreaEffectList&) = delete;

    // Appends the effect with a new reference (nothing for null).
    void Add(VHAreaEffect* effect);
    // Adds while keeping one effect per kind group: the new effect replaces the first effect of
    // its group only when it is stronger, and is dropped otherwise.
    void AddAreaEffect(VHAreaEffect* effect);
    // Reduces the list to the strongest effect of each kind group, the first met among equals.
    void KeepStrongest();
    // Every effect's Modify with the unchanged input value, in order; each that answers also shows
    // its graphic on the unit. The last answer stands in `out`, which no answer leaves alone.
    // Attributes: 1 damage taken from a hit, 2 an economy rate, 3 the cloak detection radius.
    void ApplyModifiers(long attribute, const long& value, long& out, VHComplexUnit* unit) const;
    void MarkDirty();
    // Every effect moves to the position, then recounts with the whole milliseconds.
    void MoveAndUpdate(const GE2DPoint& position, float milliseconds);
    // Every effect's Tick on the unit.
    void Tick(VHComplexUnit* unit, float milliseconds);
    // Releases every entry.
    void Release();
    // Whether the list holds the effect.
    bool Contains(const VHAreaEffect* effect) const;
    unsigned long GetCount() const { return static_cast<unsigned long>(mEffects.size()); }

    std::vector<VHAreaEffect*> mEffects;
};
