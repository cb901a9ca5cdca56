/*
 * Checks where messages, questions and debug text end up: on standard error at first, and in a
 * handler once one is installed. The handlers are process-wide state, so the test that installs
 * them also removes them.
 */
#include "PlatMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The error flag puts a prefix in front of the title, and a null text is printed as nothing rather
// than refused.
TEST(PlatMessage, WithoutAWindowSystemMessagesGoToStandardError)
{
    testing::internal::CaptureStderr();
    PlatMessageShow("Varnhold", "The data folder is missing.", kPlatMessageError);
    PlatMessageShow("Note", nullptr, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: Varnhold: The data folder is missing.\nNote: \n");
}

// The answer must be No, because code that asks before a restart would otherwise go ahead with
// nobody having agreed.
TEST(PlatMessage, WithoutAWindowSystemQuestionsAreAnsweredNo)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlatMessageAsk("Mods", "Restart now?"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Mods: Restart now?\n(nobody to ask: answered No)\n");
}

// The handlers are plain functions without a context argument, so they leave what they received in
// these globals.
std::string gShown;
uint32_t gShownFlags = 0;

void RecordShow(const char* title, const char* text, uint32_t flags)
{
    gShown = std::string(title) + "|" + text;
    gShownFlags = flags;
}

int AnswerYes(const char* title, const char* text)
{
    gShown = std::string(title) + "?" + text;
    return 1;
}

// The setters return the handler now in force, not the one before. Null titles and texts must
// reach a handler as empty strings, since the recorders build std::string from them. While
// handlers are installed nothing may go to standard error as well.
TEST(PlatMessage, InstalledHandlersTakeOverUntilRemoved)
{
    EXPECT_FALSE(PlatMessageCanAsk());
    EXPECT_EQ(PlatMessageSetHandler(RecordShow), RecordShow);
    EXPECT_EQ(PlatMessageSetAskHandler(AnswerYes), AnswerYes);
    EXPECT_TRUE(PlatMessageCanAsk());
    testing::internal::CaptureStderr();
    PlatMessageShow(nullptr, "text", 16);
    EXPECT_EQ(gShown, "|text");
    EXPECT_EQ(gShownFlags, 16u);
    EXPECT_EQ(PlatMessageAsk("Title", nullptr), 1);
    EXPECT_EQ(gShown, "Title?");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(PlatMessageSetHandler(nullptr), nullptr);
    EXPECT_EQ(PlatMessageSetAskHandler(nullptr), nullptr);
    EXPECT_FALSE(PlatMessageCanAsk());
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlatMessageAsk("A", "B"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

// No prefix and no line break are added, so a line can be written in pieces; null adds nothing.
TEST(PlatMessage, DebugOutputIsWrittenUnchanged)
{
    testing::internal::CaptureStderr();
    PlatDebugOutput("!first");
    PlatDebugOutput(nullptr);
    PlatDebugOutput(" second\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "!first second\n");
}

} // namespace
