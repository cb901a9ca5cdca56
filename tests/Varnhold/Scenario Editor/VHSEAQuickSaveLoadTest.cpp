// The quick save's file: the memory image and the mod block written whole into "VHQuickSave" and
// the extension in the start-up folder, replacing an older file only once the new one is written;
// a failure keeps the old file and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "UString.h"
#include "VHModSaveBlock.h"
#include "VHSEAQuickSaveLoad.h"
#include "VHSETestServices.h"
#include "VHSaveLoad.h"

namespace {

namespace fs = std::filesystem;

// Saves run against a scratch folder: the fixture points the global start-up volume and folder at
// it, and its destructor puts both back. A test wraps bytes in a memory image, gives it to a quick
// save action, saves, and compares the raw file with what it should hold. The failure tests watch
// the return code and the global error text together. Message boxes are not shown but logged by
// the recording services, which the load test reads.
class VHSEAQuickSaveLoadTest : public testing::Test
{
protected:
    // The seed and the test's name make up the folder name, so two tests of this fixture in one
    // run never share a folder. The old globals are copied here, before the body overwrites them.
    VHSEAQuickSaveLoadTest()
        : mFolder(fs::temp_directory_path() /
                  ("vhse-quicksave-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          mVolume(gStartupVolume), mDirectory(gStartupDirectory)
    {
        fs::create_directories(mFolder);
        gStartupVolume = UString("");
        gStartupDirectory = UString((mFolder.string() + "/").c_str());
    }
    ~VHSEAQuickSaveLoadTest() override
    {
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        fs::remove_all(mFolder);
    }
    static std::unique_ptr<FSMemoryFile> Image(const std::string& bytes)
    {
        auto image = std::make_unique<FSMemoryFile>(16, true, 1);
        unsigned long count = 0;
        image->Write(reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()), count);
        return image;
    }
    // A file that cannot be opened reads as an empty string, so callers check the size before
    // indexing.
    std::string Read(const char* name) const
    {
        std::ifstream in(mFolder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const fs::path mFolder;
    const UString mVolume;
    const UString mDirectory;
    VHSETest::RecordingServices mServices;
};

TEST_F(VHSEAQuickSaveLoadTest, TheFileIsTheImageWithItsLengthThenTheModBlock)
{
    // The action is reference counted: the test gives its reference back with Dereference instead
    // of deleting it.
    auto* const action = new VHAQuickSaveLoad(UString(".scn"));
    EXPECT_EQ(std::string(action->GetFileName().GetText()), "VHQuickSave.scn");
    // The second text is shorter (6 bytes after 20), so bytes left over from the first save would
    // show in the comparison of the file's tail.
    for (const char* const text : {"first scenario image", "second"}) {
        const std::string bytes = text;
        action->SetImage(Image(bytes));
        ASSERT_EQ(action->SaveToFile(action->GetFileName()), keseOK);
        const std::string file = Read("VHQuickSave.scn");
        ASSERT_GE(file.size(), 4 + bytes.size());
        // The length's low byte comes first. Comparing that one byte is enough while the texts
        // stay under 256 bytes.
        EXPECT_EQ(static_cast<unsigned char>(file[0]), bytes.size());
        EXPECT_EQ(file.substr(4, bytes.size()), bytes);
        // The mod block of the running mods follows it, to the end of the file (none while no
        // simulation mod runs).
        FSMemoryFile modBlock(16, true, 1);
        ASSERT_EQ(VHModWriteSaveBlock(modBlock), keseOK);
        EXPECT_EQ(file.substr(4 + bytes.size()),
                  std::string(reinterpret_cast<const char*>(modBlock.GetData()),
                              modBlock.GetDataLength()));
    }
    action->Dereference();
}

TEST_F(VHSEAQuickSaveLoadTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    auto* const action = new VHAQuickSaveLoad(UString(".scn"));
    // Nothing to write yet.
    EXPECT_NE(action->SaveToFile(action->GetFileName()), keseOK);
    EXPECT_FALSE(gLoadSaveErrorMessage.IsEmpty());
    // A folder of that name is never replaced.
    fs::create_directories(mFolder / "VHQuickSave.scn" / "kept");
    action->SetImage(Image("scenario"));
    // Cleared so that the message of the first failure cannot satisfy the check after the second.
    gLoadSaveErrorMessage = UWideString();
    EXPECT_NE(action->SaveToFile(action->GetFileName()), keseOK);
    EXPECT_FALSE(gLoadSaveErrorMessage.IsEmpty());
    EXPECT_TRUE(fs::is_directory(mFolder / "VHQuickSave.scn" / "kept"));
    action->Dereference();
}

TEST_F(VHSEAQuickSaveLoadTest, AQuickLoadWithoutAFileShowsTheError)
{
    auto* const action = new VHAQuickSaveLoad(UString(".scn"));
    action->mLoad = true;
    gLoadSaveErrorMessage = UWideString("no file");
    action->Virtual4();
    const std::vector<std::string> log = mServices.Log();
    // Stops here on an empty log, since the next line indexes it.
    ASSERT_EQ(log.size(), 1u);
    // A search from the end that may start no later than 0 matches only a prefix, so the message's
    // wording is left open.
    EXPECT_EQ(log[0].rfind("box:", 0), 0u);
    EXPECT_FALSE(fs::exists(mFolder / "VHQuickSave.scn"));
    action->Dereference();
}

} // namespace
