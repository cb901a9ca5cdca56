/*
 * Keeps the game set-up form in step with gGameOptions. An activation event runs Activate, which
 * fills the combos, binds the buttons and calls LobbyRefresh; that draws every row and the
 * options, after which LobbyUpdateForm binds the change events and enables the controls. Later
 * changes redraw one row or the options through LobbyUpdatePlayer and LobbyUpdateGameOptions.
 * Combos are moved with their change event detached, since a redraw must not act like a choice by
 * the user. sPlayerTypeMenus records which type menu each row holds, and the translation between
 * combo lines and player types depends on it.
 */
#include "VHUIELobby.h"

#include <algorithm>
#include <cstdio>

#include "NESynchronousCommunications.h"
#include "UIBackground.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHGameUtilities.h"
#include "VHLockHolds.h"
#include "VHQorNet.h"
#include "VHUICPing.h"
#include "VHRandomMap.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "UILBString.h"
#include "VHUIELobbyControls.h"
#include "VHUIELobbyEvents.h"
#include "VHUIManager.h"
#include "VHUserInterfaceServices.h"

// Indexed by slot. The first eight colours are distinct, but 9 and 15 come up again in the later
// slots, so a colour does not identify a slot.
const uint64_t kVHDefaultPlayerColors[16] = {0, 1, 4, 9, 2, 15, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

constexpr long kOpenText = 30240;
constexpr long kComputerText = 30241;
constexpr long kClosedText = 30242;
constexpr long kObserveText = 30250;
// The first of six consecutive text ids, one per map size: size 2 uses 29702.
constexpr long kMapSizeText = 29700;
// The first of three consecutive text ids, indexed by mGameType.
constexpr long kGameTypeText = 31258;
constexpr long kWondersOffText = 30280;
constexpr unsigned long kUnitLimitConstant = 26;
constexpr unsigned long kWonderLimitConstant = 77;
constexpr unsigned long kCitizenBonusConstant = 48;
// Both the distance between the lines of the unit-limit combo and the divisor that turns a limit
// back into a line, so the two uses must agree.
constexpr unsigned long kUnitLimitStep = 50;
constexpr unsigned long kBonusLines = 20;
constexpr unsigned long kTeams = 4;
// The group Activate disables while it sets the form up and LobbyUpdateForm enables as its last
// step.
constexpr unsigned long kEnabledGroup = 1;

const char* const kMapSizeNames[] = {"Tiny", "Small", "Medium", "Large", "Huge", "Gigantic"};
const char* const kDifficultyNames[] = {"Easy", "Medium", "Hard"};
const char* const kSpeedNames[] = {"Slow", "Standard", "Fast", "Very Fast"};
const char* const kGameTypeNames[] = {"Random Map", "Saved Game", "Scenario"};
const char* const kGameTypeLabels[] = {"Random Map", "Scenario", "Saved Game"};
const GEColor kWhite{1.0f, 1.0f, 1.0f};
const GEColor kGreen{0.0f, 1.0f, 0.0f};
const GEColor kRed{1.0f, 0.0f, 0.0f};
const GEColor kYellow{1.0f, 1.0f, 0.0f};

// The menu kind each row's type combo was last filled with, by slot. 0 means not filled yet and
// makes the next display fill it.
long sPlayerTypeMenus[kVHSetupSlots] = {};

// The entries of each type menu, as player types (the name entry is the human's).
struct TypeMenu
{
    // Places past mCount are filled with 0 and are not real entries, so readers must stop at
    // mCount.
    uint64_t mTypes[4];
    unsigned long mCount;
};
// Indexed by menu kind, with kind 0 left empty as "no menu". The line numbers in
// LobbySelectPlayerType follow the order of the entries here and have to change with it.
const TypeMenu kTypeMenus[kVHPlayerTypeMenus] = {
    {{0, 0, 0, 0}, 0},
    {{kVHSlotEmpty, kVHSlotComputer, kVHSlotNotPlaying, 0}, 3},
    {{kVHSlotHuman, kVHSlotEmpty, kVHSlotComputer, kVHSlotNotPlaying}, 4},
    {{kVHSlotHuman, kVHSlotObserver, 0, 0}, 2},
    {{kVHSlotEmpty, kVHSlotComputer, 0, 0}, 2},
    {{kVHSlotHuman, kVHSlotEmpty, kVHSlotComputer, 0}, 3},
};

// Gives null for a missing form, a missing control and a control of another type alike, so callers
// need a single check.
template <class T>
T* ControlAs(UIForm* form, unsigned long id)
{
    return form != nullptr ? dynamic_cast<T*>(form->GetControl(id)) : nullptr;
}

// A missing form or control is ignored, which lets callers address controls without testing for
// each.
void Show(UIForm* form, unsigned long id, bool shown)
{
    if (UIControl* const control = form != nullptr ? form->GetControl(id) : nullptr)
        control->SetDisplayMode(shown ? 1 : 0);
}

// The editing control or its read-only label.
void ShowPair(UIForm* form, unsigned long edit, unsigned long label, bool editable)
{
    Show(form, edit, editable);
    Show(form, label, !editable);
}

void SetLabel(UIForm* form, unsigned long id, const UWideString& text)
{
    if (UITextLabel* const label = ControlAs<UITextLabel>(form, id))
        label->SetText(text, true);
}

// A 64-bit long needs at most 20 characters with its sign, plus the terminator, so 24 are enough.
UWideString Number(long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return UWideString(text);
}

// Moves a combo to a line when it shows another one. A redraw shows the options: it runs no
// change event (the team combo's would send its team again).
void SelectLine(UIForm* form, unsigned long id, int64_t line)
{
    UIComboBox* const combo = ControlAs<UIComboBox>(form, id);
    if (combo != nullptr && combo->GetCurrentSelection() != line)
        VHLobbySelectQuietly(combo, line);
}

// Old entries are removed first, so opening the form again does not double the lines.
void FillCombo(UIForm* form, unsigned long id, const std::vector<UWideString>& lines)
{
    UIComboBox* const combo = ControlAs<UIComboBox>(form, id);
    if (combo == nullptr)
        return;
    combo->DeleteAllEntries();
    combo->AppendStringArray(lines);
}

// Being in either the visible list or the form stack is enough. LobbyShowPlayer accepts this,
// while the game options and the transfer percentage are drawn only when the form is on top.
bool IsFormVisible(const UIForm* form)
{
    if (form == nullptr || gUIManager == nullptr)
        return false;
    const std::vector<UIForm*>& visible = gUIManager->GetVisibleForms();
    const std::vector<UIForm*>& stack = gUIManager->GetForms();
    return std::find(visible.begin(), visible.end(), form) != visible.end() ||
           std::find(stack.begin(), stack.end(), form) != stack.end();
}

bool IsFormOnTop(const UIForm* form)
{
    return form != nullptr && gUIManager != nullptr && gUIManager->GetTopForm() == form;
}

const VHDTRecords::VHWorldTableEntry* WorldConstant(unsigned long index)
{
    return gWorldTable.GetEntry(index);
}

// The upper limit is the second value of the same table entry whose first value gives the minimum.
// Without the entry it is 1000.
long MaximumUnitLimit()
{
    const VHDTRecords::VHWorldTableEntry* const limit = WorldConstant(kUnitLimitConstant);
    return limit != nullptr ? static_cast<long>(limit->mLongValue2) : 1000;
}

long MaximumWonders()
{
    const VHDTRecords::VHWorldTableEntry* const wonders = WorldConstant(kWonderLimitConstant);
    return wonders != nullptr ? wonders->mLongValue : 3;
}

UWideString EpochName(long epoch)
{
    UWideString name;
    VHTechTree::GetEpochName(epoch, name);
    return name;
}

// The line of the current variant among the selectable ones (0 when it is not selectable).
int64_t VariantLine(uint64_t variant)
{
    int64_t line = 0;
    for (size_t i = 0; i < gGameVariants.size(); ++i) {
        if (i == variant)
            return gGameVariants[i]->mSelectable != 0 ? line : 0;
        if (gGameVariants[i]->mSelectable != 0)
            ++line;
    }
    return 0;
}

// A read-only picture shows the checked or unchecked mark.
void SetMark(UIForm* form, unsigned long id, bool checked)
{
    UICheckBox* const picture = ControlAs<UICheckBox>(form, id);
    if (picture != nullptr && picture->GetChecked() != checked)
        picture->SetChecked(checked);
}

// One option has three controls: the box, and a picture and a text at fixed offsets from its id.
// The editable and read-only sides have separate flags, so a caller can hide both.
void ShowBox(UIForm* form, unsigned long box, bool checked, bool shown, bool readOnlyShown)
{
    UICheckBox* const control = ControlAs<UICheckBox>(form, box);
    if (control != nullptr && control->GetChecked() != checked)
        control->SetChecked(checked);
    SetMark(form, box + kVHSetupBoxPictureOffset, checked);
    Show(form, box, shown);
    Show(form, box + kVHSetupBoxPictureOffset, readOnlyShown);
    Show(form, box + kVHSetupBoxTextOffset, readOnlyShown);
}

// Reads controls straight from the form, so the form must not be null; LobbyShowPlayer has checked
// that before it calls.
void ShowRowColor(UIForm* form, const VHGameOptionsPlayer& entry)
{
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    const bool human = entry.mType == kVHSlotHuman;
    // The clickable button appears just for the local human while not ready in a random-map game.
    // Other humans, and the local one in the remaining cases, get the plain patch, and non-human
    // rows get neither.
    const bool ownButton = human && entry.mIsLocal && !entry.mIsReady && gGameOptions != nullptr &&
                           gGameOptions->mGameType == kVHGameRandomMap;
    Show(form, kVHSetupColorButton + s, ownButton);
    Show(form, kVHSetupColorPatch + s, human && !ownButton);
    const GEColor colour = VHGetPlayerColor(static_cast<unsigned long>(entry.mColor));
    for (const unsigned long id : {kVHSetupColorButton + s, kVHSetupColorPatch + s}) {
        if (UIControl* const control = form->GetControl(id)) {
            control->SetBgOpacity(1.0f);
            control->SetBgColor(colour);
        }
    }
    UIControl* const button = form->GetControl(kVHSetupColorButton + s);
    // Rows without a right-click event have no colour-changing events to bring up to date.
    if (button == nullptr || button->GetTriggerEvent(kUITriggerRightClicked) == nullptr)
        return;
    for (const uint64_t trigger : {kUITriggerClicked, kUITriggerRightClicked}) {
        // Each event holds the colour its next click starts from. Copying the row's current colour
        // into both keeps left and right clicks in step after a change from elsewhere.
        if (auto* const event = dynamic_cast<VHUIELEChangeColor*>(button->GetTriggerEvent(trigger)))
            event->mColor = entry.mColor;
    }
}

// Decides for the bonus column as well as the team column. An empty slot of a scenario counts once
// the host is ready, which is also when RowLabel starts to call it Computer.
bool HasTeamColumn(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    return entry.mType == kVHSlotComputer || entry.mType == kVHSlotHuman ||
           (entry.mType == kVHSlotEmpty && gGameOptions->mGameType == kVHGameScenario &&
            host.mIsReady);
}

void ShowRowTeam(UIForm* form, const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    if (!HasTeamColumn(entry, host)) {
        Show(form, kVHSetupTeamCombo + s, false);
        Show(form, kVHSetupTeamLabel + s, false);
        return;
    }
    // People change their own team; the server also changes that of computer players. A ready
    // entry is fixed.
    const bool editable = gGameOptions->mGameType == kVHGameRandomMap && !entry.mIsReady &&
                          (entry.mIsLocal || (entry.mType == kVHSlotComputer && VHLobbyIsServer()));
    ShowPair(form, kVHSetupTeamCombo + s, kVHSetupTeamLabel + s, editable);
    SetLabel(form, kVHSetupTeamLabel + s,
             entry.mTeam == 0 ? UWideString("-") : Number(static_cast<long>(entry.mTeam)));
    SelectLine(form, kVHSetupTeamCombo + s, static_cast<int64_t>(entry.mTeam));
}

void ShowRowBonus(UIForm* form, const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    if (!HasTeamColumn(entry, host)) {
        Show(form, kVHSetupBonusCombo + s, false);
        Show(form, kVHSetupBonusLabel + s, false);
        return;
    }
    // The bonus is the server's to set for every row, so it depends on the host's ready flag and
    // not on the entry's own.
    const bool editable =
        !host.mIsReady && VHLobbyIsServer() && gGameOptions->mGameType == kVHGameRandomMap;
    ShowPair(form, kVHSetupBonusCombo + s, kVHSetupBonusLabel + s, editable);
    if (entry.mCitizenBonus > 0)
        SelectLine(form, kVHSetupBonusCombo + s, static_cast<int64_t>(entry.mCitizenBonus) - 1);
    SetLabel(form, kVHSetupBonusLabel + s, Number(static_cast<long>(entry.mCitizenBonus)));
}

void ShowRowReady(UIForm* form, const VHGameOptionsPlayer& entry)
{
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    const bool multiplayer = gGameOptions->mMultiplayer;
    // The local row gets the box, and that only in multiplayer. Other rows get the read-only
    // picture if a person sits there.
    if (entry.mIsLocal) {
        Show(form, kVHSetupReadyBox + s, multiplayer);
        Show(form, kVHSetupReadyPicture + s, false);
    } else {
        Show(form, kVHSetupReadyBox + s, false);
        Show(form, kVHSetupReadyPicture + s, VHLobbyIsPerson(entry));
    }
    UICheckBox* const box = ControlAs<UICheckBox>(form, kVHSetupReadyBox + s);
    if (box != nullptr && box->GetChecked() != entry.mIsReady) {
        // The box shows the flag without running its event.
        UIEvent* const event = box->GetTriggerEvent(kUITriggerClicked);
        // The extra reference keeps the event alive while the box does not hold it; it is given
        // back once the event is bound again.
        if (event != nullptr)
            event->Reference();
        box->SetTriggerEvent(kUITriggerClicked, nullptr);
        box->SetChecked(entry.mIsReady);
        if (event != nullptr) {
            box->SetTriggerEvent(kUITriggerClicked, event);
            event->Dereference();
        }
    }
    SetMark(form, kVHSetupReadyPicture + s, entry.mIsReady);
}

void ShowRowPing(UIForm* form, const VHGameOptionsPlayer& entry)
{
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    // Slot 0, whose entry serves as the host's, has no indicator, and neither have the slots
    // beyond the visible ones.
    const bool shown = VHLobbyIsPerson(entry) && s >= 1 && s < kVHSetupVisibleSlots;
    // The indicator's bars follow the entry's ping, which the host measures (kind 1).
    Show(form, kVHSetupPing + s, shown);
    if (auto* const ping = ControlAs<VHUICPing>(form, kVHSetupPing + s); ping != nullptr && shown)
        ping->SetPing(entry.mPing);
}

// The menu kind of a row and its label text.
UWideString RowLabel(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    switch (entry.mType) {
    case kVHSlotHuman:
    case kVHSlotObserver: return entry.mName;
    case kVHSlotComputer: return VHLobbyText(kComputerText, "Computer");
    case kVHSlotEmpty:
        // In a scenario an open slot is shown as Computer from the moment the host is ready. In a
        // saved game it shows the name stored in the entry instead of "Open".
        if (gGameOptions->mGameType == kVHGameScenario && host.mIsReady)
            return VHLobbyText(kComputerText, "Computer");
        if (gGameOptions->mGameType == kVHGameSavedGame)
            return entry.mName;
        return VHLobbyText(kOpenText, "Open");
    default: return VHLobbyText(kClosedText, "Closed");
    }
}

void FillRowMenu(UIForm* form, const VHGameOptionsPlayer& entry, long menu)
{
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    // The combo is refilled just when the menu kind changes or after LobbyOpen has reset the
    // record. The slot indexes the array unchecked here, so callers must have limited it to
    // kVHSetupSlots.
    if (sPlayerTypeMenus[s] == menu)
        return;
    LobbyFillPlayerTypes(menu, entry, ControlAs<UIComboBox>(form, kVHSetupTypeCombo + s));
    sPlayerTypeMenus[s] = menu;
}

// The codes of a row's ready, team, colour and bonus columns (LobbyShowRowControls).
struct RowCodes
{
    // For each column 0 shows the read-only control, 1 the editable one and 2 neither.
    long mReady, mTeam, mColor, mBonus;
};

} // namespace

bool VHLobbyIsPerson(const VHGameOptionsPlayer& entry)
{
    return entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver;
}

// Also the value of the first line of the unit-limit combo, which is why LobbyShowGameOptions
// subtracts it to find a line.
long VHLobbyMinimumUnitLimit()
{
    const VHDTRecords::VHWorldTableEntry* const limit = WorldConstant(kUnitLimitConstant);
    return limit != nullptr ? limit->mLongValue : static_cast<long>(kUnitLimitStep);
}

uint64_t VHLobbyDefaultCitizenBonus()
{
    const VHDTRecords::VHWorldTableEntry* const bonus = WorldConstant(kCitizenBonusConstant);
    return bonus != nullptr ? static_cast<uint64_t>(bonus->mLongValue) : 0;
}

UIForm* VHLobbyForm()
{
    return gUIManager != nullptr ? gUIManager->GetFormByID(kVHSetupForm) : nullptr;
}

// Without a communications object the answer is false, and rows are then drawn by
// LobbyShowClientRow.
bool VHLobbyIsServer()
{
    return gCommunications != nullptr && gCommunications->IsServer();
}

// The English text is used when the lookup gives an empty string, so a label does not end up blank
// for lack of a translation.
UWideString VHLobbyText(long id, const char* english)
{
    const UWideString text = VHGetText(id);
    return text.IsEmpty() ? UWideString(english) : text;
}

// A slot out of range gives 0, the empty menu, for which PlayerTypeFromMenu answers
// kVHPlayerTypeNone.
long VHLobbyPlayerTypeMenu(unsigned long slot)
{
    return slot < kVHSetupSlots ? sPlayerTypeMenus[slot] : 0;
}

// Takes over the caller's reference to the event. It is dropped even if the control is missing, so
// a call with a newly created event does not leak it, and the caller must not rely on the pointer
// afterwards. A null event clears the trigger.
void VHLobbyBind(UIForm* form, unsigned long control, uint64_t trigger, UIEvent* event)
{
    UIControl* const target = form != nullptr ? form->GetControl(control) : nullptr;
    if (target != nullptr)
        target->SetTriggerEvent(trigger, event);
    if (event != nullptr)
        event->Dereference();
}

// Fills every combo before anything is selected. The display code computes lines from values, so
// the order, first value and step of each list are relied on elsewhere in this code.
void LobbyOpen(UIForm* form)
{
    std::vector<UWideString> lines;
    for (unsigned long bonus = 1; bonus <= kBonusLines; ++bonus)
        lines.push_back(Number(static_cast<long>(bonus)));
    for (unsigned long s = 0; s < kVHSetupSlots; ++s)
        FillCombo(form, kVHSetupBonusCombo + s, lines);
    // "-" stands first so that team n is on line n.
    lines = {UWideString("-")};
    for (unsigned long team = 1; team <= kTeams; ++team)
        lines.push_back(Number(static_cast<long>(team)));
    for (unsigned long s = 0; s < kVHSetupSlots; ++s)
        FillCombo(form, kVHSetupTeamCombo + s, lines);
    lines.clear();
    for (long size = 0; size < 6; ++size)
        lines.push_back(VHLobbyText(kMapSizeText + size, kMapSizeNames[size]));
    FillCombo(form, kVHSetupMapSizeCombo, lines);
    lines.clear();
    for (unsigned long i = 0; i < VHRMGetNumberOfGenerators(); ++i)
        lines.push_back(VHRMGetGeneratorDisplayName(i));
    FillCombo(form, kVHSetupMapTypeCombo, lines);
    lines.clear();
    // A level whose name has no text is shown by its position in the list, starting at 0.
    for (const VHStartingResources* const level : VHStartingResources::sTable)
        lines.push_back(VHLobbyText(static_cast<long>(level->mNameID),
                                    Number(static_cast<long>(lines.size())).GetText()));
    FillCombo(form, kVHSetupResourcesCombo, lines);
    lines.clear();
    for (long epoch = 0; epoch <= gEpochChoiceCount; ++epoch)
        lines.push_back(EpochName(epoch));
    FillCombo(form, kVHSetupEpochStartCombo, lines);
    // The start combo runs from 0 up to and including gEpochChoiceCount; the end combo gets one
    // line fewer. With a count of 15 they have 16 and 15 lines, and LobbyUpdateEpochEnd relies on
    // the full end list having exactly the count.
    lines.pop_back();
    FillCombo(form, kVHSetupEpochEndCombo, lines);
    lines.clear();
    // A minimum of 100 and a maximum of 300, for example, give five lines: 100, 150, 200, 250 and
    // 300.
    for (long limit = VHLobbyMinimumUnitLimit(); limit <= MaximumUnitLimit();
         limit += static_cast<long>(kUnitLimitStep))
        lines.push_back(Number(limit));
    FillCombo(form, kVHSetupUnitLimitCombo, lines);
    lines = {VHLobbyText(kWondersOffText, "Off")};
    for (long wonders = 1; wonders <= MaximumWonders(); ++wonders)
        lines.push_back(Number(wonders));
    FillCombo(form, kVHSetupWondersCombo, lines);
    lines.clear();
    // Uses the same filter as VariantLine, which must stay the same for the selected line to match
    // the variant.
    for (const VHGameVariant* const variant : gGameVariants) {
        if (variant->mSelectable != 0)
            lines.push_back(VHGetText(static_cast<long>(variant->mNameID)));
    }
    FillCombo(form, kVHSetupVariantCombo, lines);
    FillCombo(form, kVHSetupDifficultyCombo,
              {UWideString(kDifficultyNames[0]), UWideString(kDifficultyNames[1]),
               UWideString(kDifficultyNames[2])});
    FillCombo(form, kVHSetupSpeedCombo,
              {UWideString(kSpeedNames[0]), UWideString(kSpeedNames[1]),
               UWideString(kSpeedNames[2]), UWideString(kSpeedNames[3])});
    FillCombo(form, kVHSetupGameTypeCombo,
              {UWideString(kGameTypeNames[0]), UWideString(kGameTypeNames[1]),
               UWideString(kGameTypeNames[2])});
    // Every row refills its type combo on its first display.
    std::fill(std::begin(sPlayerTypeMenus), std::end(sPlayerTypeMenus), 0L);
}

void LobbyRefresh()
{
    if (gGameOptions == nullptr)
        return;
    {
        // The hold covers the drawing because the entries are passed by reference. The braces end
        // it before LobbyUpdateForm, which takes its own.
        const VHReadHold hold(gGameOptions->mLock);
        const VHGameOptionsPlayer& host = gGameOptions->mPlayers[0];
        for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers)
            LobbyShowPlayer(entry, host, kVHLobbyShowAll);
        LobbyShowGameOptions(*gGameOptions, host);
    }
    LobbyUpdateForm();
}

void LobbyUpdateForm()
{
    UIForm* const form = VHLobbyForm();
    if (gGameOptions == nullptr || !IsFormVisible(form))
        return;
    const VHReadHold hold(gGameOptions->mLock);
    LobbyUpdateEpochEnd();
    const int64_t start =
        gGameOptions->mStartingEpoch >= gEpochChoiceCount ? 0 : gGameOptions->mStartingEpoch;
    SelectLine(form, kVHSetupEpochEndCombo, gGameOptions->mEndingEpoch - start);
    for (unsigned long s = 0; s < kVHSetupSlots; ++s) {
        if (gGameOptions->mPlayers[s].mIsLocal)
            LobbySetPlayerEvents(form, s);
    }
    // The server alone binds the events for the game options, the other rows' types and the
    // bonuses; a client gets those of its own row.
    if (VHLobbyIsServer()) {
        LobbySetGameOptionEvents(form);
        LobbySetHostEvents(form);
    }
    // Done last, when the values are drawn and the events bound.
    if (UIEntityGroup* const group = form->GetEntityGroup(kEnabledGroup))
        group->Enable();
}

// Redraws one row. The parameter what names a single column or kVHLobbyShowAll, and a slot out of
// range is ignored.
void LobbyUpdatePlayer(unsigned long slot, unsigned long what)
{
    if (gGameOptions == nullptr || slot >= kVHSetupSlots)
        return;
    VHGameOptionsPlayer entry;
    VHGameOptionsPlayer host;
    {
        const VHReadHold hold(gGameOptions->mLock);
        entry = gGameOptions->mPlayers[slot];
        host = gGameOptions->mPlayers[0];
        LobbyShowPlayer(entry, host, what);
    }
}

void LobbyUpdateGameOptions()
{
    if (gGameOptions == nullptr)
        return;
    const VHReadHold hold(gGameOptions->mLock);
    const VHGameOptionsPlayer host = gGameOptions->mPlayers[0];
    LobbyShowGameOptions(*gGameOptions, host);
}

void LobbyShowTransferProgress(unsigned long slot, unsigned long percent)
{
    UIForm* const form = VHLobbyForm();
    // Slot 0 has no transfer label, and a form that is not open has nothing to update.
    if (slot < 1 || slot >= kVHSetupSlots || !IsFormVisible(form))
        return;
    // Both ends of the range hide the label. At 100 the server also clears the entry's transfer
    // id, which changes the options and so needs the write hold.
    if (percent == 0 || percent == 100) {
        Show(form, kVHSetupTransferLabel + slot, false);
        if (percent == 100 && VHLobbyIsServer() && gGameOptions != nullptr) {
            const VHWriteHold hold(gGameOptions->mLock);
            gGameOptions->mPlayers[slot].mTransferId = 0;
        }
        return;
    }
    // Hiding, above, also works while another form covers this one; a percentage in between is
    // shown only when the form is on top.
    if (!IsFormOnTop(form))
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(percent));
    SetLabel(form, kVHSetupTransferLabel + slot, UWideString(text));
    Show(form, kVHSetupTransferLabel + slot, true);
}

// Draws the options it is given and takes no lock itself; LobbyRefresh and LobbyUpdateGameOptions
// call it with the read hold in place.
void LobbyShowGameOptions(const VHGameOptions& options, const VHGameOptionsPlayer& host)
{
    UIForm* const form = VHLobbyForm();
    if (!IsFormOnTop(form))
        return;
    const bool server = VHLobbyIsServer();
    const bool randomMap = options.mGameType == kVHGameRandomMap;
    // The general rule for the options: the server may change them in a random-map game until the
    // host is ready. Everybody else sees the read-only labels.
    const bool editable = randomMap && server && !host.mIsReady;
    // 1. Game type: the combo's lines are random map, saved game, scenario.
    if (server) {
        // Translates the game type to the combo's own order of lines.
        const int64_t line = options.mGameType == kVHGameSavedGame  ? 1
                             : options.mGameType == kVHGameScenario ? 2
                                                                    : 0;
        SelectLine(form, kVHSetupGameTypeCombo, line);
    }
    // A type of 3 or more would read past the label array, so it gets an empty label.
    SetLabel(form, kVHSetupGameTypeLabel,
             options.mGameType < 3
                 ? VHLobbyText(kGameTypeText + static_cast<long>(options.mGameType),
                               kGameTypeLabels[options.mGameType])
                 : UWideString());
    ShowPair(form, kVHSetupGameTypeCombo, kVHSetupGameTypeLabel,
             server && !host.mIsReady && options.mMultiplayer);
    // 2. and 3. Map size and map type, for a random map only.
    SelectLine(form, kVHSetupMapSizeCombo, static_cast<int64_t>(options.mMapSize));
    // The clamp protects the array of English names: a size of 9 would fall back to "Gigantic",
    // the last entry.
    SetLabel(form, kVHSetupMapSizeLabel,
             VHLobbyText(kMapSizeText + static_cast<long>(options.mMapSize),
                         kMapSizeNames[std::min<uint64_t>(options.mMapSize, 5)]));
    // A map type that matches no generator is shown as the first one.
    unsigned long generator = 0;
    if (VHRMFindGeneratorIgnoringCase(options.mMapType, generator) != keseOK)
        generator = 0;
    if (randomMap)
        SelectLine(form, kVHSetupMapTypeCombo, static_cast<int64_t>(generator));
    SetLabel(form, kVHSetupMapTypeLabel, VHRMGetGeneratorDisplayName(generator));
    for (const unsigned long caption : {kVHSetupMapSizeCaption, kVHSetupMapTypeCaption})
        Show(form, caption, randomMap);
    ShowPair(form, kVHSetupMapSizeCombo, kVHSetupMapSizeLabel, editable);
    ShowPair(form, kVHSetupMapTypeCombo, kVHSetupMapTypeLabel, editable);
    // ShowPair has just made one control of each pair visible, so for other game types all four
    // must be hidden after it.
    if (!randomMap) {
        for (const unsigned long id : {kVHSetupMapSizeCombo, kVHSetupMapSizeLabel,
                                       kVHSetupMapTypeCombo, kVHSetupMapTypeLabel})
            Show(form, id, false);
    }
    // 4. The chosen file of a saved game or scenario.
    const bool file = options.mGameType == kVHGameScenario || options.mGameType == kVHGameSavedGame;
    SetLabel(form, kVHSetupFileLabel, file ? options.mMapType : UWideString());
    Show(form, kVHSetupFileCaption, file);
    Show(form, kVHSetupFileLabel, file);
    // 5. The other combos.
    SelectLine(form, kVHSetupResourcesCombo, static_cast<int64_t>(options.mStartingResources));
    // The label copies the text the combo shows, so this has to follow the selection above.
    if (UIComboBox* const resources = ControlAs<UIComboBox>(form, kVHSetupResourcesCombo))
        SetLabel(form, kVHSetupResourcesLabel, resources->GetShownText());
    SetLabel(form, kVHSetupEpochStartLabel, EpochName(static_cast<long>(options.mStartingEpoch)));
    UIComboBox* const start = ControlAs<UIComboBox>(form, kVHSetupEpochStartCombo);
    // The start line is set here when the combo has none yet; a line already chosen is left alone.
    // LobbyUpdateEpochEnd does nothing until there is one.
    if (start != nullptr && start->GetCurrentSelection() < 0)
        VHLobbySelectQuietly(start, options.mStartingEpoch);
    SetLabel(form, kVHSetupEpochEndLabel, EpochName(static_cast<long>(options.mEndingEpoch)));
    const long minimum = VHLobbyMinimumUnitLimit();
    // The inverse of the list made in LobbyOpen: with a minimum of 100, a limit of 250 is line
    // (250 - 100) / 50 = 3.
    SelectLine(form, kVHSetupUnitLimitCombo,
               (static_cast<long>(options.mUnitLimit) - minimum) /
                   static_cast<long>(kUnitLimitStep));
    SetLabel(form, kVHSetupUnitLimitLabel, Number(static_cast<long>(options.mUnitLimit)));
    SelectLine(form, kVHSetupWondersCombo, static_cast<int64_t>(options.mWondersForVictory));
    SetLabel(form, kVHSetupWondersLabel,
             options.mWondersForVictory == 0
                 ? VHLobbyText(kWondersOffText, "Off")
                 : Number(static_cast<long>(options.mWondersForVictory)));
    SelectLine(form, kVHSetupVariantCombo, VariantLine(options.mGameVariant));
    const VHGameVariant* const variant =
        VHGameVariant::GetGameVariant(static_cast<long>(options.mGameVariant));
    SetLabel(form, kVHSetupVariantLabel,
             variant != nullptr ? VHGetText(static_cast<long>(variant->mNameID)) : UWideString());
    SelectLine(form, kVHSetupDifficultyCombo, static_cast<int64_t>(options.mDifficultyLevel));
    SetLabel(form, kVHSetupDifficultyLabel,
             UWideString(kDifficultyNames[std::min<uint64_t>(options.mDifficultyLevel, 2)]));
    SelectLine(form, kVHSetupSpeedCombo, static_cast<int64_t>(options.mGameSpeed));
    SetLabel(form, kVHSetupSpeedLabel,
             UWideString(kSpeedNames[std::min<uint64_t>(options.mGameSpeed, 3)]));
    const unsigned long pairs[][2] = {{kVHSetupResourcesCombo, kVHSetupResourcesLabel},
                                      {kVHSetupEpochStartCombo, kVHSetupEpochStartLabel},
                                      {kVHSetupEpochEndCombo, kVHSetupEpochEndLabel},
                                      {kVHSetupUnitLimitCombo, kVHSetupUnitLimitLabel},
                                      {kVHSetupWondersCombo, kVHSetupWondersLabel},
                                      {kVHSetupVariantCombo, kVHSetupVariantLabel},
                                      {kVHSetupDifficultyCombo, kVHSetupDifficultyLabel},
                                      {kVHSetupSpeedCombo, kVHSetupSpeedLabel}};
    for (const auto& pair : pairs)
        ShowPair(form, pair[0], pair[1], editable);
    // 6. and 7. The option boxes.
    ShowBox(form, kVHSetupRecordBox, options.mRecordGame, false, false);
    ShowBox(form, kVHSetupCustomCivsBox, options.mAllowCustomCivs, editable, !editable);
    ShowBox(form, kVHSetupRevealBox, options.mRevealMap, editable, !editable);
    ShowBox(form, kVHSetupLockTeamsBox, options.mLockTeams, editable, !editable);
    ShowBox(form, kVHSetupLockSpeedBox, options.mLockSpeed, editable, !editable);
    // Multiplayer games leave this box out; Activate hides its three controls there.
    if (!options.mMultiplayer)
        ShowBox(form, kVHSetupCheatsBox, options.mCheatCodes, editable, !editable);
    // Kept checked, with the box, its picture and its text all hidden.
    ShowBox(form, kVHSetupVictoryBox, true, false, false);
}

void LobbyShowPlayer(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host,
                     unsigned long what)
{
    UIForm* const form = VHLobbyForm();
    if (gGameOptions == nullptr || !IsFormVisible(form) || entry.mSlot >= kVHSetupSlots)
        return;
    // The chat event carries its own copy of the sender's name, so it is renewed whenever the
    // local row is drawn.
    if (entry.mIsLocal && gGameOptions->mMultiplayer) {
        UIControl* const edit = form->GetControl(kVHSetupChatEdit);
        UIEvent* const event = edit != nullptr ? edit->GetTriggerEvent(kUITriggerEnter) : nullptr;
        if (auto* const chat = dynamic_cast<VHUIELEChat*>(event))
            chat->mSenderName = entry.mName;
    }
    const bool all = what == kVHLobbyShowAll;
    // The type step comes first because it shows or hides the other columns by code through
    // LobbyShowRowControls. The steps after it then decide the visibility of their own columns
    // more precisely, and their result stands.
    if (all || what == kVHLobbyShowType) {
        if (VHLobbyIsServer())
            LobbyShowHostRow(entry, host);
        else
            LobbyShowClientRow(entry, host);
        LobbyShowName(entry, host);
    }
    if (all || what == kVHLobbyShowReady)
        ShowRowReady(form, entry);
    if (all || what == kVHLobbyShowColor)
        ShowRowColor(form, entry);
    if (all || what == kVHLobbyShowTeam)
        ShowRowTeam(form, entry, host);
    if (all || what == kVHLobbyShowBonus)
        ShowRowBonus(form, entry, host);
    if (all || what == kVHLobbyShowPing)
        ShowRowPing(form, entry);
    // Slots 8 to 15 hold entries but show no control.
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    // Must stay last, since the steps above may have shown controls for these slots.
    if (s >= kVHSetupVisibleSlots) {
        for (const unsigned long column :
             {kVHSetupReadyBox, kVHSetupTypeCombo, kVHSetupNameLabel, kVHSetupTeamCombo,
              kVHSetupColorButton, kVHSetupTeamLabel, kVHSetupColorPatch, kVHSetupBonusCombo,
              kVHSetupBonusLabel, kVHSetupPing, kVHSetupReadyPicture})
            Show(form, column + s, false);
    }
}

void LobbyShowHostRow(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    UIForm* const form = VHLobbyForm();
    const uint64_t game = gGameOptions->mGameType;
    const bool person = VHLobbyIsPerson(entry);
    // Menu 1 (open, computer, closed) is the default and is kept for saved games.
    long menu = 1;
    // A scenario slot reserved for the computer keeps menu 1. Otherwise a seated person gets menu
    // 5, which includes the name, and other slots get menu 4.
    if (game == kVHGameScenario)
        menu = entry.mComputerOnly ? 1 : person ? 5 : 4;
    else if (game != kVHGameSavedGame)
        menu = entry.mIsLocal ? 3 : person ? 2 : 1;
    FillRowMenu(form, entry, menu);
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    SetLabel(form, kVHSetupNameLabel + s, RowLabel(entry, host));
    RowCodes codes{2, 2, 2, 2};
    if (game == kVHGameScenario) {
        if (person || entry.mType == kVHSlotComputer)
            codes = {2, 0, 2, 0};
    } else if (entry.mType == kVHSlotObserver) {
        // An observer has a ready state and nothing else: editable on the local row, read-only on
        // others.
        codes = {entry.mIsLocal ? 1L : 0L, 2, 2, 2};
    } else if (entry.mType == kVHSlotHuman) {
        codes = entry.mIsLocal ? RowCodes{1, 1, 1, 1} : RowCodes{0, 0, 0, 0};
    } else if (entry.mType == kVHSlotComputer) {
        // The host sets team and bonus for computer players, which have no ready state and no
        // colour control.
        codes = {2, 1, 2, 1};
    }
    LobbyShowRowControls(s, codes.mReady, codes.mTeam, codes.mColor, codes.mBonus);
}

// The counterpart of LobbyShowHostRow for a machine that is not the server: just its own human row
// gets editable codes, and computer rows show team and bonus as labels.
void LobbyShowClientRow(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    UIForm* const form = VHLobbyForm();
    const bool randomMap = gGameOptions->mGameType == kVHGameRandomMap;
    // The choice between playing and observing is offered on the local row of a random-map game.
    FillRowMenu(form, entry, entry.mIsLocal && randomMap ? 3 : 1);
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    SetLabel(form, kVHSetupNameLabel + s, RowLabel(entry, host));
    RowCodes codes{2, 2, 2, 2};
    if (entry.mType == kVHSlotObserver)
        codes = {entry.mIsLocal ? 1L : 0L, 2, 2, 2};
    else if (entry.mType == kVHSlotHuman)
        codes = entry.mIsLocal ? RowCodes{1, 1, 1, gGameOptions->mMultiplayer ? 0L : 1L}
                               : RowCodes{0, 0, 0, 0};
    else if (entry.mType == kVHSlotComputer)
        codes = {2, 0, 2, 0};
    LobbyShowRowControls(s, codes.mReady, codes.mTeam, codes.mColor, codes.mBonus);
}

void LobbyShowName(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host)
{
    UIForm* const form = VHLobbyForm();
    const uint64_t game = gGameOptions->mGameType;
    const bool server = VHLobbyIsServer();
    const bool multiplayer = gGameOptions->mMultiplayer;
    // The combo replaces the name label in two cases: on the local row in multiplayer until its
    // player is ready, and for the server on other rows until the host is ready. A saved game
    // shows labels throughout.
    bool combo = game != kVHGameSavedGame && (server || entry.mIsLocal) &&
                 ((entry.mIsLocal && !entry.mIsReady && multiplayer) ||
                  (server && !host.mIsReady && !entry.mIsLocal));
    // A scenario narrows this further: the local row, computer-only slots and closed slots keep
    // the label.
    if (game == kVHGameScenario)
        combo =
            combo && !entry.mComputerOnly && !entry.mIsLocal && entry.mType != kVHSlotNotPlaying;
    const unsigned long s = static_cast<unsigned long>(entry.mSlot);
    ShowPair(form, kVHSetupTypeCombo + s, kVHSetupNameLabel + s, combo);
    UIComboBox* const box = ControlAs<UIComboBox>(form, kVHSetupTypeCombo + s);
    UITextLabel* const label = ControlAs<UITextLabel>(form, kVHSetupNameLabel + s);
    // In a saved game the colour of an open slot tells who held it: red if it was a human, yellow
    // otherwise. Other entries keep the colour they have.
    if (game == kVHGameSavedGame) {
        if (entry.mType == kVHSlotEmpty && label != nullptr)
            label->SetTextColor(entry.mOriginalType == kVHSlotHuman ? kRed : kYellow);
        return;
    }
    const GEColor& colour = entry.mType == kVHSlotObserver ? kGreen : kWhite;
    if (box != nullptr)
        box->SetTextColor(colour);
    if (label != nullptr)
        label->SetTextColor(colour);
}

void LobbyShowRowControls(unsigned long slot, long ready, long team, long color, long bonus)
{
    UIForm* const form = VHLobbyForm();
    if (form == nullptr || slot >= kVHSetupSlots)
        return;
    // Each column compares its code with 0 and 1 separately, so 2 hides both of its controls.
    Show(form, kVHSetupReadyPicture + slot, ready == 0);
    Show(form, kVHSetupReadyBox + slot, ready == 1);
    Show(form, kVHSetupTeamLabel + slot, team == 0);
    Show(form, kVHSetupTeamCombo + slot, team == 1);
    // The team combo has its change event just while the row is editable; with another code the
    // event is removed.
    VHLobbyBind(form, kVHSetupTeamCombo + slot, kUITriggerSelectionChanged,
                team == 1 ? new VHUIELEChangeTeam() : nullptr);
    Show(form, kVHSetupColorPatch + slot, color == 0);
    Show(form, kVHSetupColorButton + slot, color == 1);
    Show(form, kVHSetupBonusLabel + slot, bonus == 0);
    Show(form, kVHSetupBonusCombo + slot, bonus == 1);
}

void LobbyFillPlayerTypes(long menu, const VHGameOptionsPlayer& entry, UIComboBox* combo)
{
    // Kind 0 is refused along with kinds outside the table, so a combo is not emptied for a menu
    // without entries.
    if (combo == nullptr || menu <= 0 || menu >= kVHPlayerTypeMenus)
        return;
    combo->DeleteAllEntries();
    const TypeMenu& types = kTypeMenus[menu];
    for (unsigned long i = 0; i < types.mCount; ++i) {
        switch (types.mTypes[i]) {
        case kVHSlotHuman: combo->AppendLine(entry.mName); break;
        case kVHSlotObserver: combo->AppendLine(VHLobbyText(kObserveText, "OBSERVE")); break;
        case kVHSlotEmpty: combo->AppendLine(VHLobbyText(kOpenText, "Open")); break;
        case kVHSlotComputer: combo->AppendLine(VHLobbyText(kComputerText, "Computer")); break;
        default: combo->AppendLine(VHLobbyText(kClosedText, "Closed")); break;
        }
    }
    // New lines need a new selection, which is made without running the change event.
    LobbySelectPlayerType(menu, entry, combo);
}

void LobbySelectPlayerType(long menu, const VHGameOptionsPlayer& entry, UIComboBox* combo)
{
    if (combo == nullptr)
        return;
    const uint64_t type = entry.mType;
    int64_t line = 0;
    switch (menu) {
    case 1: line = type == kVHSlotEmpty ? 0 : type == kVHSlotComputer ? 1 : 2; break;
    case 2:
        // Relies on the numeric order of the slot types: apart from Computer, types above
        // kVHSlotEmpty go to the Closed line and types below it to the name line.
        line = type == kVHSlotComputer ? 2 : type == kVHSlotEmpty ? 1 : type > kVHSlotEmpty ? 3 : 0;
        break;
    // Anything but a human selects the observer line, because this menu has just those two.
    case 3: line = type == kVHSlotHuman ? 0 : 1; break;
    case 4: line = type == kVHSlotEmpty ? 0 : 1; break;
    case 5: line = type == kVHSlotEmpty ? 1 : type == kVHSlotComputer ? 2 : 0; break;
    default: return;
    }
    VHLobbySelectQuietly(combo, line);
}

void VHLobbySelectQuietly(UIComboBox* combo, int64_t line)
{
    if (combo == nullptr)
        return;
    UIEvent* const event = combo->GetTriggerEvent(kUITriggerSelectionChanged);
    // The added reference keeps the event alive between taking it off the combo and putting it
    // back.
    if (event != nullptr)
        event->Reference();
    // Detaching must come before the selection: with the event in place, a redraw could send the
    // value as if the user had picked it.
    combo->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
    combo->SetCurrentSelection(line);
    if (event != nullptr) {
        combo->SetTriggerEvent(kUITriggerSelectionChanged, event);
        event->Dereference();
    }
}

uint64_t PlayerTypeFromMenu(long index, long menu)
{
    if (menu <= 0 || menu >= kVHPlayerTypeMenus || index < 0 ||
        static_cast<unsigned long>(index) >= kTypeMenus[menu].mCount)
        return kVHPlayerTypeNone;
    return kTypeMenus[menu].mTypes[index];
}

// Trims or extends the end combo at its top so that it begins with the epoch chosen as the start.
// It changes just the lines that differ and does not select one; LobbyUpdateForm does that
// afterwards.
void LobbyUpdateEpochEnd()
{
    UIForm* const form = VHLobbyForm();
    UIComboBox* const start = ControlAs<UIComboBox>(form, kVHSetupEpochStartCombo);
    UIComboBox* const end = ControlAs<UIComboBox>(form, kVHSetupEpochEndCombo);
    if (start == nullptr || end == nullptr || start->GetCurrentSelection() < 0)
        return;
    // The start combo has one line more than the end combo. That last line, like anything beyond
    // it, counts as 0 and restores the whole end list.
    const long s = start->GetCurrentSelection() >= gEpochChoiceCount
                       ? 0
                       : static_cast<long>(start->GetCurrentSelection());
    // The first epoch still listed follows from the number of lines: with a count of 15 and 12
    // lines left, the list begins at epoch 3. A start of 5 then removes two lines.
    long first = gEpochChoiceCount - static_cast<long>(end->GetListBox()->GetLineCount());
    while (first < s && end->GetListBox()->GetLineCount() > 0) {
        end->DeleteLine(0);
        ++first;
    }
    while (first > s) {
        // Lowered before the insertion, since the epoch wanted is the one just before the current
        // first line. Going from 3 to 1 inserts 2 and then 1, each at the top.
        --first;
        end->InsertLine(EpochName(first), 0);
    }
}

void LobbySetPlayerEvents(UIForm* form, unsigned long slot)
{
    if (slot >= kVHSetupSlots)
        return;
    VHLobbyBind(form, kVHSetupTypeCombo + slot, kUITriggerSelectionChanged,
                new VHUIELEChangePlayerType());
    // The colour events start from the colour the row shows, so that the first click moves on
    // from it (a slot's default colour only while no entry is known).
    const uint64_t colour = gGameOptions != nullptr ? gGameOptions->mPlayers[slot].mColor
                                                    : kVHDefaultPlayerColors[slot];
    // Two separate objects are needed: they step in opposite directions, and each bind below uses
    // up one reference.
    auto* const next = new VHUIELEChangeColor(true, colour);
    auto* const previous = new VHUIELEChangeColor(false, colour);
    VHLobbyBind(form, kVHSetupColorButton + slot, kUITriggerClicked, next);
    VHLobbyBind(form, kVHSetupColorButton + slot, kUITriggerRightClicked, previous);
    VHLobbyBind(form, kVHSetupTeamCombo + slot, kUITriggerSelectionChanged,
                new VHUIELEChangeTeam());
    VHLobbyBind(form, kVHSetupReadyBox + slot, kUITriggerClicked, new VHUIELEChangeReady());
}

void LobbySetGameOptionEvents(UIForm* form)
{
    for (const VHLobbyOptionControl& option : VHLobbyOptionControls()) {
        // A box reports checking and unchecking through different triggers, and each gets its own
        // event because VHLobbyBind takes over the reference it is given.
        if (option.mBox) {
            VHLobbyBind(form, option.mControl, kUITriggerChecked, new VHUIELGameOption(option));
            VHLobbyBind(form, option.mControl, kUITriggerUnchecked, new VHUIELGameOption(option));
        } else {
            VHLobbyBind(form, option.mControl, kUITriggerSelectionChanged,
                        new VHUIELGameOption(option));
        }
    }
}

void LobbySetHostEvents(UIForm* form)
{
    // Starts at 1: the type combo of slot 0 is bound by LobbySetPlayerEvents when that slot is
    // local.
    for (unsigned long s = 1; s < kVHSetupSlots; ++s)
        VHLobbyBind(form, kVHSetupTypeCombo + s, kUITriggerSelectionChanged,
                    new VHUIELEChangePlayerType());
    // Starts at 0, because the server sets the bonus of its own row as well.
    for (unsigned long s = 0; s < kVHSetupSlots; ++s)
        VHLobbyBind(form, kVHSetupBonusCombo + s, kUITriggerSelectionChanged,
                    new VHUIELEChangeCitizenBonus());
}

namespace {

// The arrangement shared by the three open events.
enum class Setting
{
    kSinglePlayer,
    kHost,
    kClient
};

// The order matters: the controls are disabled, the combos filled, the buttons bound and the form
// arranged before LobbyRefresh draws the values and enables the controls again.
void Activate(UIForm* form, Setting setting)
{
    if (form == nullptr)
        return;
    if (UIEntityGroup* const group = form->GetEntityGroup(kEnabledGroup))
        group->Disable();
    LobbyOpen(form);
    VHLobbyBind(form, kVHSetupCancel, kUITriggerClicked, new VHUIELECancel());
    const bool single = setting == Setting::kSinglePlayer;
    // A client gets a null event, which also removes one left from an earlier opening as single
    // player or host. The chat box is treated the same way for a single player.
    VHLobbyBind(form, kVHSetupStart, kUITriggerClicked,
                setting == Setting::kClient ? nullptr : new VHUIELEStart());
    Show(form, kVHSetupStart, setting != Setting::kClient);
    VHLobbyBind(form, kVHSetupChatEdit, kUITriggerEnter, single ? nullptr : new VHUIELEChat());
    for (const unsigned long id :
         {kVHSetupChatEdit, kVHSetupChatList, kVHSetupLayoutFirst, kVHSetupLayoutSecond})
        Show(form, id, !single);
    if (!single) {
        form->SetFormKeyboardCapturedEvent(nullptr);
        form->SetTabStop(kVHSetupChatEdit);
        // LobbyShowGameOptions does not touch the cheat option in multiplayer, so its three
        // controls have to be hidden here.
        for (const unsigned long id :
             {kVHSetupCheatsBox, kVHSetupCheatsBox + kVHSetupBoxPictureOffset,
              kVHSetupCheatsBox + kVHSetupBoxTextOffset})
            Show(form, id, false);
    }
    if (UIBackground* const multi = form->GetBackgroundByID(kVHSetupMultiplayerBackground))
        multi->SetVisibility(!single);
    if (UIBackground* const own = form->GetBackgroundByID(kVHSetupSinglePlayerBackground))
        own->SetVisibility(single);
    Show(form, kVHSetupNotice, false);
    // The host asks its seated machines whether they are still there while the game is staged.
    if (setting == Setting::kHost)
        VHUIServices().StartConnectionChecks();
    // A machine that joined a game talks in the game's room, not in the service's chat room.
    if (setting == Setting::kClient && gQorNet != nullptr)
        gQorNet->LeaveRoom();
    // Comes last because it selects lines in the combos filled above and, through LobbyUpdateForm,
    // ends the disabled state.
    LobbyRefresh();
}

} // namespace

// The activation events accept a null form and then look the set-up form up by its id; if that
// fails too, Activate does nothing.
ESResult VHUIELEActivateSinglePlayer::ProcessEvent(UIForm* form, UIEntity*)
{
    Activate(form != nullptr ? form : VHLobbyForm(), Setting::kSinglePlayer);
    return keseOK;
}

ESResult VHUIELEActivateMultiPlayerServer::ProcessEvent(UIForm* form, UIEntity*)
{
    Activate(form != nullptr ? form : VHLobbyForm(), Setting::kHost);
    return keseOK;
}

ESResult VHUIELEActivateMultiPlayerClient::ProcessEvent(UIForm* form, UIEntity*)
{
    Activate(form != nullptr ? form : VHLobbyForm(), Setting::kClient);
    return keseOK;
}
