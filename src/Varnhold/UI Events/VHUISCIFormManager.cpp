/*
 * Resolves the media names of a scenario to file specs and decides whether its intro is worth
 * showing. VHDisplayScenarioIntro copies the scenario's texts into the one shared manager, asks
 * HasMedia whether there is something to show, and then pauses the game and opens the form. Each
 * lookup reads its name from mTexts, or from the held scenario file, and keeps the result in a
 * pointer the manager owns. A pointer taken from one of the file getters therefore lasts only
 * until that file is looked up again, replaced or deleted.
 */
#include "VHUISCIFormManager.h"

#include <cstring>
#include <string>

#include "FSPath.h"
#include "PlatText.h"
#include "NESynchronousServer.h"
#include "UIForm.h"
#include "VHCampaign.h"
#include "VHSaveLoad.h"
#include "VHScenarioManagerBase.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

// The result belongs to the caller, which here passes it on to Replace. An empty name stops early,
// since the extension alone would otherwise be looked up as a file name. The extension is appended
// as it is, so "harbor" becomes "harbor.jpg".
FSFileSpec* Find(const UWideString& name, const char* extension, const char* folder)
{
    if (name.IsEmpty())
        return nullptr;
    FSFileSpec* file = nullptr;
    if (VHOpenSaveGameFile(UString(name.GetText()) + extension, UString(folder), file) != keseOK)
        return nullptr;
    return file;
}

// The name without the extension when it ends with it (in any letter case).
UWideString WithoutExtension(const UWideString& name, const char* extension)
{
    const std::string text = name.GetText() != nullptr ? name.GetText() : "";
    const size_t length = std::strlen(extension);
    // The size test keeps the tail offset from wrapping below zero on short names. For "intro.BIK"
    // and ".bik" the tail starts at 9 - 4 = 5 and matches, which leaves "intro"; a name of just
    // ".bik" becomes empty, and Find then returns null.
    if (text.size() >= length && PlatMbsICmp(text.c_str() + text.size() - length, extension) == 0)
        return UWideString(text.substr(0, text.size() - length).c_str());
    return name;
}

} // namespace

VHUISCIFormManager& VHUISCIFormManager::Get()
{
    // Being a function static, the manager is destroyed at program exit, and its destructor then
    // deletes the files it still holds.
    static VHUISCIFormManager sManager;
    return sManager;
}

VHUISCIFormManager::~VHUISCIFormManager()
{
    DeleteObjects();
}

// Deletes the old file before storing the new one, so `found` must be a different object from
// `held`. A null `found` still drops the old file, so a failed media lookup leaves no stale result
// behind.
bool VHUISCIFormManager::Replace(FSFileSpec*& held, FSFileSpec* found)
{
    delete held;
    held = found;
    return found != nullptr;
}

bool VHUISCIFormManager::OpenMap()
{
    FSFileSpec* found = Find(mTexts[kVHSCIMapPicture], ".jpg", "Scenarios\\");
    if (found == nullptr)
        found = Find(mTexts[kVHSCIMapPicture], ".tga", "Scenarios\\");
    return Replace(mMap, found);
}

bool VHUISCIFormManager::OpenMovie()
{
    // The movie player plays MPEG-1 files of the movie's name, so either form is the movie.
    const UWideString name = WithoutExtension(mTexts[kVHSCIMovie], ".bik");
    FSFileSpec* found = Find(name, ".bik", "Movies\\");
    if (found == nullptr)
        found = Find(name, ".mpg", "Movies\\");
    return Replace(mMovie, found);
}

bool VHUISCIFormManager::OpenSound()
{
    return Replace(mSound, Find(mTexts[kVHSCISound], ".mp3", "Sounds\\"));
}

// The held scenario file supplies the name to search for, so one must have been set before. Unlike
// the media lookups, a miss keeps the held file, and a later call can try the same name again.
bool VHUISCIFormManager::OpenScenario()
{
    if (mScenario == nullptr)
        return false;
    // The name is copied because Replace deletes the file it came from.
    const UString name = mScenario->GetFile();
    FSFileSpec* found = nullptr;
    if (VHOpenSaveGameFile(name, UString("Scenarios\\"), found) != keseOK) {
        found = nullptr;
        if (gDataPath == nullptr || gDataPath->FindFile(name, found) != keseOK)
            found = nullptr;
    }
    if (found == nullptr)
        return false;
    return Replace(mScenario, found);
}

namespace {

// The lookup runs first; the file it left is copied out.
bool CopyOut(bool found, FSFileSpec* const& held, FSFileSpec& file)
{
    // On a miss the caller's `file` keeps its earlier contents, so the return value has to be
    // checked first.
    if (found && held != nullptr)
        file = *held;
    return found;
}

} // namespace

bool VHUISCIFormManager::GetMap(FSFileSpec& file)
{
    const bool found = OpenMap();
    return CopyOut(found, mMap, file);
}

bool VHUISCIFormManager::GetMovie(FSFileSpec& file)
{
    const bool found = OpenMovie();
    return CopyOut(found, mMovie, file);
}

bool VHUISCIFormManager::GetSound(FSFileSpec& file)
{
    const bool found = OpenSound();
    return CopyOut(found, mSound, file);
}

bool VHUISCIFormManager::GetScenario(FSFileSpec& file)
{
    const bool found = OpenScenario();
    return CopyOut(found, mScenario, file);
}

bool VHUISCIFormManager::HasMedia()
{
    if (!mTexts[kVHSCIBriefing].IsEmpty() || !mTexts[kVHSCIHints].IsEmpty() ||
        !mTexts[kVHSCIHistory].IsEmpty())
        return true;
    // The chain stops at the first file found: with a map picture present, the movie and sound are
    // not looked up and their held files stay as they were. Code that needs those files calls
    // their own lookups.
    return OpenMap() || OpenMovie() || OpenSound();
}

void VHUISCIFormManager::DeleteObjects()
{
    for (FSFileSpec** file : {&mMap, &mMovie, &mScenario, &mSound}) {
        delete *file;
        *file = nullptr;
    }
}

void VHUISCIFormManager::Clear()
{
    // The destructor can no longer reach these files afterwards, so whoever wants them freed calls
    // DeleteObjects first. The texts in mTexts stay.
    mMap = mMovie = mScenario = mSound = nullptr;
    mInGame = mSavedGame = mCampaign = mScrollToEnd = false;
}

void VHUISCIFormManager::SetScenarioFile(FSFileSpec* file)
{
    // Passing the file already held must not delete it, as the pointer is stored again below.
    // Passing null just releases the held one.
    if (file != mScenario)
        delete mScenario;
    mScenario = file;
}

void VHDisplayScenarioIntro()
{
    auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    UIForm* const intro =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHScenarioIntroForm) : nullptr;
    if (server == nullptr || !server->IsServer() || server->GetCurrentCommunicationsTick() == 0 ||
        server->mMultiplayer != 0 || intro == nullptr)
        return;
    VHUISCIFormManager& manager = VHUISCIFormManager::Get();
    const auto* const scenario =
        gWorld != nullptr ? dynamic_cast<const VHScenarioManagerBase*>(gWorld->GetScenarioManager())
                          : nullptr;
    // Without a scenario manager the texts already in the manager stay, and HasMedia judges those.
    if (scenario != nullptr) {
        std::array<UWideString, kVHSCIMediaTextCount> texts;
        for (unsigned long i = 0; i < kVHSCIMediaTextCount; ++i)
            texts[i] = scenario->mMediaStrings[i];
        // The prefix must be in place before HasMedia runs, because the map and sound lookups
        // build their file names from these texts.
        if (gWorld->mGameOptions.NamesCampaign()) {
            texts[kVHSCISound] = UWideString(kVHCampaignMemberPrefix) + texts[kVHSCISound];
            texts[kVHSCIMapPicture] =
                UWideString(kVHCampaignMemberPrefix) + texts[kVHSCIMapPicture];
        }
        manager.mTexts = texts;
    }
    if (!manager.HasMedia())
        return;
    manager.mInGame = true;
    manager.mSavedGame = false;
    server->PauseGame();
    if (gUserInterface == nullptr)
        return;
    UIForm* const top = gUIManager->GetTopForm();
    if (top != nullptr && top->GetID() == kVHOptionsForm)
        gUserInterface->OpenForm(intro);
    else
        gUserInterface->SwitchToForm(intro);
    gUserInterface->Post(kVHUIMPauseInformation, 1);
}
