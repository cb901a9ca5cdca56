// The Story page: its texts and media names through leaving and entering the page (also names
// of missing files), the hidden after-math text, the story folders it makes, and its Export and
// Import buttons with their questions and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "UIEditBox.h"
#include "VHSEPlayerControls.h"
#include "VHSEInstructions.h"
#include "VHSETriggerScreenTestSupport.h"
#include "VHUIFileComboBox.h"

namespace {

namespace fs = std::filesystem;
using VHSETest::Str;

// The start-up folder is a scratch folder before the form (and its page) is made.
class StartupFolder
{
protected:
    StartupFolder()
        : mFolder(fs::temp_directory_path() /
                  ("vh-story-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          mVolume(gStartupVolume), mDirectory(gStartupDirectory)
    {
        fs::create_directories(mFolder);
        gStartupVolume = UString("");
        gStartupDirectory = UString((mFolder.string() + "/").c_str());
    }
    ~StartupFolder()
    {
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        fs::remove_all(mFolder);
    }
    StartupFolder(const StartupFolder&) = delete;
    StartupFolder& operator=(const StartupFolder&) = delete;

    fs::path mFolder;
    UString mVolume;
    UString mDirectory;
};

class StoryPageTest : public StartupFolder, public VHSETest::TriggerScreenTest
{
protected:
    StoryPageTest() { mPage = dynamic_cast<VHSEInstructions*>(mEditor->GetPage(kVHSEStoryRow)); }
    void Open()
    {
        mPage->Enter();
        mPage->Load();
    }
    fs::path Scenarios() const { return mFolder / "data" / "Scenarios"; }

    VHSEInstructions* mPage = nullptr;
};

TEST_F(StoryPageTest, TheStoryFoldersAreMadeAndTheTextsSurviveLeavingAndEntering)
{
    ASSERT_NE(mPage, nullptr);
    for (const char* folder : {"Scenarios", "Sounds", "Movies"})
        EXPECT_TRUE(fs::is_directory(mFolder / "data" / folder)) << folder;
    std::ofstream(Scenarios() / "Ford.jpg") << "picture";
    mManager->mMediaStrings[0] = UWideString("They won.");
    mManager->mMediaStrings[3] = UWideString("Lost movie");
    Open();
    EXPECT_EQ(Str(mPage->GetText(0)->GetText()), "They won.");
    EXPECT_EQ(mPage->GetText(0)->GetDisplayMode(), 0u);
    // The picture box lists the folder's picture; the movie's missing file keeps its name.
    EXPECT_EQ(VHSEComboCount(mPage->GetFileBox(0)), 2u);
    EXPECT_EQ(Str(mPage->GetFileBox(1)->GetShownText()), "Lost movie");
    mPage->GetFileBox(0)->SetCurrentSelection(1);
    mPage->GetText(1)->SetText(UWideString("Hold the ford."));
    mPage->GetText(2)->SetText(UWideString("Long ago."));
    mPage->GetText(3)->SetText(UWideString("Cross it."));
    mPage->Leave();
    EXPECT_EQ(Str(mManager->mMediaStrings[6]), "Ford");
    EXPECT_EQ(Str(mManager->mMediaStrings[3]), "Lost movie");
    EXPECT_EQ(Str(mManager->mMediaStrings[1]), "Hold the ford.");
    EXPECT_EQ(Str(mManager->mMediaStrings[2]), "Long ago.");
    EXPECT_EQ(Str(mManager->mMediaStrings[5]), "Cross it.");
    EXPECT_EQ(Str(mManager->mMediaStrings[0]), "They won.");
    // An unchosen box stores its "<NONE>" line as the name.
    EXPECT_EQ(Str(mManager->mMediaStrings[4]), Str(VHSEText(20009)));
    Open();
    EXPECT_EQ(Str(mPage->GetFileBox(0)->GetShownText()), "Ford");
    EXPECT_EQ(Str(mPage->GetText(1)->GetText()), "Hold the ford.");
}

TEST_F(StoryPageTest, ExportAndImportGoThroughTheNameBoxWithTheirQuestions)
{
    Open();
    mPage->GetText(1)->SetText(UWideString("Hold the ford."));
    mPage->GetNameBox()->SetText(UWideString("Ford"));
    mPage->Export();
    ASSERT_TRUE(fs::exists(Scenarios() / "Ford.lcl"));
    EXPECT_EQ(mServices.Log().back().rfind("box:File Exported Successfully", 0), 0u);
    // The file exists: a second export asks first.
    mPage->Export();
    EXPECT_EQ(mServices.mQuestion, "Replace File On Disk");
    // An edited copy read back after the Yes of the replace question.
    std::ifstream in(Scenarios() / "Ford.lcl", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t at = text.find("Hold the ford.");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 14, "Wait for dusk.");
    std::ofstream(Scenarios() / "Ford.lcl", std::ios::binary | std::ios::trunc) << text;
    mPage->Import();
    ASSERT_NE(mServices.mYes, nullptr);
    mServices.mYes(mServices.mQuestionForm);
    EXPECT_EQ(Str(mManager->mMediaStrings[1]), "Wait for dusk.");
    EXPECT_EQ(mServices.Log().back(), "box:File Imported Successfully");
    // The name box shows the exported file's name while that file exists.
    mPage->GetNameBox()->SetText(UWideString(""));
    Open();
    EXPECT_EQ(Str(mPage->GetNameBox()->GetText()), "Ford");
    fs::remove(Scenarios() / "Ford.lcl");
    Open();
    EXPECT_EQ(Str(mPage->GetNameBox()->GetText()), "");
    // A refused name and a missing file each say so.
    mPage->GetNameBox()->SetText(UWideString("../Ford"));
    mPage->Import();
    EXPECT_EQ(mServices.Log().back().rfind("box:The file name", 0), 0u);
    mPage->GetNameBox()->SetText(UWideString("Missing"));
    mPage->Import();
    EXPECT_EQ(mServices.Log().back(), "box:File Name Not Found");
}

} // namespace
