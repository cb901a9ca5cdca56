/*
 * Runs the campaign screens by passing one shared VHCampaignFormManager from event to event. A
 * campaign button or the custom list stores the chosen campaign's name in it, then the select form
 * opens; its open event attaches the control events and calls VHRefreshCampaign, which loads the
 * archive, puts it on the data path and lists the scenarios. Selecting a line stores the
 * scenario's name in the manager, and the start event finds that file again and hands it to the
 * scenario intro. The manager must therefore be filled before the select form is opened, and the
 * events attached before its list gets a selection.
 */
#include "VHUIECampaignSelect.h"

#include <algorithm>
#include <initializer_list>

#include "FSPath.h"
#include "PlatText.h"
#include "UIComboBox.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHCampaign.h"
#include "VHCampaignFormManager.h"
#include "VHCampaignProgress.h"
#include "VHGameLayerHost.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHModOverridables.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUserInterface.h"

namespace {

// The choice of a campaign's difficulty is overridable: the event forwards through its slot.
VHModOverridable* const sSelectDifficultyLevelSlot =
    VHModMemberSlot<&VHUIECSSESelectDifficultyLevel::ProcessEventBase>::Add(
        "VHUIECSSESelectDifficultyLevel::ProcessEvent", kVHOverridableSimulation);
// The campaign screen's events are overridable (presentation): each forwards through its slot.
using CampaignSlot = VHModMemberSlot<&VHUIEPCECampaign::ProcessEventBase>;
// The four slots share one body and differ only by name; index 0 belongs to campaign 1, so the
// order here must match the index each ProcessEvent passes.
VHModOverridable* const sCampaignSlots[4] = {
    CampaignSlot::Add("VHUIEPCECampaign1::ProcessEvent", kVHOverridablePresentation),
    CampaignSlot::Add("VHUIEPCECampaign2::ProcessEvent", kVHOverridablePresentation),
    CampaignSlot::Add("VHUIEPCECampaign3::ProcessEvent", kVHOverridablePresentation),
    CampaignSlot::Add("VHUIEPCECampaign4::ProcessEvent", kVHOverridablePresentation),
};
VHModOverridable* const sScreenOpenSlot = VHModMemberSlot<&VHUIEPCEFormOpen::ProcessEventBase>::Add(
    "VHUIEPCEFormOpen::ProcessEvent", kVHOverridablePresentation);
VHModOverridable* const sMouseOverSlot = VHModMemberSlot<&VHUIEPCEMouseOver::ProcessEventBase>::Add(
    "VHUIEPCEMouseOver::ProcessEvent", kVHOverridablePresentation);

// The built-in campaigns' descriptions, as the campaign screen's open event loaded them.
UWideString sButtonDescriptions[4];

// The order is the difficulty value itself: the combo's line number 0 to 2 is stored unchanged as
// the difficulty, so reordering these texts would change what a choice means.
constexpr long kDifficultyTexts[3] = {30269, 30248, 30270};

// The result of GetString is not looked at, so a caller that must know whether a text exists tests
// the returned string for emptiness, as the users of kVHTextPleaseWait do.
UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// Gives an empty string in place of null, so the result can go straight to "%s" or std::string.
// The pointer belongs to the text: with a temporary it holds only until the end of the full
// expression.
const char* Chars(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// Null for a null form, a missing control and a control of another type alike, so one null test by
// the caller covers all three.
template <class T>
T* Control(UIForm* form, unsigned long id)
{
    return form != nullptr ? dynamic_cast<T*>(form->GetControl(id)) : nullptr;
}

// Display mode 1 shows the control and 0 hides it; a missing form or control is passed over.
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

// The name is the bare campaign name: "VHTheGreeks" becomes the campaign folder, that name and the
// campaign extension. VHListCustomCampaigns cuts the extension off so that its names fit here.
UString CampaignPath(const UWideString& name)
{
    return UString(kVHCampaignFolder) + UString(Chars(name)) + kVHCampaignExtension;
}

// The scenario file of a campaign member on the data path with its header read.
FSFileSpec* FindScenario(const UWideString& name, VHPSaveGameHeader& header)
{
    if (gDataPath == nullptr)
        return nullptr;
    // Scenario files inside a campaign archive carry the member prefix, which the names in the
    // campaign's list lack, so it is added here between folder and name.
    const UString path = UString("Scenarios\\") + kVHCampaignMemberPrefix + UString(Chars(name)) +
                         gScenarioExtension;
    FSFileSpec* found = nullptr;
    if (gDataPath->FindFile(path, found) != keseOK || found == nullptr)
        return nullptr;
    // A file whose header cannot be read counts as not found. On success the caller gets the
    // FSFileSpec and must delete it or pass it on.
    if (header.LoadFromFile(*found) != keseOK) {
        delete found;
        return nullptr;
    }
    return found;
}

// A control's trigger and the event it runs.
struct Binding
{
    unsigned long mControl;
    uint64_t mTrigger;
    // Holds the reference that came with new; AttachEvents gives it up, so an event put in a
    // binding must not be dereferenced again by the caller.
    UIEvent* mEvent;
};

// Attaches each event to its control (when the form has it) and lets go of the new events.
void AttachEvents(UIForm* form, std::initializer_list<Binding> bindings)
{
    for (const Binding& binding : bindings) {
        if (UIControl* const control = form->GetControl(binding.mControl))
            control->SetTriggerEvent(binding.mTrigger, binding.mEvent);
        // Done even when the form lacks the control, otherwise an event nobody attached would stay
        // in memory.
        binding.mEvent->Dereference();
    }
}

} // namespace

UWideString VHCampaignCompletedMark()
{
    return UWideString(" ") + Text(kVHTextScenarioCompleted);
}

// Turns a displayed line back into the scenario name that files are looked up by. With a mark of "
// (done)", "Troy (done)" gives "Troy", while "Troy" comes back unchanged.
UWideString VHWithoutCompletedMark(const UWideString& line)
{
    const std::string text = Chars(line);
    // The mark is built anew from the text table in the same way as for the listing, so what is
    // cut here is exactly what was appended there.
    const std::string mark = Chars(VHCampaignCompletedMark());
    if (!mark.empty() && text.size() >= mark.size() &&
        text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
        return UWideString(text.substr(0, text.size() - mark.size()).c_str());
    return line;
}

// Builds the lines without touching a control. With any order, every scenario is listed; in order,
// only the finished ones and the next, so later scenarios cannot be picked.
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
            // Only the first scenario not yet completed is selected. When all are completed
            // mSelected stays -1 and VHRefreshCampaign selects nothing.
            if (!done && listing.mSelected < 0)
                listing.mSelected = static_cast<long>(listing.mLines.size()) - 1;
        }
        return listing;
    }
    // The smaller count keeps both lists within bounds when the progress holds more entries than
    // the campaign has scenarios.
    const size_t done = std::min(completed.size(), scenarios.size());
    for (size_t i = 0; i < done; ++i) {
        if (std::find(scenarios.begin(), scenarios.end(), completed[i]) == scenarios.end())
            continue;
        listing.mLines.push_back(scenarios[i] + mark);
        listing.mCompleted.push_back(true);
    }
    // The next scenario to play, unmarked. With 5 scenarios and 2 completed, the lines are two
    // marked ones and the third scenario; with all 5 completed nothing is added.
    if (done < scenarios.size()) {
        listing.mLines.push_back(scenarios[done]);
        listing.mCompleted.push_back(false);
    }
    // The last line is the next scenario, or the last one of a finished campaign. The size is cast
    // before the subtraction, so an empty list gives -1 and not a huge unsigned number.
    listing.mSelected = static_cast<long>(listing.mLines.size()) - 1;
    // The text is left empty while nothing is completed, which hides the label. With 2 of 5
    // completed the progress text is filled with 2 and 5.
    if (done > 0 && done >= scenarios.size())
        listing.mProgress = Text(kVHTextCampaignCompleted);
    else if (done > 0)
        sprintf(listing.mProgress, Chars(Text(kVHTextCampaignInProgress)), static_cast<int>(done),
                static_cast<int>(scenarios.size()));
    return listing;
}

// Must run before the form is opened, because it is the open event that fills the form. The local
// reference to each event is dropped once the form has been given it.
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
    // The lists are emptied before anything can fail, so after a refused campaign no scenario of
    // the previous one is left to choose.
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
    // The checksum is tested before the archive goes on the data path, so a refused file never
    // serves scenarios or pictures. An expected value of 1 updates the sum but accepts whatever it
    // is.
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
    // Custom campaigns (expected 0) skipped the update above, and the progress below is looked up
    // by mChecksum as well as by name.
    manager.UpdateChecksum();
    VHCampaignProgress progress;
    std::vector<UWideString> completed;
    // If no progress loads, the completed list stays empty and a campaign played in order offers
    // just its first scenario.
    if (progress.Load(UWideString(kVHCampaignDefaultUser), manager.mCampaignName,
                      manager.mChecksum) == 0)
        progress.GetCompletedScenarios(completed);
    const VHCampaignListing listing =
        VHListCampaignScenarios(manager.mCampaign.GetScenarios(), completed, manager.mAnyOrder);
    // By now the archive has to be on the data path: the selection made here runs
    // VHUIECSSESelectScenario, which searches for the scenario there.
    if (list != nullptr) {
        list->AppendStringArray(listing.mLines);
        // The selection runs the list's event, so the scenario shown selected is the one that
        // Start starts (and its description shows) without another click.
        if (listing.mSelected >= 0)
            list->ChangeSelectionIndex(static_cast<uint64_t>(listing.mSelected), true, true);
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
    // Attached before the refresh, because the refresh selects a line and relies on the list's
    // event to store mSelectedScenario.
    AttachEvents(
        form,
        {
            {kVHCSScenarioList, kUITriggerSelectionChanged, new VHUIECSSESelectScenario()},
            {kVHCSDifficulty, kUITriggerSelectionChanged, new VHUIECSSESelectDifficultyLevel()},
            {kVHCSStart, kUITriggerClicked, new VHUIECSSEStartScenario()},
            {kVHCSBack, kUITriggerClicked, new VHUIECSSEBack()},
        });
    // GetBuiltInCampaign gives the checksum to expect for the name, or 0 for a campaign that is
    // not built in, which turns the test off.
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
    // The list holds display lines, so the completed mark has to go before the name can be used
    // for a file or stored for the start event.
    const UWideString name = VHWithoutCompletedMark(list->GetDataArray()[index]);
    VHPSaveGameHeader header;
    FSFileSpec* const file = FindScenario(name, header);
    if (file == nullptr)
        return keseOK;
    // The file was needed only to prove that the scenario can be found and its header read. When
    // it cannot, the event has already returned, with the label and mSelectedScenario as they
    // were.
    delete file;
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    if (auto* const label = Control<UITextLabel>(form, kVHCSDescription)) {
        // The text is the campaign's own description, so it is the same for each of its scenarios.
        const UWideString& description = manager.mCampaign.GetDescription();
        label->SetText(description.IsEmpty() ? Text(kVHTextNoDescription) : description, true);
    }
    manager.mSelectedScenario = name;
    return keseOK;
}

ESResult VHUIECSSESelectDifficultyLevel::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIECSSESelectDifficultyLevel::ProcessEventBase>::Call(
        sSelectDifficultyLevelSlot, this, form, entity);
}

// Writes the choice everywhere it is read from: the manager, the preferences that
// VHRefreshCampaign shows again, and the lobby and game options as far as they exist.
ESResult VHUIECSSESelectDifficultyLevel::ProcessEventBase(UIForm* form, UIEntity*)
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
        // The hold covers both the write and the copy, so the lobby receives the game options as
        // one consistent whole, including the new difficulty. It ends with this block.
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mDifficultyLevel = static_cast<uint64_t>(difficulty);
        if (gLobbyGameOptions != nullptr)
            *gLobbyGameOptions = *gGameOptions;
    }
    return keseOK;
}

// Starts the scenario stored by the selection event, not the line the list shows, and looks the
// file up again because the selection event kept only its name.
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
    // Sound and map picture are archive members too, so their names need the same prefix as the
    // scenario file. This has to follow the copy above, which would overwrite it.
    for (const unsigned long prefixed : {kVHSCISound, kVHSCIMapPicture})
        intro.mTexts[prefixed] = UWideString(kVHCampaignMemberPrefix) + intro.mTexts[prefixed];
    manager.UpdateChecksum();
    // The intro is given the file, so it is not deleted here as in the selection event. The screen
    // is opened only after the texts, file and campaign flag are all set.
    intro.SetScenarioFile(file);
    intro.mCampaign = true;
    if (gUIManager != nullptr && gUserInterface != nullptr)
        if (UIForm* const screen = gUIManager->GetFormByID(kVHScenarioIntroForm))
            gUserInterface->OpenForm(screen);
    return keseOK;
}

// Also serves as the Cancel event of the custom campaign form.
ESResult VHUIECSSEBack::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUserInterface != nullptr)
        gUserInterface->CloseForm(nullptr);
    return keseOK;
}

namespace {

// Control ids count per form: these belong to the custom campaign form and overlap the kVHCS ids
// of the select form.
constexpr unsigned long kCustomDescription = 1;
constexpr unsigned long kCustomList = 2;
constexpr unsigned long kCustomCancel = 3;
constexpr unsigned long kCustomOk = 4;

// Has the form of a message callback; the custom campaign form passes it along with the message
// that there are no campaigns.
void CloseTop(UIForm*)
{
    if (gUserInterface != nullptr)
        gUserInterface->CloseForm(nullptr);
}

} // namespace

// Loads into the manager's one campaign object, replacing what was there, so callers must not
// count on that object afterwards; the select form loads its campaign again by name. On failure
// requiredCiv keeps the value the caller gave it.
void VHLoadCampaignInfo(const UWideString& name, UWideString& description, UWideString& requiredCiv)
{
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    UWideString error;
    if (!manager.mCampaign.Load(CampaignPath(name), error)) {
        description = Text(kVHTextNoDescription);
        return;
    }
    description = manager.mCampaign.GetDescription();
    requiredCiv = manager.mCampaign.GetRequiredCiv();
}

void VHStartCampaign(const UWideString& name, const UWideString& description,
                     const UWideString& requiredCiv, bool anyOrder)
{
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    // Stored before the form opens, since its open event reads the name and the refresh reads
    // mAnyOrder.
    manager.mCampaignName = name;
    manager.mDescription = description;
    manager.mRequiredCiv = requiredCiv;
    manager.mAnyOrder = anyOrder;
    UIForm* const select =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHCampaignSelectFormID) : nullptr;
    if (select == nullptr || gUserInterface == nullptr)
        return;
    VHInstallCampaignSelectEvents(select);
    const UWideString wait = Text(kVHTextPleaseWait);
    if (!wait.IsEmpty()) {
        gUIManager->DisplayMessage(wait, 1, nullptr, nullptr, false);
        gUserInterface->OpenForm(select);
    } else {
        gUserInterface->SwitchToForm(select);
    }
}

// A button outside 0 to 3 gets the learning campaign's name, matching the choice made in
// ProcessEventBase.
const char* VHUIEPCECampaign::GetClassName() const
{
    static const char* const kNames[4] = {"VHUIEPCECampaign1", "VHUIEPCECampaign2",
                                          "VHUIEPCECampaign3", "VHUIEPCECampaign4"};
    return mButton >= 0 && mButton < 4 ? kNames[mButton] : "VHUIEPCELearningCampaign";
}

// Reached by the learning campaign's button, which has no slot and so runs the body directly; the
// four numbered classes override this to go through theirs.
ESResult VHUIEPCECampaign::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return ProcessEventBase(form, entity);
}

ESResult VHUIEPCECampaign1::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return CampaignSlot::Call(sCampaignSlots[0], this, form, entity);
}

ESResult VHUIEPCECampaign2::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return CampaignSlot::Call(sCampaignSlots[1], this, form, entity);
}

ESResult VHUIEPCECampaign3::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return CampaignSlot::Call(sCampaignSlots[2], this, form, entity);
}

ESResult VHUIEPCECampaign4::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return CampaignSlot::Call(sCampaignSlots[3], this, form, entity);
}

// The campaign is started even when its info did not load: the select form's refresh then fails to
// load it as well and shows the message. Only the learning campaign may be played in any order.
ESResult VHUIEPCECampaign::ProcessEventBase(UIForm*, UIEntity*)
{
    const bool learning = mButton < 0 || mButton > 3;
    const UWideString name(learning ? kVHLearningCampaignName : kVHCampaignButtonNames[mButton]);
    UWideString description;
    UWideString requiredCiv;
    VHLoadCampaignInfo(name, description, requiredCiv);
    VHStartCampaign(name, description, requiredCiv, learning);
    return keseOK;
}

// Returns a reference, so a button outside 0 to 3 needs a lasting empty text and not a temporary
// one.
const UWideString& VHCampaignButtonDescription(long button)
{
    static const UWideString kNone;
    return button >= 0 && button < 4 ? sButtonDescriptions[button] : kNone;
}

ESResult VHUIEPCEFormOpen::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIEPCEFormOpen::ProcessEventBase>::Call(sScreenOpenSlot, this, form,
                                                                      entity);
}

ESResult VHUIEPCEFormOpen::ProcessEventBase(UIForm* form, UIEntity*)
{
    // The descriptions are loaded before the form is tested, so VHCampaignButtonDescription has
    // its texts even when the event runs without a form.
    for (long button = 0; button < 4; ++button) {
        UWideString requiredCiv;
        VHLoadCampaignInfo(UWideString(kVHCampaignButtonNames[button]), sButtonDescriptions[button],
                           requiredCiv);
    }
    if (form == nullptr)
        return keseOK;
    // Each button gets its own event object, because AttachEvents gives up the reference it is
    // handed after one control.
    for (unsigned long id = kVHTextFirstCampaignButton; id < kVHTextFirstCampaignButton + 4; ++id)
        AttachEvents(form, {{id, kUITriggerMouseEnter, new VHUIEPCEMouseOver()}});
    return keseOK;
}

ESResult VHUIEPCEMouseOver::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIEPCEMouseOver::ProcessEventBase>::Call(sMouseOverSlot, this, form,
                                                                       entity);
}

// An entity that is no control counts as id 0, which is outside the buttons' ids 3 to 6 and so
// clears the label. Control 5 shows description 2, that of "VHTheGermans".
ESResult VHUIEPCEMouseOver::ProcessEventBase(UIForm*, UIEntity* entity)
{
    const auto* const control = dynamic_cast<const UIControl*>(entity);
    const uint64_t id = control != nullptr ? control->GetID() : 0;
    const bool button = id >= kVHTextFirstCampaignButton && id < kVHTextFirstCampaignButton + 4;
    UIForm* const screen =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHCampaignScreenForm) : nullptr;
    if (auto* const label = Control<UITextLabel>(screen, kVHCampaignScreenDescription))
        label->SetText(
            button ? sButtonDescriptions[id - kVHTextFirstCampaignButton] : UWideString(), true);
    return keseOK;
}

ESResult VHUIEPCECustomCampaign::ProcessEvent(UIForm*, UIEntity*)
{
    UIForm* const custom =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHCustomCampaignForm) : nullptr;
    if (custom == nullptr)
        return keseOK;
    // Set before the switch to the form, as this open event is what fills the campaign list.
    UIEvent* const open = new VHUIECCCEFormOpen();
    custom->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    if (gUserInterface != nullptr)
        gUserInterface->SwitchToForm(custom);
    return keseOK;
}

std::vector<UWideString> VHListCustomCampaigns()
{
    std::vector<UWideString> names;
    FSFileSpec folder(gStartupVolume + gStartupDirectory + UString(kVHDataFolder) +
                      kVHCampaignFolder);
    FSFileSpec entry;
    const UString pattern = UString("*") + kVHCampaignExtension;
    const std::string extension = kVHCampaignExtension;
    if (folder.GetFirstFile(pattern, entry) == keseOK) {
        do {
            std::string name =
                entry.GetFile().GetText() != nullptr ? entry.GetFile().GetText() : "";
            // In a do-while loop, continue goes to the condition, so GetNextFile still runs and
            // the search moves on past a directory.
            if (entry.IsDirectory())
                continue;
            // The extension is compared through PlatMbsICmp and cut off only when it matches,
            // leaving the bare name that CampaignPath expects.
            if (name.size() >= extension.size() &&
                PlatMbsICmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0)
                name.resize(name.size() - extension.size());
            if (VHCampaignFormManager::GetBuiltInCampaign(UWideString(name.c_str())) == 0)
                names.emplace_back(name.c_str());
        } while (folder.GetNextFile(entry) == keseOK);
    }
    // Sorted here so that the list does not depend on the order in which the file system returns
    // the files.
    std::sort(names.begin(), names.end());
    return names;
}

ESResult VHUIECCCEFormOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    // The list's event must be in place before the first line is selected below, as that selection
    // is what loads the campaign and fills the manager for OK.
    AttachEvents(form, {
                           {kCustomList, kUITriggerSelectionChanged, new VHUIECCCESelectCampaign()},
                           {kCustomOk, kUITriggerClicked, new VHUIECCCEOk()},
                           {kCustomCancel, kUITriggerClicked, new VHUIECSSEBack()},
                       });
    auto* const list = Control<UILBString>(form, kCustomList);
    if (list == nullptr)
        return keseOK;
    list->DeleteAllEntries();
    const std::vector<UWideString> names = VHListCustomCampaigns();
    if (names.empty()) {
        if (gUIManager != nullptr)
            gUIManager->DisplayMessage(Text(kVHTextNoCustomCampaigns), 1, form, &CloseTop, false);
        return keseOK;
    }
    list->AppendStringArray(names);
    list->ChangeSelectionIndex(0, true, true);
    return keseOK;
}

// Loads the selected campaign at once, so the manager already holds name, civilization and
// description when OK is pressed.
ESResult VHUIECCCESelectCampaign::ProcessEvent(UIForm* form, UIEntity*)
{
    auto* const list = Control<UILBString>(form, kCustomList);
    uint64_t index = 0;
    if (list == nullptr || list->GetCurrentSelection(index) != keseOK)
        return keseOK;
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    const UWideString name = list->GetDataArray()[index];
    UWideString error;
    auto* const label = Control<UITextLabel>(form, kCustomDescription);
    if (manager.mCampaign.Load(CampaignPath(name), error)) {
        manager.mCampaignName = name;
        manager.mRequiredCiv = manager.mCampaign.GetRequiredCiv();
        manager.mDescription = manager.mCampaign.GetDescription();
        if (label != nullptr)
            label->SetText(manager.mDescription, true);
    } else {
        // All three are cleared so that nothing of the campaign selected before remains, and the
        // load error takes the place of the description.
        manager.mCampaignName = UWideString();
        manager.mRequiredCiv = UWideString();
        manager.mDescription = UWideString();
        if (label != nullptr)
            label->SetText(error, true);
    }
    return keseOK;
}

// Sets only the order of play, which is always fixed for custom campaigns; the rest was stored by
// the selection event.
ESResult VHUIECCCEOk::ProcessEvent(UIForm*, UIEntity*)
{
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    manager.mAnyOrder = false;
    UIForm* const select =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHCampaignSelectFormID) : nullptr;
    if (select == nullptr || gUserInterface == nullptr)
        return keseOK;
    VHInstallCampaignSelectEvents(select);
    const UWideString wait = Text(kVHTextPleaseWait);
    if (!wait.IsEmpty()) {
        // The custom form is closed before the message appears, and the select form then opens on
        // top of that message. Without the text neither step happens and the select form opens
        // directly.
        gUserInterface->CloseForm(nullptr);
        gUIManager->DisplayMessage(wait, 1, nullptr, nullptr, false);
    }
    gUserInterface->OpenForm(select);
    return keseOK;
}

ESResult VHUIEPCEBackToSinglePlayer::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->Pop();
    VHGameLayer().ShowSinglePlayerScreen();
    return keseOK;
}

// Makes a new event at each call, with its reference passing to the caller. Id 93 is the learning
// campaign, made from the base class with button -1.
UIEvent* VHCreatePlayCampaignControlEvent(unsigned long id)
{
    switch (id) {
    case 85: return new VHUIEPCEBackToSinglePlayer();
    case 86: return new VHUIEPCECampaign1();
    case 87: return new VHUIEPCECampaign2();
    case 88: return new VHUIEPCECampaign3();
    case 89: return new VHUIEPCECampaign4();
    case 92: return new VHUIEPCECustomCampaign();
    case 93: return new VHUIEPCECampaign(-1);
    default: return nullptr;
    }
}
