/*
 * Drives the form on which the player picks a ready civilization. Opening connects the controls,
 * fills the list and may pause the game. Selecting a row queues a load event, which reads the file
 * and lists its upgrades. Ok reads the file once more, sends the upgrades as a request and pops
 * the form. Closing resumes the game only if sPausedTheGame says that opening paused it. Between
 * these steps the choice lives in the list's selection, which VHSelectedCivilizationFile turns
 * back into a file name.
 */
#include "VHUIECivilizationChoice.h"

#include <string>
#include <utility>
#include <vector>

#include "UIForm.h"
#include "UIHotKey.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "NESynchronousCommunications.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "VHCBUIListBox.h"
#include "VHCivilizationFile.h"
#include "VHCivilizationManager.h"
#include "VHMPlayerStateMessages.h"
#include "VHModCivilizationTags.h"
#include "VHModCivilizations.h"
#include "VHUIELobby.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

// Whether the screen's opening paused the game, so its close resumes it (and no pause made
// elsewhere).
bool sPausedTheGame = false;

// The keyboard codes of Enter and of the keypad's Enter.
constexpr unsigned long kEnterKey = 28;
constexpr unsigned long kKeypadEnterKey = 156;

// A null form, a missing control and a control of another type all come back as null, here and in
// the two lookups below.
UILBString* CivilizationList(const UIForm* form)
{
    return form != nullptr ? dynamic_cast<UILBString*>(form->GetControl(kVHCivChoiceList))
                           : nullptr;
}

UILBString* UpgradeList(const UIForm* form)
{
    return form != nullptr ? dynamic_cast<UILBString*>(form->GetControl(kVHCivChoiceUpgrades))
                           : nullptr;
}

UITextLabel* StatusLabel(const UIForm* form)
{
    return form != nullptr ? dynamic_cast<UITextLabel*>(form->GetControl(kVHCivChoiceStatus))
                           : nullptr;
}

// The shown name of a civilization: its name text, else its file name.
UWideString ShownName(const VHCivilizationEntry& entry)
{
    // The list rows and the search in VHSelectedCivilizationFile both use this text, so it must
    // come out the same both times for a row to be found again.
    UWideString name;
    if (gResource == nullptr || gResource->GetString(entry.mNameID, name) != keseOK)
        name = UWideString(entry.mFileName);
    return name;
}

// Binds the event to the control's trigger (when the control exists) and lets the caller's
// reference go.
void Attach(UIControl* control, uint64_t trigger, UIEvent* event)
{
    if (control != nullptr)
        control->SetTriggerEvent(trigger, event);
    // The reference is let go even when there is no control, so an event that nobody took does not
    // linger. The event itself must not be null.
    event->Dereference();
}

void ShowMessage(UIForm* form, long text, const char* english)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(VHLobbyText(text, english), 1, form, nullptr, false);
}

// One line per upgrade: the builder's line when the upgrade tables describe it, else its id.
void ShowUpgrades(UILBString& list, const std::vector<unsigned short>& ids)
{
    list.DeleteAllEntries();
    long position = 0;
    for (const unsigned short id : ids) {
        UWideString line;
        if (!VHCBUIListBox::FormatUpgrade(id, line, false, position))
            line = UWideString(std::to_string(id).c_str());
        list.AppendLine(line);
        ++position;
    }
}

} // namespace

void VHFillCivilizationList(UILBString& list)
{
    list.DeleteAllEntries();
    std::vector<VHCivilizationEntry> civilizations;
    gCivilizationManager.GetCivilizations(civilizations);
    for (const VHCivilizationEntry& entry : civilizations) {
        // Token 0 is the index, token 1 the shown name and token 2 the file name.
        // VHSelectedCivilizationFile reads rows by these positions, so a change of order must be
        // made in both places.
        list.AppendLine(UWideString(std::to_string(entry.mIndex).c_str()) +
                        VHCBUIListBox::sSeparator + ShownName(entry) + VHCBUIListBox::sSeparator +
                        entry.mFileName);
    }
}

bool VHSelectedCivilizationFile(const UILBString& list, UString& file)
{
    uint64_t index = 0;
    // The index is checked against the line count as well, so GetData is not asked for a row
    // beyond the end.
    if (list.GetCurrentSelection(index) != keseOK || index >= list.GetLineCount())
        return false;
    const UWideString& line = list.GetData(index);
    UWideString name;
    UWideString third;
    // The third token only has to exist, which turns away rows that lack the three-part form. The
    // file name itself comes from the manager's entry with the same shown name.
    if (!VHCBUIListBox::GetToken(line, 2, third) || !VHCBUIListBox::GetToken(line, 1, name))
        return false;
    std::vector<VHCivilizationEntry> civilizations;
    gCivilizationManager.GetCivilizations(civilizations);
    for (const VHCivilizationEntry& entry : civilizations) {
        if (!(ShownName(entry) == name))
            continue;
        file = UString(entry.mFileName);
        // A matching entry without a file name counts as no selection, although file has then been
        // overwritten.
        return !file.IsEmpty();
    }
    return false;
}

ESResult VHUIEPDCSFormOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    Attach(form->GetControl(kVHCivChoiceCancel), kUITriggerClicked, new VHUIEPDCSCancel());
    // One OK event serves the button, both Enter keys and the list's double click.
    UIEvent* const ok = new VHUIEPDCSOk();
    for (const auto& [control, trigger] :
         {std::pair<unsigned long, uint64_t>{kVHCivChoiceOk, kUITriggerClicked},
          {kVHCivChoiceList, kUITriggerDoubleClicked}}) {
        // Attach lets one reference go for each control, so one is taken beforehand. Otherwise the
        // first control would use up the reference that the next control and the keys still need.
        ok->Reference();
        Attach(form->GetControl(control), trigger, ok);
    }
    for (const unsigned long key : {kEnterKey, kKeypadEnterKey}) {
        // The reference taken here stays with the hot key; the one from creation is let go after
        // the loop.
        ok->Reference();
        form->AddHotKey(key, kUIHotKeyNoModifier, kUIHotKeyNoModifier, kUIHotKeyNoModifier, ok,
                        nullptr, nullptr, nullptr, 0, false);
    }
    ok->Dereference();
    UILBString* const list = CivilizationList(form);
    if (list != nullptr) {
        Attach(list, kUITriggerSelectionChanged, new VHUIEPDCSSelectCiv());
        Attach(list, kUITriggerPressed, new VHUIEPDCSClearCivStats());
        VHFillCivilizationList(*list);
        form->SetTabStop(kVHCivChoiceList);
        if (list->GetHasSelection()) {
            // A list that already has a selection shows its upgrades without a click. A temporary
            // event is enough, because the handler queues a separate load event and keeps nothing
            // of itself.
            VHUIEPDCSSelectCiv first;
            first.ProcessEvent(form, list);
        }
    }
    const bool multiplayer = gCommunications != nullptr && gCommunications->mMultiplayer != 0;
    // The tests run from left to right, so PauseGame is not called in a multiplayer game. Only a
    // result of 0 is taken as a pause made here.
    sPausedTheGame = gWorld != nullptr && !multiplayer && gWorld->PauseGame() == 0;
    return keseOK;
}

ESResult VHUIEPDCSFormClose::ProcessEvent(UIForm*, UIEntity*)
{
    if (sPausedTheGame && gWorld != nullptr)
        gWorld->UnpauseGame();
    // The flag is cleared even without a world, so a second close cannot resume the game again.
    sPausedTheGame = false;
    return keseOK;
}

ESResult VHUIEPDCSCancel::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->Pop();
    return keseOK;
}

ESResult VHUIEPDCSSelectCiv::ProcessEvent(UIForm* form, UIEntity*)
{
    // The old upgrades go before the selection is checked, so they do not stand beside a new
    // choice while its file is still to be read, or when the selection is not valid.
    if (UILBString* const upgrades = UpgradeList(form))
        upgrades->DeleteAllEntries();
    const UILBString* const list = CivilizationList(form);
    UString file;
    if (list == nullptr || !VHSelectedCivilizationFile(*list, file))
        return keseOK;
    if (UITextLabel* const status = StatusLabel(form)) {
        status->SetText(VHLobbyText(kVHCivChoicePleaseWaitText, "Please wait..."), true);
        status->SetDisplayMode(1);
    }
    // Reading is left to a queued event so that the wait text can be shown first. The event
    // carries the file name, so a later change of selection does not alter which file it reads.
    if (gUIManager != nullptr)
        gUIManager->GetTriggerQueue()->AddTrigger({new VHUIEPDCSLoadCiv(file), form, nullptr});
    return keseOK;
}

ESResult VHUIEPDCSClearCivStats::ProcessEvent(UIForm* form, UIEntity*)
{
    const UILBString* const list = CivilizationList(form);
    uint64_t index = 0;
    if (list == nullptr || list->GetCurrentSelection(index) != keseOK || index == 0) {
        if (UILBString* const upgrades = UpgradeList(form))
            upgrades->DeleteAllEntries();
    }
    return keseOK;
}

ESResult VHUIEPDCSLoadCiv::ProcessEvent(UIForm* form, UIEntity*)
{
    UILBString* const list = CivilizationList(form);
    UILBString* const upgrades = UpgradeList(form);
    UITextLabel* const status = StatusLabel(form);
    // All three controls are required before the file is read, so both outcomes below can use them
    // without further tests.
    if (list == nullptr || upgrades == nullptr || status == nullptr)
        return keseOK;
    UWideString name;
    std::vector<unsigned short> ids;
    if (VHLoadCivilization(mFile, VHGetCivilizationDirectory(false), name, ids) != keseOK) {
        // Dropping the selection keeps Ok from taking up a file that could not be read. The
        // upgrade list was already emptied when the row was selected.
        list->ClearSelection();
        status->SetText(VHLobbyText(kVHCivChoiceCannotOpenText, "The file couldn't be opened."),
                        true);
        status->SetDisplayMode(1);
        return keseOK;
    }
    ShowUpgrades(*upgrades, ids);
    // Display mode 0 hides the wait text again now that the upgrades are shown.
    status->SetDisplayMode(0);
    return keseOK;
}

ESResult VHUIEMGDisplayCivBuilder::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostDisplayCivBuilder();
    return keseOK;
}

ESResult VHUIEPDCSOk::ProcessEvent(UIForm* form, UIEntity*)
{
    const UILBString* const list = CivilizationList(form);
    UString file;
    // Both failures, no selection and an unreadable file, show a message and return before
    // anything is sent, and the form stays open for another try.
    if (list == nullptr || !VHSelectedCivilizationFile(*list, file)) {
        ShowMessage(form, kVHCivChoiceNoSelectionText,
                    "Please select a civilization from the list on the left before pressing "
                    "'Ok'.");
        return keseOK;
    }
    UWideString name;
    std::vector<unsigned short> ids;
    // The file is read again because the load event keeps only display lines, not ids. Ok
    // therefore does not depend on the queued load having run, for instance when Enter follows the
    // selection at once.
    if (VHLoadCivilization(file, VHGetCivilizationDirectory(false), name, ids) != keseOK) {
        ShowMessage(form, kVHCivChoiceCannotOpenText, "The file couldn't be opened.");
        return keseOK;
    }
    const auto player = static_cast<uint8_t>(gWorld != nullptr ? gWorld->mLocalPlayer : 0);
    // The loaded file's tags (its block, read with it) reach every machine before the upgrades.
    // A premade civilization's tags (its file name and those that mods give it) come first.
    if (VHModUsesCivilizationTags()) {
        // This block must stay after the load above, which supplies the builder tags; ahead of it,
        // the tags of an earlier file would be sent. Premade tags are put in first and the
        // builder's are added to them.
        std::vector<std::string> tags;
        VHModGetPremadeTags(file.GetText(), tags);
        for (const std::string& tag : VHModGetBuilderTags())
            VHModAddTag(tags, tag);
        VHModSendCivilizationTagTexts(player, tags);
    }
    // The request goes to the host in every game, a single-player one included: the host checks
    // it and its purchase reaches every machine in the same turn.
    VHSendLocalInput(VHLocalInput(new VHMCivUpgradesRequested(player, ids, name, 0)));
    // The form goes as soon as the request is sent, without waiting for the host's answer.
    if (gUIManager != nullptr)
        gUIManager->Pop();
    return keseOK;
}
