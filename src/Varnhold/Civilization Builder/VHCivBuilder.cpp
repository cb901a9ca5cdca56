/*
 * Runs the builder screen from opening to closing: it pauses the game, makes an editable
 * civilization, pushes the builder form, loads two sounds and fills the upgrade lists, the name
 * and the points. A purchase or return goes to the editable civilization first, and the list lines
 * move only after it agrees. Saving reads the name and upgrades from that object; loading replays
 * a file's ids through the same buying path. The state sits in globals and in sView, so there is
 * one builder at a time. Changes must be applied before the form closes, since its close callback
 * frees the civilization.
 */
#include "VHCivBuilder.h"

#include <string>

#include "UResourceFile.h"
#include "VHCBEditableCivilization.h"
#include "VHCBUIListBox.h"
#include "VHCBView.h"
#include "VHCivilization.h"
#include "VHCivilizationFile.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHWorld.h"

// Owned through this raw pointer: whoever replaces it deletes the old object first, and
// CivBuilderCleanUp deletes it and puts null back.
VHCBEditableCivilization* gEditableCivilization = nullptr;
bool gB565564 = false;
bool gB565565 = false;
bool gB565566 = false;
bool gB565567 = false;
long gU5654E4 = 0;
long gU5654E0 = 0;
UString gLastCivilizationFile;

namespace {

// Set through VHCBSetView and not deleted here. It may be null, so the functions below check it
// before use.
VHCBView* sView = nullptr;
// The next accepted name saves the civilization instead of closing the builder.
bool sFirstChange = false;

constexpr long kTextCivilizationName = 7064;
constexpr long kTextCustomCivilization = 30492;
constexpr long kTextNoLoadAfterPurchase = 29784;
constexpr long kTextNotAllPointsSpent = 29795;
constexpr long kTextDeleteCivilization = 29782;
constexpr long kTextDeleteError = 10048;
constexpr const char* kMoveSound = "sounds\\button1.wav";
constexpr const char* kRefusalSound = "sounds\\button2.wav";

// The player's builder-shown and civilization-chosen flags among its saved flags.
constexpr long kBuilderShownFlag = 1;
constexpr long kCivilizationChosenFlag = 2;

// Gives an empty text when there is no resource file or it lacks the id, so callers need no error
// path.
UWideString Text(long id)
{
    UWideString text;
    if (gResource != nullptr && gResource->GetString(id, text) == keseOK)
        return text;
    return UWideString();
}

// A text with its "%s" replaced by the argument; the text is never used as a format.
UWideString TextWith(long id, const char* argument)
{
    std::string text = Text(id).GetText();
    const std::string::size_type at = text.find("%s");
    // Only the first mark is replaced, and a text without one comes back as it is: "No file %s"
    // with "Rome" gives "No file Rome".
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return UWideString(text.c_str());
}

VHPlayer* LocalPlayer()
{
    return VHPlayerWorldLocalPlayer();
}

// The pause of the builder: 0 (paused now), 2 (already paused) and 9 let it go on.
ESResult PauseForBuilder()
{
    // Without a world the pause counts as 0, so the builder can still open; UnpauseIfPaused then
    // skips the missing world.
    const long result = gWorld != nullptr ? gWorld->PauseGame() : 0;
    if (result != 0 && result != 2 && result != 9)
        return result;
    // Only a pause made here is undone later. With result 2 the game was already paused, and
    // closing the builder must leave it so.
    gB565564 = result == 0;
    return keseOK;
}

void UnpauseIfPaused()
{
    if (gB565564 && gWorld != nullptr)
        gWorld->UnpauseGame();
    // Cleared after use, so a second call on another closing path does not unpause a game that
    // something else has paused since.
    gB565564 = false;
}

// Gives the campaign map name as the civilization's name. Without a world or a campaign map it
// returns false and leaves the argument untouched.
bool CampaignCivilizationName(UWideString& name)
{
    if (gWorld == nullptr || gWorld->mGameOptions.mCampaignMapName.IsEmpty())
        return false;
    name = gWorld->mGameOptions.mCampaignMapName;
    return true;
}

void ShowPoints()
{
    if (gEditableCivilization != nullptr)
        VHShowCivBuilderPoints(static_cast<long>(gEditableCivilization->GetPointsLeft()),
                               static_cast<long>(gEditableCivilization->GetMaxPoints()));
}

void PlaySound(long sound)
{
    if (sView != nullptr && sound != 0)
        sView->PlaySound(sound);
}

// The editable civilization for the local player's civilization, replacing any earlier one.
bool MakeLocalEditable()
{
    VHPlayer* const player = LocalPlayer();
    if (player == nullptr)
        return false;
    // Reached only with a player at hand, so a failed call leaves the earlier editable
    // civilization in place. The new one is given the address of the player's own civilization.
    delete gEditableCivilization;
    gEditableCivilization = new VHCBEditableCivilization(
        &player->mCivilization, static_cast<uint8_t>(player->mPlayerNumber));
    return true;
}

} // namespace

UString VHCBFileNameWithoutExtension(const UWideString& file)
{
    std::string name = file.GetText();
    const std::string extension = kCivKey;
    // The name must be longer than the extension, so a file called just ".civ" keeps its name
    // rather than becoming empty.
    if (name.size() > extension.size()) {
        bool same = true;
        for (std::string::size_type i = 0; i < extension.size(); ++i) {
            // Compares the tail letter by letter, folding only the name's capitals, so the
            // extension itself must be lower case. For "Rome.CIV" and ".civ", positions 4 to 7 are
            // compared and "Rome" remains.
            char c = name[name.size() - extension.size() + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = same && c == extension[i];
        }
        if (same)
            name.resize(name.size() - extension.size());
    }
    return UString(name.c_str());
}

VHCBView* VHCBGetView()
{
    return sView;
}

void VHCBSetView(VHCBView* view)
{
    sView = view;
}

// Opens the builder on the local player's own civilization. If there is no such player, the pause
// just made is taken back before returning.
ESResult CivBuilderEditCivilization()
{
    const ESResult paused = PauseForBuilder();
    if (paused != keseOK)
        return paused;
    if (!MakeLocalEditable()) {
        UnpauseIfPaused();
        return keseNotFound;
    }
    gB565565 = false;
    const ESResult result = CivBuilderOpenForm();
    // Marked only after the form is open: CivBuilderOpenForm reads this flag to pick the buttons,
    // and setting it earlier would give a first visit the buttons of a later one.
    if (result == keseOK)
        LocalPlayer()->mSavedFlags[kCivilizationChosenFlag] = true;
    return result;
}

// Opens the builder on a civilization supplied by the caller instead of the player's. A null one
// is refused before the game is paused, so nothing has to be undone.
ESResult CivBuilderCreateCivilization(VHCivilization* civilization, bool reloadPlayers)
{
    if (civilization == nullptr)
        return keseNotFound;
    const ESResult paused = PauseForBuilder();
    if (paused != keseOK)
        return paused;
    delete gEditableCivilization;
    gEditableCivilization = new VHCBCivilizationCreator(civilization, VHGameLayer().IsEditorOpen());
    // The new civilization starts with the local player's civilization tags.
    const VHPlayer* const player = LocalPlayer();
    // With no local player, -1 is passed as the player number.
    VHMod().StartBuilderTags(player != nullptr ? static_cast<long>(player->mPlayerNumber) : -1);
    gB565565 = reloadPlayers;
    return CivBuilderOpenForm();
}

// Replaces only the editable object; the game is not paused and no form opens.
void CivBuilderEditCurrentCivilization()
{
    MakeLocalEditable();
}

ESResult CivBuilderOpenForm()
{
    if (sView == nullptr || gEditableCivilization == nullptr)
        return keseNotFound;
    // Start values for a missing local player and for the editor. The four entries belong to
    // positions 17, 16, 2 and 15, so here 17 is hidden and the other three are shown.
    VHCBFormFlags flags = {{false, true, true, true}, false};
    VHPlayer* const player = LocalPlayer();
    if (player == nullptr) {
        gB565566 = false;
    } else if (VHGameLayer().IsEditorOpen()) {
        flags.mHidePoints = true;
        gB565566 = false;
        gB565567 = false;
    } else {
        // Read before the flag is set below: on the first visit with buying allowed it is still
        // false and the lists accept selection, while on later visits it is true and the
        // civilization is only shown.
        gB565566 = player->mSavedFlags[kBuilderShownFlag];
        if (VHGameLayer().CanBuyCivilization()) {
            gB565567 = false;
            player->mSavedFlags[kBuilderShownFlag] = true;
            const bool chosen = player->mSavedFlags[kCivilizationChosenFlag];
            flags = chosen ? VHCBFormFlags{{false, true, false, false}, false}
                           : VHCBFormFlags{{true, false, true, false}, false};
        } else {
            flags = VHCBFormFlags{{true, true, false, false}, false};
        }
    }
    ESResult result = CivBuilderPushBuilderForm(flags);
    if (result != keseOK) {
        // The form did not open, so no close event will free the civilization; it is freed here by
        // hand.
        CivBuilderCleanUp();
        UnpauseIfPaused();
        return result;
    }
    result = CivBuilderLoadSounds();
    if (result != keseOK) {
        // Nothing stays open: the form goes (its close event frees the civilization) and the
        // game runs again.
        CivBuilderCloseForm();
        UnpauseIfPaused();
        return result;
    }
    // Needs the open form, which holds both lists, and a settled gB565566, which decides whether
    // they accept a selection.
    CivBuilderFillUpgradeLists(gEditableCivilization->GetCivilizationUpgrades());
    UWideString name;
    // A campaign name goes into the label only; the civilization takes it over later, in
    // CivBuilderAcceptChanges.
    if (!CampaignCivilizationName(name))
        name = gEditableCivilization->GetName();
    CivBuilderSetName(name);
    ShowPoints();
    VHSetCivBuilderButtonBlinking(false);
    return keseOK;
}

// Ends the visit, with or without keeping the changes.
void CivBuilderClose(bool apply)
{
    UnpauseIfPaused();
    // Must run before the form closes, because the close callback deletes the editable
    // civilization and the changes with it.
    if (apply && gEditableCivilization != nullptr)
        gEditableCivilization->Apply();
    CivBuilderCloseForm();
    CivBuilderUnloadSounds();
}

// Applies the changes, or just closes when nothing can be changed or chosen. CivBuilderCanChange
// also covers a null civilization, so the code after this check may use the pointer.
void CivBuilderAcceptChanges()
{
    if (!CivBuilderCanChange() || !CivBuilderHasChoices()) {
        CivBuilderClose(false);
        return;
    }
    // Picks a name for a civilization that reports itself unchanged. The campaign name wins if the
    // label takes it; otherwise a loaded file's name stays, and without a loaded file the standard
    // custom name is used.
    if (gEditableCivilization->GetIsUnchanged()) {
        UWideString campaign;
        if (CampaignCivilizationName(campaign) && sView != nullptr &&
            sView->SetControlText(kVHCBBuilderForm, kVHCBNameLabel, campaign)) {
            gEditableCivilization->SetName(campaign);
        } else if (!gB565567) {
            gEditableCivilization->SetName(Text(kTextCustomCivilization));
        }
    }
    CivBuilderClose(true);
}

// Only asks; the accepting happens in the callback that is handed to the view.
void CivBuilderAskAccept()
{
    if (sView != nullptr)
        sView->DisplayQuestion(Text(kTextNotAllPointsSpent), [] { CivBuilderAcceptChanges(); });
}

// Buys the given upgrade, or the selected line of the available list when id is 0. Loading a file
// passes ids directly and so needs no selection.
ESResult CivBuilderBuyUpgrade(unsigned short id)
{
    if (!CivBuilderCanChange())
        return kVHCBNoSelection;
    if (id == 0 && !CivBuilderGetSelectedUpgrade(true, &id, nullptr, nullptr))
        return keseNotFound;
    // The civilization decides first. On a refusal both lists stay as they are, and the result is
    // still keseOK because the sound is the answer to the player.
    if (!gEditableCivilization->AddUpgrade(id)) {
        PlaySound(gU5654E0);
        return keseOK;
    }
    CivBuilderMoveToBought(id);
    ShowPoints();
    return keseOK;
}

// Returns the selected bought upgrade. The lists and points change only once the civilization has
// really removed it.
ESResult CivBuilderReturnUpgrade()
{
    unsigned short id = 0;
    if (!CivBuilderCanChange() || !CivBuilderGetSelectedUpgrade(false, &id, nullptr, nullptr))
        return keseNotFound;
    // An upgrade bought on an earlier visit stays.
    for (const unsigned short bought : gEditableCivilization->GetCivilizationUpgrades())
        if (bought == id)
            return keseNotFound;
    if (!gEditableCivilization->RemoveUpgrade(id))
        return keseNotFound;
    CivBuilderMoveToAvailable(id);
    ShowPoints();
    return keseOK;
}

// Moves one line between the lists without touching the civilization. With id 0 it takes the
// source list's current selection. The result tells that both lists were there, not that a line
// was moved.
bool CivBuilderMoveUpgrade(bool toBought, unsigned short id)
{
    VHCBUIListBox* const available = CivBuilderGetUpgradeList(kVHCBAvailableList);
    VHCBUIListBox* const bought = CivBuilderGetUpgradeList(kVHCBBoughtList);
    if (available == nullptr || bought == nullptr || available == bought)
        return false;
    VHCBUIListBox* const source = toBought ? available : bought;
    VHCBUIListBox* const destination = toBought ? bought : available;
    long index = -1;
    if (id != 0) {
        if (source->FindUpgrade(id, index) != keseOK)
            index = -1;
    } else if (source->GetCurrentSelection(index) != keseOK) {
        index = -1;
    }
    UWideString line;
    UWideString name;
    // The line is read before it is deleted, since the same text is then added to the other list.
    // If no line or no upgrade name is found, both lists keep their lines.
    if (source->GetLine(index, line) && VHCBUIListBox::GetUpgradeName(line, name)) {
        source->DeleteLine(index);
        source->ResetSelection();
        destination->AddLine(line);
    }
    // Both lists' prices change with every move: the costs of the available upgrades and the
    // refunds, by position, of the bought ones.
    bought->ReformatUpgrades(false);
    available->ReformatUpgrades(true);
    return true;
}

bool CivBuilderMoveToBought(unsigned short id)
{
    const bool moved = CivBuilderMoveUpgrade(true, id);
    PlaySound(gU5654E4);
    return moved;
}

bool CivBuilderMoveToAvailable(unsigned short id)
{
    const bool moved = CivBuilderMoveUpgrade(false, id);
    PlaySound(gU5654E4);
    return moved;
}

// Rebuilds both lists from the upgrades the civilization already had, dropping this visit's moves
// from the screen. The editable civilization's own picks are not reset here;
// CivBuilderLoadCivilization does that first.
bool CivBuilderReturnAllUpgrades()
{
    if (gEditableCivilization == nullptr ||
        CivBuilderGetUpgradeList(kVHCBAvailableList) == nullptr ||
        CivBuilderGetUpgradeList(kVHCBBoughtList) == nullptr)
        return false;
    CivBuilderFillUpgradeLists(gEditableCivilization->GetCivilizationUpgrades());
    return true;
}

// Splits the upgrades in two: the bought list gets the purchased ids, the available list
// everything except them. A list that is missing is skipped and the other still filled.
void CivBuilderFillUpgradeLists(const std::vector<unsigned short>& purchased)
{
    VHCBUIListBox* const available = CivBuilderGetUpgradeList(kVHCBAvailableList);
    VHCBUIListBox* const bought = CivBuilderGetUpgradeList(kVHCBBoughtList);
    if (bought != nullptr) {
        bought->SetAcceptsSelection(!gB565566);
        bought->SetCivilizationUpgrades(purchased);
        bought->ResetSelection();
    }
    if (available != nullptr) {
        available->SetAcceptsSelection(!gB565566);
        available->SetUpgradesExcept(purchased);
        available->ResetSelection();
    }
}

bool CivBuilderGetSelectedUpgrade(bool available, unsigned short* id, unsigned long* bonus,
                                  unsigned long* extra)
{
    VHCBUIListBox* const list =
        CivBuilderGetUpgradeList(available ? kVHCBAvailableList : kVHCBBoughtList);
    return list != nullptr && list->GetSelectedUpgrade(id, bonus, extra) == keseOK;
}

// Opens the name form with the builder's current name in its edit box, or with a standard text
// when that name is empty or cannot be read.
ESResult CivBuilderShowNameDialog()
{
    if (sView == nullptr || !CivBuilderPushForm(kVHCBNameForm))
        return keseNotFound;
    UWideString name;
    if (!CivBuilderGetName(name) || name.IsEmpty())
        name = Text(kTextCivilizationName);
    sView->SetControlText(kVHCBNameForm, kVHCBNameEdit, name);
    sView->FocusEditBox(kVHCBNameForm, kVHCBNameEdit);
    return keseOK;
}

// Copies the typed name to the builder's label and closes the name form. The editable civilization
// is not renamed here; the caller does that with CivBuilderSetCivilizationName.
ESResult CivBuilderAcceptName()
{
    UWideString name;
    // Read before the form closes, because the edit box belongs to it. An empty name leaves the
    // form open.
    if (!CivBuilderGetTypedName(name) || name.IsEmpty())
        return keseNotFound;
    CivBuilderSetName(name);
    CivBuilderCloseForm();
    return keseOK;
}

void CivBuilderSetName(const UWideString& name)
{
    if (sView != nullptr)
        sView->SetControlText(kVHCBBuilderForm, kVHCBNameLabel, name);
}

bool CivBuilderGetName(UWideString& name)
{
    return sView != nullptr && sView->GetControlText(kVHCBBuilderForm, kVHCBNameLabel, name);
}

bool CivBuilderGetTypedName(UWideString& name)
{
    return sView != nullptr && sView->GetControlText(kVHCBNameForm, kVHCBNameEdit, name);
}

bool CivBuilderGetTypedFileName(UWideString& name)
{
    return sView != nullptr && sView->GetControlText(kVHCBSaveForm, kVHCBSaveFileEdit, name);
}

void CivBuilderSetCivilizationName(const UWideString& name)
{
    if (gEditableCivilization != nullptr)
        gEditableCivilization->SetName(name);
}

// A civilization that can no longer change gets a message instead of the dialog, and the call
// still counts as handled.
ESResult CivBuilderShowLoad()
{
    if (CivBuilderCanChange())
        return CivBuilderShowLoadDialog();
    if (sView != nullptr)
        sView->DisplayMessage(Text(kTextNoLoadAfterPurchase));
    return keseOK;
}

ESResult CivBuilderShowSave()
{
    return CivBuilderShowSaveDialog();
}

ESResult CivBuilderShowLoadDialog()
{
    return CivBuilderShowFileDialog(kVHCBLoadForm, kVHCBLoadFileList);
}

ESResult CivBuilderShowSaveDialog()
{
    const ESResult result = CivBuilderShowFileDialog(kVHCBSaveForm, kVHCBSaveFileList);
    if (result != keseOK)
        return result;
    // Suggests the file name last used for a save; before the first one, the civilization name
    // shown in the builder.
    UWideString name(gLastCivilizationFile.GetText());
    if (name.IsEmpty())
        CivBuilderGetName(name);
    sView->SetControlText(kVHCBSaveForm, kVHCBSaveFileEdit, name);
    return keseOK;
}

ESResult CivBuilderShowFileDialog(long form, long list)
{
    if (sView == nullptr || !CivBuilderPushForm(form))
        return keseNotFound;
    return CivBuilderFillFileList(form, list);
}

ESResult CivBuilderFillFileList(long form, long list)
{
    if (sView == nullptr)
        return keseNotFound;
    const UWideString folder(VHGetCivilizationDirectory(true).GetText());
    return sView->FillFileList(form, list, folder, kCivKey) ? keseOK : keseNotFound;
}

ESResult CivBuilderSaveAs()
{
    UWideString typed;
    if (!CivBuilderGetTypedFileName(typed))
        return keseNotFound;
    const UString name(typed.GetText());
    const ESResult result = CivBuilderSaveCivilization(name, false);
    // Kept whatever the save returned, so the next save dialog suggests this name even when the
    // write failed or still waits for the overwrite answer.
    gLastCivilizationFile = name;
    return result;
}

// Writes the name and upgrades of the editable civilization. An existing file first leads to a
// question, whose callback calls this function again with overwrite set; meanwhile the caller gets
// keseAlready.
ESResult CivBuilderSaveCivilization(const UString& name, bool overwrite)
{
    if (gEditableCivilization == nullptr)
        return keseNotFound;
    long text = 0;
    const ESResult result =
        VHSaveCivilizationFile(name, gEditableCivilization->GetName(),
                               gEditableCivilization->CopyUpgradeIDs(), overwrite, &text);
    if (result == keseAlready && !overwrite) {
        if (sView != nullptr) {
            // The callback holds its own copy, because the referenced name may be gone by the time
            // the question is answered.
            const UString kept = name;
            sView->DisplayQuestion(Text(text), [kept] { CivBuilderSaveCivilization(kept, true); });
        }
        return result;
    }
    if (result != keseOK) {
        if (sView != nullptr && text != 0)
            sView->DisplayMessage(TextWith(text, name.GetText()));
        return result;
    }
    // Re-applying the file to the players that use it is the game setup's action, not here.
    if (!overwrite)
        CivBuilderCloseForm();
    return keseOK;
}

ESResult CivBuilderLoadCivilization(const UString& name)
{
    if (gEditableCivilization == nullptr)
        return keseNotFound;
    UWideString loadedName;
    std::vector<unsigned short> ids;
    // The file is read completely before anything changes, so a failed load leaves the picks and
    // the name as they were.
    const ESResult result = VHLoadCivilizationAnywhere(name, loadedName, ids, nullptr);
    if (result != keseOK)
        return result;
    gEditableCivilization->ResetToStart();
    gEditableCivilization->SetName(loadedName);
    // Makes CivBuilderAcceptChanges keep the file's name instead of the standard custom name.
    gB565567 = true;
    CivBuilderReturnAllUpgrades();
    // Results are ignored: a refused id plays the refusal sound and the following ids are still
    // tried.
    for (const unsigned short id : ids)
        CivBuilderBuyUpgrade(id);
    // CivBuilderBuyUpgrade shows the points only after a success, so this call is needed when the
    // file has no ids or none could be bought.
    ShowPoints();
    return keseOK;
}

ESResult CivBuilderSaveNameSelected()
{
    UWideString name;
    if (sView == nullptr || !sView->GetSelectedFileName(kVHCBSaveForm, kVHCBSaveFileList, name))
        return keseNotFound;
    // The extension is dropped because saving adds it again; otherwise picking "Rome.civ" would
    // lead to a file with the extension twice.
    const UString plain = VHCBFileNameWithoutExtension(name);
    sView->SetControlText(kVHCBSaveForm, kVHCBSaveFileEdit, UWideString(plain.GetText()));
    return keseOK;
}

void CivBuilderAskDelete(long form, long list)
{
    if (sView != nullptr)
        sView->DisplayQuestion(Text(kTextDeleteCivilization),
                               [form, list] { CivBuilderDeleteSelected(form, list); });
}

// Runs when the question is answered and deletes the file selected at that moment, not one
// remembered from when the question was asked.
ESResult CivBuilderDeleteSelected(long form, long list)
{
    if (sView == nullptr)
        return keseNotFound;
    const ESResult result = sView->DeleteSelectedFile(form, list);
    if (result != keseOK)
        sView->DisplayMessage(Text(kTextDeleteError));
    return result;
}

// The spent figure uses the real remainder while the points left are shown as at least 0. With a
// maximum of 100 and -5 left, the labels read 105 and 0.
void VHShowCivBuilderPoints(long left, long maximum)
{
    if (sView == nullptr)
        return;
    sView->SetControlText(kVHCBBuilderForm, kVHCBSpentLabel,
                          UWideString(std::to_string(maximum - left).c_str()));
    sView->SetControlText(kVHCBBuilderForm, kVHCBPointsLeftLabel,
                          UWideString(std::to_string(left < 0 ? 0 : left).c_str()));
}

void CivBuilderHidePoints()
{
    if (sView == nullptr)
        return;
    for (const long control : {kVHCBPointsCaption, kVHCBPointsLeftLabel, kVHCBPointsFrame})
        sView->SetDisplayMode(kVHCBBuilderForm, control, false);
}

void VHSetCivBuilderButtonBlinking(bool blinking)
{
    if (sView != nullptr)
        sView->SetBuilderButtonBlinking(blinking);
}

// Five minutes.
long VHGetCivTimerLimit()
{
    return 300000;
}

// Four minutes, which is one minute before the limit.
long VHGetCivTimerFirstWarning()
{
    return 240000;
}

// Four and a half minutes, which is 30 seconds before the limit.
long VHGetCivTimerSecondWarning()
{
    return 270000;
}

// Brings up the builder if custom civilizations are allowed, otherwise the choice form, and that
// only for a player who has not chosen yet.
void VHProcessTimerExpired()
{
    if (sView == nullptr)
        return;
    // A player who already has one of the two forms on top is left alone.
    const long top = sView->GetTopForm();
    if (top == kVHCBBuilderForm || top == kVHCBChoiceForm)
        return;
    if (gWorld != nullptr && gWorld->mGameOptions.mAllowCustomCivs) {
        CivBuilderEditCivilization();
        return;
    }
    VHPlayer* const player = LocalPlayer();
    if (player == nullptr || player->mSavedFlags[kCivilizationChosenFlag])
        return;
    VHSetCivBuilderButtonBlinking(false);
    // Set before the form opens, so a further expiry finds the choice made and does not push the
    // form again.
    player->mSavedFlags[kCivilizationChosenFlag] = true;
    player->mSavedFlags[kBuilderShownFlag] = true;
    // The choice form brings its own open and close events from game setup.
    CivBuilderPushForm(kVHCBChoiceForm);
}

bool CivBuilderCanChange()
{
    return gEditableCivilization != nullptr && gEditableCivilization->CanChange();
}

bool CivBuilderHasChoices()
{
    return gEditableCivilization != nullptr && gEditableCivilization->HasChoices();
}

// Loads both sounds or neither: if one fails, the other is unloaded again and both handles end at
// 0.
ESResult CivBuilderLoadSounds()
{
    if (sView == nullptr)
        return keseNotFound;
    gU5654E4 = sView->LoadSound(kMoveSound);
    gU5654E0 = sView->LoadSound(kRefusalSound);
    if (gU5654E4 != 0 && gU5654E0 != 0)
        return keseOK;
    CivBuilderUnloadSounds();
    return keseNotFound;
}

// Zeroing the handles makes repeated calls harmless, and PlaySound treats 0 as silence.
void CivBuilderUnloadSounds()
{
    for (long* sound : {&gU5654E4, &gU5654E0}) {
        if (*sound != 0 && sView != nullptr)
            sView->UnloadSound(*sound);
        *sound = 0;
    }
}

// Closes whichever form is on top, so callers must know that theirs is. On the builder form this
// also runs CivBuilderCleanUp.
void CivBuilderCloseForm()
{
    if (sView != nullptr)
        sView->CloseTopForm();
}

bool CivBuilderPushForm(long form)
{
    return sView != nullptr && sView->PushForm(form, nullptr, nullptr);
}

// Ties the form to its civilization: opening sets the buttons and closing frees
// gEditableCivilization. The flags are captured by value, since the caller's copy is a local
// variable.
ESResult CivBuilderPushBuilderForm(const VHCBFormFlags& flags)
{
    if (sView == nullptr)
        return keseNotFound;
    return sView->PushForm(
               kVHCBBuilderForm, [flags] { CivBuilderShowOrHideButtons(flags); },
               [] { CivBuilderCleanUp(); })
               ? keseOK
               : keseNotFound;
}

long CivBuilderGetFileList(long form)
{
    return form == kVHCBLoadForm   ? kVHCBLoadFileList
           : form == kVHCBSaveForm ? kVHCBSaveFileList
                                   : -1;
}

long CivBuilderGetLoadFileList()
{
    return kVHCBLoadFileList;
}

VHCBUIListBox* CivBuilderGetUpgradeList(long control)
{
    return sView != nullptr ? sView->GetUpgradeList(kVHCBBuilderForm, control) : nullptr;
}

void CivBuilderResetUpgradeSelection(long control)
{
    VHCBUIListBox* const list = CivBuilderGetUpgradeList(control);
    if (list != nullptr)
        list->ResetSelection();
}

void CivBuilderResetAvailableSelection()
{
    CivBuilderResetUpgradeSelection(kVHCBAvailableList);
}

void CivBuilderResetBoughtSelection()
{
    CivBuilderResetUpgradeSelection(kVHCBBoughtList);
}

void CivBuilderShowOrHideButtons(const VHCBFormFlags& flags)
{
    if (sView == nullptr)
        return;
    // Positions in the form's control list, not control ids, in the same order as mShown:
    // mShown[0] goes to 17 and mShown[3] to 15.
    const long positions[4] = {17, 16, 2, 15};
    for (long i = 0; i < 4; ++i)
        sView->SetDisplayModeAt(kVHCBBuilderForm, positions[i], flags.mShown[i]);
    if (flags.mHidePoints)
        CivBuilderHidePoints();
}

// Runs from the builder form's close callback and after a failed opening. Calling it twice does no
// harm, as deleting null does nothing.
void CivBuilderCleanUp()
{
    delete gEditableCivilization;
    gEditableCivilization = nullptr;
}

long VHCBTrace(bool on)
{
    (void)on;
    return 0;
}

bool VHCBFirstChange()
{
    return sFirstChange;
}

void VHCBSetFirstChange(bool first)
{
    sFirstChange = first;
}
