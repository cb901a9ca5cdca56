// Cliff terrains, terrain types and the terrain colour palette read from its image. (The damage
// tables that VHTerrainTypeTable also loads are tested with the combat tables.)
#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GETargaFile.h"
#include "VHDbDataRoot.h"
#include "VHDbRasterizerFake.h"
#include "VHDbTableTestSupport.h"
#include "VHTerrainTable.h"

namespace {

using namespace VHDbTableTest;

// The three tables are static, so each test must leave them empty. Unloading a table that the test
// never loaded has to be harmless, since the destructor unloads all three every time.
class VHTerrainTypeTableTest : public ::testing::Test
{
protected:
    ~VHTerrainTypeTableTest() override
    {
        VHCliffTerrainTable::Unload();
        VHTerrainTypeTable::Unload();
        VHTerrainColorTable::Unload();
    }
};

TEST_F(VHTerrainTypeTableTest, CliffTerrainsKeepEmptySlotsAndNameTheFirstUsedOne)
{
    // A negative id, whatever its value, leaves a null slot, so the records after it keep their
    // position in the table. The last record's name takes up all 104 bytes in front of the id.
    ASSERT_EQ(LoadImage(&VHCliffTerrainTable::Load,
                        Table(124, {{I32(104, -1), Txt(0, "none")},
                                    {I32(104, -5)},
                                    {Txt(0, "rock"), I32(104, 0), I32(108, 3), I32(112, 6),
                                     I32(116, -9), U8(120, 4)},
                                    {Txt(0, std::string(104, 'x')), I32(104, 1)}})),
              keseOK);
    ASSERT_EQ(VHCliffTerrainTable::sCliffTable.size(), 4u);
    EXPECT_EQ(VHCliffTerrainTable::sCliffTable[0], nullptr);
    EXPECT_EQ(VHCliffTerrainTable::sCliffTable[1], nullptr);
    // This is the slot number, 2, and not the id stored in that record, which is 0.
    EXPECT_EQ(gFirstCliffTerrain, 2);
    const VHCliffTerrainTable& rock = *VHCliffTerrainTable::sCliffTable[2];
    EXPECT_STREQ(rock.mName.GetText(), "rock");
    EXPECT_EQ(rock.mFirstTerrain, 3);
    EXPECT_EQ(rock.mLastTerrain, 6);
    EXPECT_EQ(rock.mValue116, -9);
    EXPECT_EQ(rock.mByte120, 4);
    // A name that fills its field has no terminator in the record and is cut at the field's end.
    EXPECT_EQ(std::string(VHCliffTerrainTable::sCliffTable[3]->mName.GetText()),
              std::string(104, 'x'));
}

TEST_F(VHTerrainTypeTableTest, TerrainTypesFromEveryRecord)
{
    ASSERT_EQ(
        LoadImage(&VHTerrainTypeTable::Load, Table(128, {{I32(104, 0), I32(108, 0), I32(112, 15),
                                                          I32(116, 300), I32(120, 77), U8(124, 1)},
                                                         {I32(104, -1)}})),
        keseOK);
    ASSERT_EQ(VHTerrainTypeTable::sTable.size(), 2u);
    const VHTerrainTypeTable& land = *VHTerrainTypeTable::sTable[0];
    EXPECT_EQ(land.mID, 0);
    EXPECT_EQ(land.mFirstColor, 0);
    EXPECT_EQ(land.mLastColor, 15);
    EXPECT_EQ(land.mNameID, 300);
    EXPECT_EQ(land.mValue120, 77);
    EXPECT_EQ(land.mIsInEditor, 1);
    EXPECT_EQ(land.mColorSetIndex, 0);
    // Unlike a cliff terrain, a type with a negative id still gets its object.
    ASSERT_NE(VHTerrainTypeTable::sTable[1], nullptr);
    EXPECT_EQ(VHTerrainTypeTable::sTable[1]->mID, -1);
}

TEST_F(VHTerrainTypeTableTest, CountsBeyondTheFileAreRefused)
{
    std::vector<uint8_t> damaged = Table(128, {{}, {}});
    // The count still says two records, but the second is one byte short.
    damaged.resize(damaged.size() - 1);
    EXPECT_EQ(LoadImage(&VHTerrainTypeTable::Load, damaged), keseBadData);
    EXPECT_TRUE(VHTerrainTypeTable::sTable.empty());
    damaged = Table(124, {{}});
    // Read as little-endian, the count becomes 0x40000001. Times 124 that wraps to exactly 124 in
    // 32 bits, the size of the one record present, so a check done in 32 bits would let it
    // through.
    damaged[3] = 0x40;
    EXPECT_EQ(LoadImage(&VHCliffTerrainTable::Load, damaged), keseBadData);
    EXPECT_TRUE(VHCliffTerrainTable::sCliffTable.empty());
}

// Adds a folder on disk as the texture search path and a fake rasterizer, as the palette is read
// from an image through a surface.
class VHTerrainColorTableTest : public VHTerrainTypeTableTest
{
protected:
    VHTerrainColorTableTest() : mPath(new FSPath())
    {
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        gTextureSearchPath = mPath;
    }
    ~VHTerrainColorTableTest() override
    {
        // The global is a plain pointer to the same path, so it is cleared before the reference is
        // given up and never points at a released object.
        gTextureSearchPath = nullptr;
        mPath->Dereference();
    }

    VHDbDataRoot::Folder mFolder;
    FSPath* mPath;
    FakeRasterizer mRasterizer;
};

TEST_F(VHTerrainColorTableTest, PaletteOf256ColoursFromTheImage)
{
    mFolder.Write("textures/ColorPalette.tga", VHDbDataRoot::PaletteTarga());
    ASSERT_EQ(VHTerrainColorTable::Load(), keseOK);
    ASSERT_EQ(mRasterizer.mScreen.mDescriptions.size(), 1u);
    const GESurfaceDescription& description = mRasterizer.mScreen.mDescriptions[0];
    EXPECT_EQ(description.mType, 4u);
    EXPECT_EQ(description.mWidth, 16u);
    EXPECT_EQ(description.mHeight, 16u);
    EXPECT_EQ(description.mBitDepth, 32u);
    EXPECT_EQ(description.mPixelFormat, 0u);
    ASSERT_EQ(VHTerrainColorTable::sTable.size(), 256u);
    // Indices 1 and 16 are neighbours along a row and down a column of the 16 x 16 image, so
    // swapped axes or a wrong row length would show. 200 is row 12, column 8, and 255 is the last
    // pixel.
    for (const uint32_t i : {0u, 1u, 16u, 17u, 200u, 255u}) {
        SCOPED_TRACE(i);
        const GEColor& color = VHTerrainColorTable::sTable[i]->mColor;
        // The comparison is exact, so the expected value multiplies by 1/255 in float; a division
        // could differ in the last bit.
        EXPECT_EQ(color.red, static_cast<float>(VHDbDataRoot::PaletteRed(i)) * (1.0f / 255.0f));
        EXPECT_EQ(color.green, static_cast<float>(VHDbDataRoot::PaletteGreen(i)) * (1.0f / 255.0f));
        EXPECT_EQ(color.blue, static_cast<float>(VHDbDataRoot::PaletteBlue(i)) * (1.0f / 255.0f));
    }
    // Loading again replaces the palette.
    ASSERT_EQ(VHTerrainColorTable::Load(), keseOK);
    EXPECT_EQ(VHTerrainColorTable::sTable.size(), 256u);
    VHTerrainColorTable::Unload();
    EXPECT_TRUE(VHTerrainColorTable::sTable.empty());
}

TEST_F(VHTerrainColorTableTest, FailuresStopTheProgramNamingThePalette)
{
    // Each death test runs its statement in a child process, so the program stopping there leaves
    // this one intact for the next case. Here no image has been written yet.
    EXPECT_DEATH(VHTerrainColorTable::Load(), "ColorPalette.tga did not load");
    // Only the first 40 bytes are written, so the file is found but its pixels are incomplete.
    mFolder.Write("textures/ColorPalette.tga", VHDbDataRoot::PaletteTarga().substr(0, 40));
    EXPECT_DEATH(VHTerrainColorTable::Load(), "theResult == keseOK");
    // The whole image is put back, so that the failures below can only come from the surface.
    mFolder.Write("textures/ColorPalette.tga", VHDbDataRoot::PaletteTarga());
    mRasterizer.mScreen.mFail = true;
    EXPECT_DEATH(VHTerrainColorTable::Load(), "theResult == keseOK");
    // A surface whose pixels cannot be reached gives no palette, and says so.
    mRasterizer.mScreen.mFail = false;
    mRasterizer.mScreen.mLockResult = keseFailed;
    EXPECT_DEATH(VHTerrainColorTable::Load(), "theResult == keseOK");
}

} // namespace
