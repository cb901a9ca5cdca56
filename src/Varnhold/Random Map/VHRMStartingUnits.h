// The stand-in map's units, by unit type, in the order the map makes them. Every playing player
// gets kVHRMStartingUnits in this order around its start point; the units take the player's unit
// ids in the same order (the player's number times 2^24, plus 0, 1, 2, ...), so a recorded
// replay can name them. Nature (player 0) then gets the trees, the gold mine of every player, the
// deer of the herd and the farm field beside every player. The generated demo data root has these unit classes at these types.
#pragma once

namespace VHRMStartingUnit {

constexpr long kTownCentre = 41;
constexpr long kCitizen = 32;
constexpr long kSwordsman = 140;
constexpr long kArcher = 141;
constexpr long kTree = 1;
constexpr long kGoldMine = 150;
constexpr long kDeer = 193;
constexpr long kFarm = 42;

} // namespace VHRMStartingUnit

// A player's starting units, in the order they are made.
constexpr long kVHRMStartingUnits[] = {
    VHRMStartingUnit::kTownCentre, VHRMStartingUnit::kCitizen,   VHRMStartingUnit::kCitizen,
    VHRMStartingUnit::kSwordsman,  VHRMStartingUnit::kSwordsman, VHRMStartingUnit::kArcher,
};
constexpr unsigned long kVHRMStartingUnitCount =
    sizeof kVHRMStartingUnits / sizeof kVHRMStartingUnits[0];
// The places of a player's first swordsman and of its archer among its starting units.
constexpr unsigned long kVHRMFirstSwordsman = 3;
constexpr unsigned long kVHRMArcher = 5;
// The deer of the herd, and the trees of the wood between the players.
constexpr unsigned long kVHRMDeerCount = 3;
