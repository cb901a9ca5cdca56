/*
 * Checks path handling as text first, then attributes and deletion on real files in a temporary
 * folder. Paths use the game's form with backslashes and an optional drive letter, and the
 * full-path test adapts to whether the current folder has a drive. Files are created through the
 * folder's native path and examined through its game path.
 */
#include "QORFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PlatFile.h"
#include "QORTestFolder.h"

using namespace QORAPI;

TEST(QORFileTest, PathPartsTable)
{
    struct Case
    {
        const char* mPath;
        const char* mDirectory;
        const char* mName;
        const char* mTitle;
        const char* mExtension;
    };
    // The last dot splits title from extension, so file.tar.gz gives file.tar and gz. Forward
    // slashes come back as backslashes, and a trailing dot is dropped from the name. A file
    // directly under the root has an empty directory.
    const Case cases[] = {
        {"data/sub/file.tar.gz", "data\\sub", "file.tar.gz", "file.tar", "gz"},
        {"readme", "", "readme", "readme", ""},
        {"\\root.", "", "root.", "root", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mPath);
        QORFile file(c.mPath);
        EXPECT_EQ(file.GetFileExtension(), c.mExtension);
        EXPECT_EQ(file.GetFileTitle(), c.mTitle);
        EXPECT_EQ(file.GetFileName(), c.mName);
        EXPECT_EQ(file.GetFileDirectory(), c.mDirectory);
    }
}

TEST(QORFileTest, NormalizePathTable)
{
    struct Case
    {
        const char* mPath;
        const char* mNormalized;
    };
    // A ".." removes the part before it, but a leading one stays because there is nothing to
    // remove. Only parts that are exactly "." or ".." count, so .b and ..c are ordinary names.
    const Case cases[] = {
        {"a\\b\\..\\c", "a\\c"},
        {"\\a\\.\\b", "\\a\\b"},
        {"..\\x", "..\\x"},
        {"a\\.", "a"},
        {"a\\b\\..", "a"},
        {"C:\\a\\..\\b", "C:\\b"},
        {"a\\.b\\..c", "a\\.b\\..c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mPath);
        QORFile file(c.mPath);
        EXPECT_TRUE(file.NormalizePath());
        EXPECT_EQ(file.GetFilePath(), c.mNormalized);
    }
    QORFile empty("");
    EXPECT_FALSE(empty.NormalizePath());
}

TEST(QORFileTest, FullPathAgainstTheCurrentFolder)
{
    const std::string current = QORFile::GetWorkingDirectory().GetFilePath();
    // The second character is read below to look for a drive letter.
    ASSERT_GE(current.size(), 2u);
    // A root folder already ends in a backslash, and a second one would spoil the expected paths.
    const std::string folder = current.back() == '\\' ? current : current + "\\";
    const std::string drive = current[1] == ':' ? current.substr(0, 2) : std::string();
    QORFile relative("x.txt");
    EXPECT_EQ(relative.GetFullPath(), folder + "x.txt");
    QORFile rooted("\\x.txt");
    EXPECT_EQ(rooted.GetFullPath(), drive + "\\x.txt");
    QORFile absolute("C:\\a\\..\\b");
    EXPECT_EQ(absolute.GetFullPath(), "C:\\b");
    if (!drive.empty()) {
        // Picks a drive that differs from the current one. A path such as "D:x.txt" on another
        // drive resolves from that drive's root, while on the current drive it resolves from the
        // current folder.
        const std::string other = drive[0] == 'D' || drive[0] == 'd' ? "E:" : "D:";
        QORFile otherDrive(other + "x.txt");
        EXPECT_EQ(otherDrive.GetFullPath(), other + "\\x.txt");
        QORFile sameDrive(drive + "x.txt");
        EXPECT_EQ(sameDrive.GetFullPath(), folder + "x.txt");
    }
}

TEST(QORFileTest, RelativePathBelowTheFolder)
{
    QORFile base("C:\\game\\x");
    QORFile below("C:\\GAME\\sub\\f");
    // The base is the folder holding x, so C:\game is cut off regardless of case.
    EXPECT_EQ(base.GetRelativePath(below), "sub\\f");
    QORFile beside("C:\\gamex\\f");
    // gamex merely starts with the same letters as game, so the match must end at a separator;
    // otherwise the full path comes back.
    EXPECT_EQ(base.GetRelativePath(beside), "C:\\gamex\\f");
}

TEST(QORFileTest, AttributesOfFilesAndFolders)
{
    QORTest::TestFolder folder;
    QORFile missing(folder.Game("none"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.GetModifyTime(), 0u);
    EXPECT_FALSE(missing.IsDir());
    EXPECT_FALSE(missing.SetReadOnly(false));

    // The temporary stream closes at the end of this statement, so the five bytes are on disk
    // before the size is asked for.
    std::ofstream(folder.Native("five.bin"), std::ios::binary) << "12345";
    QORFile file(folder.Game("five.bin"));
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.GetSize(), 5u);
    EXPECT_GT(file.GetModifyTime(), 1600000000u);
    EXPECT_FALSE(file.IsDir());

    QORFile sub(folder.Game("sub"));
    EXPECT_TRUE(sub.CreateAsDirectory());
    QORFile again(folder.Game("sub"));
    // Creating a folder that exists counts as success, but a file of that name makes it fail, as
    // tested below. Even a forced Delete leaves a folder alone.
    EXPECT_TRUE(again.CreateAsDirectory());
    EXPECT_TRUE(again.IsDir());
    EXPECT_FALSE(again.Delete(true));
    EXPECT_FALSE(file.CreateAsDirectory());

    ASSERT_TRUE(file.SetReadOnly(true));
    QORFile locked(folder.Game("five.bin"));
    EXPECT_TRUE(locked.IsReadOnly());
    EXPECT_FALSE(locked.Delete(false));
    EXPECT_TRUE(locked.Delete(true));
    EXPECT_FALSE(QORFile(folder.Game("five.bin")).Exists());
}
