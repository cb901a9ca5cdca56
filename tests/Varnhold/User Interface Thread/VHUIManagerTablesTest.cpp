// The game's form manager gives the toolkit the database's table lookup while it lives, so that
// the interface tables' text forms (and a mod's copies) are read; without it the toolkit reads
// binary files only.
#include "VHUIManager.h"

#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "UIDbTables.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"

namespace {

TEST(VHUIManagerTablesTest, TheFormManagerReadsTheTextForms)
{
    VHDbDataRoot::DataRoot root;
    VHInterfaceRoot::WriteInterfaceTables(root);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), false);
    UIDbTables before;
    EXPECT_EQ(before.Load(path), keseNotFound);
    {
        const VHUIManager manager(nullptr, 1, 0, UString("db\\"));
        UIDbTables tables;
        ASSERT_EQ(tables.Load(path), keseOK);
        EXPECT_EQ(tables.mControls.GetRowCount(), VHInterfaceRoot::kControlRows);
        ASSERT_NE(tables.mForms.GetRow(0), nullptr);
        EXPECT_EQ(tables.mForms.GetRow(0)->mFormID, VHInterfaceRoot::kMenuForm);
    }
    UIDbTables after;
    EXPECT_EQ(after.Load(path), keseNotFound);
    path->Dereference();
}

} // namespace
