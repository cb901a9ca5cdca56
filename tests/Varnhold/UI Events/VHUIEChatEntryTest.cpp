// The chat entry form: the radio of the player's chat type selected without a message, Tab and
// Shift+Tab around the radios with the type message following, an observer's hidden radios, and
// Enter sending the line (a cheat code first only while the world allows cheats) and closing.
#include "VHUIEChatEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "VHCheatCodes.h"
#include "VHInGameScreenTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using VHUnitTest::UnitWorld;

// Runs the chat events on a form made of an edit box and four radio buttons, backed by a unit
// world in which player 1 is local. What the events send is collected as text in mMessages, and a
// closing is looked for on the form stack after mUI has run a pass. Opening has to precede the Tab
// events, since it selects the radio they move away from. The radio order and the mapping from
// chat type to radio are checked separately, without form or world.
class VHUIEChatEntryTest : public VHInGameScreenTest
{
protected:
    void SetUp() override
    {
        VHInGameScreenTest::SetUp();
        mWorld = std::make_unique<UnitWorld>();
        // The local player is set after the unit world has been made, because gWorld is reached
        // through it.
        gWorld->mLocalPlayer = 1;
        mForm = MakeForm(kVHChatEntryForm, 6);
        mBox = Put(mForm, kVHChatEditBox,
                   std::make_unique<UIEditBox>(kVHChatEditBox, nullptr, 64, false, Cell(1), mForm,
                                               kVHChatEditBox, 0, false, false));
        // The radios sit in slots 2 to 5, the same numbers that VHNextChatRadio and
        // VHChatRadioOfType return.
        for (unsigned long slot = 2; slot <= 5; ++slot)
            Put(mForm, slot,
                std::make_unique<UIRadioButton>(slot, UWideString(), nullptr, Cell(slot), mForm,
                                                slot, 0, false, false, false));
        mManager->Push(mForm);
    }
    void TearDown() override
    {
        mForm->RemoveAllHotKeys();
        mWorld.reset();
        VHInGameScreenTest::TearDown();
    }
    UIRadioButton* Radio(unsigned long slot) const
    {
        return dynamic_cast<UIRadioButton*>(mForm->GetControl(slot));
    }
    // Gives the lowest checked slot, or 0 when none is checked; 0 cannot be mistaken for a radio.
    unsigned long Checked() const
    {
        for (unsigned long slot = 2; slot <= 5; ++slot)
            if (Radio(slot)->GetChecked())
                return slot;
        return 0;
    }
    void Open()
    {
        Run(new VHUIECEOpenChat(), mForm);
        // Pending triggers are run here, so a message caused by selecting the radio would already
        // be in mSent when the test looks.
        DrainTriggers();
    }

    std::unique_ptr<UnitWorld> mWorld;
    UIForm* mForm = nullptr;
    UIEditBox* mBox = nullptr;
};

} // namespace

TEST(VHUIEChatRadiosTest, TabAndShiftTabGoRoundTheRadios)
{
    const struct
    {
        unsigned long mFrom;
        unsigned long mForward;
        // The ring closes at both ends: forward from 5 leads to 2 and backward from 2 leads to 5.
        // Slots 1 and 6 lie just outside it and give 0.
        unsigned long mBackward;
    } cases[] = {{3, 4, 2}, {4, 5, 3}, {5, 2, 4}, {2, 3, 5}, {1, 0, 0}, {6, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(VHNextChatRadio(c.mFrom, true), c.mForward) << c.mFrom;
        EXPECT_EQ(VHNextChatRadio(c.mFrom, false), c.mBackward) << c.mFrom;
    }
    // The first two types are crossed against the slot order: type 0 is radio 3 and type 1 is
    // radio 2. Types 4 and 5 have no radio and give 0.
    const unsigned long radios[] = {3, 2, 4, 5, 0, 0};
    for (int64_t type = 0; type < 6; ++type)
        EXPECT_EQ(VHChatRadioOfType(type), radios[type]) << type;
}

TEST_F(VHUIEChatEntryTest, OpeningSelectsThePlayersTypeWithoutAMessage)
{
    // Type 2 belongs to radio 4, so one Tab leads to radio 5 with type 3 and one Shift+Tab leads
    // back.
    mWorld->mPlayers[1]->mSendChatMessageType = 2;
    Open();
    EXPECT_EQ(Checked(), 4u);
    EXPECT_TRUE(mMessages.mSent.empty());
    EXPECT_EQ(mForm->GetHotKeys().size(), 4u);
    // Tab moves on to the custom list, Shift+Tab from there back to the enemies; each sends.
    Run(new VHUIECEChangeUserChatType(true), mForm);
    DrainTriggers();
    EXPECT_EQ(Checked(), 5u);
    Run(new VHUIECEChangeUserChatType(false), mForm);
    DrainTriggers();
    EXPECT_EQ(Checked(), 4u);
    EXPECT_EQ(mMessages.mSent, (std::vector<std::string>{"chattype 3", "chattype 2"}));
    // The close removes the form's hot keys.
    Run(new VHUIECECloseChat(), mForm);
    EXPECT_TRUE(mForm->GetHotKeys().empty());
}

TEST_F(VHUIEChatEntryTest, AnObserverChatsWithoutRecipientRadios)
{
    mWorld->mPlayers[1]->mOutOfGame = true;
    // Type 1 would normally select radio 2; the expected 3 shows that an observer is moved to the
    // radio of type 0 whatever type was stored.
    mWorld->mPlayers[1]->mSendChatMessageType = 1;
    Open();
    EXPECT_EQ(Checked(), 3u);
    for (unsigned long slot = 2; slot <= 5; ++slot)
        EXPECT_EQ(Radio(slot)->GetDisplayMode(), 0u) << slot;
    EXPECT_TRUE(mMessages.mSent.empty());
}

TEST_F(VHUIEChatEntryTest, EnterSendsTheLineAndACheatOnlyWhileCheatsAreAllowed)
{
    // Registers the word under number 7, so "goldrush 5" is sent as "cheat 7 5", the number
    // followed by the argument. The typed line still goes out as chat after it.
    VHGetCheatCodes().AddCheatCode(UWideString("goldrush"), 7, false);
    const struct
    {
        const char* mText;
        bool mCheats;
        std::vector<std::string> mSent;
    } cases[] = {
        {"hello", true, {"chat hello"}},
        {"goldrush 5", true, {"cheat 7 5", "chat goldrush 5"}},
        {"goldrush 5", false, {"chat goldrush 5"}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        mMessages.mSent.clear();
        gWorld->mCheatCodesAllowed = c.mCheats;
        // Sending closes the form, so it is pushed again for the next row.
        mManager->Push(mForm);
        mBox->SetText(UWideString(c.mText));
        Run(new VHUIECESendMessage(), mForm);
        EXPECT_EQ(mMessages.mSent, c.mSent) << c.mText;
        // The form closes, whatever was sent.
        mUI->RunPass();
        EXPECT_TRUE(Stack().empty()) << c.mText;
    }
}

TEST_F(VHUIEChatEntryTest, APressOutsideTheFormClosesItAndOneInsideDoesNot)
{
    mForm->SetRectangle(GERectangle::FromEdges(0, 0, 200, 100));
    // The form spans 0 to 200 across, so x 50 is inside and the later x 250 is past its right
    // edge; y stays inside both times.
    mForm->SetMouseLocation(GE2DPoint(50.0f, 50.0f));
    Run(new VHUIECECancel(), mForm);
    mUI->RunPass();
    EXPECT_EQ(Stack(), (std::vector<long>{kVHChatEntryForm}));
    mForm->SetMouseLocation(GE2DPoint(250.0f, 50.0f));
    Run(new VHUIECECancel(), mForm);
    mUI->RunPass();
    EXPECT_TRUE(Stack().empty());
}
