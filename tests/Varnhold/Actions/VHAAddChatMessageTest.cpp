// The staging chat's line action: the line goes to the end of the game-setup screen's chat list
// only while that screen is on top; the view follows new lines unless another player's line comes
// while the local player reads back; the staging chat message reaches the list through the
// program's presentation and the interface loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GEFont.h"
#include "NESynchronousCommunications.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHAAddChatMessage.h"
#include "VHHeadlessScreens.h"
#include "VHMChatMessages.h"
#include "VHPresentationHost.h"
#include "VHUIELobbyControls.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

class IdleCommunications : public NESynchronousCommunications
{
public:
    IdleCommunications() : NESynchronousCommunications(0) {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        message->Dereference();
        return keseOK;
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t) override
    {
        message->Dereference();
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}
};

class VHAAddChatMessageTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Courier New"), 16, 0, 0);
        gUIManager = &mManager;
        mSetup.SetControlCount(10);
        mOther.SetControlCount(10);
        // Three lines in view, wide enough for every line of the cases.
        const float height = static_cast<float>(mFont->mHeight * 3) + 2.0f;
        mList =
            new UITextLabel(UWideString(""), mFont, 30, GERectangle::FromEdges(0, 0, 400, height),
                            &mSetup, 1, kVHSetupChatList, 1);
        mSetup.SetControl(kVHSetupChatList, mList);
        mManager.Push(&mSetup);
    }
    void TearDown() override
    {
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
        mSetup.SetControl(kVHSetupChatList, nullptr);
        delete mList;
        gUIManager = nullptr;
        mFont->Dereference();
        VHUserInterfaceTest::TearDown();
    }
    void Add(const char* text, bool own)
    {
        VHAAddChatMessage* const action = new VHAAddChatMessage(UWideString(text), own);
        action->Virtual4();
        action->Dereference();
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : mList->GetLines())
            lines.push_back(line.GetText());
        return lines;
    }
    UISlider* Slider() const
    {
        return mList->GetScrollBar() != nullptr ? mList->GetScrollBar()->GetSlider() : nullptr;
    }

    VHUIManager mManager{nullptr, 1, 0, UString("db\\")};
    UIForm mSetup{kVHSetupForm};
    UIForm mOther{kVHSetupForm + 1};
    GEFont* mFont = nullptr;
    UITextLabel* mList = nullptr;
};

TEST_F(VHAAddChatMessageTest, ALineGoesToTheSetupChatOnlyWhileTheSetupScreenIsOnTop)
{
    Add("a: one", false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a: one"}));
    mManager.Push(&mOther);
    Add("a: two", false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a: one"}));
    mManager.Pop();
    mManager.Pop();
    Add("a: three", false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a: one"}));
}

TEST_F(VHAAddChatMessageTest, TheViewFollowsNewLinesUnlessAnotherPlayersLineComesWhileReadingBack)
{
    for (const char* line : {"1", "2", "3", "4", "5"})
        Add(line, false);
    // The bar came with the fourth line and the view followed to the end.
    ASSERT_NE(Slider(), nullptr);
    EXPECT_EQ(Slider()->GetMaximum(), 2);
    EXPECT_EQ(Slider()->GetCurrentValue(), 2u);
    // The local player scrolls back: another player's line leaves the view where it is.
    Slider()->SetCurrentRangeValue(0);
    Add("6", false);
    EXPECT_EQ(Slider()->GetMaximum(), 3);
    EXPECT_EQ(Slider()->GetCurrentValue(), 0u);
    // The player's own line always goes to the end.
    Add("7", true);
    EXPECT_EQ(Slider()->GetMaximum(), 4);
    EXPECT_EQ(Slider()->GetCurrentValue(), 4u);
    EXPECT_EQ(Lines().size(), 7u);
}

TEST_F(VHAAddChatMessageTest, TheStagingChatMessageReachesTheListThroughTheInterfaceLoop)
{
    VHHeadlessScreens screens;
    VHSetPresentationHost(&screens);
    IdleCommunications communications;
    gCommunications = &communications;
    VHMChat chat(UWideString("b: hello"));
    chat.Execute();
    // Nothing shows before the interface loop runs the action.
    EXPECT_TRUE(Lines().empty());
    mUI->ProcessActions();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"b: hello"}));
    gCommunications = nullptr;
    VHSetPresentationHost(nullptr);
}

} // namespace
