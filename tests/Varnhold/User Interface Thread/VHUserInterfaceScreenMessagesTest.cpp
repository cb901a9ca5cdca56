// The screen-level thread messages: the loading screen's bars (the local progress and each
// player's), the lag display on the staging screen and in the game, the civilization builder
// with its shop form and the server choice after the online login with the typed password; each
// as a table of the forms on the stack and what the message leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PlatConfigStore.h"
#include "UIBlinkingButton.h"
#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIStatusBar.h"
#include "VHOnlinePassword.h"
#include "VHPreferences.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Each test puts forms on the manager's stack, sends one message through mUI->HandleMessage and
// compares the stack, the controls and the logged steps with a table row. This class takes the
// place of the interface's services and logs the calls that matter here. The fixture below builds
// a manager with bare forms and lends controls to some of them. The global manager pointer, the
// services and the VH_CONFIG variable are shared by the whole process, so SetUp and TearDown have
// to mirror each other. Cases in a table share one fixture, and each resets what the one before
// may have changed.
class VHScreenServices : public VHRecordingServices
{
public:
    bool ShowCivilizationBuilder(VHCivilization* civilization, bool flag, bool fromButton) override
    {
        // The name is read at the moment of the call, so the log shows whether the music was
        // blanked while the builder opens: [] if it was, [theme] if not. Form 7 must exist, as the
        // pointer is not tested.
        const UIForm* const musicForm = gUIManager->GetFormByID(7);
        mLog.push_back(std::string("builder") + (civilization != nullptr ? "C" : "-") +
                       (flag ? "1" : "0") + (fromButton ? "1" : "0") + "[" +
                       musicForm->GetMusicName().GetText() + "]");
        // The answer decides whether the shop, form 35, is pushed once the builder returns.
        return mOpensShop;
    }
    void AddChatLogEntry(const UWideString&) override { mLog.push_back("chat"); }

    bool mOpensShop = false;
};

class VHUserInterfaceScreenMessagesTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, around everything made here.
        VHUserInterfaceTest::SetUp();
        // The login saves the preferences: into a configuration file of the test's own.
        char pattern[] = "/tmp/vh-screens-XXXXXX";
        // mkdtemp writes the final name into its argument, so the pattern has to be a writable
        // array and not a string literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mFolder = pattern;
        // The old value is copied before setenv, which may invalidate the pointer from getenv; the
        // flag tells an unset variable from an empty one.
        const char* const previous = std::getenv("VH_CONFIG");
        mHadConfig = previous != nullptr;
        if (mHadConfig)
            mPrevious = previous;
        ::setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
        // Unloading follows the change of path, so that a configuration loaded earlier is not used
        // in place of the test's own file.
        PlatConfigInternal::Unload();
        VHSetUserInterfaceServices(&mScreens);
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        // The tests use 7 for its music name, 11 as the main game form, 23 as the loading screen,
        // 26 as the staging screen, 30 as the login, 35 as the shop and 38 as the server choice;
        // 31 only covers others. The manager takes the forms over, so they are not deleted here.
        for (const long id : {7L, 11L, 23L, 26L, 30L, 31L, 35L, 38L}) {
            auto* const form = new UIForm(id);
            mManager->AddForm(form);
            if (id == 11)
                mManager->SetMainGameForm(form);
        }
        UIForm* const loading = mManager->GetFormByID(23);
        // The count must exceed the highest slot used, here 35; the staging form below needs 274
        // for its slot 273.
        loading->SetControlCount(40);
        for (const unsigned long slot : {2UL, 20UL, 23UL, 35UL}) {
            auto bar = std::make_unique<UIStatusBar>(slot, GERectangle::FromEdges(0, 0, 100, 10),
                                                     loading, slot, 0);
            // With a range of 0 to 100 the percentage in a message reads back unchanged as the
            // bar's value.
            bar->SetRange(0, 100);
            loading->SetControl(slot, bar.get());
            mBars.push_back(std::move(bar));
        }
        UIForm* const staging = mManager->GetFormByID(26);
        staging->SetControlCount(274);
        mLagButton = std::make_unique<UIBlinkingButton>(273, nullptr, nullptr, nullptr,
                                                        GERectangle::FromEdges(0, 0, 20, 20),
                                                        staging, 273, 0, 0);
        staging->SetControl(273, mLagButton.get());
        mManager->GetFormByID(7)->SetMusicName(UWideString("theme"));
    }
    void TearDown() override
    {
        // The controls are the test's: out of their forms before the forms go.
        for (UIForm* const form : {mManager->GetFormByID(23), mManager->GetFormByID(26)}) {
            for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
                form->SetControl(slot, nullptr);
        }
        // The global pointer is cleared before the manager is deleted, so it never points to a
        // dead object.
        gUIManager = nullptr;
        delete mManager;
        mBars.clear();
        mLagButton.reset();
        PlatConfigInternal::Unload();
        if (mHadConfig)
            ::setenv("VH_CONFIG", mPrevious.c_str(), 1);
        else
            ::unsetenv("VH_CONFIG");
        // With an error code, a folder that can't be removed doesn't throw out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        VHUserInterfaceTest::TearDown();
    }
    // Empties the stack, then pushes in the order given, so the last id ends on top.
    void Stack(const std::vector<long>& ids)
    {
        while (mManager->GetTopForm() != nullptr)
            mManager->Pop();
        for (const long id : ids)
            mManager->Push(mManager->GetFormByID(id));
    }
    // Lists the ids from the bottom of the stack to its top, separated by spaces.
    std::string StackIDs() const
    {
        std::string ids;
        for (const UIForm* form : mManager->GetForms())
            ids += (ids.empty() ? "" : " ") + std::to_string(form->GetID());
        return ids;
    }
    std::string Bars() const
    {
        std::string values;
        for (const auto& bar : mBars)
            values += (values.empty() ? "" : " ") + std::to_string(bar->GetCurrentValue());
        return values;
    }

    VHScreenServices mScreens;
    VHUIManager* mManager = nullptr;
    std::vector<std::unique_ptr<UIStatusBar>> mBars;
    std::unique_ptr<UIBlinkingButton> mLagButton;
    std::string mFolder;
    // Has a meaning only while mHadConfig is set.
    std::string mPrevious;
    bool mHadConfig = false;
};

TEST_F(VHUserInterfaceScreenMessagesTest, TheLoadingBarsMoveOnlyOnTheLoadingScreen)
{
    struct Case
    {
        const char* mName;
        std::vector<long> mStack;
        unsigned long mId;
        uintptr_t mFirst;
        uintptr_t mSecond;
        // The bars of controls 2, 20, 23 and 35.
        const char* mBars;
    };
    // Slot n belongs to control 20 + n, so slot 3 moves control 23 and slot 15 control 35; control
    // 2 is the local progress. Slots outside 0 to 15 move nothing.
    const Case cases[] = {
        {"progress on the loading screen", {26, 23}, kVHUIMLoadProgress, 40, 0, "40 0 0 0"},
        {"progress under another form", {23, 26}, kVHUIMLoadProgress, 40, 0, "0 0 0 0"},
        {"slot 0's bar", {23}, kVHUIMLoadPercent, 0, 60, "0 60 0 0"},
        {"slot 3's bar", {23}, kVHUIMLoadPercent, 3, 80, "0 0 80 0"},
        {"slot 15's bar", {23}, kVHUIMLoadPercent, 15, 100, "0 0 0 100"},
        {"no slot 16", {23}, kVHUIMLoadPercent, 16, 100, "0 0 0 0"},
        {"no negative slot", {23}, kVHUIMLoadPercent, static_cast<uintptr_t>(-1), 100, "0 0 0 0"},
        {"a slot without the loading screen", {26}, kVHUIMLoadPercent, 3, 80, "0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The bars keep their values between cases, so they go back to zero first.
        for (const auto& bar : mBars)
            bar->SetCurrentRangeValue(0);
        Stack(c.mStack);
        mScreens.mLog.clear();
        mUI->HandleMessage(c.mId, c.mFirst, c.mSecond);
        EXPECT_EQ(Bars(), c.mBars);
        // The steps are the same whether or not a bar moved: no service is called in between.
        EXPECT_EQ(mScreens.Steps(), "ui -ui");
    }
}

TEST_F(VHUserInterfaceScreenMessagesTest, TheLagShowsOnTheStagingScreenOrAsAGameChatLine)
{
    struct Case
    {
        const char* mName;
        long mTop;
        uintptr_t mLag;
        uintptr_t mFlag;
        bool mButtonShown;
        const char* mSteps;
    };
    // The staging screen goes by the lag value and ignores the flag; the game goes by the flag, so
    // a lag of 5 with flag 0 adds no chat line. 0x10000 has only zeros in its low 16 bits and
    // counts as no lag.
    const Case cases[] = {
        {"a lagging machine while staging", 26, 5, 0, true, "ui -ui"},
        {"no lag while staging", 26, 0, 1, false, "ui -ui"},
        // Only the low 16 bits are the lag value.
        {"a value past 16 bits", 26, 0x10000, 0, false, "ui -ui"},
        {"waiting in the game", 11, 5, 1, false, "ui chat -ui"},
        {"no waiting in the game", 11, 5, 0, false, "ui -ui"},
        {"another screen", 30, 5, 1, false, "ui -ui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The button is hidden again first, or one shown by an earlier case would pass for this
        // one's.
        mLagButton->SetDisplayMode(0);
        mLagButton->SetIsBlinking(false);
        Stack({c.mTop});
        mScreens.mLog.clear();
        mUI->HandleMessage(kVHUIMLagStatus, c.mLag, c.mFlag);
        EXPECT_EQ(mLagButton->GetDisplayMode(), c.mButtonShown ? 1u : 0u);
        EXPECT_EQ(mLagButton->GetIsBlinking(), c.mButtonShown);
        EXPECT_EQ(mScreens.Steps(), c.mSteps);
    }
}

TEST_F(VHUserInterfaceScreenMessagesTest, TheBuilderOpensWithoutAMusicChangeAndPushesTheShop)
{
    struct Case
    {
        const char* mName;
        unsigned long mId;
        uintptr_t mFlag;
        bool mOpensShop;
        const char* mSteps;
        const char* mStack;
    };
    // After "builder" come C or - for a civilization or none, the flag, whether the button was
    // used, and the music name: builderC10[] is a civilization with the flag set, not from the
    // button, and the name blanked. The steps nest, so what is begun last is ended first.
    const Case cases[] = {
        {"from the button, the shop", kVHUIMDisplayCivBuilder, 0, true,
         "pause ui write builder-01[] -write -ui resume", "11 35"},
        {"from the button, editing", kVHUIMDisplayCivBuilder, 0, false,
         "pause ui write builder-01[] -write -ui resume", "11"},
        {"on a civilization", kVHUIMOpenCivilizationBuilder, 0, false,
         "pause ui write builderC00[theme] -write -ui resume", "11"},
        {"on a civilization with the flag", kVHUIMOpenCivilizationBuilder, 1, false,
         "pause ui write builderC10[] -write -ui resume", "11"},
    };
    // Only the address counts: the service above compares the pointer with null and never reads
    // through it, so any object will do.
    int civilization = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Stack({11});
        mScreens.mOpensShop = c.mOpensShop;
        mScreens.mLog.clear();
        const uintptr_t first =
            c.mId == kVHUIMOpenCivilizationBuilder ? reinterpret_cast<uintptr_t>(&civilization) : 0;
        mUI->HandleMessage(c.mId, first, c.mFlag);
        EXPECT_EQ(mScreens.Steps(), c.mSteps);
        EXPECT_EQ(StackIDs(), c.mStack);
        // The name is back after the message, also in the cases that blanked it during the call.
        EXPECT_EQ(std::string(mManager->GetFormByID(7)->GetMusicName().GetText()), "theme");
    }
}

TEST_F(VHUserInterfaceScreenMessagesTest, TheServerChoiceReplacesWhatIsOverTheLogin)
{
    struct Case
    {
        const char* mName;
        std::vector<long> mStack;
        const char* mAfter;
    };
    const Case cases[] = {
        {"the login on top", {26, 30}, "26 30 38"},
        // A whole form over the login hides it: the login is no longer shown.
        {"a form over the login", {26, 30, 31}, "26 30 31"},
        {"no login", {26, 31}, "26 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Stack(c.mStack);
        // The login form has no controls in this test, so the message must also work without the
        // password and remember boxes.
        mUI->HandleMessage(kVHUIMLoginDone, 0, 0);
        EXPECT_EQ(StackIDs(), c.mAfter);
    }
}

// The login form's password box and remember box.
class VHLoginDoneTest : public VHUserInterfaceScreenMessagesTest
{
protected:
    // The base SetUp has to run first, since it makes the login form that receives the boxes.
    void SetUp() override
    {
        VHUserInterfaceScreenMessagesTest::SetUp();
        UIForm* const login = mManager->GetFormByID(30);
        login->SetControlCount(30);
        mPassword = std::make_unique<UIEditBox>(22, nullptr, 32, false,
                                                GERectangle::FromEdges(0, 0, 100, 20), login, 22, 1,
                                                false, true);
        mRemember = std::make_unique<UICheckBox>(
            28, UWideString(), nullptr, GERectangle::FromEdges(0, 30, 20, 50), login, 28, 1, true);
        login->SetControl(22, mPassword.get());
        login->SetControl(28, mRemember.get());
    }
    void TearDown() override
    {
        // The base TearDown empties only forms 23 and 26 before it deletes the manager, so the
        // login's boxes must be taken out here.
        UIForm* const login = mManager->GetFormByID(30);
        login->SetControl(22, nullptr);
        login->SetControl(28, nullptr);
        mPassword.reset();
        mRemember.reset();
        // The remembered password and the link's string outlive the fixture, so both are emptied
        // for the next test.
        VHRememberOnlinePassword(UWideString());
        gMultiplayerString = UWideString();
        VHUserInterfaceScreenMessagesTest::TearDown();
    }
    // A file that doesn't exist yields empty text, on which every check for an absent string
    // passes; the search for "Player Name" at the end of the test shows that the file really was
    // written.
    std::string ConfigText() const
    {
        std::ifstream in(mFolder + "/config.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<UIEditBox> mPassword;
    std::unique_ptr<UICheckBox> mRemember;
};

TEST_F(VHLoginDoneTest, TheTypedPasswordGoesToTheLinkAndIsRememberedOnlyInMemoryWhenAsked)
{
    struct Case
    {
        const char* mName;
        std::vector<long> mStack;
        const char* mTyped;
        bool mRemember;
        // What the online link finds, and what the program keeps for its run.
        const char* mSent;
        const char* mRemembered;
    };
    const Case cases[] = {
        {"remembered", {26, 30}, "hunter2-secret", true, "hunter2-secret", "hunter2-secret"},
        {"not remembered: an earlier one is forgotten",
         {26, 30},
         "opensesame",
         false,
         "opensesame",
         ""},
        // No login shown: nothing is taken from the form and nothing changes.
        {"login hidden", {26, 30, 31}, "ignored-text", true, "", "kept-before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Each case starts with an earlier password, so that a forgotten one (empty) can be told
        // from an untouched one (kept-before).
        VHRememberOnlinePassword(UWideString("kept-before"));
        gMultiplayerString = UWideString();
        mPassword->SetText(UWideString(c.mTyped));
        mRemember->SetChecked(c.mRemember);
        Stack(c.mStack);
        mUI->HandleMessage(kVHUIMLoginDone, 0, 0);
        EXPECT_EQ(std::string(VHRememberedOnlinePassword().GetText()), c.mRemembered);
        // Taking the string also empties it, so this comparison has to be the first call.
        EXPECT_EQ(std::string(VHTakeMultiplayerString().GetText()), c.mSent);
        // The link's copy is gone once taken.
        EXPECT_TRUE(gMultiplayerString.IsEmpty());
        EXPECT_TRUE(VHTakeMultiplayerString().IsEmpty());
        // The preferences were saved (when the login was shown), the password never with them.
        EXPECT_EQ(ConfigText().find(c.mTyped), std::string::npos);
        EXPECT_EQ(ConfigText().find("kept-before"), std::string::npos);
        EXPECT_EQ(ConfigText().find("Password"), std::string::npos);
    }
    EXPECT_NE(ConfigText().find("Player Name"), std::string::npos);
}

} // namespace
