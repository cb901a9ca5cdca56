/*
 * Runs the game-setup screen: turns clicks, combo choices and typed text into changes of
 * gGameOptions and into messages for the other machines. A handler for a player's row first
 * derives the slot from the control's id and asks MayChange, then takes the write lock, stores the
 * value and sends it through VHLobbySend. Option controls share one handler, which picks its path
 * by the kind number in the VHLobbyOptionControls table. Booting a person takes two steps: the
 * type event parks the changed entry in sPendingBoot, and the answer to the question applies or
 * drops it. Starting goes through LobbyStartProblems, and loading is asked for only when that list
 * is empty.
 */
#include "VHUIELobbyEvents.h"

#include <ctime>
#include <memory>

#include "NEEngineMessages.h"
#include "NESynchronousCommunications.h"
#include "NESynchronousServer.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHLockHolds.h"
#include "VHMChatMessages.h"
#include "VHMLoadingMessages.h"
#include "VHMStagingMessages.h"
#include "VHPreferences.h"
#include "VHQorNet.h"
#include "VHPSaveGameHeader.h"
#include "VHRandomMap.h"
#include "VHSaveLoad.h"
#include "VHServer.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIELobbyFileDialog.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

namespace {

// These kinds need their own handling in OptionFromCombo; the other kinds go through StoredValue.
// The numbers must match the second column of VHLobbyOptionControls, because that value selects
// the case.
constexpr uint32_t kKindGameType = 0;
constexpr uint32_t kKindMapType = 2;
constexpr uint32_t kKindEpochStart = 4;
constexpr uint32_t kKindEpochEnd = 5;
constexpr uint32_t kKindUnitLimit = 6;
constexpr uint32_t kKindVariant = 8;
constexpr uint32_t kKindDifficulty = 9;
// Field numbers of a VHMPlayerInformation message: each tells which single part of a player entry
// the message carries.
constexpr uint32_t kFieldType = 0;
constexpr uint32_t kFieldColor = 2;
constexpr uint32_t kFieldTeam = 3;
constexpr uint32_t kFieldBonus = 4;
constexpr uint32_t kFieldReady = 5;
constexpr uint64_t kUnitLimitStep = 50;
constexpr uint64_t kColors = 16;
constexpr uint8_t kEveryMachine = 255;
constexpr uint8_t kHostMachine = 254;

constexpr long kColorTakenText = 10003;
constexpr long kBootText = 10006;
constexpr long kOnePlayerText = 10009;
constexpr long kSameColorText = 10016;
constexpr long kNotReadyText = 10041;
constexpr long kTransfersText = 10052;
constexpr long kNoHumanText = 10058;
constexpr long kAddComputerText = 10063;
constexpr long kSameTeamText = 30411;

// Holds a copy of the person's entry with the new type already filled in, while the stored entry
// keeps the old one. Both answers move it out, so it is null again afterwards; a newer question
// replaces an unanswered one.
std::unique_ptr<VHGameOptionsPlayer> sPendingBoot;

// The player slot of a row's control: the control's id less its column's first control.
unsigned long SlotOf(UIEntity* entity, unsigned long column)
{
    const UIControl* const control = dynamic_cast<UIControl*>(entity);
    // Anything that is not a control of the column yields kVHSetupSlots, one past the last slot,
    // which MayChange refuses. An id of column + 3 gives slot 3.
    if (control == nullptr || control->GetID() < column)
        return kVHSetupSlots;
    return static_cast<unsigned long>(control->GetID() - column);
}

int64_t LineOf(UIEntity* entity)
{
    const UIComboBox* const combo = dynamic_cast<UIComboBox*>(entity);
    // The -1 for an entity that is no combo box falls under the same negative-line test that
    // callers use for a combo without a usable selection.
    return combo != nullptr ? combo->GetCurrentSelection() : -1;
}

bool IsActive(const VHGameOptionsPlayer& entry)
{
    // Observers and empty seats do not count as active, so they neither help reach the two players
    // a game needs nor take part in the team comparison.
    return entry.mType == kVHSlotComputer || entry.mType == kVHSlotHuman;
}

// A client changes only its own entry; the host any.
bool MayChange(unsigned long slot)
{
    // The range test comes first because the slot is used as an index below. The read hold ends on
    // return, so callers take their write lock only after this check.
    if (slot >= kVHSetupSlots || gGameOptions == nullptr)
        return false;
    if (VHLobbyIsServer())
        return true;
    // The client's network thread rewrites the entries under the options' lock.
    const VHReadHold hold(gGameOptions->mLock);
    return gGameOptions->mPlayers[slot].mIsLocal;
}

void SendPlayer(uint32_t field, uint64_t slot, uint64_t value)
{
    // Carries one field of one entry, not the whole entry. Callers have already stored the value
    // in gGameOptions, so this only passes it on.
    VHLobbySend(new VHMPlayerInformation(field, static_cast<uint32_t>(slot),
                                         static_cast<uint32_t>(value), 0.0f));
}

void ShowMessage(const UWideString& text)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, 1, VHLobbyForm(), nullptr, false);
}

// The option's stored value in the terms of its control's line or state.
uint64_t StoredValue(const VHGameOptions& options, uint32_t kind)
{
    // Kinds 0, 2, 4, 5 and 6 have no case because their control lines are not the stored value
    // itself; OptionFromCombo compares those on its own. A new kind that relies on the plain
    // comparison needs a case here, or it would be compared with 0.
    switch (kind) {
    case 1: return options.mMapSize;
    case 3: return options.mStartingResources;
    case 7: return options.mWondersForVictory;
    case 8: return options.mGameVariant;
    case 9: return options.mDifficultyLevel;
    case 10: return options.mGameSpeed;
    case 11: return options.mRecordGame;
    case 12: return options.mAllowCustomCivs;
    case 13: return options.mRevealMap;
    case 14: return options.mLockTeams;
    case 15: return options.mLockSpeed;
    case 16: return options.mCheatCodes;
    case 17: return options.mVictoryAllowed;
    default: return 0;
    }
}

// The index in gGameVariants of the (line + 1)-th selectable variant; none past the last.
bool SelectableVariant(int64_t line, uint64_t& index)
{
    int64_t seen = -1;
    for (size_t i = 0; i < gGameVariants.size(); ++i) {
        if (gGameVariants[i]->mSelectable != 0 && ++seen == line) {
            index = i;
            return true;
        }
    }
    return false;
}

// Stores and sends one option change.
void ChangeOption(uint32_t kind, uint64_t value, const UWideString& text = UWideString())
{
    // The message changes the local options itself, so what is stored is exactly what is sent. The
    // caller holds the write lock and has checked gGameOptions; after VHLobbySend the message
    // belongs to the communications side and must not be touched.
    auto* const message = new VHMGameOptions(kind, static_cast<uint32_t>(value), text);
    message->Apply(*gGameOptions);
    VHLobbySend(message);
}

void RedrawAll()
{
    const VHGameOptionsPlayer host = gGameOptions->mPlayers[0];
    LobbyShowGameOptions(*gGameOptions, host);
    for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers)
        LobbyShowPlayer(entry, host, kVHLobbyShowAll);
}

void OptionFromCombo(const VHLobbyOptionControl& option, int64_t line)
{
    VHGameOptions& options = *gGameOptions;
    // ProcessEvent lets only lines of 0 or more through, so the cast to unsigned keeps the value.
    const uint64_t value = static_cast<uint64_t>(line);
    switch (option.mKind) {
    case kKindGameType:
        // A saved game or scenario is chosen in the file dialog, which sends the type once a
        // file has been accepted.
        if (line == 1 || line == 2) {
            VHLobbyChooseFile(VHLobbyForm(), line == 2);
            return;
        }
        // Choosing the random map again changes nothing. Coming from a saved game or scenario, the
        // option block and all player rows are drawn anew, not just the type control.
        if (line == 0 && options.mGameType != kVHGameRandomMap) {
            ChangeOption(kKindGameType, kVHGameRandomMap);
            RedrawAll();
        }
        return;
    case kKindMapType: {
        // The options store the map type as a generator name while the combo gives a number, so
        // the stored name is looked up before comparing. A name that is not found counts as a
        // change, and the message carries both number and name.
        unsigned long current = 0;
        if (VHRMFindGeneratorIgnoringCase(options.mMapType, current) == keseOK && current == value)
            return;
        ChangeOption(kKindMapType, value, VHRMGetGeneratorName(static_cast<unsigned long>(value)));
        return;
    }
    case kKindEpochStart: {
        if (options.mStartingEpoch == line)
            return;
        LobbyUpdateEpochEnd();
        ChangeOption(kKindEpochStart, value);
        // Keeps the ending epoch from lying before the starting one: with start 5 chosen and end 3
        // stored, the end is raised to 5 by a second message. A line at or past gEpochChoiceCount
        // is no fixed epoch and counts as 0 here, so a valid end stays.
        const int64_t first = line < gEpochChoiceCount ? line : 0;
        if (options.mEndingEpoch < first)
            ChangeOption(kKindEpochEnd, static_cast<uint64_t>(first));
        return;
    }
    case kKindEpochEnd: {
        const int64_t start =
            options.mStartingEpoch >= gEpochChoiceCount ? 0 : options.mStartingEpoch;
        const int64_t end = line + start;
        if (options.mEndingEpoch != end)
            ChangeOption(kKindEpochEnd, static_cast<uint64_t>(end));
        return;
    }
    case kKindUnitLimit: {
        const long minimum = VHLobbyMinimumUnitLimit();
        if ((static_cast<long>(options.mUnitLimit) - minimum) / static_cast<long>(kUnitLimitStep) ==
            line)
            return;
        ChangeOption(kKindUnitLimit, static_cast<uint64_t>(minimum) + kUnitLimitStep * value);
        return;
    }
    case kKindVariant: {
        // The combo lists only selectable variants while the option holds an index into the full
        // gGameVariants, hence the translation. A line without a variant leaves the option as it
        // is.
        uint64_t index = 0;
        if (SelectableVariant(line, index) && index != options.mGameVariant)
            ChangeOption(kKindVariant, index);
        return;
    }
    default:
        if (StoredValue(options, option.mKind) == value)
            return;
        ChangeOption(option.mKind, value);
        // The difficulty is also kept outside the running options: in the preferences and, when it
        // exists, in gLobbyGameOptions.
        if (option.mKind == kKindDifficulty) {
            gGamePreferences.mSettings.mComputerDifficulty = static_cast<long>(value);
            if (gLobbyGameOptions != nullptr)
                gLobbyGameOptions->mDifficultyLevel = value;
        }
        return;
    }
}

// The chosen saved game's or scenario's problems: a file the data path does not have, a header
// that cannot be read, or options whose players do not all fit the room (each text followed by a
// line break, shown together).
void FileProblems(const VHGameOptions& options, std::vector<UWideString>& problems)
{
    std::unique_ptr<FSFileSpec> file;
    VHPSaveGameHeader header;
    UWideString problem;
    // A header that could not be accepted ends the check with that one problem, since there are no
    // saved options to compare with the room.
    if (VHLobbyReadFileHeader(UString(options.mMapType.GetText()),
                              options.mGameType == kVHGameScenario, header, file,
                              problem) != kVHFileAccepted) {
        problems.push_back(problem);
        return;
    }
    if (file->GetIsOpen())
        file->Close();
    std::vector<UWideString> messages;
    // One player is taken off the header's count, so 5 players give 4 seats. The test for 0 keeps
    // an empty count from turning into a huge unsigned number.
    const unsigned long seats = header.mNumberOfPlayers > 0 ? header.mNumberOfPlayers - 1 : 0;
    if (!VHCheckSavedGameOptions(header.mGameOptions, options, true, messages, seats))
        problems.push_back(VHLobbyJoinLines(messages));
}

} // namespace

void VHLobbySend(NEMessage* message)
{
    // Takes over the caller's reference: callers pass a freshly created message and never release
    // it themselves. Null is ignored, and without a communications object the message is released
    // here.
    if (message == nullptr)
        return;
    if (gCommunications == nullptr) {
        message->Dereference();
        return;
    }
    // Every machine redraws what a staging message changed when it executes it, but the host
    // skips its own echo (it applied the change when it made it): the host asks for the same
    // redraw here, or a label of the option block or of a row would keep the old value.
    unsigned long redraw = 0;
    // The slot and field are copied out before the message is handed over, because it must not be
    // read after that. For option messages both stay 0.
    uintptr_t slot = 0;
    uintptr_t what = 0;
    if (gCommunications->IsServer()) {
        if (dynamic_cast<const VHMGameOptions*>(message) != nullptr ||
            dynamic_cast<const VHMFullGameOptions*>(message) != nullptr) {
            redraw = kVHUIMLobbyUpdateGameOptions;
        } else if (const auto* field = dynamic_cast<const VHMPlayerInformation*>(message)) {
            redraw = kVHUIMLobbyUpdatePlayer;
            slot = field->mLobbySlot;
            what = field->mField;
        }
    }
    gCommunications->ProcessGuaranteedLocalUserInput(message, kEveryMachine);
    if (redraw != 0 && gUserInterface != nullptr)
        gUserInterface->Post(redraw, slot, what);
}

const std::vector<VHLobbyOptionControl>& VHLobbyOptionControls()
{
    // Built once, at the first call. The kind decides which option is written and mBox whether a
    // tick or a line is read; the class name has no say in it. The custom-civs box, for example,
    // writes mAllowCustomCivs through kind 12, whatever its class is called.
    static const std::vector<VHLobbyOptionControl> sControls = {
        {kVHSetupGameTypeCombo, 0, false, "VHUIELEGameType"},
        {kVHSetupMapSizeCombo, 1, false, "VHUIELEGameMapSize"},
        {kVHSetupMapTypeCombo, 2, false, "VHUIELEGameMapType"},
        {kVHSetupResourcesCombo, 3, false, "VHUIELEGameResources"},
        {kVHSetupEpochStartCombo, 4, false, "VHUIELEGameEpochStart"},
        {kVHSetupEpochEndCombo, 5, false, "VHUIELEEpochEnd"},
        {kVHSetupUnitLimitCombo, 6, false, "VHUIELEGameUnitLimit"},
        {kVHSetupWondersCombo, 7, false, "VHUIELEGameWondersForVictory"},
        {kVHSetupVariantCombo, 8, false, "VHUIELEGameVariant"},
        {kVHSetupDifficultyCombo, 9, false, "VHUIELEGameDifficulty"},
        {kVHSetupSpeedCombo, 10, false, "VHUIELEGameSpeed"},
        {kVHSetupRecordBox, 11, true, "VHUIELEGameRecordGames"},
        {kVHSetupRevealBox, 13, true, "VHUIELEGameRevealMap"},
        {kVHSetupCustomCivsBox, 12, true, "VHUIELEGameTeamIslands"},
        {kVHSetupLockTeamsBox, 14, true, "VHUIELEGameLockTeams"},
        {kVHSetupLockSpeedBox, 15, true, "VHUIELEGameLockSpeed"},
        {kVHSetupCheatsBox, 16, true, "VHUIELEGameCheatCodes"},
        {kVHSetupVictoryBox, 17, true, "VHUIELEChangeVictory"},
    };
    return sControls;
}

ESResult VHUIELGameOption::ProcessEvent(UIForm*, UIEntity* entity)
{
    if (gGameOptions == nullptr)
        return keseOK;
    // Held across comparing, storing and sending, so no other thread can change the option between
    // the test and the write.
    const VHWriteHold hold(gGameOptions->mLock);
    if (mOption.mBox) {
        const UIControl* const box = dynamic_cast<UIControl*>(entity);
        if (box == nullptr)
            return keseOK;
        const uint64_t checked = box->GetChecked() ? 1 : 0;
        // Sending only on a difference means that a control set to the value already stored causes
        // no message.
        if (StoredValue(*gGameOptions, mOption.mKind) != checked)
            ChangeOption(mOption.mKind, checked);
        return keseOK;
    }
    const int64_t line = LineOf(entity);
    if (line >= 0)
        OptionFromCombo(mOption, line);
    return keseOK;
}

ESResult VHUIELEChangePlayerType::ProcessEvent(UIForm* form, UIEntity* entity)
{
    const unsigned long slot = SlotOf(entity, kVHSetupTypeCombo);
    const int64_t line = LineOf(entity);
    if (!MayChange(slot) || line < 0)
        return keseOK;
    const VHWriteHold hold(gGameOptions->mLock);
    // Works on a copy, so the early returns below, including the one for the boot question, leave
    // the stored entry untouched.
    VHGameOptionsPlayer entry = gGameOptions->mPlayers[slot];
    const VHGameOptionsPlayer& host = gGameOptions->mPlayers[0];
    if (VHLobbyIsServer() && !entry.mIsLocal) {
        // What a line means depends on the menu this row currently shows, so the same line can
        // give different types in different rows.
        const uint64_t type =
            PlayerTypeFromMenu(static_cast<long>(line), VHLobbyPlayerTypeMenu(slot));
        if (type == entry.mType || type == kVHPlayerTypeNone)
            return keseOK;
        if (VHLobbyIsPerson(entry)) {
            // A seated person is booted only once the host has answered the question.
            sPendingBoot = std::make_unique<VHGameOptionsPlayer>(entry);
            sPendingBoot->mType = type;
            if (gUIManager != nullptr)
                gUIManager->DisplayQuestion(VHLobbyText(kBootText, "Boot this Player"), 1, form,
                                            &LobbyOnPlayerTypeYes, &LobbyOnPlayerTypeNo);
            return keseOK;
        }
        // Nobody is seated here, so the new type applies at once without a question.
        entry.mType = type;
    } else if (entry.mType == kVHSlotHuman && line == 1) {
        entry.mType = kVHSlotObserver;
    } else if (entry.mType == kVHSlotObserver && line == 0) {
        entry.mType = kVHSlotHuman;
    } else {
        return keseOK;
    }
    gGameOptions->mPlayers[entry.mSlot < kVHSetupSlots ? entry.mSlot : slot] = entry;
    LobbyShowPlayer(entry, host, kVHLobbyShowType);
    SendPlayer(kFieldType, slot, entry.mType);
    return keseOK;
}

ESResult VHUIELEChangeReady::ProcessEvent(UIForm* form, UIEntity* entity)
{
    const unsigned long slot = SlotOf(entity, kVHSetupReadyBox);
    UICheckBox* const box = dynamic_cast<UICheckBox*>(entity);
    if (!MayChange(slot) || box == nullptr)
        return keseOK;
    const VHWriteHold hold(gGameOptions->mLock);
    VHGameOptions& options = *gGameOptions;
    const bool checked = box->GetChecked();
    VHGameOptionsPlayer& entry = options.mPlayers[slot];
    if (checked == entry.mIsReady)
        return keseOK;
    // Checked only when ticking, and only for random maps. The entry's own colour is already
    // stored and counts as one, so the test fails from the second human on. Unticking the box
    // brings it back to the stored state, and nothing is sent.
    if (checked && options.mGameType == kVHGameRandomMap && !LobbyIsColorUnique(entry.mColor)) {
        ShowMessage(VHLobbyText(kColorTakenText, "Player color already selected. \nPlease "
                                                 "choose a different color."));
        box->SetChecked(false);
        return keseOK;
    }
    if (!VHLobbyIsServer()) {
        entry.mIsReady = checked;
        SendPlayer(kFieldReady, slot, checked ? 1 : 0);
        LobbyShowPlayer(entry, options.mPlayers[0], kVHLobbyShowAll);
    } else {
        // The host's tick speaks for its own entry and for the computers, which have no machine of
        // their own to answer. Other persons keep their own ready state.
        for (VHGameOptionsPlayer& each : options.mPlayers) {
            if (!each.mIsLocal && each.mType != kVHSlotComputer)
                continue;
            each.mIsReady = checked;
            SendPlayer(kFieldReady, each.mSlot, checked ? 1 : 0);
        }
        const VHGameOptionsPlayer host = options.mPlayers[0];
        for (unsigned long s = 1; s < kVHSetupSlots; ++s)
            LobbyShowPlayer(options.mPlayers[s], host, kVHLobbyShowAll);
        LobbyShowPlayer(host, host, kVHLobbyShowAll);
        LobbyShowGameOptions(options, host);
    }
    // Cancel is hidden while the player is ready and comes back when the tick is taken away.
    if (UIControl* const cancel = form != nullptr ? form->GetControl(kVHSetupCancel) : nullptr)
        cancel->SetDisplayMode(checked ? 0 : 1);
    return keseOK;
}

ESResult VHUIELEChangeColor::ProcessEvent(UIForm*, UIEntity* entity)
{
    const unsigned long slot = SlotOf(entity, kVHSetupColorButton);
    UIControl* const button = dynamic_cast<UIControl*>(entity);
    if (!MayChange(slot) || button == nullptr)
        return keseOK;
    // Stays within 0 to 15 in both directions: next from 15 gives 16 % 16 = 0, previous from 0
    // gives 15 % 16 = 15. Colours in use by others are not skipped; the ready event and the start
    // check deal with duplicates.
    mColor = mNext ? (mColor + 1) % kColors : (mColor + kColors - 1) % kColors;
    button->SetBgColor(VHGetPlayerColor(static_cast<unsigned long>(mColor)));
    {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mPlayers[slot].mColor = mColor;
        SendPlayer(kFieldColor, slot, mColor);
    }
    // The left and right click are two event objects, each with its own mColor, so the new colour
    // is copied to the other. Otherwise, with both at 3, a left click to 4 followed by a right
    // click would land on 2 instead of 3.
    const uint64_t other = mNext ? kUITriggerRightClicked : kUITriggerClicked;
    if (auto* const partner = dynamic_cast<VHUIELEChangeColor*>(button->GetTriggerEvent(other)))
        partner->mColor = mColor;
    return keseOK;
}

ESResult VHUIELEChangeTeam::ProcessEvent(UIForm*, UIEntity* entity)
{
    const unsigned long slot = SlotOf(entity, kVHSetupTeamCombo);
    const int64_t line = LineOf(entity);
    if (!MayChange(slot) || line < 0)
        return keseOK;
    const VHWriteHold hold(gGameOptions->mLock);
    gGameOptions->mPlayers[slot].mTeam = static_cast<uint64_t>(line);
    SendPlayer(kFieldTeam, slot, static_cast<uint64_t>(line));
    return keseOK;
}

ESResult VHUIELEChangeCitizenBonus::ProcessEvent(UIForm*, UIEntity* entity)
{
    const unsigned long slot = SlotOf(entity, kVHSetupBonusCombo);
    const int64_t line = LineOf(entity);
    // The bonus is the host's to set.
    if (!VHLobbyIsServer() || !MayChange(slot) || line < 0)
        return keseOK;
    const VHWriteHold hold(gGameOptions->mLock);
    const uint64_t bonus = static_cast<uint64_t>(line) + 1;
    if (gGameOptions->mPlayers[slot].mCitizenBonus == bonus)
        return keseOK;
    gGameOptions->mPlayers[slot].mCitizenBonus = bonus;
    SendPlayer(kFieldBonus, slot, bonus);
    return keseOK;
}

ESResult VHUIELEChat::ProcessEvent(UIForm*, UIEntity* entity)
{
    UIEditBox* const box = dynamic_cast<UIEditBox*>(entity);
    if (box == nullptr)
        return keseOK;
    const UWideString typed = box->GetText();
    if (!typed.IsEmpty()) {
        // The sender is this machine's own entry, whatever the box holds.
        UWideString sender = mSenderName;
        if (gGameOptions != nullptr) {
            const VHReadHold hold(gGameOptions->mLock);
            for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
                if (entry.mIsLocal) {
                    sender = entry.mName;
                    break;
                }
            }
        }
        VHLobbySend(new VHMChat(sender + ": " + typed));
    }
    box->SetText(UWideString());
    return keseOK;
}

ESResult VHUIELECancel::ProcessEvent(UIForm*, UIEntity*)
{
    // Back in the online service: its game list is emptied and its chat room joined again; the
    // set-up stays while the room cannot be joined.
    if (gQorNet != nullptr) {
        gQorNet->ClearGameList();
        // Rejoining comes before the session is ended, so a failure here leaves the game
        // connection and the form as they were.
        if (!gQorNet->RejoinRoom())
            return keseOK;
    }
    if (gCommunications != nullptr) {
        // The server ends the session by booting its own machine number; a client only reports
        // that it disconnects.
        if (gCommunications->IsServer()) {
            if (auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications))
                server->BootPlayer(kHostMachine, false, false);
        } else {
            gCommunications->ProcessLocalUserInput(new NEMClientDisconnectionNotification(),
                                                   kEveryMachine);
        }
    }
    if (gUserInterface != nullptr)
        gUserInterface->CloseForm(nullptr);
    return keseOK;
}

ESResult VHUIELEStart::ProcessEvent(UIForm* form, UIEntity*)
{
    // LobbyCheckStart takes the read lock itself and has already shown the reasons when it returns
    // false, so it must be called without the lock held.
    if (gGameOptions == nullptr || !LobbyCheckStart())
        return keseOK;
    if (gQorNet != nullptr) {
        // The advertised game takes no more joiners: n persons in m seats (persons and open).
        unsigned long persons = 0;
        unsigned long seats = 0;
        {
            const VHReadHold hold(gGameOptions->mLock);
            for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
                persons += VHLobbyIsPerson(entry) ? 1 : 0;
                seats += VHLobbyIsPerson(entry) || entry.mType == kVHSlotEmpty ? 1 : 0;
            }
        }
        gQorNet->CloseAdvertisedGame(persons, seats);
    }
    if (auto* const server = dynamic_cast<VHServer*>(gCommunications)) {
        // The host's start: no more joiners, the connection check and transfers ended, and every
        // machine asked to load with the number of persons and a seed; the options remembered.
        server->StartLoading();
    } else if (gCommunications != nullptr && gCommunications->IsServer()) {
        uint8_t persons = 0;
        {
            const VHReadHold hold(gGameOptions->mLock);
            for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers)
                persons = static_cast<uint8_t>(persons + (VHLobbyIsPerson(entry) ? 1 : 0));
            gGamePreferences.SetLastGameOptions(*gGameOptions);
        }
        // The seed is taken from the clock once and travels in the message, so all machines load
        // with the same number.
        VHLobbySend(new VHMStartLoading(persons, static_cast<uint32_t>(std::time(nullptr))));
    }
    // Hidden once loading has been asked for, so a second click cannot ask again.
    if (UIControl* const start = form != nullptr ? form->GetControl(kVHSetupStart) : nullptr)
        start->SetDisplayMode(0);
    return keseOK;
}

std::vector<UWideString> LobbyStartProblems(const VHGameOptions& options, bool* hideTransfers)
{
    // The checks run in stages, and a failed stage usually returns before the next, so the player
    // sees the first thing to mend and not its consequences. Saved games and scenarios are checked
    // against their file instead of by player count, colour and team.
    std::vector<UWideString> problems;
    const bool file = options.mGameType == kVHGameSavedGame || options.mGameType == kVHGameScenario;
    if (hideTransfers != nullptr)
        *hideTransfers = false;
    if (file) {
        FileProblems(options, problems);
        if (!problems.empty()) {
            if (hideTransfers != nullptr)
                *hideTransfers = true;
            return problems;
        }
    } else {
        unsigned long active = 0;
        unsigned long humans = 0;
        for (const VHGameOptionsPlayer& entry : options.mPlayers) {
            active += IsActive(entry) ? 1 : 0;
            humans += entry.mType == kVHSlotHuman ? 1 : 0;
        }
        // The two texts exclude each other: a missing human is reported only when there are enough
        // active players. One observer with two computers gives active 2 and humans 0, hence the
        // second text.
        if (active < 2)
            problems.push_back(
                options.mMultiplayer
                    ? VHLobbyText(kOnePlayerText,
                                  "You can't play a game with only one player.  Please add "
                                  "another player or put at least one player in non-observer "
                                  "mode.")
                    : VHLobbyText(kAddComputerText, "You can't play a game with only one "
                                                    "player.  Please add a computer player."));
        else if (humans == 0)
            problems.push_back(
                VHLobbyText(kNoHumanText, "You need at least 1 Human Player to play a game"));
        for (unsigned long s = 0; s < kVHSetupSlots; ++s) {
            const VHGameOptionsPlayer& entry = options.mPlayers[s];
            if (entry.mType != kVHSlotHuman)
                continue;
            // Looks only at earlier slots, so a pair is found once, at its later member, and the
            // break limits each entry to one text.
            for (unsigned long earlier = 0; earlier < s; ++earlier) {
                if (options.mPlayers[earlier].mType == kVHSlotHuman &&
                    options.mPlayers[earlier].mColor == entry.mColor) {
                    problems.push_back(
                        VHLobbyText(kSameColorText, "One or more players have the same color!"));
                    break;
                }
            }
        }
        // The team test below relies on at least two active players; with the host alone, all
        // would trivially be on the same team.
        if (!problems.empty())
            return problems;
        const VHGameOptionsPlayer& host = options.mPlayers[0];
        // Only active entries are compared with the host. With the host and two others on team 2
        // the start is refused; one active player on team 0 is enough to allow it.
        if (host.mTeam != 0) {
            bool allSame = true;
            for (unsigned long s = 1; s < kVHSetupSlots; ++s) {
                const VHGameOptionsPlayer& entry = options.mPlayers[s];
                if (IsActive(entry) && entry.mTeam != host.mTeam)
                    allSame = false;
            }
            if (allSame) {
                problems.push_back(
                    VHLobbyText(kSameTeamText, "All players can't be on the same team!"));
                return problems;
            }
        }
    }
    // Single-player set-ups need no ready ticks. The first person who is not ready ends the check,
    // so the text appears once however many are missing.
    if (options.mMultiplayer) {
        for (const VHGameOptionsPlayer& entry : options.mPlayers) {
            if (VHLobbyIsPerson(entry) && !entry.mIsReady) {
                problems.push_back(
                    VHLobbyText(kNotReadyText, "Can't start a game until all players are ready."));
                if (hideTransfers != nullptr)
                    *hideTransfers = file;
                return problems;
            }
        }
    }
    // Slot 0 is the host, which needs no transfer, so the search starts at 1. A transfer id other
    // than 0 blocks the start.
    for (unsigned long s = 1; s < kVHSetupSlots; ++s) {
        const VHGameOptionsPlayer& entry = options.mPlayers[s];
        if (VHLobbyIsPerson(entry) && entry.mTransferId != 0) {
            problems.push_back(VHLobbyText(kTransfersText, "You can't start the game until all "
                                                           "save files have been transferred."));
            break;
        }
    }
    return problems;
}

bool LobbyCheckStart()
{
    if (gGameOptions == nullptr)
        return false;
    std::vector<UWideString> problems;
    bool hideTransfers = false;
    {
        // The texts are gathered under the lock and shown after its release, so the options are
        // not held while message boxes are put up.
        const VHReadHold hold(gGameOptions->mLock);
        problems = LobbyStartProblems(*gGameOptions, &hideTransfers);
    }
    if (hideTransfers) {
        UIForm* const form = VHLobbyForm();
        for (unsigned long s = 1; s < kVHSetupSlots; ++s) {
            if (UIControl* const label =
                    form != nullptr ? form->GetControl(kVHSetupTransferLabel + s) : nullptr)
                label->SetDisplayMode(0);
        }
    }
    for (const UWideString& text : problems)
        ShowMessage(text);
    return problems.empty();
}

bool LobbyIsColorUnique(uint64_t color)
{
    if (gGameOptions == nullptr)
        return true;
    // Counts the asking player's own entry too, so one match is still unique. Only humans count.
    // No lock is taken here; the ready event calls this with the write lock held.
    unsigned long count = 0;
    for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers)
        count += entry.mType == kVHSlotHuman && entry.mColor == color ? 1 : 0;
    return count < 2;
}

void LobbyOnPlayerTypeYes(UIForm*)
{
    // Moved out before anything is tested, so the question is settled even on an early return and
    // a second answer finds nothing to do.
    std::unique_ptr<VHGameOptionsPlayer> entry = std::move(sPendingBoot);
    if (entry == nullptr || gGameOptions == nullptr || entry->mSlot >= kVHSetupSlots)
        return;
    const VHWriteHold hold(gGameOptions->mLock);
    // The seat is cleared of what belonged to the booted person; only the type chosen before the
    // question is kept as it is.
    entry->mIsReady = false;
    const uint64_t bonus = VHLobbyDefaultCitizenBonus();
    entry->mCitizenBonus = bonus != 0 ? bonus : 1;
    entry->mName = UWideString();
    entry->mPing = 0.0f;
    entry->mTeam = 0;
    if (auto* const server = dynamic_cast<VHServer*>(gCommunications))
        server->RefuseClient(*entry);
    // The advertised game loses the booted player unless a computer takes the seat, and the
    // seat itself when it is closed.
    if (gQorNet != nullptr)
        gQorNet->ChangeAdvertisedGame(entry->mType == kVHSlotComputer ? 0 : -1,
                                      entry->mType == kVHSlotNotPlaying ? -1 : 0);
    gGameOptions->mPlayers[entry->mSlot] = *entry;
}

void LobbyOnPlayerTypeNo(UIForm*)
{
    std::unique_ptr<VHGameOptionsPlayer> entry = std::move(sPendingBoot);
    if (entry == nullptr || entry->mSlot >= kVHSetupSlots)
        return;
    UIForm* const form = VHLobbyForm();
    auto* const combo = form != nullptr
                            ? dynamic_cast<UIComboBox*>(form->GetControl(
                                  kVHSetupTypeCombo + static_cast<unsigned long>(entry->mSlot)))
                            : nullptr;
    VHLobbySelectQuietly(combo, 0);
}

const VHGameOptionsPlayer* VHLobbyPendingBoot()
{
    // The pointer stays owned by sPendingBoot and is valid only until the question is answered or
    // another one replaces it.
    return sPendingBoot.get();
}
