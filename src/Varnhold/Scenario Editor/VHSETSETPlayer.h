// The player family of the effect editor (family 2): the kind box of the twelve player kinds,
// the player (caption 2412, box 2450, whose entry mask each kind sets), and one kind editor per
// kind: victory, defeat, the fades and the visibility have no operands; diplomacy towards a
// second player; a player attribute set or changed by an amount; a technology added or removed;
// civilization points; the minimap flare. The script camera (kind 1) has its own editor.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"
#include "VHSETSEffectFamily.h"

constexpr uint64_t kVHSETSPlayerKinds = 12;
constexpr long kVHSETSPlayerKindText = 29452;

class VHSETSETPlayer : public VHSETSEffectFamily
{
public:
    explicit VHSETSETPlayer(VHSETSEffect& editor);

protected:
    // "<" + the kind's first word + " " + the player + " " + the kind's detail + ">".
    UWideString AutomaticName(VHSMEffect* effect, VHSETSEffectControls* controls) override;
};

// The 67 player attributes of the attribute kind. They are the condition editor's list but for
// entries 52 and 53, which name their own statistics here, and entries 61 to 66, which have texts
// of their own (a slot the texts do not name shows its number).
std::vector<UWideString> VHSETSEffectPlayerAttributeNames();
// The technologies of the technology kind: the tech tree's nodes and the epochs that the editor
// shows, units included, ordered by their display names.
std::vector<long> VHSETSEffectTechnologyList();
