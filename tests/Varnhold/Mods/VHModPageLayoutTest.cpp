// The Mods page's rows in the interface tables: the page's controls copied from the Game Settings
// screen's own rows, the tabs narrowed, the form's counts raised; moved past the screen's places
// when they are in the way; and nothing left written when a row is missing or the tab's place is
// taken.
#include "VHModPageLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VHDTSchema.h"
#include "VHInterfaceRoot.h"
#include "VHModDatabase.h"
#include "VHModTestSupport.h"

namespace {

// Builds the table in the binary form that VHModTable::Load reads. An unknown name gives an empty
// image, which the fixture then sees as a failed load.
std::vector<uint8_t> Image(const char* const name)
{
    for (const VHInterfaceRoot::Table& table : VHInterfaceRoot::InterfaceTables())
        if (table.mName == name) {
            const std::string bytes = VHInterfaceRoot::BinaryImage(table);
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        }
    return {};
}

// Holds a database with just the two tables the page touches. The layout and gModManager are
// global and outlive a test, so they are reset both before and after.
class VHModPageLayoutTest : public VHModRoot
{
protected:
    // Can be run again within a test: the manager, both tables and the layout are replaced, so
    // earlier edits to the rows are gone.
    void SetUp() override
    {
        VHModRoot::SetUp();
        Write("Mods/A/mod.ini", "[Mod]\nName = A\n");
        gModManager = VHModManager();
        Start(gModManager);
        for (const char* const name : {"dbuicontrols", "dbuiforms"}) {
            auto table = std::make_unique<VHModTable>();
            std::string refusal;
            ASSERT_TRUE(table->Load(*VHModTable::FindSpec(name), Image(name), refusal)) << refusal;
            // Stored only after a successful load, and it replaces a table of the same name left
            // by an earlier pass.
            mDatabase.mTables[name] = std::move(table);
        }
        VHModResetPageLayout();
    }
    void TearDown() override
    {
        VHModResetPageLayout();
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }

    VHModTable& Table(const char* const name) { return *mDatabase.mTables[name]; }
    // Uses EXPECT because ASSERT needs a function returning void. For a missing row it reads row 0
    // after reporting the failure, since -1 turned into size_t would be a huge index.
    double Number(const char* const table, const std::string& row, const char* const field)
    {
        VHModTable& t = Table(table);
        const long at = t.FindRow(row);
        EXPECT_GE(at, 0) << row;
        VHModValue value;
        std::string refusal;
        EXPECT_TRUE(t.Get(static_cast<size_t>(at < 0 ? 0 : at), field, 0, value, refusal))
            << refusal;
        return value.mNumber;
    }
    // The row must exist: the result of FindRow goes straight into the index. Renaming works
    // through the "label" field, after which the row is found under its new name only.
    void Set(const char* const table, const std::string& row, const char* const field,
             const VHModValue& value)
    {
        VHModTable& t = Table(table);
        std::string refusal;
        ASSERT_TRUE(t.Set(static_cast<size_t>(t.FindRow(row)), field, 0, value, refusal))
            << refusal;
    }
    // Gives the whole table as bytes, so one comparison covers its rows, fields and counts
    // together.
    std::vector<uint8_t> Saved(const char* const name)
    {
        std::vector<uint8_t> bytes;
        Table(name).Save(bytes);
        return bytes;
    }

    VHModDatabase mDatabase;
};

// Covers the plain case, where the screen's controls leave the page's places free and the offset
// is 0.
TEST_F(VHModPageLayoutTest, ThePagesRowsAreCopiedFromTheScreensOwnAndTheTabsNarrowed)
{
    const size_t before = Table("dbuicontrols").mRows.size();
    ASSERT_TRUE(VHModSettingsAddControls(mDatabase));
    const VHModPageLayout& layout = VHModGetPageLayout();
    // The interface tab of the data root lies at place 3.
    EXPECT_EQ(layout.mTabPlace, 4);
    EXPECT_EQ(layout.mPlaceOffset, 0);
    // Groups count from 0, so the new group takes the form's old count of 4 as its number and the
    // count becomes 5.
    EXPECT_EQ(layout.mPageGroup, 4);
    EXPECT_EQ(Table("dbuicontrols").mRows.size(), before + 82);
    // The count is the highest place plus one, 221 + 1, and not the number of rows, of which only
    // 82 were added.
    EXPECT_EQ(Number("dbuiforms", "Game Settings Screen", "mControlCount"), 222);
    EXPECT_EQ(Number("dbuiforms", "Game Settings Screen", "mControlGroupCount"), 5);
    const char* const tabs[] = {"GS Video Tab", "GS Audio Tab", "GS Interface Tab", "GS Mods Tab"};
    // Four tabs stand 0.138 apart. The Audio tab's right edge at 0.499 stops just short of the
    // next tab at 0.5.
    const double lefts[] = {0.224, 0.362, 0.5, 0.638};
    for (size_t j = 0; j < 4; ++j)
        EXPECT_NEAR(Number("dbuicontrols", tabs[j], "mLeftOffset"), lefts[j], 1e-6) << tabs[j];
    EXPECT_NEAR(Number("dbuicontrols", "GS Audio Tab", "mRightOffset"), 0.499, 1e-6);
    struct Expected
    {
        const char* mName;
        double mID;
        double mPlace;
        double mGroup;
        double mType;
        double mTop;
    };
    // An ID is 32256 plus the page's own place, as in 32256 + 4 = 32260 for the tab. The tab
    // belongs to group 0, unlike the page's controls in group 4. Its expected top is read from the
    // Interface tab, because the new tab must stand in line with the old ones.
    const Expected expected[] = {
        {"GS Mods Tab", 32260, 4, 0, 11, Number("dbuicontrols", "GS Interface Tab", "mTopOffset")},
        {"GS Mods Title", 32256 + 20, 20, 4, 15, 0.091},
        {"GS Mods List Box", 32256 + 110, 110, 4, 9, 0.155},
        {"GS Mod Enabled Check Box", 32256 + 113, 113, 4, 2, 0.21508333},
        {"GS Mod Setting 1 Label", 32256 + 150, 150, 4, 15, 0.273},
        {"GS Mod Setting 12 Combo Box", 32256 + 220, 220, 4, 4, 0.822},
        {"GS Mod Setting 12 Heading", 32256 + 221, 221, 4, 15, 0.823},
        {"GS Mod Settings Scroll Bar", 32256 + 114, 114, 4, 19, 0.27},
        {"GS Mod Help", 32256 + 45, 45, 4, 15, 0.872},
    };
    for (const Expected& row : expected) {
        EXPECT_EQ(Number("dbuicontrols", row.mName, "mID"), row.mID) << row.mName;
        EXPECT_EQ(Number("dbuicontrols", row.mName, "mFormIndex"), row.mPlace) << row.mName;
        EXPECT_EQ(Number("dbuicontrols", row.mName, "mGroup"), row.mGroup) << row.mName;
        EXPECT_EQ(Number("dbuicontrols", row.mName, "mControlType"), row.mType) << row.mName;
        // Offsets are compared with a tolerance, since decimal fractions such as 0.155 have no
        // exact binary form.
        EXPECT_NEAR(Number("dbuicontrols", row.mName, "mTopOffset"), row.mTop, 1e-6) << row.mName;
        EXPECT_EQ(Number("dbuicontrols", row.mName, "mFormID"), 5) << row.mName;
    }
    EXPECT_NEAR(Number("dbuicontrols", "GS Mod Help", "mBottomOffset"), 0.915, 1e-6);
    EXPECT_EQ(Number("dbuicontrols", "GS Mod Settings Scroll Bar", "mEndRange"), 1);
    EXPECT_EQ(Number("dbuicontrols", "GS Mod Up Button", "mNormalLeft"), 40);
    EXPECT_EQ(Number("dbuicontrols", "GS Mod Up Button", "mPressedLeft"), 60);
    EXPECT_EQ(Number("dbuicontrols", "GS Mod Up Button", "mFocusedLeft"), 40);
    EXPECT_EQ(Number("dbuicontrols", "GS Mod Down Button", "mPressedLeft"), 80);
    // With no offset, a control's place on the form equals its place on the page.
    EXPECT_EQ(layout.FormPlace(kVHModPageTab), 4);
    EXPECT_EQ(layout.FormPlace(kVHModPageHelp), 45);
    // Nothing in the way: no line about the places.
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("the Mods page"), std::string::npos) << line;
}

TEST_F(VHModPageLayoutTest, ThePageMovesPastTheScreensPlacesAndTakesTheFormsGroups)
{
    // Place 150 lies among those the page wants, from 20 to 221, so the page has to move.
    Set("dbuicontrols", "GS Video Settings Title", "mFormIndex", VHModValue::Number(150));
    Set("dbuiforms", "Game Settings Screen", "mControlGroupCount", VHModValue::Number(7));
    ASSERT_TRUE(VHModSettingsAddControls(mDatabase));
    const VHModPageLayout& layout = VHModGetPageLayout();
    // The page's first place, 20, must land just past the occupied 150: 150 - 20 + 1 = 131, and 20
    // + 131 = 151.
    EXPECT_EQ(layout.mPlaceOffset, 150 - 20 + 1);
    EXPECT_EQ(layout.mPageGroup, 7);
    EXPECT_EQ(Number("dbuiforms", "Game Settings Screen", "mControlGroupCount"), 8);
    // The last control moves from 221 to 352, so the form needs 353 places.
    EXPECT_EQ(Number("dbuiforms", "Game Settings Screen", "mControlCount"), 221 + 131 + 1);
    EXPECT_EQ(Number("dbuicontrols", "GS Mods Title", "mFormIndex"), 151);
    // Only the place moves; the ID stays derived from the unmoved 20. The tab keeps place 4 as
    // well, because it has to follow the screen's own tabs.
    EXPECT_EQ(Number("dbuicontrols", "GS Mods Title", "mID"), 32256 + 20);
    EXPECT_EQ(Number("dbuicontrols", "GS Mods Tab", "mFormIndex"), 4);
    EXPECT_EQ(LogLines().back(), "the Mods page: the Game Settings screen's controls take its "
                                 "places, so its controls are at the places 151 and up");
}

// Each case breaks one thing the page depends on, then checks the result, the layout, both tables
// and the logged reason.
TEST_F(VHModPageLayoutTest, AMissingRowOrATakenTabPlaceLeavesTheTablesAsTheyWere)
{
    struct Case
    {
        const char* mWhat;
        std::function<void()> mBreak;
        std::string mLine;
    };
    const Case cases[] = {
        {"the combo box as the screen spells it",
         [&] {
             // The misspelt label is the one the page looks up, so correcting the spelling makes
             // the row missing.
             Set("dbuicontrols", "GS Adaptor Seletion Combo Box", "label",
                 VHModValue::Text("GS Adaptor Selection Combo Box"));
         },
         "the Mods page is not shown: the screen has no control \"GS Adaptor Seletion Combo "
         "Box\""},
        {"the place beside the tabs",
         [&] {
             // The Interface tab is at 3, so the new tab needs 4. An occupied tab place stops the
             // page altogether, whereas its other controls can move.
             Set("dbuicontrols", "GS Video Settings Title", "mFormIndex", VHModValue::Number(4));
         },
         "the Mods page is not shown: the screen's control place 4, beside its tabs, is taken"},
        {"the form",
         [&] { Set("dbuiforms", "Game Settings Screen", "label", VHModValue::Text("Settings")); },
         "the Mods page is not shown: there is no form \"Game Settings Screen\""},
    };
    for (const Case& c : cases) {
        // Starts each case from freshly loaded tables, so one case's damage does not reach the
        // next.
        SetUp();
        c.mBreak();
        // Taken after the break, so a difference later could come only from
        // VHModSettingsAddControls.
        const std::vector<uint8_t> controls = Saved("dbuicontrols");
        const std::vector<uint8_t> forms = Saved("dbuiforms");
        EXPECT_FALSE(VHModSettingsAddControls(mDatabase)) << c.mWhat;
        // A tab place of -1 marks that there is no page.
        EXPECT_EQ(VHModGetPageLayout().mTabPlace, -1) << c.mWhat;
        EXPECT_EQ(Saved("dbuicontrols"), controls) << c.mWhat;
        EXPECT_EQ(Saved("dbuiforms"), forms) << c.mWhat;
        EXPECT_EQ(LogLines().back(), c.mLine) << c.mWhat;
    }
}

} // namespace
