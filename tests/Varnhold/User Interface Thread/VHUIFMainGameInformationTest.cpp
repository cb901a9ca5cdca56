// The main game form's scenario information: a dialog message shows and scrolls in control 211
// and pushes the chat lines below it, the portrait hidden without a picture of the speaker; hiding
// stops and hides it and brings the chat lines back; pausing and resuming act only while it
// shows; a form without control 211 hides instead; the scenario button follows the scenario's
// text; and the interface's dialog message reaches the form and the chat log, with or without the
// form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GEFont.h"
#include "UIBitmap.h"
#include "UIFontTable.h"
#include "UITLScrolling.h"
#include "UITextLabel.h"
#include "VHSMDialogMessage.h"
#include "VHScenarioManagerBase.h"
#include "VHUICChatLine.h"
#include "VHUIEChatLog.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kInformation = 211;
constexpr unsigned long kPortrait = 223;

class VHUIFMainGameInformationTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Arial"), 12, 0, 0);
    }
    void TearDown() override
    {
        if (mForm != nullptr) {
            for (unsigned long slot = 0; slot < mForm->GetControlCount(); ++slot)
                mForm->SetControl(slot, nullptr);
        }
        mForm.reset();
        mControls.clear();
        mFont->Dereference();
        UIFontTable::DeleteAll();
        VHUIECLEFormManager::Clear();
        VHUserInterfaceTest::TearDown();
    }
    // The form with the chat column, the scenario button 109 and control 235, and (unless left
    // out) the information text, 40 pixels high, and the portrait.
    void Build(bool information = true)
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(254);
        for (unsigned long slot = 101; slot <= 107; ++slot) {
            const float top = 20.0f * static_cast<float>(slot - 101);
            Put(slot, std::make_unique<VHUICChatLine>(
                          slot, GERectangle::FromEdges(0.0f, top, 400.0f, top + 14.0f), mFont,
                          mForm.get(), slot, 0, 0.5f));
        }
        for (const unsigned long slot : {109UL, 235UL})
            Put(slot,
                std::make_unique<UITextLabel>(
                    slot, GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), mForm.get(), slot, 0));
        if (!information)
            return;
        auto text = std::make_unique<UITLScrolling>(
            UWideString(), mFont, kInformation, GERectangle::FromEdges(10.0f, 10.0f, 300.0f, 50.0f),
            mForm.get(), kInformation, 0);
        text->SetDisplayMode(0);
        Put(kInformation, std::move(text));
        Put(kPortrait, std::make_unique<UIBitmap>(kPortrait, nullptr,
                                                  GERectangle::FromEdges(0.0f, 0.0f, 32.0f, 32.0f),
                                                  mForm.get(), kPortrait));
    }
    void Put(unsigned long slot, std::unique_ptr<UIControl> control)
    {
        mForm->SetControl(slot, control.get());
        mControls.push_back(std::move(control));
    }
    UITLScrolling* Text() const
    {
        return dynamic_cast<UITLScrolling*>(mForm->GetControl(kInformation));
    }
    bool Shown(unsigned long slot) const
    {
        const UIControl* const control = mForm->GetControl(slot);
        return control != nullptr && control->GetDisplayMode() == 1;
    }
    // The chat lines' vertical offsets, top to bottom (all equal when the column moves as one).
    std::vector<uint64_t> ChatOffsets() const
    {
        std::vector<uint64_t> offsets;
        for (unsigned long slot = 101; slot <= 107; ++slot)
            offsets.push_back(
                dynamic_cast<VHUICChatLine*>(mForm->GetControl(slot))->GetVerticalOffset());
        return offsets;
    }

    GEFont* mFont = nullptr;
    std::vector<std::unique_ptr<UIControl>> mControls;
    std::unique_ptr<VHUIFMainGame> mForm;
};

VHSMDialogMessage Message(const char* text, uint64_t duration, const char* sound = "")
{
    VHSMDialogMessage message;
    message.mText = UWideString(text);
    message.mDuration = duration;
    message.mSoundFile = UString(sound);
    return message;
}

TEST_F(VHUIFMainGameInformationTest, AMessageScrollsAboveThePushedChatLinesUntilHidden)
{
    Build();
    mForm->GetControl(kPortrait)->SetDisplayMode(1);
    // The speaker is no class of the table and the voice's file is not there: no portrait, and
    // the text scrolls for the message's own duration.
    mForm->ShowInformation(Message("The bridge must hold.", 4000, "missing.wav"));
    EXPECT_STREQ(Text()->GetText().GetText(), "The bridge must hold.");
    EXPECT_TRUE(Shown(kInformation));
    EXPECT_TRUE(Text()->GetScrolling());
    EXPECT_FALSE(Shown(kPortrait));
    // 40 pixels of text and 5 of gap.
    EXPECT_EQ(ChatOffsets(), std::vector<uint64_t>(7, 45));
    mForm->HideMessages();
    EXPECT_FALSE(Shown(kInformation));
    EXPECT_FALSE(Text()->GetScrolling());
    EXPECT_EQ(ChatOffsets(), std::vector<uint64_t>(7, 0));
    // Closing the form hides the messages first.
    mForm->ShowInformation(Message("Again.", 1000));
    mForm->Close();
    EXPECT_FALSE(Shown(kInformation));
    EXPECT_EQ(ChatOffsets(), std::vector<uint64_t>(7, 0));
}

TEST_F(VHUIFMainGameInformationTest, PauseAndResumeActOnlyWhileTheTextShows)
{
    Build();
    struct Case
    {
        const char* mName;
        bool mShown;
    };
    const Case cases[] = {{"shown", true}, {"hidden", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mForm->ShowInformation(Message("Hold.", 3000));
        if (!c.mShown)
            Text()->SetDisplayMode(0);
        mForm->PauseInformation();
        // A paused scroll ends only when stopped; resuming marks the text for drawing again.
        Text()->SetDirty(false);
        mForm->ResumeInformation();
        EXPECT_EQ(Text()->GetDirty(), c.mShown);
        mForm->HideMessages();
    }
}

TEST_F(VHUIFMainGameInformationTest, AFormWithoutTheTextHidesTheMessagesInstead)
{
    Build(false);
    for (unsigned long slot = 101; slot <= 107; ++slot)
        dynamic_cast<VHUICChatLine*>(mForm->GetControl(slot))->SetVerticalOffset(30);
    mForm->ShowInformation(Message("Unseen.", 2000));
    EXPECT_EQ(ChatOffsets(), std::vector<uint64_t>(7, 0));
    mForm->PauseInformation();
    mForm->ResumeInformation();
}

TEST_F(VHUIFMainGameInformationTest, TheScenarioButtonShowsWhileTheScenarioHasAText)
{
    Build();
    VHWorld world;
    VHWorld* const saved = gWorld;
    gWorld = &world;
    // The world owns its scenario manager, made before the cases that have one.
    VHScenarioManagerBase* scenario = nullptr;
    struct Case
    {
        const char* mName;
        bool mManager;
        const char* mText;
        unsigned long mOtherBefore;
        bool mButton;
        bool mOther;
    };
    const Case cases[] = {
        {"no scenario manager", false, "", 0, false, true},
        {"no text", true, "", 0, false, true},
        {"a text, the other hidden", true, "Hold the bridge", 0, true, false},
        {"a text, the other shown", true, "Hold the bridge", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        if (c.mManager && scenario == nullptr) {
            scenario = new VHScenarioManagerBase();
            world.SetScenarioManager(scenario);
        }
        if (scenario != nullptr)
            scenario->mScenarioText = UWideString(c.mText);
        mForm->GetControl(109)->SetDisplayMode(c.mButton ? 0 : 1);
        mForm->GetControl(235)->SetDisplayMode(c.mOtherBefore);
        mForm->ShowScenarioControls();
        EXPECT_EQ(Shown(109), c.mButton);
        EXPECT_EQ(Shown(235), c.mOther);
    }
    world.SetScenarioManager(nullptr);
    gWorld = saved;
}

TEST_F(VHUIFMainGameInformationTest, TheInterfacesDialogMessageReachesTheFormAndTheChatLog)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    gUIManager = &manager;
    Build();
    manager.SetMainGameForm(mForm.get());
    VHUIECLEFormManager::Clear();
    const auto handle = [&] {
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        ASSERT_EQ(mUI->GetThread()->Receive(id, first, second), keseOK);
        mUI->HandleMessage(id, first, second);
    };
    mUI->PostDialogMessage(Message("Scouts report riders.", 2500));
    handle();
    EXPECT_STREQ(Text()->GetText().GetText(), "Scouts report riders.");
    EXPECT_TRUE(Text()->GetScrolling());
    ASSERT_EQ(VHUIECLEFormManager::GetEntryCount(), 1u);
    EXPECT_STREQ(VHUIECLEFormManager::GetEntries().back().mText.GetText(), "Scouts report riders.");
    EXPECT_EQ(VHUIECLEFormManager::GetEntries().back().mKind, 1u);
    mUI->PostHideMessages();
    handle();
    EXPECT_FALSE(Shown(kInformation));
    // Without the form the line is still logged.
    manager.SetMainGameForm(nullptr);
    mUI->PostDialogMessage(Message("Later.", 1000));
    handle();
    EXPECT_EQ(VHUIECLEFormManager::GetEntryCount(), 2u);
    EXPECT_FALSE(Shown(kInformation));
    gUIManager = nullptr;
}

} // namespace
