// The classes the unit page offers: every selectable class that the chosen layer (the world
// player or the playing players) may place, of one of six kinds, sorted by name, by epoch or by
// family. The names are looked up once and the list is sorted once, by the sort's number, then the
// name, then the class id, so that equal entries keep the order of the class table.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"

class VHUnitClass;

// The kinds of the six kind buttons.
enum : long
{
    kVHSEKindLand = 0,
    kVHSEKindAir = 1,
    kVHSEKindNaval = 2,
    kVHSEKindStructure = 3,
    kVHSEKindHero = 4,
    kVHSEKindResource = 5,
};
constexpr long kVHSEKindCount = 6;

// The layers: the world player, the playing players, neither chosen (nothing listed).
constexpr long kVHSELayerWorld = 0;
constexpr long kVHSELayerPlayers = 1;
constexpr long kVHSELayerNone = 2;

// The sort modes: name, epoch ("n: name", n counted from 1), family ("f: name").
constexpr long kVHSESortName = 0;
constexpr long kVHSESortEpoch = 1;
constexpr long kVHSESortFamily = 2;

// The kind button a class belongs under.
long VHSEUnitKind(VHUnitClass& unitClass);
// Whether the layer may place the class (and the editor offers it at all).
bool VHSEIsListedForLayer(const VHUnitClass& unitClass, long layer);

struct VHSEUnitListEntry
{
    int64_t mUnitType;
    UWideString mText;
};

// The entries of a layer, kind and sort mode over the unit class table, in list order.
std::vector<VHSEUnitListEntry> VHSEBuildUnitList(long layer, long kind, long sortMode);
