#include "VHUIECampaignSelect.h"

#include <algorithm>

#include "FSPath.h"
#include "UIComboBox.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHCampaign.h"
#include "VHCampaignFormManager.h"
#include "VHCampaignProgress.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUserInterface.h"

namespace {

constexpr long kDifficultyTexts[3] = {30269, 30248, 30270};

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

const char* Chars(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

template <class T>
T* Control(UIForm* form, unsigned long id)
{
    return form != nullptr ? dynamic_cast<T*>(form->GetControl(id)) : nullptr;
}

void ShowControl(UIForm* form, unsigned long id, bool shown)
{
    if (UIControl* const control = form != nullptr ? form->GetControl(id) : nullptr)
        control->SetDisplayMode(shown ? 1 : 0);
}

void ShowMessage(UIForm* form, const UWideString& text)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, 1, form, nullptr, false);
}

// The message, a line break and the file name in double quotes.
UWideString WithFileName(const UWideString& message, const UString& file)
{
    UWideString text;
    sprintf(text, "%s\n\"%s\"", Chars(message), file.GetText() != nullptr ? file.GetText() : "");
    return text;
}

UString CampaignPath(const UWideString& name)
{
    return UString(kVHCampaignFolder) + UString(Chars(name)) + kVHCampaignExtension;
}

// The scenario file of a campaign member on the data path with its header read.
FSFileSpec* FindScenario(const UWideString& name, VHPSaveGameHeader& header)
{
    if (gDataPath == nullptr)
        return nullptr;
    const UString path = UString("Scenarios\\") + kVHCampaignMemberPrefix + UString(Chars(name)) +
                         gScenarioExtension;
    FSFileSpec* found = nullptr;
    if (gDataPath->FindFile(path, found) != keseOK || found == nullptr)
        return nullptr;
    if (header.LoadFromFile(*found) != keseOK) {
        delete found;
        return nullptr;
    }
    return found;
}

} // namespace

UWideString VHCampaignCompletedMark()
{
    return UWideString(" ") + Text(kVHTextScenarioCompleted);
}

UWideString VHWithoutCompletedMark(const UWideString& line)
{
    const std::string text = Chars(line);
    const std::string mark = Chars(VHCampaignCompletedMark());
    if (!mark.empty() && text.size() >= mark.size() &&
        text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
        return UWideString(text.substr(0, text.size() - mark.size()).c_str());
    return line;
}

VHCampaignListing VHListCampaignScenarios(const std::vector<UWideString>& scenarios,
                                          const std::vector<UWideString>& completed, bool anyOrder)
{
    VHCampaignListing listing;
    const UWideString mark = VHCampaignCompletedMark();
    auto isCompleted = [&](const UWideString& name) {
        return std::find(completed.begin(), completed.end(), name) != completed.end();
    };
    if (anyOrder) {
        for (const UWideString& scenario : scenarios) {
            const bool done = isCompleted(scenario);
            listing.mLines.push_back(done ? scenario + mark : scenario);
            listing.mCompleted.push_back(done);
            if (!done && listing.mSelected < 0)
                listing.mSelected = static_cast<long>(listing.mLines.size()) - 1;
        }
        return listing;
    }
    const size_t done = std::min(completed.size(), scenarios.size());
    for (size_t i = 0; i < done; ++i) {
        if (std::find(scenarios.begin(), scenarios.end(), completed[i]) == scenarios.end())
            continue;
        listing.mLines.push_back(scenarios[i] + mark);
        listing.mCompleted.push_back(true);
    }
    if (done < scenarios.size()) {
        listing.mLines.push_back(scenarios[done]);
        listing.mCompleted.push_back(false);
    }
    listing.mSelected = static_cast<long>(listing.mLines.size()) - 1;
    if (done > 0 && done >= scenarios.size())
        listing.mProgress = Text(kVHTextCampaignCompleted);
    else if (done > 0)
        sprintf(listing.mProgress, Chars(Text(kVHTextCampaignInProgress)), static_cast<int>(done),
                static_cast<int>(scenarios.size()));
    return listing;
}

void VHInstallCampaignSelectEvents(UIForm* form)
{
    if (form == nullptr)
        return;
    UIEvent* const open = new VHUIECSSEFormOpen();
    form->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    UIEvent* const close = new VHUIECSSEFormClose();
    form->SetFormEvent(kUIFormCloseEvent, close);
    close->Dereference();
}

bool VHRefreshCampaign(UIForm* form, uint64_t expected, bool showPicture)
{
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    auto* const list = Control<UILBString>(form, kVHCSScenarioList);
    if (list != nullptr)
        list->DeleteAllEntries();
    if (auto* const combo = Control<UIComboBox>(form, kVHCSDifficulty)) {
        if (UILBString* const entries = combo->GetListBox()) {
            entries->DeleteAllEntries();
            for (const long text : kDifficultyTexts)
                entries->AppendLine(Text(text));
        }
    }
    const UString path = CampaignPath(manager.mCampaignName);
    UWideString error;
    if (!manager.mCampaign.Load(path, error)) {
        ShowMessage(form, WithFileName(error, path));
        return false;
    }
    if (expected != 0) {
        const uint64_t sum = manager.UpdateChecksum();
        if (expected != 1 && expected != sum) {
            ShowMessage(form, WithFileName(Text(kVHTextFileCannotOpen), path));
            return false;
        }
    }
    // The archive serves the campaign's scenarios and pictures along the data path.
    if (gDataPath != nullptr)
        gDataPath->AddArchive(FSArchive(manager.mCampaign.GetArchiveFile()), true);
    (void)showPicture;
    manager.UpdateChecksum();
    VHCampaignProgress progress;
    std::vector<UWideString> completed;
    if (progress.Load(UWideString(kVHCampaignDefaultUser), manager.mCampaignName,
                      manager.mChecksum) == 0)
        progress.GetCompletedScenarios(completed);
    const VHCampaignListing listing =
        VHListCampaignScenarios(manager.mCampaign.GetScenarios(), completed, manager.mAnyOrder);
    if (list != nullptr) {
        list->AppendStringArray(listing.mLines);
        if (listing.mSelected >= 0)
            list->ChangeSelectionIndex(static_cast<uint64_t>(listing.mSelected), false, true);
    }
    if (auto* const label = Control<UITextLabel>(form, kVHCSProgress)) {
        label->SetText(listing.mProgress, true);
        label->SetDisplayMode(listing.mProgress.IsEmpty() ? 0 : 1);
    }
    if (auto* const combo = Control<UIComboBox>(form, kVHCSDifficulty))
        combo->SetCurrentSelection(
            std::clamp<long>(gGamePreferences.mSettings.mComputerDifficulty, 0, 2));
    return true;
}

ESResult VHUIECSSEFormOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    ShowControl(form, kVHCSDifficulty, true);
    ShowControl(form, kVHCSDifficultyLabel, true);
    const struct
    {
        unsigned long mControl;
        uint64_t mTrigger;
        UIEvent* mEvent;
    } bindings[] = {
        {kVHCSScenarioList, kUITriggerSelectionChanged, new VHUIECSSESelectScenario()},
        {kVHCSDifficulty, kUITriggerSelectionChanged, new VHUIECSSESelectDifficultyLevel()},
        {kVHCSStart, kUITriggerClicked, new VHUIECSSEStartScenario()},
        {kVHCSBack, kUITriggerClicked, new VHUIECSSEBack()},
    };
    for (const auto& binding : bindings) {
        if (UIControl* const control = form->GetControl(binding.mControl))
            control->SetTriggerEvent(binding.mTrigger, binding.mEvent);
        binding.mEvent->Dereference();
    }
    VHRefreshCampaign(
        form, VHCampaignFormManager::GetBuiltInCampaign(VHCampaignFormManager::Get().mCampaignName),
        true);
    return keseOK;
}

ESResult VHUIECSSESelectScenario::ProcessEvent(UIForm* form, UIEntity*)
{
    auto* const list = Control<UILBString>(form, kVHCSScenarioList);
    uint64_t index = 0;
    if (list == nullptr || list->GetCurrentSelection(index) != keseOK)
        return keseOK;
    const UWideString name = VHWithoutCompletedMark(list->GetDataArray()[index]);
    VHPSaveGameHeader header;
    FSFileSpec* const file = FindScenario(name, header);
    if (file == nullptr)
        return keseOK;
    delete file;
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    if (auto* const label = Control<UITextLabel>(form, kVHCSDescription)) {
        const UWideString& description = manager.mCampaign.GetDescription();
        label->SetText(description.IsEmpty() ? Text(kVHTextNoDescription) : description, true);
    }
    manager.mSelectedScenario = name;
    return keseOK;
}

ESResult VHUIECSSESelectDifficultyLevel::ProcessEvent(UIForm* form, UIEntity*)
{
    auto* const combo = Control<UIComboBox>(form, kVHCSDifficulty);
    if (combo == nullptr)
        return keseOK;
    const long difficulty = std::clamp<long>(static_cast<long>(combo->GetCurrentSelection()), 0, 2);
    VHCampaignFormManager::Get().mDifficulty = difficulty;
    gGamePreferences.mSettings.mComputerDifficulty = difficulty;
    if (gLobbyGameOptions != nullptr)
        gLobbyGameOptions->mDifficultyLevel = static_cast<uint64_t>(difficulty);
    if (gGameOptions != nullptr) {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mDifficultyLevel = static_cast<uint64_t>(difficulty);
        if (gLobbyGameOptions != nullptr)
            *gLobbyGameOptions = *gGameOptions;
    }
    return keseOK;
}

ESResult VHUIECSSEStartScenario::ProcessEvent(UIForm* form, UIEntity*)
{
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    VHPSaveGameHeader header;
    FSFileSpec* const file = FindScenario(manager.mSelectedScenario, header);
    if (file == nullptr) {
        ShowMessage(form, WithFileName(Text(kVHTextFileCannotOpen),
                                       UString(Chars(manager.mSelectedScenario))));
        return keseOK;
    }
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    for (unsigned long i = 0; i < kVHSCIMediaTextCount; ++i)
        intro.mTexts[i] = header.mScenarioTexts[i];
    for (const unsigned long prefixed : {kVHSCISound, kVHSCIMapPicture})
        intro.mTexts[prefixed] = UWideString(kVHCampaignMemberPrefix) + intro.mTexts[prefixed];
    manager.UpdateChecksum();
    intro.SetScenarioFile(file);
    intro.mCampaign = true;
    if (gUIManager != nullptr && gUserInterface != nullptr)
        if (UIForm* const screen = gUIManager->GetFormByID(kVHScenarioIntroForm))
            gUserInterface->OpenForm(screen);
    return keseOK;
}

ESResult VHUIECSSEBack::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUserInterface != nullptr)
        gUserInterface->CloseForm(nullptr);
    return keseOK;
}
