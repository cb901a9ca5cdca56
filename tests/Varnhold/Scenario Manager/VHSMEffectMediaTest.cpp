/*
 * Executes chat media effects and checks what reaches the presentation. A recording presentation
 * takes the place of the real one while a fresh scenario world runs one effect per case, and its
 * list of lines is then compared with the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEColor.h"
#include "VHPresentationHost.h"
#include "VHSMEffect.h"
#include "VHSMTestWorld.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// A presentation that keeps the chat lines and messages it is given.
class ChatPresentation : public VHPresentationHost
{
public:
    void AddChatLogEntry(const GEColor&, const UWideString& title, const UWideString& text,
                         unsigned long time) override
    {
        // An empty title still leaves its bar, so the expected lines begin with "|".
        mLines.push_back(std::string(title.GetText()) + "|" + text.GetText() + "|" +
                         std::to_string(time));
    }
    void DisplayMessage(const UWideString& text, bool modal) override
    {
        mLines.push_back(std::string("message|") + text.GetText() + (modal ? "|modal" : ""));
    }

    std::vector<std::string> mLines;
    // Declared after the list, so it is constructed once the list exists and destroyed before it.
    VHSMTest::InstalledHost<VHPresentationHost, &VHSetPresentationHost> mInstalled{this};
};

} // namespace

TEST(VHSMEffectMediaTest, AChatMessageShowsOnlyOnTheLocalRecipientsScreen)
{
    struct Case
    {
        uint64_t mRecipients;
        uint64_t mDuration;
        std::vector<std::string> mLines;
    };
    // The local player is in slot 1, which selector 7 names; 8 names slot 2, so nothing arrives. A
    // duration of 4 arrives as time 4000, while 0 turns the entry into a modal message.
    const std::vector<Case> cases = {
        {7, 4, {"|The riders come!|4000"}},
        {8, 4, {}},
        {3, 4, {"|The riders come!|4000"}}, // all humans, the local player among them
        {7, 0, {"message|The riders come!|modal"}},
    };
    for (const Case& c : cases) {
        ScenarioWorld world;
        gWorld->mLocalPlayer = 1;
        ChatPresentation presentation;
        VHSMEffect* const effect = world.Manager().NewEffect();
        effect->mType = kVHSMEffectMedia;
        effect->mMediaAction = kVHSMMediaSendChat;
        effect->mRecipients = c.mRecipients;
        effect->mDuration = c.mDuration;
        effect->mMessageText = UWideString("The riders come!");
        effect->Execute(false);
        EXPECT_EQ(presentation.mLines, c.mLines) << c.mRecipients << " " << c.mDuration;
    }
}
