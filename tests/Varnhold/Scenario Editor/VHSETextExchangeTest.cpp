// The text exchange file: which names become files, the version line's rules, the export's
// blocks and messages, and the import with its checks, through files of a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>

#include "VHSETextExchange.h"
#include "VHSETriggerScreenTestSupport.h"
#include "VHSMEffect.h"
#include "VHStoryRoot.h"

namespace {

namespace fs = std::filesystem;
using VHSETest::Str;

TEST(VHSETextExchangeTest, OnlyAPlainNameBecomesAFile)
{
    // A single dot inside a name is fine, as "v1.2" shows; two dots in a row are refused even in
    // the middle, as in "x..y" below.
    for (const char* name : {"Ambush", "my scenario", "v1.2"})
        EXPECT_TRUE(VHSEIsPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "tab\tname", "x..y"})
        EXPECT_FALSE(VHSEIsPlainFileName(name)) << name;
}

TEST(VHSETextExchangeTest, TheVersionLineGivesVersionsZeroAndOneOnly)
{
    struct Case
    {
        const char* mLine;
        bool mRead;
        long mVersion;
    };
    // Text around the marker is ignored, but the opening and the closing brace must both be there.
    // A marker without digits reads as 0, while 2, -1 and a number of twenty digits, too big for a
    // 64-bit long, are refused.
    const Case cases[] = {{"{Version_1}\n", true, 1},
                          {"{Version_0}\n", true, 0},
                          {"x {Version_1} y", true, 1},
                          {"{Version_}\n", true, 0},
                          {"{Version_2}\n", false, 0},
                          {"{Version_-1}\n", false, 0},
                          {"{Version_99999999999999999999}", false, 0},
                          {"{Version_1\n", false, 0},
                          {"Version_1}\n", false, 0}};
    for (const Case& c : cases) {
        // Starting from -5, a value no row expects, proves that a version of 0 was really written
        // by the call and not left over.
        long version = -5;
        EXPECT_EQ(VHSEReadTextVersion(c.mLine, version), c.mRead) << c.mLine;
        // After a refusal the out value is left unchecked, so nothing here fixes what it holds
        // then.
        if (c.mRead) {
            EXPECT_EQ(version, c.mVersion) << c.mLine;
        }
    }
}

// Gives each test a scratch folder of its own: the process id and the test's name in the folder
// name keep parallel runs apart, and the destructor removes the folder with all its files.
class TextExchangeTest : public VHSETest::TriggerScreenTest
{
protected:
    TextExchangeTest()
        : mFolder(fs::temp_directory_path() /
                  ("vh-text-exchange-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(mFolder);
        // The path handed to export and import ends in a slash, so that "Ford" lands in the folder
        // as the "Ford.lcl" that File reads.
        mPath = UString((mFolder.string() + "/").c_str());
    }
    ~TextExchangeTest() override { fs::remove_all(mFolder); }
    std::string File(const std::string& name) const
    {
        // Binary mode keeps the line feeds as they were written, so texts compare byte for byte. A
        // file that can't be opened reads as an empty string.
        std::ifstream in(mFolder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before an import opens the file. An existing file is replaced.
        std::ofstream(mFolder / name, std::ios::binary) << text;
    }

    fs::path mFolder;
    UString mPath;
    UWideString mMessage;
};

TEST_F(TextExchangeTest, AnExportWritesTheVersionAndTheStoryBlocksAndSaysSo)
{
    // Media string 1 is the text that the export puts under the "{0_Hints}" header.
    mManager->mMediaStrings[1] = UWideString("Hold the ford.");
    ASSERT_EQ(VHSEExportTextFile(*mManager, mPath, "Ford", mMessage), keseOK);
    const std::string text = File("Ford.lcl");
    // Searching backwards from position 0 can only match at the very start, so this pins the
    // file's opening: the version, an empty block 1, then block 0. The two blocks below are only
    // checked for being present.
    EXPECT_EQ(text.rfind("{Version_1}\n\n{1_After Math}\n\n\n{0_Hints}\nHold the ford.\n\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("{3_Instructions}\n"), std::string::npos);
    EXPECT_NE(text.find("{2_History}\n"), std::string::npos);
    // The first export under a new name asks for a resave; the next says only that it worked.
    EXPECT_EQ(Str(mMessage),
              "File Exported Successfully\nExported File Name Has Changed\nThe Scenario will "
              "need to be resaved.");
    EXPECT_EQ(Str(mManager->mTextFileName), "Ford.lcl");
    // The manager now holds "Ford.lcl" as its text file name, so the same name is no change and
    // the message is a single line.
    ASSERT_EQ(VHSEExportTextFile(*mManager, mPath, "Ford", mMessage), keseOK);
    EXPECT_EQ(Str(mMessage), "File Exported Successfully");
    EXPECT_EQ(File("Ford.lcl"), text);
}

TEST_F(TextExchangeTest, AnEditedFileIsImportedBackAndItsFaultsAreReported)
{
    // A named media effect with a text gives the export a record whose name the import can later
    // compare with the manager's.
    VHSMEffect* const effect = mManager->NewEffect();
    effect->mName = UWideString("Greeting");
    effect->mType = kVHSMEffectMedia;
    effect->mMediaAction = 2;
    effect->mMessageText = UWideString("Welcome");
    ASSERT_EQ(VHSEExportTextFile(*mManager, mPath, "Ford", mMessage), keseOK);
    std::string text = File("Ford.lcl");
    // The header is nine characters and its line feed the tenth, so adding 10 gives the position
    // where the block's text begins.
    const size_t hints = text.find("{0_Hints}\n") + 10;
    text.insert(hints, "Cross at dawn.");
    Write("Ford.lcl", text);
    // The true asks for the check of names against the manager; it passes here because only the
    // hints were edited.
    ASSERT_EQ(VHSEImportTextFile(*mManager, mPath, "Ford", true, mMessage), keseOK);
    EXPECT_EQ(Str(mMessage), "File Imported Successfully");
    EXPECT_EQ(Str(mManager->mMediaStrings[1]), "Cross at dawn.");
    // The effect renamed since the export: the check reports it, a forced import renames it back.
    effect->mName = UWideString("Hello");
    // The file still says "Greeting" while the manager says "Hello", so the checked import must
    // fail, name the effect and leave it as it is.
    EXPECT_NE(VHSEImportTextFile(*mManager, mPath, "Ford", true, mMessage), keseOK);
    EXPECT_EQ(Str(mMessage).rfind("The following errors occurred", 0), 0u) << Str(mMessage);
    EXPECT_NE(Str(mMessage).find("Hello"), std::string::npos) << Str(mMessage);
    EXPECT_EQ(Str(effect->mName), "Hello");
    ASSERT_EQ(VHSEImportTextFile(*mManager, mPath, "Ford", false, mMessage), keseOK);
    EXPECT_EQ(Str(effect->mName), "Greeting");
}

// The data root's text files as the reader takes them: 511-byte pieces of a long line, a piece
// of three or more tokens dropped, a header only on a line of two tokens, the text's final line
// feeds taken off twice, the version line's limits.
TEST_F(TextExchangeTest, TheDataRootsTextFilesImportByTheReadingRules)
{
    // With an empty list the loop below would pass without having tested a single file.
    ASSERT_FALSE(VHStoryRoot::TextFiles().empty());
    for (const VHStoryRoot::TextFile& file : VHStoryRoot::TextFiles()) {
        SCOPED_TRACE(file.mName);
        // Set anew for each file, so that hints taken from the previous one can't pass for this
        // one's result, and a refused file is seen to have changed nothing.
        mManager->mMediaStrings[1] = UWideString("Before");
        Write(file.mName + ".lcl", file.mBytes);
        const ESResult result = VHSEImportTextFile(*mManager, mPath, file.mName, true, mMessage);
        // Compares success with the expected outcome, so a file that should be refused but is
        // imported fails the test too.
        EXPECT_EQ(result == keseOK, file.mImported) << Str(mMessage);
        EXPECT_EQ(Str(mManager->mMediaStrings[1]), file.mImported ? file.mHints : "Before");
    }
}

TEST_F(TextExchangeTest, EveryFaultOfTheNameOrTheFileGivesItsMessage)
{
    struct Case
    {
        const char* mName;
        // An empty string still creates a file, of zero bytes, which must give "File Error" and
        // not the message for a missing one.
        const char* mContent; // null: no file
        const char* mMessage;
    };
    const Case cases[] = {
        {"", nullptr, "You must enter a file name before saving."},
        {"../Ford", nullptr, "The file name \"../Ford\" is refused"},
        {"Missing", nullptr, "File Name Not Found"},
        {"Empty", "", "File Error"},
        {"Future", "{Version_2}\n\n", "The .lcl file has an invalid version number"},
        {"NoVersion", "{0_Hints}\nx\n\n", "The .lcl file has an invalid version number"},
    };
    // Set once before the loop, since every case is a failure and none may touch the hints.
    mManager->mMediaStrings[1] = UWideString("Kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        if (c.mContent != nullptr)
            Write(std::string(c.mName) + ".lcl", c.mContent);
        EXPECT_NE(VHSEImportTextFile(*mManager, mPath, c.mName, true, mMessage), keseOK);
        // Only the start of the message is compared, so a row may give just its opening words.
        EXPECT_EQ(Str(mMessage).rfind(c.mMessage, 0), 0u) << Str(mMessage);
        EXPECT_EQ(Str(mManager->mMediaStrings[1]), "Kept");
    }
    // A refused name writes nothing either.
    EXPECT_NE(VHSEExportTextFile(*mManager, mPath, "a/b", mMessage), keseOK);
    // Had the name been taken as a path, "a" would have appeared as a folder in the scratch
    // folder.
    EXPECT_FALSE(fs::exists(mFolder / "a"));
}

} // namespace
