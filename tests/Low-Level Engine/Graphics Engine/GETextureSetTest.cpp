/*
 * Checks the grid of textures in GETextureSet: how its cells count references, and how tile
 * positions map to cells. The fixture holds one reference to each of four textures without a
 * manager, so a count of 1 means that no set holds the texture.
 */
#include "GETextureSet.h"

#include <gtest/gtest.h>

#include "GETexture.h"

namespace {

class GETextureSetTest : public ::testing::Test
{
protected:
    GETextureSetTest()
    {
        // Taken by reference to pointer, so that the loop fills the array itself.
        for (GETexture*& texture : mTextures)
            texture = new GETexture(static_cast<GETextureManager*>(nullptr));
    }
    ~GETextureSetTest() override
    {
        for (GETexture* const texture : mTextures)
            texture->Dereference();
    }

    GETexture* mTextures[4];
};

TEST_F(GETextureSetTest, CellsHoldOneReferenceEachUntilReplacedOrTheSetGoes)
{
    GETextureSet* const set = new GETextureSet(2, 3, 1);
    EXPECT_EQ(set->GetRows(), 2u);
    EXPECT_EQ(set->GetColumns(), 3u);
    EXPECT_EQ(set->GetTexture(1, 2), nullptr);
    set->SetTexture(1, 2, mTextures[0]);
    set->SetTexture(0, 0, mTextures[0]);
    EXPECT_EQ(set->GetTexture(1, 2), mTextures[0]);
    // The fixture's reference plus one for each of the two cells.
    EXPECT_EQ(mTextures[0]->GetReferenceCount(), 3);
    set->SetTexture(1, 2, mTextures[1]);
    EXPECT_EQ(mTextures[0]->GetReferenceCount(), 2);
    // Putting a cell's own texture again keeps it alive and counted once.
    set->SetTexture(1, 2, mTextures[1]);
    EXPECT_EQ(mTextures[1]->GetReferenceCount(), 2);
    // Cells outside the grid are ignored.
    set->SetTexture(2, 0, mTextures[2]);
    set->SetTexture(0, 3, mTextures[2]);
    EXPECT_EQ(mTextures[2]->GetReferenceCount(), 1);
    EXPECT_EQ(set->GetTexture(2, 0), nullptr);
    set->SetTexture(0, 0, nullptr);
    EXPECT_EQ(mTextures[0]->GetReferenceCount(), 1);
    delete set;
    EXPECT_EQ(mTextures[1]->GetReferenceCount(), 1);
}

TEST_F(GETextureSetTest, SpanSpreadsOneTextureOverABlockOfTiles)
{
    GETextureSet set(2, 2, 2);
    // Cells are filled row by row: cell 2 is row 1, column 0.
    for (unsigned long cell = 0; cell < 4; ++cell)
        set.SetTexture(cell / 2, cell % 2, mTextures[cell]);
    struct Case
    {
        unsigned long mI, mJ, mTexture;
    };
    // Divide by the span, then wrap by the grid size. Tile (6, 4) gives 6 / 2 = 3, row 1, and 4 /
    // 2 = 2, column 0, hence texture 2.
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, // one 2 x 2 block
        {2, 0, 2}, {0, 2, 1}, {3, 3, 3},            // the neighbouring blocks
        {4, 5, 0}, {6, 4, 2},                       // the grid repeats
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.GetSpanTexture(c.mI, c.mJ), mTextures[c.mTexture]) << c.mI << "," << c.mJ;

    // A span of 0 means cell (0, 0) for this tile. With a span of 1, tile (5, 7) would fall on
    // cell (1, 1) and give the other texture.
    GETextureSet flat(2, 2, 0);
    flat.SetTexture(0, 0, mTextures[3]);
    flat.SetTexture(1, 1, mTextures[2]);
    EXPECT_EQ(flat.GetSpanTexture(5, 7), mTextures[3]);
    // With no rows there is nothing to wrap into, so the answer is null.
    GETextureSet empty(0, 4, 1);
    EXPECT_EQ(empty.GetSpanTexture(0, 0), nullptr);
}

} // namespace
