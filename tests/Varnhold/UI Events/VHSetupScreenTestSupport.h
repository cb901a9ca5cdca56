// The screens of the single-player road made in code: the single-player screen (form 6) with its
// name box, the game-setup screen (form 26) with a control of the right kind in every numbered
// slot, and the loading screen (form 23) with its name labels and bars; a communications object
// that records every message handed to it ("O kind value text" for an option, "P field slot
// value" for a player field, else the message's type) and whose role a test sets; and a fixture
// that installs them with fresh game options and runs the triggers the controls queued.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NEEngineMessages.h"
#include "NESynchronousCommunications.h"
#include "UIBackground.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIDualButton.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UIManager.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "VHGameOptions.h"
#include "VHMChatMessages.h"
#include "VHMLoadingMessages.h"
#include "VHMStagingMessages.h"
#include "VHUICPing.h"
#include "VHUIELobbyControls.h"
#include "VHUIFError.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

// Runs the triggers the controls queued on the manager (dropping them when `run` is false).
inline void VHRunQueuedTriggers(UIManager* manager, bool run = true)
{
    // A null manager, a missing queue or one of another class all give null, and the call then
    // does nothing.
    auto* const queue = manager != nullptr
                            ? dynamic_cast<UILockedTriggerQueue*>(manager->GetTriggerQueue())
                            : nullptr;
    UIEventTrigger trigger;
    // Triggers that a running event queues are taken in the same loop, so the call ends with the
    // queue empty.
    while (queue != nullptr && queue->TakeTrigger(trigger)) {
        if (run)
            trigger.mEvent->ProcessEvent(trigger.mForm, trigger.mEntity);
        // The reference that came with the trigger is dropped whether the event ran or not.
        trigger.mEvent->Dereference();
    }
}

// The text of the message box that the interface's next pass brings up, which is then closed
// with its first button; empty when none comes up.
inline std::string VHTakeMessageBox(VHUserInterface& ui, UIManager& manager)
{
    // A message box does not appear when it is asked for but in this pass, so the top form is
    // looked at afterwards.
    ui.RunPass();
    auto* const box = dynamic_cast<VHUIFError*>(manager.GetTopForm());
    // A box with no text would give the same empty answer as no box at all.
    if (box == nullptr)
        return "";
    // The text is copied before the button is pressed, because the box may not survive its
    // closing.
    const std::string text = box->GetText().GetText();
    box->Press(0);
    // The second pass completes the closing, so the next call does not find the same box again.
    ui.RunPass();
    return text;
}

// Takes the place of the network for the setup screens: each message sent as local input becomes
// one line in mSent and goes no further. A test sets the role through mIsServer, sends by working
// the controls, and compares the lines in order.
class VHRecordingCommunications : public NESynchronousCommunications
{
public:
    explicit VHRecordingCommunications(bool isServer)
        : NESynchronousCommunications(0), mIsServer(isServer)
    {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return !mIsServer; }
    bool IsServer() override { return mIsServer; }
    // Guaranteed and ordinary input are recorded alike, so a line does not tell which way was
    // used.
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        Record(message);
        return keseOK;
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t) override
    {
        Record(message);
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}

    // Writes the message down and then drops the sender's reference, so the message may be gone on
    // return. It must not be null, as the last branch and Dereference use it unchecked.
    void Record(NEMessage* message)
    {
        if (const auto* option = dynamic_cast<const VHMGameOptions*>(message)) {
            std::string line =
                "O " + std::to_string(option->mOptionId) + " " + std::to_string(option->mValue);
            // The text is added only when there is one, so option 5 with value 1 gives "O 5 1",
            // and with the text "Ann" it gives "O 5 1 Ann".
            if (!option->mText.IsEmpty())
                line += std::string(" ") + option->mText.GetText();
            mSent.push_back(line);
        } else if (const auto* field = dynamic_cast<const VHMPlayerInformation*>(message)) {
            mSent.push_back("P " + std::to_string(field->mField) + " " +
                            std::to_string(field->mLobbySlot) + " " +
                            std::to_string(field->mValue));
        } else if (const auto* start = dynamic_cast<const VHMStartLoading*>(message)) {
            // The number of humans comes first, then the seed, so an expected line needs a known
            // seed.
            mSent.push_back("start " + std::to_string(start->mHumans) + " " +
                            std::to_string(start->mSeed));
        } else if (const auto* chat = dynamic_cast<const VHMChat*>(message)) {
            mSent.push_back(std::string("chat ") + chat->mText.GetText());
        } else if (const auto* request = dynamic_cast<const NEMClientConnectionRequest*>(message)) {
            (void)request;
            // For a connection request the kind alone is recorded and none of its fields.
            mSent.push_back("connect");
        } else {
            // Any other message leaves its type number, so something sent unexpectedly still shows
            // in the list.
            mSent.push_back("type " + std::to_string(message->mMessageType));
        }
        message->Dereference();
    }

    bool mIsServer;
    std::vector<std::string> mSent;
};

// The services' server: the recording communications object (none: a server that could not be
// started), counted.
class VHLocalServerServices : public VHRecordingServices
{
public:
    // Counts the attempt before installing anything, so a failed start is counted as well: with
    // mCommunications null, gCommunications becomes null.
    void NewServer() override
    {
        ++mNewServers;
        gCommunications = mCommunications;
    }
    void PrepareLocalServer() override { ++mPrepared; }

    // Not owned: the test sets it, and the object must live as long as gCommunications may point
    // to it.
    VHRecordingCommunications* mCommunications = nullptr;
    int mNewServers = 0;
    int mPrepared = 0;
};

// Holds the four forms of the single-player road with their controls, fresh options and a
// recording server, each installed in its global. The manager is given the forms and the fixture
// owns the controls, so a test pushes the form it needs, works its controls through Control, runs
// DrainTriggers and looks at mCommunications.mSent, mOptions or Stack.
class VHSetupScreenTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        // The earlier pointer is kept so TearDown can restore it; mOptions is a member and goes
        // away with the test.
        mSavedOptions = gGameOptions;
        gGameOptions = &mOptions;
        mOptions.SetDefaults();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        // The forms are added but not pushed, so it is up to the test what the stack holds.
        for (const long id : {kVHMainScreenForm, kVHSinglePlayerForm, kVHLoadingForm, kVHSetupForm})
            mManager->AddForm(new UIForm(id));
        // The three builders find their forms by id through the manager, so they must run after
        // the forms are added.
        MakeSinglePlayerScreen();
        MakeSetupScreen();
        MakeLoadingScreen();
        gCommunications = &mCommunications;
    }
    void TearDown() override
    {
        gCommunications = nullptr;
        // Must happen while the manager, whose queue this empties, still exists; the events are
        // dropped without running.
        DrainTriggers(false);
        // The forms hold plain pointers to controls that belong to mControls, so every slot is
        // emptied before the manager is deleted.
        for (UIForm* const form : mManager->GetAllForms()) {
            for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
                form->SetControl(slot, nullptr);
        }
        gUIManager = nullptr;
        delete mManager;
        mControls.clear();
        // Restored after the manager and controls are gone, so they have the test's options for as
        // long as they exist.
        gGameOptions = mSavedOptions;
        VHUserInterfaceTest::TearDown();
    }

    UIForm* Form(long id) const { return mManager->GetFormByID(id); }
    UIForm* SetupForm() const { return Form(kVHSetupForm); }
    // Gives null both for an empty slot and for a control of another kind; the form itself must be
    // on the manager.
    template <class T>
    T* Control(unsigned long id, long form = kVHSetupForm) const
    {
        return dynamic_cast<T*>(Form(form)->GetControl(id));
    }
    // An empty slot counts as not shown. Only the setup form is looked at.
    bool Shown(unsigned long id) const
    {
        const UIControl* const control = SetupForm()->GetControl(id);
        return control != nullptr && control->GetDisplayMode() != 0;
    }
    // Runs the triggers the controls queued (dropping them when `run` is false).
    void DrainTriggers(bool run = true) { VHRunQueuedTriggers(mManager, run); }
    // The form stack's ids from the bottom.
    std::vector<long> Stack() const
    {
        std::vector<long> ids;
        for (const UIForm* form : mManager->GetForms())
            ids.push_back(form->GetID());
        return ids;
    }
    // Single player: this machine's human in slot 0, a computer in slot 1, the rest open.
    void SeatSinglePlayer()
    {
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
            // A new entry replaces the old one whole, so nothing from an earlier seating stays in
            // the slot.
            VHGameOptionsPlayer entry;
            entry.mSlot = s;
            // Slot 0 becomes the human Ann, slot 1 the computer, and from slot 2 on the type is
            // empty and so is the name.
            entry.mType = s == 0 ? kVHSlotHuman : s == 1 ? kVHSlotComputer : kVHSlotEmpty;
            entry.mName = UWideString(s == 0 ? "Ann" : s == 1 ? "Computer" : "");
            // The color is the slot number, so no two slots begin with the same one.
            entry.mColor = s;
            entry.mCitizenBonus = 1;
            entry.mIsLocal = s == 0;
            mOptions.mPlayers[s] = entry;
        }
    }

    VHGameOptions mOptions;
    VHGameOptions* mSavedOptions = nullptr;
    VHUIManager* mManager = nullptr;
    // Begins as the server; a test that wants the client's side sets mIsServer to false.
    VHRecordingCommunications mCommunications{true};
    std::vector<std::unique_ptr<UIControl>> mControls;

private:
    // Places ids in rows of 16 with a small gap, so different ids never overlap: id 35 is column 3
    // of row 2 and covers x 120 to 158 and y 48 to 70.
    GERectangle Cell(unsigned long id) const
    {
        const float x = static_cast<float>((id % 16) * 40);
        const float y = static_cast<float>((id / 16) * 24);
        return GERectangle::FromEdges(x, y, x + 38, y + 22);
    }
    template <class T>
    void Put(UIForm* form, unsigned long id, std::unique_ptr<T> control)
    {
        // The form gets the plain pointer before the move leaves `control` empty; mControls then
        // keeps the object alive until TearDown.
        form->SetControl(id, control.get());
        mControls.push_back(std::move(control));
    }
    void Combo(UIForm* form, unsigned long id)
    {
        // The list starts with no entries, so whatever a test finds in it was put there
        // afterwards.
        Put(form, id,
            std::make_unique<UIComboBox>(id, 0, std::vector<UWideString>{}, nullptr, Cell(id), 60,
                                         form, id, 32, 1));
    }
    void Box(UIForm* form, unsigned long id)
    {
        Put(form, id,
            std::make_unique<UICheckBox>(id, UWideString(), nullptr, Cell(id), form, id, 1, true));
    }
    void Label(UIForm* form, unsigned long id)
    {
        Put(form, id, std::make_unique<UITextLabel>(id, Cell(id), form, id, 0));
    }
    void Button(UIForm* form, unsigned long id)
    {
        Put(form, id,
            std::make_unique<UIButton>(id, nullptr, nullptr, nullptr, Cell(id), form, id, 0));
    }
    void MakeSinglePlayerScreen()
    {
        UIForm* const form = Form(kVHSinglePlayerForm);
        form->SetControlCount(10);
        Put(form, kVHSinglePlayerNameBox,
            std::make_unique<UIEditBox>(kVHSinglePlayerNameBox, nullptr, 32, false,
                                        Cell(kVHSinglePlayerNameBox), form, kVHSinglePlayerNameBox,
                                        0, false, false));
    }
    void MakeSetupScreen()
    {
        UIForm* const form = SetupForm();
        form->SetControlCount(kVHSetupControlCount);
        // Each kind of control has a first id and the slot is added to it, so slot 2's team list
        // is at kVHSetupTeamCombo + 2.
        for (unsigned long s = 0; s < kVHSetupSlots; ++s) {
            Box(form, kVHSetupReadyBox + s);
            Combo(form, kVHSetupTypeCombo + s);
            Label(form, kVHSetupNameLabel + s);
            Combo(form, kVHSetupTeamCombo + s);
            Put(form, kVHSetupColorButton + s,
                std::make_unique<UIDualButton>(kVHSetupColorButton + s, nullptr, nullptr, nullptr,
                                               Cell(kVHSetupColorButton + s), form,
                                               kVHSetupColorButton + s, 0));
            Label(form, kVHSetupTeamLabel + s);
            Button(form, kVHSetupColorPatch + s);
            Combo(form, kVHSetupBonusCombo + s);
            Label(form, kVHSetupBonusLabel + s);
            Put(form, kVHSetupPing + s,
                std::make_unique<VHUICPing>(kVHSetupPing + s, GE2DPoint{0.0f, 0.0f}, form,
                                            kVHSetupPing + s));
            Box(form, kVHSetupReadyPicture + s);
            // Slot 0 gets no transfer label, so code that goes through these labels has to start
            // at slot 1.
            if (s > 0)
                Label(form, kVHSetupTransferLabel + s);
        }
        for (const unsigned long id :
             {kVHSetupGameTypeCombo, kVHSetupMapSizeCombo, kVHSetupMapTypeCombo,
              kVHSetupResourcesCombo, kVHSetupEpochStartCombo, kVHSetupEpochEndCombo,
              kVHSetupUnitLimitCombo, kVHSetupWondersCombo, kVHSetupVariantCombo,
              kVHSetupDifficultyCombo, kVHSetupSpeedCombo})
            Combo(form, id);
        // This and the next loop rely on the label ids being consecutive, with both ends included.
        for (unsigned long id = kVHSetupGameTypeLabel; id <= kVHSetupWondersLabel; ++id)
            Label(form, id);
        for (unsigned long id = kVHSetupVariantLabel; id <= kVHSetupSpeedLabel; ++id)
            Label(form, id);
        // Each option box comes as three controls: the box, a picture and a text, the last two at
        // fixed offsets from the box's id. An id added to this range needs its two partners free
        // as well.
        for (unsigned long id = kVHSetupRecordBox; id <= kVHSetupVictoryBox; ++id) {
            Box(form, id);
            Box(form, id + kVHSetupBoxPictureOffset);
            Label(form, id + kVHSetupBoxTextOffset);
        }
        for (const unsigned long id :
             {kVHSetupLayoutFirst, kVHSetupLayoutSecond, kVHSetupChatList, kVHSetupFileCaption,
              kVHSetupFileLabel, kVHSetupMapSizeCaption, kVHSetupMapTypeCaption})
            Label(form, id);
        Put(form, kVHSetupChatEdit,
            std::make_unique<UIEditBox>(kVHSetupChatEdit, nullptr, 64, false,
                                        Cell(kVHSetupChatEdit), form, kVHSetupChatEdit, 0, false,
                                        false));
        for (const unsigned long id : {kVHSetupStart, kVHSetupCancel, kVHSetupNotice})
            Button(form, id);
    }
    void MakeLoadingScreen()
    {
        UIForm* const form = Form(kVHLoadingForm);
        form->SetControlCount(kVHLoadingControlCount);
        // Each row pairs a name label with a bar of the same row number.
        for (unsigned long row = 0; row < 8; ++row) {
            Label(form, kVHLoadingNameLabel + row);
            // Labels and bars start hidden, so one that is visible later was shown by the code
            // being tested.
            Form(kVHLoadingForm)->GetControl(kVHLoadingNameLabel + row)->SetDisplayMode(0);
            auto bar = std::make_unique<UIStatusBar>(kVHLoadingBar + row, Cell(row), form,
                                                     kVHLoadingBar + row, 0);
            // The bar is set up before it is handed over, because `bar` is empty after the move.
            bar->SetRange(0, 100);
            bar->SetDisplayMode(0);
            Put(form, kVHLoadingBar + row, std::move(bar));
        }
    }
};
