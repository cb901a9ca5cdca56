// The in-game side screens made in code on a form manager of their own: a communications object
// that records each game message handed to it as a line ("chat hello", "chattype 2", "cheat 7 5",
// "custom 2 1", "stance 2 1", "tribute 2 100 0 0 0 0", "resources 1 3 110 0" or "type N"), and a
// fixture that installs them and runs the triggers the controls queued.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NESynchronousCommunications.h"
#include "UIForm.h"
#include "UIManager.h"
#include "VHMChatMessages.h"
#include "VHMDiplomacyMessages.h"
#include "VHMPlayerStateMessages.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

// Stands in for the network in the screens' tests: both ways of sending local input end in Record,
// which turns the message into a line through Line, appends it to mSent and drops the reference.
// Nothing is delivered or carried out, so a test compares mSent with the lines it expects, in the
// order of sending.
class VHMessageLog : public NESynchronousCommunications
{
public:
    explicit VHMessageLog(bool isServer = true)
        : NESynchronousCommunications(0), mIsServer(isServer)
    {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return mTick; }
    // Client and server are opposites here, so changing mIsServer switches both answers together.
    bool IsClient() override { return !mIsServer; }
    bool IsServer() override { return mIsServer; }
    // Guaranteed and ordinary input go into the same list, so the log keeps their common order but
    // not which way a message was sent.
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        return Record(message);
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t) override { return Record(message); }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t tick) override { mTick = tick; }

    // Takes over the sender's reference, so a sender must not use the message afterwards. The line
    // is made first because the message may be gone after Dereference.
    ESResult Record(NEMessage* message)
    {
        mSent.push_back(Line(message));
        message->Dereference();
        return keseOK;
    }
    // Tries the known message classes in turn, and the first cast that succeeds decides the line.
    // The message must not be null: each cast would fail and the last line would still read its
    // type.
    static std::string Line(const NEMessage* message)
    {
        if (const auto* chat = dynamic_cast<const VHMInGameChat*>(message))
            return std::string("chat ") + chat->mText.GetText();
        if (const auto* type = dynamic_cast<const VHMSelectPlayerChatType*>(message))
            return "chattype " + std::to_string(type->mChatType);
        if (const auto* cheat = dynamic_cast<const VHMCheatCode*>(message))
            return "cheat " + std::to_string(cheat->mCode) + " " + std::to_string(cheat->mValue);
        if (const auto* custom = dynamic_cast<const VHMSelectCustomPlayerForChat*>(message))
            return "custom " + std::to_string(custom->mPlayer) + " " +
                   std::to_string(custom->mReceives);
        if (const auto* stance = dynamic_cast<const VHMSetDiplomaticStance*>(message))
            return "stance " + std::to_string(stance->mOther) + " " +
                   std::to_string(stance->mStance);
        // The amounts follow the recipient in the order food, wood, stone, gold, iron, so 100 food
        // for player 2 reads "tribute 2 100 0 0 0 0".
        if (const auto* pay = dynamic_cast<const VHMPayTribute*>(message))
            return "tribute " + std::to_string(pay->mRecipient) + " " + std::to_string(pay->mFood) +
                   " " + std::to_string(pay->mWood) + " " + std::to_string(pay->mStone) + " " +
                   std::to_string(pay->mGold) + " " + std::to_string(pay->mIron);
        // For player 1, kind 3, amount 110 and no giving back, this gives "resources 1 3 110 0".
        if (const auto* take = dynamic_cast<const VHMAddRemoveResources*>(message))
            return "resources " + std::to_string(take->mPlayer) + " " +
                   std::to_string(take->mKind) + " " + std::to_string(take->mAmount) + " " +
                   std::to_string(take->mGiveBack);
        // A message of another class is still logged, by its type number, so an unexpected one
        // shows up in the comparison.
        return "type " + std::to_string(message->mMessageType);
    }

    bool mIsServer;
    uint64_t mTick = 0;
    std::vector<std::string> mSent;
};

// Starts with a manager that has no forms; a test adds them with MakeForm, fills their slots with
// Put, and lets DrainTriggers carry out what the controls queued. The fixture owns the controls
// while the forms hold plain pointers to them, which is why TearDown goes in a fixed order:
// triggers, slots, manager, controls.
class VHInGameScreenTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        gCommunications = &mMessages;
    }
    void TearDown() override
    {
        gCommunications = nullptr;
        // Triggers left over are dropped without running, while the manager and its queue still
        // exist.
        DrainTriggers(false);
        // This goes through GetAllForms and not the stack, because MakeForm adds a form without
        // pushing it.
        for (UIForm* const form : mManager->GetAllForms()) {
            for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
                form->SetControl(slot, nullptr);
        }
        gUIManager = nullptr;
        delete mManager;
        // The controls go after the forms have let go of them and before the base fixture is torn
        // down.
        mControls.clear();
        VHUserInterfaceTest::TearDown();
    }

    // A form of the id with room for `controls` controls, on the manager.
    UIForm* MakeForm(long id, unsigned long controls)
    {
        UIForm* const form = new UIForm(id);
        form->SetControlCount(controls);
        form->SetEntityGroupCount(1);
        mManager->AddForm(form);
        form->SetManager(mManager);
        return form;
    }
    template <class T>
    T* Put(UIForm* form, unsigned long slot, std::unique_ptr<T> control)
    {
        // The plain pointer is taken before the move empties `control`. It stays good for the test
        // until TearDown clears mControls.
        T* const made = control.get();
        form->SetControl(slot, made);
        mControls.push_back(std::move(control));
        return made;
    }
    // Lays slots out in rows of 16, each cell 38 by 22 on a grid of 40 by 24, so no two overlap:
    // slot 17 covers x 40 to 78 and y 24 to 46.
    static GERectangle Cell(unsigned long slot)
    {
        const float x = static_cast<float>((slot % 16) * 40);
        const float y = static_cast<float>((slot / 16) * 24);
        return GERectangle::FromEdges(x, y, x + 38, y + 22);
    }
    // Runs the triggers the controls queued (dropping them when `run` is false).
    void DrainTriggers(bool run = true)
    {
        // The cast gives null when there is no queue or it is of another class, and the loop below
        // then does nothing.
        auto* const queue = dynamic_cast<UILockedTriggerQueue*>(mManager->GetTriggerQueue());
        UIEventTrigger trigger;
        // The queue is asked again after each event, so a trigger queued by a running event is
        // handled in the same call.
        while (queue != nullptr && queue->TakeTrigger(trigger)) {
            if (run)
                trigger.mEvent->ProcessEvent(trigger.mForm, trigger.mEntity);
            // Taking a trigger hands over its event reference, which has to be dropped whether or
            // not the event ran.
            trigger.mEvent->Dereference();
        }
    }
    // Runs an event directly, past the queue, with no entity, and uses up the caller's reference;
    // the event must not be touched afterwards.
    void Run(UIEvent* event, UIForm* form)
    {
        event->ProcessEvent(form, nullptr);
        event->Dereference();
    }
    std::vector<long> Stack() const
    {
        std::vector<long> ids;
        for (const UIForm* form : mManager->GetForms())
            ids.push_back(form->GetID());
        return ids;
    }

    VHUIManager* mManager = nullptr;
    VHMessageLog mMessages;
    std::vector<std::unique_ptr<UIControl>> mControls;
};
