// The game family of the effect editor (family 5): the hour of the day and the game speed of a
// cinematic (a slider with its value), the day/night cycle time, a calamity or a graphic effect
// at an area or object, the end of a cinematic and the ambient weather. The record's fields:
// kind mGameAction; hour or speed step mGameSetting; cycle seconds mCycleTime; calamity or
// graphic effect mGameEffectID; place mUseGameArea, mGameArea or mGameObject; weather
// mToggleValue.
#pragma once

#include "VHSETSEffectFamily.h"

constexpr long kVHSETSGameKindText = 29575;

class VHSETSETGame : public VHSETSEffectFamily
{
public:
    explicit VHSETSETGame(VHSETSEffect& editor);
};

// The calamities the calamity kind offers (their ids and names, in the calamity table's order)
// and the graphic effects with the scenario editor's flag (their table rows and names).
void VHSETSGameCalamities(std::vector<int64_t>& ids, std::vector<UWideString>& names);
void VHSETSGameGraphicEffects(std::vector<int64_t>& ids, std::vector<UWideString>& names);
