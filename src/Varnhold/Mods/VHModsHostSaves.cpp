// The mod seam's saved-game questions, answered by the mods block, the save layout and the
// saved-property store.
#include "VHModManager.h"
#include "VHModBlock.h"
#include "VHModCivilizations.h"
#include "VHModPlayerTechnologies.h"
#include "VHModProperties.h"
#include "VHModLooks.h"
#include "VHModReplacements.h"
#include "VHModSaveLayout.h"
#include "VHModStrings.h"

#include "VHModsHost.h"

#include "FSFileSpec.h"
#include "VHScenarioHost.h"

ESResult VHModsHost::WriteSaveBlock(FSFile& file)
{
    return VHModBlockWrite(file);
}

// The refusal text is collected as a plain string and converted after the check has filled it. The
// caller's string is overwritten on acceptance too, so the returned bool decides, not whether the
// text changed.
bool VHModsHost::TakesSaveLayout(const unsigned long minor, FSFile& file, UWideString& refusal)
{
    std::string text;
    const bool takes = VHModTakesLayout(minor, file, text);
    refusal = UWideString(text.c_str());
    return takes;
}

bool VHModsHost::HasSavedState()
{
    return VHModBlockHasState();
}

void VHModsHost::ReadSavedState(FSFile& file)
{
    VHModBlockReadState(file);
}

void VHModsHost::KeepSavedState(const bool loaded)
{
    VHModBlockKeepState(loaded);
}

UWideString VHModsHost::GetSaveWarning(FSFileSpec& file)
{
    return UWideString(VHModBlockWarning(file).c_str());
}

long VHModsHost::GetOwnEpochCount()
{
    return VHModOwnEpochCount();
}

long VHModsHost::GetSavedEpochCount(const unsigned long minor)
{
    return VHModSavedEpochCount(minor);
}

bool VHModsHost::HasUnitProperties()
{
    return VHModHasProperties();
}

void VHModsHost::DropUnitProperties(const long unitID, const long time)
{
    VHModDropUnitProperties(unitID, time);
}

uint32_t VHModsHost::GetPropertyChecksum()
{
    return VHModGetPropertyChecksum();
}

void VHModsHost::DumpProperties(std::FILE* const file)
{
    VHModDumpProperties(file);
}

// The property values are cleared without a test, while the civilization records are cleared only
// if the mods keep them.
void VHModsHost::ClearPropertyValues()
{
    VHModClearPropertyValues();
    // A new game starts without the players' civilization records of the last one.
    if (VHModKeepsCivilizations())
        VHModClearCivilizations();
}

// The two parts are independent: a game with unit properties but no kept civilizations runs only
// the first, and the reverse runs only the second.
void VHModsHost::KeepLoadedUnits()
{
    if (VHModHasProperties())
        VHModKeepLoadedUnits();
    if (VHModKeepsCivilizations())
        VHModStartLoadedCivilizations();
}

bool VHModsHost::HasUnitReplacements()
{
    return VHModHasAppliedReplacements();
}

// The unnamed last argument is accepted and ignored; only the player and the effect are passed on.
void VHModsHost::ApplyEventAttributeToo(VHPlayer* const player, const unsigned long effect, long)
{
    VHModApplyEventAttributeToo(player, effect);
}

void VHModsHost::ApplyEpochLooks(VHPlayer* const player, const long epoch)
{
    VHModApplyEpochLooks(player, epoch);
}

void VHModsHost::ApplyLookButton(VHPlayer* const player, const unsigned long effect, long)
{
    // The look of the class that the effect's technology makes.
    VHScenarioEffect row;
    // The row is read only after GetEffect reports success. An effect it cannot find therefore
    // leaves the player's looks alone instead of using a technology number that was not filled in.
    if (VHScenario().GetEffect(effect, row))
        VHModApplyLookButton(player, row.mTechnology);
}

VHGraphicObject* VHModsHost::GetPlayerLook(VHPlayer* const player, const long unitType,
                                           const long epoch)
{
    return VHModGetPlayerLook(player, unitType, epoch);
}

void VHModsHost::SetLookScale(VHPlayer* const player, const long unitType)
{
    VHModSetLookScale(player, unitType);
}

ESResult VHModsHost::ConvertEventUnits(VHPlayer* const player, const long fromType,
                                       const long toType)
{
    return VHModConvertEventUnits(player, fromType, toType);
}
