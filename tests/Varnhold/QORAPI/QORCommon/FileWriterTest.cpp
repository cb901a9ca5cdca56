/*
 * Checks that opening a read-only file for writing works only when forced, and that an empty path
 * is refused even then.
 */
#include "FileWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "QORFile.h"
#include "QORTestFolder.h"

using namespace QORAPI;

TEST(FileWriterTest, ForcedOpenClearsTheReadOnlyAttribute)
{
    QORTest::TestFolder folder;
    const std::string path = folder.Game("locked.bin");
    {
        // The inner scope destroys this writer before the file is made read-only and opened again.
        FileWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.WriteByte(1);
    }
    QORFile file(path);
    ASSERT_TRUE(file.SetReadOnly(true));
    FileWriter writer;
    // The superuser writes read-only files anyway; everyone else is refused.
    if (::geteuid() != 0) {
        EXPECT_FALSE(writer.Open(path, false));
    }
    EXPECT_TRUE(writer.Open(path, true));
    EXPECT_FALSE(writer.Open("", true));
}
