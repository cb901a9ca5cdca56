// The main game form's unit-class tool: which classes of the unit-class table it lists (every
// reason to leave one out, and the table's last class), the name order with equal names in table
// order, the form's combo box filled on opening, and the load message the load button's event
// sends only with a selection: the class index and flag 1, to every machine.
#include "VHUIFMGUnitHack.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../Communications/VHMessageTestSupport.h"
#include "UIComboBox.h"
#include "UILBString.h"
#include "VHMSessionMessages.h"
#include "VHUIEMainGameEvents.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// Keeps the wire bytes and the routing of every message it is handed.
class WireRecorder : public NESynchronousCommunications
{
public:
    WireRecorder() : NESynchronousCommunications(0) {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t routing) override
    {
        return ProcessLocalUserInput(message, routing);
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override
    {
        mSent.push_back({message->mMessageType, routing, VHExportBytes(*message)});
        message->Dereference();
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}

    struct Sent
    {
        uint8_t mType;
        uint8_t mRouting;
        std::vector<unsigned char> mBytes;
    };
    std::vector<Sent> mSent;
};

struct ClassRow
{
    const char* mName; // null: no class at this index
    bool mEnabled;
    int64_t mCategory;
    bool mSelectable;
    int64_t mUnitType;
};

class VHUIFMGUnitHackTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gCommunications = nullptr;
        gUnitClassTable = nullptr;
        gUnitClassTableSize = 0;
    }

    // The unit-class table of the rows, in their order.
    void Install(const std::vector<ClassRow>& rows)
    {
        mClasses.clear();
        mTable.assign(rows.size(), nullptr);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].mName == nullptr)
                continue;
            auto unitClass = std::make_unique<VHUnitClass>();
            unitClass->mName = UString(rows[i].mName);
            unitClass->mIsEnabled = rows[i].mEnabled;
            unitClass->mCategory = rows[i].mCategory;
            unitClass->mIsScenarioSelectable = rows[i].mSelectable;
            unitClass->mUnitType = rows[i].mUnitType;
            mTable[i] = unitClass.get();
            mClasses.push_back(std::move(unitClass));
        }
        gUnitClassTable = mTable.data();
        gUnitClassTableSize = static_cast<unsigned long>(mTable.size());
    }

    // The form with its class box in slot 98, made after the table.
    void MakeForm()
    {
        mBox = std::make_unique<UIComboBox>(kVHUnitHackControl, kUIComboLabelStyle,
                                            std::vector<UWideString>{}, nullptr,
                                            GERectangle::FromEdges(0.0f, 0.0f, 100.0f, 20.0f), 60,
                                            nullptr, kVHUnitHackControl, 32, 1);
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(kVHUnitHackControl + 1);
        mForm->SetControl(kVHUnitHackControl, mBox.get());
    }

    std::vector<std::string> BoxLines() const
    {
        std::vector<std::string> lines;
        for (uint64_t i = 0; i < mBox->GetListBox()->GetLineCount(); ++i)
            lines.emplace_back(UString(mBox->GetListBox()->GetData(i)).GetText());
        return lines;
    }

    std::vector<std::unique_ptr<VHUnitClass>> mClasses;
    std::vector<VHUnitClass*> mTable;
    // The box outlives the form, which does not own its controls.
    std::unique_ptr<UIComboBox> mBox;
    std::unique_ptr<VHUIFMainGame> mForm;
    WireRecorder mCommunications;
};

TEST_F(VHUIFMGUnitHackTest, EachReasonToLeaveAClassOutLeavesItOut)
{
    struct Case
    {
        const char* mWhy;
        ClassRow mRow;
        bool mListed;
    };
    const Case cases[] = {
        {"a plain class", {"Archer", true, 1, true, 5}, true},
        {"disabled", {"Archer", false, 1, true, 5}, false},
        {"category 9", {"Archer", true, 9, true, 5}, false},
        {"category 11", {"Archer", true, 11, true, 5}, false},
        {"category 12", {"Archer", true, 12, true, 5}, false},
        {"category 20", {"Archer", true, 20, true, 5}, false},
        {"category 10", {"Archer", true, 10, true, 5}, true},
        {"category 21", {"Archer", true, 21, true, 5}, true},
        {"not selectable for scenarios", {"Archer", true, 1, false, 5}, false},
        {"unit type 223", {"Archer", true, 1, true, 223}, false},
        {"unit type 260", {"Archer", true, 1, true, 260}, false},
        {"unit type 306", {"Archer", true, 1, true, 306}, false},
        {"unit type 307", {"Archer", true, 1, true, 307}, false},
        {"unit type 310", {"Archer", true, 1, true, 310}, false},
        {"unit type 360", {"Archer", true, 1, true, 360}, false},
        {"unit type 308", {"Archer", true, 1, true, 308}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhy);
        // The class sits at index 1, between an empty entry and the table's last class, which a
        // plain class in that place would not change.
        Install({{nullptr, false, 0, false, 0}, c.mRow, {"Zealot", true, 1, true, 5}});
        const VHUIFMGUnitHack hack(nullptr);
        if (c.mListed) {
            EXPECT_EQ(hack.GetClassIndices(), std::vector<int64_t>{1});
            ASSERT_EQ(hack.GetClassNames().size(), 1u);
            EXPECT_STREQ(UString(hack.GetClassNames()[0]).GetText(), "Archer");
        } else {
            EXPECT_TRUE(hack.GetClassIndices().empty());
            EXPECT_TRUE(hack.GetClassNames().empty());
        }
    }
}

TEST_F(VHUIFMGUnitHackTest, TheLastClassIsNeverListedAndAnEmptyTableListsNothing)
{
    Install({{"Zealot", true, 1, true, 5}});
    EXPECT_TRUE(VHUIFMGUnitHack(nullptr).GetClassIndices().empty());
    Install({});
    EXPECT_TRUE(VHUIFMGUnitHack(nullptr).GetClassIndices().empty());
    Install({{"Archer", true, 1, true, 5}, {"Zealot", true, 1, true, 5}});
    EXPECT_EQ(VHUIFMGUnitHack(nullptr).GetClassIndices(), std::vector<int64_t>{0});
}

TEST_F(VHUIFMGUnitHackTest, NamesAreSortedAndEqualNamesKeepTableOrder)
{
    Install({
        {"Spearman", true, 1, true, 5},  // 0
        {"Archer", true, 1, true, 6},    // 1
        {"Spearman", true, 1, true, 7},  // 2
        {"Catapult", false, 1, true, 8}, // 3: disabled
        {"Archer", true, 1, true, 9},    // 4
        {"Ballista", true, 1, true, 10}, // 5
        {"Archer", true, 1, true, 11},   // 6
        {"Zealot", true, 1, true, 12},   // 7: last
    });
    const VHUIFMGUnitHack hack(nullptr);
    EXPECT_EQ(hack.GetClassIndices(), (std::vector<int64_t>{1, 4, 6, 5, 0, 2}));
    std::vector<std::string> names;
    for (const UWideString& name : hack.GetClassNames())
        names.emplace_back(UString(name).GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"Archer", "Archer", "Archer", "Ballista", "Spearman",
                                               "Spearman"}));
}

TEST_F(VHUIFMGUnitHackTest, OpeningTheFormFillsTheBoxWithTheFirstNameSelected)
{
    Install({{"Spearman", true, 1, true, 5},
             {"Archer", true, 1, true, 6},
             {"Zealot", true, 1, true, 7}});
    MakeForm();
    mBox->AppendLine(UWideString("stale"));
    mForm->Open();
    EXPECT_EQ(BoxLines(), (std::vector<std::string>{"Archer", "Spearman"}));
    EXPECT_EQ(mBox->GetCurrentSelection(), 0);
    // Filling again replaces the lines.
    mBox->SetCurrentSelection(1);
    mForm->GetUnitHack()->FillComboBox();
    EXPECT_EQ(BoxLines(), (std::vector<std::string>{"Archer", "Spearman"}));
    EXPECT_EQ(mBox->GetCurrentSelection(), 0);
    mForm->Close();
}

TEST_F(VHUIFMGUnitHackTest, TheLoadButtonSendsTheSelectedClassToEveryMachine)
{
    Install({{"Spearman", true, 1, true, 5},
             {nullptr, false, 0, false, 0},
             {"Archer", true, 1, true, 6},
             {"Axeman", true, 1, true, 7},
             {"Zealot", true, 1, true, 8}});
    MakeForm();
    gCommunications = &mCommunications;
    mForm->GetUnitHack()->FillComboBox();
    // The button's event of the form's control table.
    UIEvent* const event = VHCreateMainGameEvent(mForm.get(), 27);
    ASSERT_NE(event, nullptr);
    struct Case
    {
        int64_t mSelection;
        uint8_t mClassIndex;
    };
    // Archer (2), Axeman (3), Spearman (0).
    for (const Case& c : {Case{1, 3}, Case{0, 2}, Case{2, 0}}) {
        SCOPED_TRACE(c.mSelection);
        mCommunications.mSent.clear();
        mBox->SetCurrentSelection(c.mSelection);
        EXPECT_EQ(event->ProcessEvent(mForm.get(), nullptr), keseOK);
        ASSERT_EQ(mCommunications.mSent.size(), 1u);
        const WireRecorder::Sent& sent = mCommunications.mSent[0];
        EXPECT_EQ(sent.mType, kVHMLoadUnitData);
        EXPECT_EQ(sent.mRouting, 255);
        EXPECT_EQ(sent.mBytes, VHExportBytes(VHMLoadUnitData(c.mClassIndex, 1)));
        // The body: the class index, four bytes low first, then the flag byte 1.
        ASSERT_EQ(sent.mBytes.size(), 10u);
        EXPECT_EQ(std::vector<unsigned char>(sent.mBytes.end() - 5, sent.mBytes.end()),
                  (std::vector<unsigned char>{c.mClassIndex, 0, 0, 0, 1}));
    }
    event->Dereference();
}

TEST_F(VHUIFMGUnitHackTest, NothingIsSentWithoutASelection)
{
    Install({{"Spearman", true, 1, true, 5}, {"Zealot", true, 1, true, 8}});
    MakeForm();
    gCommunications = &mCommunications;
    // The box before it is filled, and a list with no class at all.
    mForm->GetUnitHack()->LoadUnitData();
    EXPECT_TRUE(mCommunications.mSent.empty());
    Install({{"Zealot", true, 1, true, 8}});
    VHUIFMGUnitHack empty(mForm.get());
    empty.FillComboBox();
    EXPECT_EQ(mBox->GetCurrentSelection(), -1);
    empty.LoadUnitData();
    EXPECT_TRUE(mCommunications.mSent.empty());
    // A form without the box, or no communications, sends nothing and does not fail.
    VHUIFMGUnitHack boxless(nullptr);
    boxless.FillComboBox();
    boxless.LoadUnitData();
    gCommunications = nullptr;
    mForm->GetUnitHack()->FillComboBox();
    mForm->GetUnitHack()->LoadUnitData();
    EXPECT_TRUE(mCommunications.mSent.empty());
}

} // namespace
