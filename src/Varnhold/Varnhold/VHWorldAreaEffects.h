// The area effects as the last recomputation left them, which a saved game keeps besides the
// units: where each generated effect stands and what it counted, which effects the manager's
// region list holds and which effects cover each unit. Between two recomputations a generator
// walks on while its effects stay where the last pass put them, and the questions about places
// and the hit modifiers read those lists; a loaded game remakes every effect at its unit with
// nothing counted and nobody covered, so without these it would answer otherwise until the next
// recomputation.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class VHWorld;

// A generated effect: its unit's id, its place in the unit's list, its position and the count a
// recomputation keeps (the morale of buildings; 0 and not dirty for the other kinds).
struct VHWorldGeneratedEffect
{
    uint64_t mUnitID = 0;
    uint32_t mIndex = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    int64_t mCount = 0;
    bool mDirty = false;
    bool operator==(const VHWorldGeneratedEffect&) const = default;
};

// An effect named by its generating unit's id and its place in that unit's list.
struct VHWorldEffectRef
{
    uint64_t mUnitID = 0;
    uint32_t mIndex = 0;
    bool operator==(const VHWorldEffectRef&) const = default;
};

// The effects covering one unit, in its list's order.
struct VHWorldCoveredUnit
{
    uint64_t mUnitID = 0;
    std::vector<VHWorldEffectRef> mEffects;
    bool operator==(const VHWorldCoveredUnit&) const = default;
};

struct VHWorldAreaEffects
{
    // Every generated effect of the x-sorted list's living units, in list order.
    std::vector<VHWorldGeneratedEffect> mGenerated;
    // The manager's region list in its order.
    std::vector<VHWorldEffectRef> mRegion;
    // The x-sorted list's units that some effect covers, in list order.
    std::vector<VHWorldCoveredUnit> mCovered;
    bool operator==(const VHWorldAreaEffects&) const = default;
};

// The world's area effects. Only effects of units a load remakes (units with hit points) can be
// named; an effect of a generator already gone or that has remade its own since the last
// recomputation is left out of the region list and the covering lists.
VHWorldAreaEffects VHWorldAreaEffectsOf(const VHWorld& world);
// Puts the saved positions, counts and lists back on the effects the loaded units made. False,
// with nothing changed, when an entry names a unit the world does not have or an effect past the
// end of its unit's list.
bool VHRestoreWorldAreaEffects(VHWorld& world, const VHWorldAreaEffects& effects);

// What a loaded game's world chunk read, waiting for the loaded units; none when the file kept
// none.
inline std::optional<VHWorldAreaEffects> gVHLoadedAreaEffects;
