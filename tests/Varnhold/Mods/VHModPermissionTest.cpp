// The network question: asked once, only during a mod's first run and only when somebody can
// answer it; the answer is kept in the player's configuration, and with nobody to ask the answer
// is No for this start and nothing is kept.
#include "VHModManager.h"

#include "VHModPermission.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PlatMessage.h"
#include "VHModScript.h"
#include "VHModTestSupport.h"

namespace {

class VHModPermissionTest : public VHModRoot
{
protected:
    void TearDown() override
    {
        PlatMessageSetAskHandler(nullptr);
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }
};

std::vector<std::string> sQuestions;
int sAnswer = 0;

int RecordQuestion(const char* title, const char* text)
{
    sQuestions.push_back(std::string(title) + "|" + text);
    return sAnswer;
}

TEST_F(VHModPermissionTest, TheNetworkQuestionIsAskedOnceOnlyWhenItMayBeAndSomebodyAnswers)
{
    Write("Mods/Net/mod.ini", "[Mod]\nId = net\n[Permissions]\nReason = the high-score table\n");
    gModManager.mRoot = GameRoot() + "Mods\\";
    VHMod mod;
    mod.mFolder = "Net";
    mod.mPath = gModManager.mRoot + "Net\\";
    mod.mID = "net";
    mod.mName = "The Net";
    struct Case
    {
        const char* mStored; // the answer kept before, "" for none
        bool mMayAsk;
        bool mCanAsk;
        int mAnswer;
        bool mAllowed;
        const char* mKept; // the answer kept after
        size_t mQuestions;
    };
    const Case cases[] = {
        {"1", false, false, 0, true, "1", 0},    // kept: allowed from any handler
        {"0", true, true, 1, false, "0", 0},     // kept No: never asked again
        {"yes", true, true, 1, false, "yes", 0}, // anything but "1" refuses
        {"", false, true, 1, false, "", 0},      // a handler of a mod never asked
        {"", true, false, 1, false, "", 0},      // nobody to ask: No, nothing kept
        {"", true, true, 1, true, "1", 1},       // asked in the first run: yes
        {"", true, true, 0, false, "0", 1},      // and no
    };
    for (const Case& c : cases) {
        VHModManager::SetPermission(mod, c.mStored);
        sQuestions.clear();
        sAnswer = c.mAnswer;
        PlatMessageSetAskHandler(c.mCanAsk ? &RecordQuestion : nullptr);
        EXPECT_EQ(VHModIsAllowedNetwork(mod, c.mMayAsk), c.mAllowed) << c.mStored << c.mMayAsk;
        EXPECT_EQ(VHModManager::GetPermission(mod), c.mKept) << c.mStored << c.mMayAsk;
        EXPECT_EQ(sQuestions.size(), c.mQuestions) << c.mStored << c.mMayAsk;
        // Once answered, the same start asks nothing again.
        sQuestions.clear();
        EXPECT_EQ(VHModIsAllowedNetwork(mod, c.mMayAsk), c.mAllowed);
        EXPECT_TRUE(sQuestions.empty());
    }
    PlatMessageSetAskHandler(nullptr);
    VHModManager::SetPermission(mod, "");
    sAnswer = 1;
    PlatMessageSetAskHandler(&RecordQuestion);
    ASSERT_TRUE(VHModIsAllowedNetwork(mod, true));
    PlatMessageSetAskHandler(nullptr);
    ASSERT_EQ(sQuestions.size(), 1u);
    EXPECT_EQ(sQuestions[0],
              "Varnhold: mod|The mod \"The Net\" asks to send data over the internet "
              "from this computer.\n\nWhat the mod says it is for: the high-score "
              "table\n\nAllow it? Your answer is kept; nothing is asked again.");
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Net: nobody can be asked whether it may use the network: not allowed "
                         "for this start"),
              1)
        << "told once for the start";
    EXPECT_EQ(log.back(), "Net: the player allows the mod the network");
    EXPECT_FALSE(VHModScriptIsAllowed()) << "no mod runs";
}

} // namespace
