#include "VHSEAQuickSaveLoad.h"

#include <string>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "TMTime.h"
#include "VHModOverridables.h"
#include "VHModSaveBlock.h"
#include "VHPSaveGameHeader.h"
#include "VHSEServices.h"
#include "VHSaveLoad.h"
#include "VHUIFScenarioEditor.h"
#include "VHUserInterface.h"

const char* const gVHQuickSaveName = "VHQuickSave";

namespace {

// The quick save's step and its saving to a file are overridable: the members forward through
// their slots.
VHModOverridable* const sVirtual4Slot = VHModMemberSlot<&VHAQuickSaveLoad::Virtual4Base>::Add(
    "VHAQuickSaveLoad::Virtual4", kVHOverridablePresentation);
VHModOverridable* const sSaveToFileSlot = VHModMemberSlot<&VHAQuickSaveLoad::SaveToFileBase>::Add(
    "VHAQuickSaveLoad::SaveToFile", kVHOverridablePresentation);

// The memory image starts at 1 KB and doubles as it fills.
constexpr unsigned long kImageStep = 1024;

const char* TextOf(const UString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The full game-form path of a file in the start-up folder.
UString StartupPath(const UString& name)
{
    return UString(
        (std::string(TextOf(gStartupVolume)) + TextOf(gStartupDirectory) + TextOf(name)).c_str());
}

} // namespace

VHAQuickSaveLoad::VHAQuickSaveLoad(const UString& extension) : mExtension(extension) {}

VHAQuickSaveLoad::~VHAQuickSaveLoad() = default;

UString VHAQuickSaveLoad::GetFileName() const
{
    return UString((std::string(gVHQuickSaveName) + TextOf(mExtension)).c_str());
}

void VHAQuickSaveLoad::SetImage(std::unique_ptr<FSMemoryFile> image)
{
    mImage = std::move(image);
}

bool VHAQuickSaveLoad::PauseRefused()
{
    if (!mLoad)
        return false;
    mResumeGraphics = false;
    mPauseRefused = true;
    return true;
}

void VHAQuickSaveLoad::Virtual4()
{
    VHModMemberSlot<&VHAQuickSaveLoad::Virtual4Base>::Call(sVirtual4Slot, this);
}

void VHAQuickSaveLoad::Virtual4Base()
{
    if (mPauseRefused) {
        mPauseRefused = false;
        gLoadSaveErrorMessage =
            UWideString("The quick load could not be done: the display would not pause.");
        VHSEGame().DisplayMessage(gLoadSaveErrorMessage);
        return;
    }
    const UString name = GetFileName();
    MuteForSaveLoad(mLoad, true);
    const ESResult result = mLoad ? Load(name) : Save(name);
    UnmuteAfterSaveLoad(mLoad, true);
    if (result != keseOK)
        VHSEGame().DisplayMessage(gLoadSaveErrorMessage);
}

ESResult VHAQuickSaveLoad::Load(const UString& name)
{
    FSFileSpec file;
    file.SetFile(name);
    // Without a quick save the message names the file looked for and what makes it, rather
    // than the loader's plain "The file couldn't be opened."
    FSFileSpec probe;
    probe.SetFile(name);
    ESResult result = probe.FOpen("rb");
    if (result == keseOK) {
        probe.Close();
        result = LoadSavedGameFile(file, true, true, true);
    } else {
        gLoadSaveErrorMessage =
            UWideString((std::string("There is no quick save to load: ") + TextOf(name) +
                         " was not found in the game's folder. Quick Save writes it there.")
                            .c_str());
        result = keseNotFound;
    }
    if (mResumeGraphics) {
        mResumeGraphics = false;
        VHUserInterface::ResumeGraphics();
    }
    return result;
}

ESResult VHAQuickSaveLoad::Save(const UString& name)
{
    mImage = std::make_unique<FSMemoryFile>(kImageStep, true, 1);
    const ESResult result = WriteSaveGame(name, TMGetTime(), *mImage, *mImage);
    if (result != keseOK)
        return result;
    return mWriteToDisk ? SaveToFile(name) : keseOK;
}

ESResult VHAQuickSaveLoad::SaveToFile(const UString& name)
{
    return VHModMemberSlot<&VHAQuickSaveLoad::SaveToFileBase>::Call(sSaveToFileSlot, this, name);
}

ESResult VHAQuickSaveLoad::SaveToFileBase(const UString& name)
{
    if (mImage == nullptr) {
        gLoadSaveErrorMessage = UWideString("There is no quick save to write.");
        return keseNotFound;
    }
    // The image and the mod block are put together in memory and reach the disk in one copy,
    // which replaces the old file only once the new one is written.
    FSMemoryFile whole(kImageStep, true, 1);
    ESResult result = mImage->Save(whole);
    if (result == keseOK)
        result = VHModWriteSaveBlock(whole);
    if (result == keseOK)
        result = whole.Copy(StartupPath(name), false, false);
    if (result != keseOK) {
        gLoadSaveErrorMessage =
            UWideString((std::string("The quick save could not be written to ") +
                         TextOf(StartupPath(name)) + ".")
                            .c_str());
    }
    return result;
}

VHSEAQuickSaveLoad::VHSEAQuickSaveLoad(VHUIFScenarioEditor* editor)
    : VHAQuickSaveLoad(UString(gScenarioExtension)), mEditor(editor)
{}

void VHSEAQuickSaveLoad::Virtual4()
{
    VHAQuickSaveLoad::Virtual4();
    if (mEditor != nullptr)
        mEditor->ResumeCurrentGroup();
}
