// The tech tree sub-page: the shown technologies of the chosen player split into the enabled and
// disabled lists, the cascade of a move (dependants follow a disabled technology, prerequisites an
// enabled one, a cyclic chain ends), the selection after a move, the epoch grouping, the marks of
// related lines, and the reload mark only for technologies of reached epochs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UICheckBox.h"
#include "UIComboBox.h"
#include "VHSEBSelect.h"
#include "VHSEPlayerScreenTestSupport.h"
#include "VHSEUITechListBox.h"

namespace {

class TechTreePageTest : public VHSETest::PlayerPageTest
{
protected:
    void SetUp() override
    {
        // Epoch 0: 1000 "Fire"; epoch 1: 2000 "Bronze", 2001 "Copper"; epoch 2: 3000 "Iron"
        // (needs 2000 and 2001), 3001 "Wheel", 3002 and 3003 "Loop A" and "Loop B", a mod's chain
        // that needs itself; epoch 3: 4000 "Steel" (needs 3000); 1001 is not shown in the editor
        // and 2002 "Relic" is obsolete by default.
        for (const auto& [id, name] : std::vector<std::pair<long, std::string>>{{1000, "Fire"},
                                                                                {2000, "Bronze"},
                                                                                {2001, "Copper"},
                                                                                {3000, "Iron"},
                                                                                {3001, "Wheel"},
                                                                                {4000, "Steel"},
                                                                                {3002, "Loop A"},
                                                                                {3003, "Loop B"},
                                                                                {2002, "Relic"}})
            mMaster.Show(id, name, mServices);
        mMaster.AddPrerequisite(4000, 3000);
        mMaster.AddPrerequisite(3002, 3003);
        mMaster.AddPrerequisite(3003, 3002);
        gTechTree.Get(2002)->mScenEditorObsoleted = 1;
        MakeWorld(2, 3);
        mPage->Load();
        mPage->GetCategory(3)->Check();
        mPage->FillTechLists();
    }
    std::vector<std::string> Lines(const VHSEUITechListBox* list) const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : list->GetDataArray())
            lines.push_back(line.GetText() != nullptr ? line.GetText() : "");
        return lines;
    }
    unsigned long LineOf(const VHSEUITechListBox* list, long id) const
    {
        unsigned long line = 0;
        EXPECT_TRUE(list->FindID(id, line)) << id;
        return line;
    }
    VHSEUITechListBox* Enabled() const { return mPage->GetEnabledList(); }
    VHSEUITechListBox* Disabled() const { return mPage->GetDisabledList(); }
    std::string Selected(const VHSEUITechListBox* list) const
    {
        uint64_t line = 0;
        if (list->GetCurrentSelection(line) != keseOK)
            return "none";
        return list->GetData(line).GetText();
    }
};

TEST_F(TechTreePageTest, TheShownTechnologiesAreSplitByTheirEditorMark)
{
    EXPECT_EQ(Lines(Enabled()), (std::vector<std::string>{"Bronze", "Copper", "Fire", "Iron",
                                                          "Loop A", "Loop B", "Steel", "Wheel"}));
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Relic"}));
}

TEST_F(TechTreePageTest, DisablingATechnologyTakesItsDependantsAlong)
{
    Enabled()->ChangeSelectionIndex(LineOf(Enabled(), 2000), false, false);
    mPage->MoveTechnologies(LineOf(Enabled(), 2000), LineOf(Enabled(), 2000), true);
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Bronze", "Iron", "Relic", "Steel"}));
    EXPECT_EQ(Lines(Enabled()),
              (std::vector<std::string>{"Copper", "Fire", "Loop A", "Loop B", "Wheel"}));
    EXPECT_EQ(Selected(Enabled()), "Copper") << "the next line that stayed";
    EXPECT_TRUE(Player(1)->GetTechTree()->Get(4000)->mScenEditorObsoleted);
    EXPECT_FALSE(Player(2)->GetTechTree()->Get(4000)->mScenEditorObsoleted) << "one player only";
    EXPECT_FALSE(mPage->IsMarked(1)) << "epochs 1 to 3 are not reached yet";
    // Enabling Steel brings its prerequisites Iron and Bronze back; Relic stays.
    mPage->MoveTechnologies(LineOf(Disabled(), 4000), LineOf(Disabled(), 4000), false);
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Relic"}));
    EXPECT_EQ(Selected(Disabled()), "Relic");
}

TEST_F(TechTreePageTest, TheLastLineMovedSelectsTheNearestAboveAndAReachedEpochMarksThePlayer)
{
    const unsigned long last = static_cast<unsigned long>(Enabled()->GetLineCount()) - 1;
    mPage->MoveTechnologies(last, last, true);
    EXPECT_EQ(Selected(Enabled()), "Steel");
    EXPECT_FALSE(mPage->IsMarked(1));
    mPage->MoveTechnologies(LineOf(Enabled(), 1000), LineOf(Enabled(), 1000), true);
    EXPECT_TRUE(mPage->IsMarked(1)) << "Fire is of the current epoch";
    EXPECT_FALSE(mPage->IsMarkedForReset(1));
}

TEST_F(TechTreePageTest, ACyclicChainMovesTogetherAndEnds)
{
    mPage->MoveTechnologies(LineOf(Enabled(), 3002), LineOf(Enabled(), 3002), true);
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Loop A", "Loop B", "Relic"}));
    mPage->MoveTechnologies(0, 2, false);
    EXPECT_TRUE(Lines(Disabled()).empty());
}

TEST_F(TechTreePageTest, DisplayEpochsGroupsTheLinesByEpochInNameOrder)
{
    mPage->GetDisplayEpochs()->SetChecked(true);
    mPage->RebuildTechLists();
    EXPECT_EQ(Lines(Enabled()),
              (std::vector<std::string>{"1: Fire", "2: Bronze", "2: Copper", "3: Iron", "3: Loop A",
                                        "3: Loop B", "3: Wheel", "4: Steel"}));
}

TEST_F(TechTreePageTest, TheSelectedLineMarksItsDependantsAndItsPrerequisites)
{
    const VHTechTree* const tree = Player(1)->GetTechTree();
    Enabled()->ChangeSelectionIndex(LineOf(Enabled(), 2000), false, false);
    Enabled()->MarkRelated(tree);
    const std::vector<unsigned long> dependants{LineOf(Enabled(), 3000), LineOf(Enabled(), 4000)};
    EXPECT_EQ(Enabled()->GetMarkedRows(), dependants);
    // The kept marks follow the selection.
    Enabled()->ChangeSelectionIndex(LineOf(Enabled(), 3000), false, false);
    Enabled()->MarkRelated(tree);
    EXPECT_EQ(Enabled()->GetMarkedRows(), (std::vector<unsigned long>{LineOf(Enabled(), 4000)}));
    // In the disabled list the marks are what the selected line needs.
    mPage->MoveTechnologies(LineOf(Enabled(), 2000), LineOf(Enabled(), 2000), true);
    Disabled()->ChangeSelectionIndex(LineOf(Disabled(), 4000), false, false);
    Disabled()->MarkRelated(tree);
    const std::vector<unsigned long> prerequisites{LineOf(Disabled(), 2000),
                                                   LineOf(Disabled(), 3000)};
    EXPECT_EQ(Disabled()->GetMarkedRows(), prerequisites);
}

TEST_F(TechTreePageTest, ThePlayerBoxChoosesWhoseTreeIsListed)
{
    mPage->MoveTechnologies(LineOf(Enabled(), 3001), LineOf(Enabled(), 3001), true);
    mEditor->GetPlayerBox()->SetCurrentSelection(1);
    mPage->FillTechLists();
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Relic"}));
    mEditor->GetPlayerBox()->SetCurrentSelection(0);
    mPage->FillTechLists();
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Relic", "Wheel"}));
}

} // namespace

namespace {

// The page's arrows are the editor's move arrows: pressing ">" posts the move of the selected line
// (nothing without one), which the action pass runs; releasing ">>" moves every line back.
TEST_F(TechTreePageTest, ThePagesArrowsPostTheMovesAsActions)
{
    auto* const one = dynamic_cast<VHSEBSelect*>(mEditor->GetControlById(kVHSEMoveOneID));
    auto* const allBack = dynamic_cast<VHSEBSelect*>(mEditor->GetControlById(kVHSEMoveAllBackID));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(allBack, nullptr);
    const auto press = [](VHSEBSelect* arrow) {
        arrow->ButtonDown();
        arrow->ButtonUp();
    };
    const size_t before = mServices.mActions.size();
    Enabled()->ClearSelection();
    press(one);
    EXPECT_EQ(mServices.mActions.size(), before);
    Enabled()->ChangeSelectionIndex(LineOf(Enabled(), 3001), false, false);
    press(one);
    ASSERT_EQ(mServices.mActions.size(), before + 1);
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Relic"})) << "not before the pass";
    mServices.mActions.back()->Virtual4();
    EXPECT_EQ(Lines(Disabled()), (std::vector<std::string>{"Relic", "Wheel"}));
    press(allBack);
    ASSERT_EQ(mServices.mActions.size(), before + 2);
    mServices.mActions.back()->Virtual4();
    EXPECT_TRUE(Lines(Disabled()).empty());
}

} // namespace
