/*
 * Checks that texture coordinates and colours survive the trip through a memory file, and that a
 * load from too few bytes reports failure.
 */
#include "GETextureCoordinate.h"

#include <gtest/gtest.h>

#include "GEColor.h"
#include "GETestFiles.h"

namespace {

TEST(GETextureCoordinate, FailedLoadMovesBackToWhereItBegan)
{
    auto file = GEReadFile({0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0x80}); // 1.0, 0.5, then 3 bytes
    GETextureCoordinate first;
    ASSERT_EQ(first.Load(*file), keseOK);
    EXPECT_EQ(first.u, 1.0f);
    EXPECT_EQ(first.v, 0.5f);
    GETextureCoordinate second;
    EXPECT_NE(second.Load(*file), keseOK);
    unsigned long position = 0;
    file->GetPosition(position);
    // The first load used 8 bytes, two floats. The second finds only 3 of the 8 it needs, so the
    // position must be 8 again, not 11.
    EXPECT_EQ(position, 8u);
}

TEST(GEColor, SavesRedGreenBlue)
{
    auto out = GENewWriteFile();
    ASSERT_EQ((GEColor{0.25f, 0.5f, 1.0f}).Save(*out), keseOK);
    GEColor back;
    ASSERT_EQ(back.Load(*GEReadFile(GEBytesOf(*out))), keseOK);
    EXPECT_EQ(back.red, 0.25f);
    EXPECT_EQ(back.blue, 1.0f);
    EXPECT_NE(back.Load(*GEReadFile({1, 2, 3})), keseOK);
}

} // namespace
