/*
 * Connects the campaign editor's form to the shared editing state behind VHCampaignEditor(). The
 * events read selections and boxes, call the editor and show its state again through
 * VHCampaignEditorRefresh or Fill. Typed campaign details reach the campaign only in ReadForm, so
 * it has to run before a save, or before a refresh that should keep them. Opening, starting anew
 * and leaving go through Guard, which asks first when there are unsaved changes; the answer comes
 * back through a callback that gets just the form.
 */
#include "VHUIECampaignEditor.h"

#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "VHCampaign.h"
#include "VHCampaignEditorBehavior.h"
#include "VHUIFError.h"
#include "VHUIManager.h"

namespace {

constexpr long kSaveBeforeOpenText = 7161;
constexpr long kSaveBeforeNewText = 7155;
constexpr long kSaveBeforeExitText = 7162;
constexpr long kSelectFirstText = 7208;
constexpr long kDeleteText = 10013;
constexpr long kMessageStyle = 1;

UILBString* List(UIForm* form, unsigned long id)
{
    return form != nullptr ? dynamic_cast<UILBString*>(form->GetControl(id)) : nullptr;
}

UWideString Read(UIForm* form, unsigned long id)
{
    auto* const box = form != nullptr ? dynamic_cast<UIEditBox*>(form->GetControl(id)) : nullptr;
    return box != nullptr ? box->GetText() : UWideString();
}

void Show(UIForm* form, unsigned long id, const UWideString& text)
{
    UIControl* const control = form != nullptr ? form->GetControl(id) : nullptr;
    // Boxes and labels take their text through different calls, so the kind is found here and
    // callers need just the id; other kinds are skipped.
    if (auto* const box = dynamic_cast<UIEditBox*>(control))
        box->SetText(text);
    else if (auto* const label = dynamic_cast<UITextLabel*>(control))
        label->SetText(text, true);
}

// The selected line of a list; false without a list or a selection.
bool Selected(UIForm* form, unsigned long id, UWideString& line, uint64_t* index = nullptr)
{
    UILBString* const list = List(form, id);
    uint64_t at = 0;
    // The index is also held against the line count, so GetData gets a line that exists; on false
    // neither output is touched.
    if (list == nullptr || list->GetCurrentSelection(at) != keseOK || at >= list->GetLineCount())
        return false;
    line = list->GetData(at);
    if (index != nullptr)
        *index = at;
    return true;
}

// Puts the lines into a list; the selected index stays when the list still reaches it.
void Fill(UIForm* form, unsigned long id, const std::vector<UWideString>& lines)
{
    UILBString* const list = List(form, id);
    if (list == nullptr)
        return;
    // The selection is kept by position, not by text: with index 2, three new lines keep it and
    // two clear it. Callers that need the same text selected must look it up again, as
    // OnSaveBeforeOpen does.
    uint64_t selected = 0;
    const bool hadSelection = list->GetCurrentSelection(selected) == keseOK;
    while (list->GetLineCount() > 0)
        list->DeleteLine(list->GetLineCount() - 1);
    for (const UWideString& line : lines)
        list->AppendLine(line);
    if (hadSelection && selected < list->GetLineCount())
        list->ChangeSelectionIndex(selected, false, false);
    else
        list->ClearSelection();
}

void Message(UIForm* form, const UWideString& text)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, kMessageStyle, form, nullptr, false);
}

// Without a manager no question appears and neither callback runs, so the guarded action does not
// happen.
void Ask(UIForm* form, const UWideString& text, VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayQuestion(text, kMessageStyle, form, yes, no);
}

UString StartupDataFolder()
{
    return gStartupVolume + gStartupDirectory + "data\\";
}

// The form's boxes into the editor: name, description, author, e-mail, required civilization.
void ReadForm(UIForm* form)
{
    VHCampaign& campaign = VHCampaignEditor().GetCampaign();
    campaign.SetName(Read(form, kVHCEName));
    campaign.SetDescription(Read(form, kVHCEDescription));
    campaign.SetAuthorName(Read(form, kVHCEAuthor));
    campaign.SetAuthorEmail(Read(form, kVHCEEmail));
    campaign.SetRequiredCiv(Read(form, kVHCERequiredCiv));
}

// The boxes are passed in because their text may not have reached the campaign yet.
bool HasUnsavedChanges(UIForm* form)
{
    return VHCampaignEditor().HasUnsavedChanges(Read(form, kVHCEName), Read(form, kVHCEAuthor),
                                                Read(form, kVHCEEmail), Read(form, kVHCEPassword));
}

void NewCampaign(UIForm* form)
{
    if (VHCampaignEditor().New() != 0)
        return;
    // The selection is cleared before the refresh, since Fill would otherwise keep the old line
    // selected beside the new campaign.
    if (UILBString* const campaigns = List(form, kVHCECampaigns))
        campaigns->ClearSelection();
    // VHCampaignEditorRefresh leaves the password box alone, so text typed for the campaign before
    // is cleared here.
    Show(form, kVHCEPassword, UWideString());
    VHCampaignEditorRefresh(form);
}

// Saves; a refused save shows its text. True when saved.
bool SaveCampaign(UIForm* form)
{
    // The campaign takes the boxes' text even when the save is then refused; the false result
    // stops the open, new or exit that was waiting for it.
    ReadForm(form);
    UWideString error;
    if (!VHCampaignEditor().Save(error)) {
        Message(form, error);
        return false;
    }
    VHCampaignEditorRefresh(form);
    return true;
}

void OpenCampaign(UIForm* form)
{
    UWideString name;
    if (!Selected(form, kVHCECampaigns, name))
        return;
    UWideString error;
    if (!VHCampaignEditor().Load(
            UString((std::string(name.GetText()) + kVHCampaignExtension).c_str()), error)) {
        Message(form, error);
        NewCampaign(form);
        return;
    }
    Show(form, kVHCEPassword, UWideString());
    VHCampaignEditorRefresh(form);
}

void CloseEditor(UIForm* form)
{
    if (form != nullptr && form->GetManager() != nullptr)
        form->GetManager()->Pop();
}

void OnSaveBeforeOpen(UIForm* form)
{
    // The name is taken before the save, because SaveCampaign refills the list and keeps just the
    // position. If Rome is chosen at index 1 and the save adds a line above it, Rome moves to 2
    // and index 1 would open another campaign.
    UWideString selected;
    const bool hadSelection = Selected(form, kVHCECampaigns, selected);
    if (!SaveCampaign(form))
        return;
    // The saved campaign may now stand before the chosen one: the chosen one stays chosen.
    UILBString* const campaigns = List(form, kVHCECampaigns);
    for (uint64_t line = 0;
         hadSelection && campaigns != nullptr && line < campaigns->GetLineCount(); ++line)
        if (campaigns->GetData(line) == selected)
            campaigns->ChangeSelectionIndex(line, false, false);
    OpenCampaign(form);
}

void OnSaveBeforeNew(UIForm* form)
{
    if (SaveCampaign(form))
        NewCampaign(form);
}

void OnSaveBeforeMainScreen(UIForm* form)
{
    if (SaveCampaign(form))
        CloseEditor(form);
}

void OnDeleteCampaign(UIForm* form)
{
    // The selection is read again when the question is answered, so the line selected at that
    // moment is the one deleted.
    UWideString name;
    if (!Selected(form, kVHCECampaigns, name))
        return;
    UWideString error;
    if (!VHCampaignEditor().Delete(
            UString((std::string(name.GetText()) + kVHCampaignExtension).c_str()), error)) {
        Message(form, error);
        return;
    }
    VHCampaignEditorRefresh(form);
    UWideString next;
    // Fill keeps the position: of three campaigns, deleting index 1 opens the one that moves up
    // into it, while deleting index 2 leaves it past the end, so the selection is cleared and a
    // new campaign starts.
    if (Selected(form, kVHCECampaigns, next))
        OpenCampaign(form);
    else
        NewCampaign(form);
}

// Runs the action at once without unsaved changes, else after the question's answer.
void Guard(UIForm* form, long textID, const char* fallback, VHUIFErrorCallback save,
           VHUIFErrorCallback discard)
{
    // The discard callback serves twice, as the answer no and as the action itself when nothing is
    // unsaved, so it must not depend on a question having been shown.
    if (HasUnsavedChanges(form))
        Ask(form, VHCampaignText(textID, fallback), save, discard);
    else
        discard(form);
}

void MoveSelected(UIForm* form, int step)
{
    UWideString name;
    uint64_t index = 0;
    if (!Selected(form, kVHCEScenarios, name, &index) ||
        !VHCampaignEditor().MoveScenario(name, step))
        return;
    // The selection follows the scenario, from index 2 to 1 on a move up, and the refresh keeps
    // that position. This relies on MoveScenario returning false at either end of the list, where
    // there is no index to move to.
    if (UILBString* const list = List(form, kVHCEScenarios))
        list->ChangeSelectionIndex(step < 0 ? index - 1 : index + 1, false, false);
    VHCampaignEditorRefresh(form);
}

} // namespace

void VHCampaignEditorRefresh(UIForm* form)
{
    const VHCampaignEditorBehavior& editor = VHCampaignEditor();
    const VHCampaign& campaign = editor.GetCampaign();
    Show(form, kVHCEName, campaign.GetName());
    // From here on each text goes to both its editing and its locked control, so whichever group
    // is enabled below shows the current campaign.
    for (const unsigned long id : {kVHCEAuthor, kVHCELockedAuthor})
        Show(form, id, campaign.GetAuthorName());
    for (const unsigned long id : {kVHCEEmail, kVHCELockedEmail})
        Show(form, id, campaign.GetAuthorEmail());
    for (const unsigned long id : {kVHCERequiredCiv, kVHCELockedRequiredCiv})
        Show(form, id, campaign.GetRequiredCiv());
    for (const unsigned long id : {kVHCEDescription, kVHCELockedDescription})
        Show(form, id, campaign.GetDescription());
    Fill(form, kVHCECampaigns, editor.GetCampaigns());
    Fill(form, kVHCEAvailable, editor.GetAvailableScenarios());
    Fill(form, kVHCEScenarios, editor.GetCampaignScenarios());
    UIEntityGroup* const editing =
        form != nullptr ? form->GetEntityGroup(kVHCEEditingGroup) : nullptr;
    UIEntityGroup* const locked =
        form != nullptr ? form->GetEntityGroup(kVHCELockedGroup) : nullptr;
    const bool unlocked = editor.GetIsUnlocked();
    if (editing != nullptr)
        unlocked ? editing->Enable() : editing->Disable();
    if (locked != nullptr)
        unlocked ? locked->Disable() : locked->Enable();
}

ESResult VHUIECEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    // Whatever the tables give the box, its help says that the lock is advisory.
    if (UIControl* const password = form != nullptr ? form->GetControl(kVHCEPassword) : nullptr)
        password->SetHelpTextID(static_cast<uint64_t>(kVHCEPasswordHelpText));
    VHCampaignEditor().SetDataFolder(StartupDataFolder());
    VHCampaignEditor().Reset();
    NewCampaign(form);
    return keseOK;
}

ESResult VHUIECEAddScenario::ProcessEvent(UIForm* form, UIEntity*)
{
    UWideString name;
    if (Selected(form, kVHCEAvailable, name) && !name.IsEmpty() &&
        VHCampaignEditor().AddScenario(name)) {
        // Only the two scenario lists are refilled; a full refresh would put the campaign's stored
        // texts over anything typed since the last ReadForm.
        Fill(form, kVHCEAvailable, VHCampaignEditor().GetAvailableScenarios());
        Fill(form, kVHCEScenarios, VHCampaignEditor().GetCampaignScenarios());
    }
    return keseOK;
}

ESResult VHUIECERemoveScenario::ProcessEvent(UIForm* form, UIEntity*)
{
    UWideString name;
    if (Selected(form, kVHCEScenarios, name) && VHCampaignEditor().RemoveScenario(name)) {
        Fill(form, kVHCEAvailable, VHCampaignEditor().GetAvailableScenarios());
        Fill(form, kVHCEScenarios, VHCampaignEditor().GetCampaignScenarios());
    }
    return keseOK;
}

ESResult VHUIECEMoveScenarioUp::ProcessEvent(UIForm* form, UIEntity*)
{
    MoveSelected(form, -1);
    return keseOK;
}

ESResult VHUIECEMoveScenarioDown::ProcessEvent(UIForm* form, UIEntity*)
{
    MoveSelected(form, 1);
    return keseOK;
}

ESResult VHUIECECampaignSave::ProcessEvent(UIForm* form, UIEntity*)
{
    SaveCampaign(form);
    return keseOK;
}

ESResult VHUIECECampaignSelected::ProcessEvent(UIForm* form, UIEntity*)
{
    // Both callbacks take the campaign to open from the list's selection, while the editor still
    // holds the one before.
    Guard(form, kSaveBeforeOpenText, "Save Current Campaign Before Loading The New Campaign",
          &OnSaveBeforeOpen, &OpenCampaign);
    return keseOK;
}

ESResult VHUIECECampaignDelete::ProcessEvent(UIForm* form, UIEntity*)
{
    UWideString name;
    if (!Selected(form, kVHCECampaigns, name))
        Message(form, VHCampaignText(kSelectFirstText, "You must first select a campaign."));
    else
        Ask(form, VHCampaignText(kDeleteText, "Delete selected file?"), &OnDeleteCampaign, nullptr);
    return keseOK;
}

ESResult VHUIECECampaignNew::ProcessEvent(UIForm* form, UIEntity*)
{
    Guard(form, kSaveBeforeNewText, "Save Current Campaign Before Creating A New Campaign?",
          &OnSaveBeforeNew, &NewCampaign);
    return keseOK;
}

ESResult VHUIECEMainScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    // A refused save keeps the editor open, since OnSaveBeforeMainScreen closes it after a
    // successful one alone.
    Guard(form, kSaveBeforeExitText, "Save Current Campaign Before Exiting?",
          &OnSaveBeforeMainScreen, &CloseEditor);
    return keseOK;
}

ESResult VHUIECEPasswordEntered::ProcessEvent(UIForm* form, UIEntity*)
{
    // The boxes are stored before the refresh writes the campaign back into them, or unsaved
    // typing would be lost. The password goes in before the refresh too, because the refresh reads
    // the lock state to choose the enabled group.
    ReadForm(form);
    VHCampaignEditor().SetPassword(Read(form, kVHCEPassword));
    VHCampaignEditorRefresh(form);
    return keseOK;
}
