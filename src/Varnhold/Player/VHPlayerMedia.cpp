// The player's side of the unit-class media: loading, freeing and replacing a class's media for
// this player through its upgrade of the class, the preload checks that warn about media never
// loaded, the scenario editor's loading of whole classes and the media report.
#include <cstdio>

#include "FSFileSpec.h"
#include "VHButtonObject.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"

namespace {

// The upgrade of a type as the guarded operations find it: null for a negative type, one past the
// table or a type without an upgrade.
VHUnitClassUpgrade* Guarded(const VHPlayer& player, unsigned long type)
{
    // One comparison covers both ends of the range: a negative type reaches here converted to
    // unsigned, so -1 becomes the largest value and fails the size test. With 100 entries, type 99
    // is read and type 100 gives null.
    return type < player.mUpgrades.size() ? player.mUpgrades[type] : nullptr;
}

} // namespace

// For a type without an upgrade the call does nothing and reports nothing; the other setters below
// follow the same rule.
void VHPlayer::SetClassModel(unsigned long unitType, VHGraphicObject* model)
{
    if (VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType))
        upgrade->SetModel(model);
}

void VHPlayer::SetClassButton(unsigned long unitType, VHButtonObject* button)
{
    if (VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType))
        upgrade->SetButton(button);
}

void VHPlayer::SetClassCreationSound(unsigned long unitType, VHSoundObject* sound)
{
    if (VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType))
        upgrade->SetCreationSound(sound);
}

void VHPlayer::SetClassDeathSound(unsigned long unitType, VHSoundObject* sound)
{
    if (VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType))
        upgrade->SetDeathSound(sound);
}

void VHPlayer::SetClassAcknowledgeSound(unsigned long unitType, VHSoundObject* sound, long index)
{
    if (VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType))
        upgrade->SetAcknowledgeSound(sound, index);
}

void VHPlayer::SetClassSelectionSound(unsigned long unitType, VHSoundObject* sound, long index)
{
    if (VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType))
        upgrade->SetSelectionSound(sound, index);
}

// The upgrade only decides whether the swap applies: it must exist and count at least one button,
// and the player must be human. Nothing is stored in it here; only the two buttons change.
void VHPlayer::SwapClassButtonMedia(unsigned long unitType, VHButtonObject* oldButton,
                                    VHButtonObject* newButton)
{
    const VHUnitClassUpgrade* const upgrade = Guarded(*this, unitType);
    if (upgrade == nullptr || upgrade->GetButtonCount() < 1 || !IsHuman())
        return;
    // Either button may be null, so a call can also just release the old one or just acquire the
    // new one.
    if (oldButton != nullptr)
        oldButton->Release();
    if (newButton != nullptr)
        newButton->Acquire();
}

// The format must take a string and then a long, in that order: the class name and the player
// number. A type that leads to no class adds no warning.
void VHPlayer::AddPreloadWarning(const char* format, long unitType)
{
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    const VHUnitClass* const unitClass = upgrade != nullptr ? upgrade->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return;
    UString text;
    sprintf(text, format, unitClass->mName.GetText(), static_cast<long>(mPlayerNumber));
    // The text is complete before the lock is taken, so the lock covers only the change to the
    // list that DumpMedia reads.
    const std::lock_guard<std::mutex> hold(mMediaWarningsLock);
    mMediaWarnings.push_back(text);
}

// Nothing is loaded here: a media count of zero only adds a warning to the list.
void VHPlayer::LoadUnitClassMedia(long unitType)
{
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade != nullptr && upgrade->GetMediaCount() == 0)
        AddPreloadWarning("The unit %s might not have been preloaded for player %ld - have a "
                          "programmer verify this.\n",
                          unitType);
}

void VHPlayer::CheckButtonsPreloaded(long unitType)
{
    const VHUnitClassUpgrade* const upgrade = GetUnitClassUpgrade(unitType);
    if (upgrade != nullptr && upgrade->GetButtonCount() == 0)
        AddPreloadWarning("The unit %s BUTTONS might not have been preloaded for player %ld - "
                          "have a programmer verify this.\n",
                          unitType);
}

void VHPlayer::LoadAllClassMedia()
{
    for (VHUnitClassUpgrade* const upgrade : mUpgrades) {
        // Classes for which this player's upgrade counts no media are left out, and so are never
        // recorded for unloading.
        if (upgrade == nullptr || upgrade->GetMediaCount() == 0)
            continue;
        VHUnitClass* const unitClass = upgrade->GetUnitClass();
        unitClass->LoadClassMedia();
        // Each load adds one entry, so a class loaded by two calls is listed twice and
        // UnloadAllClassMedia unloads it twice.
        mLoadedClassMedia.push_back(unitClass->mUnitType);
    }
}

void VHPlayer::UnloadAllClassMedia()
{
    for (const int64_t type : mLoadedClassMedia) {
        // The list holds types, not pointers, so the class is looked up again; a type outside the
        // table or with an empty entry is skipped.
        VHUnitClass* const unitClass =
            type >= 0 && static_cast<unsigned long>(type) < gUnitClassTableSize
                ? gUnitClassTable[type]
                : nullptr;
        if (unitClass != nullptr)
            unitClass->UnloadClassMedia();
    }
    // Emptying the list makes a second call do nothing until classes are loaded again.
    mLoadedClassMedia.clear();
}

void VHPlayer::DumpMedia(FSFileSpec& file) const
{
    if (file.mStream == nullptr)
        return;
    std::fprintf(file.mStream, "Media Information For Player %ld, The Players Name is %s\n\n",
                 static_cast<long>(mPlayerNumber), mName.GetText());
    for (const VHUnitClassUpgrade* const upgrade : mUpgrades) {
        if (upgrade != nullptr)
            upgrade->DumpMediaCount(file);
    }
    std::fputs("\n\n\t\tMedia that might not have been loaded correctly:\n", file.mStream);
    // Held to the end of the method, so AddPreloadWarning cannot grow the list while it is being
    // walked.
    const std::lock_guard<std::mutex> hold(mMediaWarningsLock);
    for (const UString& warning : mMediaWarnings)
        std::fprintf(file.mStream, "\t\t%s", warning.GetText());
}
