#include "Cursor.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

class TargetCursor : public Cursor
{
public:
    Cursor* GetNative() override { return this; }
};

TEST(Cursor, RetargetingAStandardCursorKeepsItsReference)
{
    SmartPtr<Cursor> first(new TargetCursor());
    SmartPtr<Cursor> second(new TargetCursor());
    // A window manager made by an earlier test of the program may have made the reference already
    // (it stays for the program's life); either way there is one reference per kind.
    CursorRef* const before = Cursor::GetStandardCursor(kCursorNorthSouthEastWest);
    Cursor::SetStandardCursor(kCursorNorthSouthEastWest, first.get());
    CursorRef* const held = Cursor::GetStandardCursor(kCursorNorthSouthEastWest);
    ASSERT_NE(held, nullptr);
    if (before != nullptr) {
        EXPECT_EQ(held, before);
    }
    EXPECT_EQ(held->GetNative(), first.get());
    Cursor::SetStandardCursor(kCursorNorthSouthEastWest, second.get());
    EXPECT_EQ(Cursor::GetStandardCursor(kCursorNorthSouthEastWest), held);
    EXPECT_EQ(held->GetNative(), second.get());
    EXPECT_EQ(first->GetRefCount(), 1);
    int x = 7;
    int y = 8;
    EXPECT_EQ(held->GetComponent(x, y), nullptr);
    EXPECT_EQ(x, 7);
    Cursor::SetStandardCursor(kCursorNorthSouthEastWest, nullptr);
    EXPECT_EQ(held->GetNative(), nullptr);
    EXPECT_EQ(Cursor::GetStandardCursor(static_cast<StandardCursor>(9)), nullptr);
}

} // namespace
} // namespace QORAPI
