// Backgrounds: the table with its mends and priorities, a background of every kind made from the
// rows (rows that cannot make theirs refused with a reason), the tiles each tiled kind draws for
// a redrawn area, the grid's file names and the single picture, all over the data root's
// generated textures.
#include "UIBackgroundTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GEMemoryRasterizer.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "UIBFull.h"
#include "UIBitmapBackground.h"
#include "UIDbRecords.h"
#include "UIFullBackground.h"
#include "UILRTiledBackground.h"
#include "UIManager.h"
#include "UIStretchedTiledBackground.h"
#include "UITBTiledBackground.h"
#include "UITestTables.h"
#include "UITiledBackground.h"
#include "VHInterfaceTextures.h"

namespace {

// The kind that records the tiles a redraw asks for instead of drawing them.
template <typename Kind>
class Recording : public Kind
{
public:
    using Kind::Kind;
    // A kind's DrawBackground calls this once for each tile it wants, with the tile's full
    // rectangle and the part of it that is to show. Taking the call here keeps the kind's own tile
    // arithmetic under test while no texture is needed. The odd spelling has to match the base's,
    // or override will not compile.
    void DrawStrectchedBackground(const GERectangle& destination,
                                  const GERectangle& visible) override
    {
        mTiles.push_back(destination);
        mParts.push_back(visible);
    }
    // Entry i here and entry i of mParts come from the same call, so the two lists stay equal in
    // length.
    std::vector<GERectangle> mTiles;
    std::vector<GERectangle> mParts;
};

// A manager whose game makes one kind of its own, recording the rows it is given.
class GameManager : public UIManager
{
public:
    // Row creation ends up here for a row of the game's own type, such as row 14. The ID is noted
    // before anything is made, so a test can tell which rows reached the hook. The new background
    // joins the given form like the engine's own kinds and is counted among its backgrounds.
    UIBackground* CreateUserDefinedBackground(const UIBackgroundTable& row, UIForm* form) override
    {
        mRows.push_back(row.mBackgroundID);
        return new UIBitmapBackground(static_cast<uint64_t>(row.mBackgroundID), row.mTextureFile,
                                      GETextureDescription(), row.mTextureRectangle, row.mLayout,
                                      form, row.mDrawPriority, true);
    }
    std::vector<int64_t> mRows;
};

// For places, clips and tiles the right and bottom edges are the last pixel inside, so 0 to 639 is
// 640 pixels wide. The texture rectangles of the tile cases end one past instead: 0 to 64 is 64
// pixels.
GERectangle Edges(float left, float top, float right, float bottom)
{
    return GERectangle::FromEdges(left, top, right, bottom);
}

class UIBackgroundTest : public testing::Test
{
protected:
    // The outcome of reading the table is kept in mRead rather than asserted, because a
    // constructor cannot use ASSERT macros; a file that does not open counts as keseNotFound. The
    // manager gets its textures, and the form its size, before the form is pushed, since pushing
    // opens it.
    UIBackgroundTest()
    {
        std::unique_ptr<FSFileSpec> file(mTables.Open(kUIBackgroundsFile));
        mRead = file ? UIBackgroundTable::Create(*file) : keseNotFound;
        mTextures = std::make_unique<GETextureManager>(mTables.mPath);
        mTextures->SetScreen(&mScreen);
        mDescription.mBitDepth = 32;
        mManager.SetTextureManager(mTextures.get());
        mManager.SetTextureDescription(mDescription);
        mForm.SetScreenSize(640, 480);
        mManager.Push(&mForm);
        // Opening queues the whole form; the tests watch the areas queued after it.
        mForm.ClearDirtyRectangles();
    }
    // The rows sit in a static array that outlives the fixture, so they are given back after each
    // test. This body runs before the members are destroyed, which means the rows go before the
    // form and its backgrounds.
    ~UIBackgroundTest() override { UIBackgroundTable::DeleteAll(); }
    // The index is a position in the array, not a background ID: position 34 holds background 109.
    // A position past the end throws, and position 1 holds null, so it must not be asked for.
    const UIBackgroundTable& Row(size_t index) const
    {
        return *UIBackgroundTable::sUIBackgroundArray.at(index);
    }
    // For rows that are expected to succeed. A reason in the error string fails the test with the
    // row's position, but the pointer is returned unchecked, so callers test it or its cast
    // themselves. Rows meant to be refused call CreateBackground directly.
    UIBackground* Make(size_t index)
    {
        UString error;
        UIBackground* const background = Row(index).CreateBackground(&mManager, error);
        EXPECT_STREQ(error.GetText(), "") << index;
        return background;
    }

    UITestTables mTables;
    ESResult mRead = keseOK;
    // Members are destroyed in reverse order, so the screen has to stand before the texture
    // manager that is given its address.
    GEMemoryScreen mScreen;
    // Declared before the form, which gives its textures back first.
    std::unique_ptr<GETextureManager> mTextures;
    GETextureDescription mDescription;
    // Stands before the form so that the form, which is pushed on it, is destroyed first.
    GameManager mManager;
    // A row is made on an open form it names by number, and 2 is the number the makeable rows
    // need. The test with a plain manager gives its dialog the same number for that reason.
    UIForm mForm{2};
};

TEST_F(UIBackgroundTest, TheTableKeepsEachRowWithItsMendsAndPriorities)
{
    ASSERT_EQ(mRead, keseOK);
    // Sixteen rows of the kinds under test, then the backdrops of the sixteen menu screens, then
    // the game screen's two opaque panels: the unit panel (111, hidden until a unit is selected)
    // and the lower right panel (114), the black bands above and under the game view (109,
    // 110), then the settings screen's panel behind its pages, then the backdrops of the
    // multiplayer and credits screens.
    ASSERT_EQ(UIBackgroundTable::sUIBackgroundArray.size(), 39u);
    EXPECT_EQ(Row(34).mBackgroundID, 109);
    EXPECT_EQ(Row(35).mBackgroundID, 110);
    for (const auto& [index, id, visible] :
         {std::tuple<size_t, int64_t, uint8_t>{32, 111, 0}, {33, 114, 1}}) {
        EXPECT_EQ(Row(index).mBackgroundID, id) << index;
        EXPECT_EQ(Row(index).mOpacity, 1.0f) << index;
        EXPECT_EQ(Row(index).mVisible, visible) << index;
    }
    // An entry of the array can be null, and the size of 39 counts it, so code that walks the
    // array has to check each entry.
    EXPECT_EQ(UIBackgroundTable::sUIBackgroundArray[1], nullptr);
    const UIBackgroundTable& menu = Row(0);
    EXPECT_STREQ(menu.mTextureFile.GetText(), "textures\\menu.tga");
    EXPECT_EQ(menu.mTextureRectangle, Edges(0.0f, 0.0f, 511.0f, 255.0f));
    EXPECT_FLOAT_EQ(menu.mColor.red, 1.0f);
    // Colour bytes are divided by 255, so a stored 128 reads as about 0.502 rather than exactly
    // one half.
    EXPECT_FLOAT_EQ(menu.mColor.green, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(menu.mOpacity, 0.75f);
    EXPECT_EQ(menu.mNumCols, 4);
    // Priorities below 2 become 1.
    EXPECT_EQ(Row(3).mDrawPriority, 1u);
    EXPECT_EQ(Row(4).mDrawPriority, 5u);
    EXPECT_EQ(Row(5).mDrawPriority, 1u);
    // The strip's rows lie on the test form, where the game screen's mend leaves them.
    EXPECT_EQ(Row(9).mTextureRectangle.bottom, 128.0f);
    EXPECT_EQ(Row(9).mTileHeightPercent, 8.0f);
    EXPECT_EQ(Row(10).mTextureRectangle.bottom, 127.0f);
    EXPECT_EQ(Row(10).mTileHeightPercent, 8.0f);
}

TEST(UIBackgroundTableTest, TheStripIsMendedOnlyAsTheGameScreensBackground124CutAt128)
{
    // The first case meets all three conditions of the mend: form 11, background 124 and bottom
    // 128. Each of the others changes just one of them, the bottom to 127, the background to 123
    // or the form to 91 or 1, and has to keep its bottom and its tile height of 8.
    const struct
    {
        uint32_t mForm;
        uint32_t mBackground;
        int32_t mBottom;
        float mMendedBottom;
        float mTileHeight;
    } cases[] = {
        {11, 124, 128, 129.0f, 1.0f}, {11, 124, 127, 127.0f, 8.0f}, {11, 123, 128, 128.0f, 8.0f},
        {91, 124, 128, 128.0f, 8.0f}, {1, 124, 128, 128.0f, 8.0f},
    };
    for (const auto& c : cases) {
        // Zeroed first, so the fields that are not set below hold zero instead of stack contents.
        UIDbDataBackgrounds row{};
        std::snprintf(row.mName, sizeof row.mName, "strip");
        row.mFormID = c.mForm;
        row.mBackgroundID = c.mBackground;
        row.mTextureRight = 512;
        row.mTextureBottom = c.mBottom;
        row.mTileWidthPercent = 1.0f;
        row.mTileHeightPercent = 8.0f;
        // The mend happens while the table row is built from the database record, so no file and
        // no open form are needed. In the first case bottom 128 becomes 129 and the tile height
        // drops from 8 to 1.
        const UIBackgroundTable table(row);
        EXPECT_EQ(table.mTextureRectangle.bottom, c.mMendedBottom)
            << "form " << c.mForm << " background " << c.mBackground << " bottom " << c.mBottom;
        EXPECT_EQ(table.mTileHeightPercent, c.mTileHeight)
            << "form " << c.mForm << " background " << c.mBackground << " bottom " << c.mBottom;
    }
}

TEST_F(UIBackgroundTest, EachRowMakesItsKindOrSaysWhyNot)
{
    EXPECT_NE(dynamic_cast<UITiledBackground*>(Make(3)), nullptr);
    EXPECT_NE(dynamic_cast<UILRTiledBackground*>(Make(4)), nullptr);
    EXPECT_NE(dynamic_cast<UITBTiledBackground*>(Make(5)), nullptr);
    EXPECT_NE(dynamic_cast<UIStretchedTiledBackground*>(Make(6)), nullptr);
    UIBFull* const grid = dynamic_cast<UIBFull*>(Make(7));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->GetSingleFile());
    EXPECT_EQ(grid->GetColumnCount(), 2u);
    EXPECT_EQ(grid->GetRowCount(), 3u);
    // No extension and splash.png on the path: one picture whatever the row's grid.
    UIBFull* const single = dynamic_cast<UIBFull*>(Make(8));
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->GetSingleFile());
    EXPECT_EQ(single->GetColumnCount(), 1u);
    EXPECT_EQ(single->GetRowCount(), 1u);
    // The game's own kind goes to the manager's hook.
    EXPECT_NE(Make(14), nullptr);
    // Holding just 14 also shows that the engine's own kinds made above did not go through the
    // hook.
    EXPECT_EQ(mManager.mRows, (std::vector<int64_t>{14}));
    // Rows 3, 4, 5, 6, 7, 8 and 14 have each added one background to the form by now.
    EXPECT_EQ(mForm.GetBackgrounds().size(), 7u);

    // Each text is a fragment looked for inside the whole reason, so the wording around it may
    // change without failing the test.
    const std::pair<size_t, const char*> refused[] = {{9, "names no open form"},
                                                      {11, "tile counts above 0"},
                                                      {12, "1 to 64 columns and rows"},
                                                      {13, "at least one pixel"}};
    for (const auto& [index, reason] : refused) {
        UString error;
        EXPECT_EQ(Row(index).CreateBackground(&mManager, error), nullptr) << index;
        EXPECT_NE(std::string(error.GetText()).find(reason), std::string::npos) << error.GetText();
    }
    // Still seven: a refused row must not leave a half-made background in the form.
    EXPECT_EQ(mForm.GetBackgrounds().size(), 7u);

    // Without the game's hook a kind of its own makes nothing, and says so.
    UIManager plain;
    // Open and numbered 2, so the search for row 14's form succeeds and the missing hook is the
    // one thing left to fail. It is declared after its manager and therefore destroyed before it.
    UIForm dialog(2);
    plain.Push(&dialog);
    UString error;
    EXPECT_EQ(Row(14).CreateBackground(&plain, error), nullptr);
    EXPECT_NE(std::string(error.GetText()).find("makes no background of type 101"),
              std::string::npos)
        << error.GetText();
}

TEST_F(UIBackgroundTest, TheFormDrawsBackgroundsByPriorityLaterAddedFirst)
{
    UIBackground* const first = Make(6);
    UIBackground* const second = Make(7);
    UIBackground* const low = Make(3);
    UIBackground* const high = Make(4);
    // Row 4 has priority 5 and stands last, although row 3 of priority 1 was added before it.
    // Among the lower ones a newcomer goes ahead of those already there, so rows 6, 7 and 3, added
    // in that order, stand as 3, 7, 6.
    EXPECT_EQ(mForm.GetBackgrounds(), (std::vector<UIBackground*>{low, second, first, high}));
}

TEST_F(UIBackgroundTest, OpeningPlacesTheBackgroundAndLoadsItsTexture)
{
    UIBitmapBackground* const tiled = dynamic_cast<UIBitmapBackground*>(Make(3));
    tiled->Open();
    EXPECT_EQ(tiled->GetRectangle(), Edges(0.0f, 0.0f, 639.0f, 479.0f));
    // An assertion rather than an expectation, because the next lines use the pointer.
    ASSERT_NE(tiled->GetTexture(), nullptr);
    EXPECT_EQ(tiled->GetTexture()->GetWidth(), VHInterfaceRoot::kTileWidth);
    EXPECT_EQ(tiled->GetTexture()->GetReferenceCount(), 2);
    tiled->Close();
    // Closing drops the background's pointer to its texture, so a caller has to ask again after
    // each opening.
    EXPECT_EQ(tiled->GetTexture(), nullptr);

    UIBFull* const grid = dynamic_cast<UIBFull*>(Make(7));
    grid->Open();
    // The loops go row by row, but GetTexture takes the column first. With 2 columns and 3 rows,
    // swapped arguments would ask for a column 2 that the grid lacks.
    for (unsigned long row = 0; row < 3; ++row)
        for (unsigned long column = 0; column < 2; ++column)
            EXPECT_NE(grid->GetTexture(column, row), nullptr) << row << " " << column;
    UIBFull* const single = dynamic_cast<UIBFull*>(Make(8));
    single->Open();
    ASSERT_NE(single->GetTexture(0, 0), nullptr);
    // Once loaded, the single picture's texture rectangle spans the whole texture and ends at its
    // full width and height, one past the last pixel, unlike the placed rectangles above.
    EXPECT_EQ(single->GetTextureRectangle(),
              Edges(0.0f, 0.0f, static_cast<float>(VHInterfaceRoot::kTileWidth),
                    static_cast<float>(VHInterfaceRoot::kTileHeight)));
}

TEST_F(UIBackgroundTest, ChangesRedrawTheOldAndTheNewArea)
{
    UIBackground* const background = Make(3);
    background->Open();
    const GERectangle moved = Edges(10.0f, 20.0f, 30.0f, 40.0f);
    background->SetRectangle(moved);
    // The new area lies inside the old one, which is queued once and covers it.
    EXPECT_EQ(mForm.GetDirtyRectangles(),
              (std::vector<GERectangle>{Edges(0.0f, 0.0f, 639.0f, 479.0f)}));
    mForm.ClearDirtyRectangles();
    const GERectangle apart = Edges(100.0f, 100.0f, 120.0f, 130.0f);
    background->SetRectangle(apart);
    // Neither area contains the other, so both are queued, the old one first.
    EXPECT_EQ(mForm.GetDirtyRectangles(), (std::vector<GERectangle>{moved, apart}));
    mForm.ClearDirtyRectangles();
    // The background is visible already, so setting the same value is no change and queues
    // nothing.
    background->SetVisibility(true);
    EXPECT_TRUE(mForm.GetDirtyRectangles().empty());
    background->SetVisibility(false);
    EXPECT_FALSE(background->GetVisible());
    // Hiding queues the place it occupied, since whatever lies beneath has to be drawn there
    // again.
    EXPECT_EQ(mForm.GetDirtyRectangles(), (std::vector<GERectangle>{apart}));
    mForm.ClearDirtyRectangles();
    // An invisible background moves without redrawing.
    background->SetRectangle(Edges(0.0f, 0.0f, 5.0f, 5.0f));
    EXPECT_TRUE(mForm.GetDirtyRectangles().empty());
    // A form of exclusive coordinates places its backgrounds on (0, 0)-(width, height).
    mForm.SetUseExclusiveCoords(true);
    background->Open();
    EXPECT_EQ(background->GetRectangle(), Edges(0.0f, 0.0f, 639.0f, 479.0f));
}

TEST(UIBackgroundNamesTest, GridFilesCountRowsThenColumnsFromOne)
{
    // The cell is row 3, column 2, and its suffix goes before the extension. Only a dot after the
    // last backslash starts an extension: the one in data.v2 belongs to the directory, so that
    // name gets its suffix at the end.
    const std::pair<const char*, const char*> names[] = {
        {"menu.tex", "menu_3_2.tex"},
        {"textures\\menu", "textures\\menu_3_2"},
        {"data.v2\\menu", "data.v2\\menu_3_2"},
        {"textures\\menu.tga", "textures\\menu_3_2.tga"}};
    for (const auto& [name, cell] : names)
        EXPECT_STREQ(UIGridFileName(UString(name), 3, 2).GetText(), cell);
}

// A texture manager that records the names asked for and has none of them.
class NamingManager : public GETextureManager
{
public:
    NamingManager() : GETextureManager(nullptr) {}
    // Null stands for a texture that could not be loaded. A grid has to go on to its next cell
    // after it, or the recorded list would end at the first name.
    GETexture* LoadTexture(const UString& name, const GETextureDescription&) override
    {
        mNames.push_back(name.GetText());
        return nullptr;
    }
    std::vector<std::string> mNames;
};

TEST(UIBackgroundGridTest, AGridLoadsEveryCellRowFirst)
{
    NamingManager textures;
    UIManager manager;
    manager.SetTextureManager(&textures);
    UIForm form(2);
    manager.Push(&form);
    // The form owns its backgrounds.
    UIBFull* const grid = new UIBFull(1, UString("menu.tex"), GETextureDescription(), GERectangle(),
                                      UILayoutUtility(), &form, 1, true, 2, 3);
    // Two columns and three rows give six requests, the column running fastest. All six are made
    // although each one before failed.
    grid->LoadBackground();
    EXPECT_EQ(textures.mNames,
              (std::vector<std::string>{"menu_1_1.tex", "menu_1_2.tex", "menu_2_1.tex",
                                        "menu_2_2.tex", "menu_3_1.tex", "menu_3_2.tex"}));
    UIFullBackground full(UString("title"), 2, 1, &form, 1024, 768);
    // Emptied so that the next comparison sees the second picture's requests alone.
    textures.mNames.clear();
    full.LoadBackground(GETextureDescription());
    EXPECT_EQ(textures.mNames, (std::vector<std::string>{"title_1_1", "title_1_2"}));
    // A picture with no cell loaded draws nothing.
    full.DrawBackground(GERectangle::FromEdges(0.0f, 0.0f, 100.0f, 100.0f));
}

// One redraw and the tiles it should ask for. The tile rectangles are whole tiles even where they
// reach past the place; just the last part is cut to both the place and the clip.
struct TileCase
{
    const char* name;
    int kind; // 1 tiled, 3 left to right, 4 top to bottom, 5 stretched
    GERectangle texture;
    GERectangle place;
    GERectangle clip;
    // Tiles that miss the clip are not asked for. With tiles 64 wide, a clip from 63 to 70 meets
    // two and one from 64 to 70 meets just the second.
    size_t tiles;
    GERectangle firstTile;
    GERectangle lastTile;
    GERectangle lastPart;
};

class UITileTest : public testing::TestWithParam<TileCase>
{};

TEST_P(UITileTest, ARedrawAsksForTheTilesItMeets)
{
    const TileCase& c = GetParam();
    UIManager manager;
    UIForm form(2);
    form.SetScreenSize(640, 480);
    manager.Push(&form);
    const UString name("textures\\tile");
    const GETextureDescription none;
    const UILayoutUtility layout;
    // The form owns the backgrounds.
    std::vector<GERectangle>* tiles = nullptr;
    std::vector<GERectangle>* parts = nullptr;
    UIBackground* background = nullptr;
    // The four recording classes share no base that holds the lists, so their addresses are taken
    // here, while the exact type is still known; after that the plain base pointer is enough.
    const auto make = [&](auto* made) {
        tiles = &made->mTiles;
        parts = &made->mParts;
        background = made;
    };
    switch (c.kind) {
    case 1:
        make(new Recording<UITiledBackground>(1, name, none, c.texture, layout, &form, 1, true));
        break;
    case 3:
        make(new Recording<UILRTiledBackground>(1, name, none, c.texture, layout, &form, 1, true));
        break;
    case 4:
        make(new Recording<UITBTiledBackground>(1, name, none, c.texture, layout, &form, 1, true));
        break;
    default:
        make(new Recording<UIStretchedTiledBackground>(1, name, none, c.texture, layout, &form, 1,
                                                       true, 4.0f, 2.0f));
        break;
    }
    // The background is never opened here, which would place it over the whole form and load its
    // texture, so its place is set by hand.
    background->SetRectangle(c.place);
    background->DrawBackground(c.clip);
    // Has to stop the test on a mismatch, because front and back of an empty list are undefined.
    ASSERT_EQ(tiles->size(), c.tiles);
    EXPECT_EQ(tiles->front(), c.firstTile);
    EXPECT_EQ(tiles->back(), c.lastTile);
    EXPECT_EQ(parts->back(), c.lastPart);
}

// In the odd case the place is 43 by 21 pixels and a tile 13 by 7. Columns start at 10, 23, 36 and
// 49 and rows at 20, 27 and 34, which makes 12 tiles, the last cut from 61 to 52. A left to right
// kind takes its tile's height from the place: 100 pixels need 8 tiles of 13, the last starting at
// 91. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UITileTest,
    testing::Values(TileCase{"TwoTilesAcrossTheEdge", 1, Edges(0, 0, 64, 32), Edges(0, 0, 639, 479),
                             Edges(63, 0, 70, 10), 2, Edges(0, 0, 63, 31), Edges(64, 0, 127, 31),
                             Edges(64, 0, 70, 10)},
                    TileCase{"OnlyTheSecondTile", 1, Edges(0, 0, 64, 32), Edges(0, 0, 639, 479),
                             Edges(64, 0, 70, 10), 1, Edges(64, 0, 127, 31), Edges(64, 0, 127, 31),
                             Edges(64, 0, 70, 10)},
                    TileCase{"OddTilesOverThePlace", 1, Edges(0, 0, 13, 7), Edges(10, 20, 52, 40),
                             Edges(0, 0, 639, 479), 12, Edges(10, 20, 22, 26),
                             Edges(49, 34, 61, 40), Edges(49, 34, 52, 40)},
                    TileCase{"OneRowAsHighAsTheBackground", 3, Edges(0, 0, 13, 7),
                             Edges(0, 0, 99, 49), Edges(0, 0, 639, 479), 8, Edges(0, 0, 12, 49),
                             Edges(91, 0, 103, 49), Edges(91, 0, 99, 49)},
                    TileCase{"OneColumnAsWideAsTheBackground", 4, Edges(0, 0, 13, 7),
                             Edges(0, 0, 99, 49), Edges(0, 0, 639, 479), 8, Edges(0, 0, 99, 6),
                             Edges(0, 49, 99, 55), Edges(0, 49, 99, 49)},
                    TileCase{"FourByTwoOverTheDesign", 5, Edges(0, 0, 13, 7), Edges(0, 0, 639, 479),
                             Edges(0, 0, 639, 479), 8, Edges(0, 0, 160, 240),
                             Edges(482, 241, 642, 480), Edges(482, 241, 639, 479)}),
    [](const testing::TestParamInfo<TileCase>& info) { return info.param.name; });

} // namespace
