// Damaged interface tables as the UI manager reads them: each committed reproducer (the fonts,
// forms and controls tables of one input, as the ui_database fuzz target takes them) gives its
// readers' failure code and a message naming the file, the row and the fault; the rows at fault
// make no form and no control; and every form that is made opens, lays out again at another
// screen size, copies, draws and closes (the sanitizers see no leak, no overflow and no cast out
// of range).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UIControlsTable.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIRowChecks.h"
#include "UITestFormPasses.h"
#include "VHTestPaths.h"

namespace {

// The three tables of a reproducer: a 16-bit length and the fonts table, the same for the forms
// table, then the controls table.
struct Tables
{
    std::vector<uint8_t> mFonts, mForms, mControls;
};

Tables ReadReproducer(const std::string& name)
{
    const std::string path = std::string(VH_SOURCE_DIR) +
                             "/fuzz/Low-Level Engine/User Interface/regressions/ui_database/" +
                             name;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_FALSE(bytes.empty()) << path;
    size_t at = 0;
    const auto piece = [&bytes, &at]() {
        const size_t length = at + 1 < bytes.size() ? (bytes[at] | bytes[at + 1] << 8) : 0;
        at = std::min(at + 2, bytes.size());
        const size_t end = std::min(at + length, bytes.size());
        std::vector<uint8_t> part(bytes.begin() + static_cast<long>(at),
                                  bytes.begin() + static_cast<long>(end));
        at = end;
        return part;
    };
    Tables tables;
    tables.mFonts = piece();
    tables.mForms = piece();
    tables.mControls.assign(bytes.begin() + static_cast<long>(at), bytes.end());
    return tables;
}

// A test name of a reproducer's file name.
std::string TestName(std::string name)
{
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

std::unique_ptr<FSMemoryFile> MemoryFile(const std::vector<uint8_t>& bytes)
{
    unsigned char* const block = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block);
    return std::make_unique<FSMemoryFile>(block, static_cast<unsigned long>(bytes.size()), 1000,
                                          true);
}

struct ReproducerCase
{
    const char* file;
    // The forms reader's message ("" when the forms table is sound).
    const char* formsMessage;
    // The controls row at fault (-1 for none) and a part of the controls reader's message.
    long controlRow;
    const char* controlsMessage;
};

class UIDamagedTablesTest : public testing::TestWithParam<ReproducerCase>
{
protected:
    UIDamagedTablesTest()
    {
        UIFontTable::RegisterFaces();
        mManager.SetTextureManager(&mTextures);
        mManager.SetScreenSize(640, 480);
    }
    ~UIDamagedTablesTest() override { mManager.RemoveDatabase(); }

    UITestNoTextures mTextures;
    UIManager mManager;
};

TEST_P(UIDamagedTablesTest, TheReadersRefuseTheRowsAtFaultAndEveryFormMadeOpensAndDraws)
{
    const ReproducerCase& c = GetParam();
    const Tables tables = ReadReproducer(c.file);
    UString error;
    // The reproducers hold no fonts table: the reader refuses the empty file and the forms go on
    // without fonts.
    UIFontTable::Create(*MemoryFile(tables.mFonts), &mManager, &error);

    const ESResult forms = UIForm::Create(*MemoryFile(tables.mForms), &mManager, &error);
    if (std::string(c.formsMessage).empty()) {
        EXPECT_EQ(forms, keseOK) << error.GetText();
    } else {
        EXPECT_EQ(forms, keseBadData);
        EXPECT_NE(std::string(error.GetText()).find(c.formsMessage), std::string::npos)
            << error.GetText();
    }
    for (const UIForm* const form : mManager.GetAllForms()) {
        EXPECT_LE(form->GetControlCount(), UIRowLimits::kFormControls);
        EXPECT_LE(form->GetEntityGroupCount(), UIRowLimits::kFormGroups);
    }

    if (c.controlRow >= 0 || !tables.mControls.empty()) {
        const ESResult controls =
            UIControlsTable::Create(*MemoryFile(tables.mControls), &mManager, &error);
        if (c.controlRow >= 0) {
            EXPECT_EQ(controls, keseBadData);
            EXPECT_NE(std::string(error.GetText()).find(c.controlsMessage), std::string::npos)
                << error.GetText();
            EXPECT_EQ(UIControlsTable::GetRow(static_cast<uint64_t>(c.controlRow)), nullptr);
        }
    }

    UIShowEveryForm(mManager, [](UIForm& form) {
        for (const GERectangle& area : form.GetDirtyRectangles())
            EXPECT_TRUE(std::isfinite(area.left) && std::isfinite(area.right) &&
                        std::isfinite(area.top) && std::isfinite(area.bottom))
                << "form " << form.GetID();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, UIDamagedTablesTest,
    testing::Values(
        ReproducerCase{"forms-control-count-huge",
                       "DB\\dbuiforms.dat: row 0 is left out: its control count 4294967295 is "
                       "more than 4096",
                       -1, ""},
        ReproducerCase{"forms-group-count-huge",
                       "DB\\dbuiforms.dat: row 0 is left out: its group count 2147483647 is more "
                       "than 1024",
                       -1, ""},
        ReproducerCase{"dirty-rectangle-recursion", "", 1,
                       "DB\\dbuicontrols.dat: row 1 is left out: its bottom offset 4.84146e+30 "
                       "is not a number within 65536 either way"},
        ReproducerCase{"string-range-huge", "", 13, "DB\\dbuicontrols.dat: row "},
        ReproducerCase{"list-box-nan-height", "", 11, "DB\\dbuicontrols.dat: row "},
        ReproducerCase{"slider-track-huge",
                       "DB\\dbuiforms.dat: row 1 is left out: its designed height 3523215840 is "
                       "more than 65536",
                       1, "DB\\dbuicontrols.dat: row "}),
    [](const testing::TestParamInfo<ReproducerCase>& info) { return TestName(info.param.file); });

// Each culprit row alone, so that its own fault is the message.
struct CulpritCase
{
    const char* file;
    long row;
    const char* fault;
};

class UIDamagedControlRowTest : public testing::TestWithParam<CulpritCase>
{};

TEST_P(UIDamagedControlRowTest, TheRowAtFaultIsNamedWithItsFault)
{
    const Tables tables = ReadReproducer(GetParam().file);
    const size_t at = 4 + static_cast<size_t>(GetParam().row) * sizeof(UIDbControl);
    ASSERT_GE(tables.mControls.size(), at + sizeof(UIDbControl));
    UIDbControl row;
    std::memcpy(&row, tables.mControls.data() + at, sizeof row);
    EXPECT_EQ(UIRowFault(row), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, UIDamagedControlRowTest,
    testing::Values(
        CulpritCase{"dirty-rectangle-recursion", 1,
                    "its bottom offset 4.84146e+30 is not a number within 65536 either way"},
        CulpritCase{"string-range-huge", 13,
                    "its string range 328965 to 1981022208 names more than 4096 texts"},
        CulpritCase{"list-box-nan-height", 11,
                    "its bottom offset nan is not a number within 65536 either way"},
        CulpritCase{"slider-track-huge", 1, "its border -858993408 is outside 0 to 256"}),
    [](const testing::TestParamInfo<CulpritCase>& info) { return TestName(info.param.file); });

} // namespace
