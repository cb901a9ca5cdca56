#include "GUIString.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

TEST(GUIString, CopiesShareTheBodyUntilOneOfThemChanges)
{
    GUIString a("text");
    GUIString b = a;
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(a.GetData()->GetRefCount(), 2);
    b.setAt(0, 'n');
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(a.GetString(), "text");
    EXPECT_EQ(b.GetString(), "next");
    // A body held once is changed in place.
    const GUIStringData* const own = b.GetData();
    b.toUpper();
    EXPECT_EQ(b.GetData(), own);
    EXPECT_EQ(b.GetString(), "NEXT");
}

TEST(GUIString, EmptyHandlesShareTheEmptyBodyAndNeverChangeIt)
{
    GUIString empty;
    EXPECT_EQ(empty.GetData(), GetEmptyGUIStringData());
    EXPECT_EQ(gEmptyGUIString.GetData(), GetEmptyGUIStringData());
    empty.append(GUIString("x"));
    EXPECT_EQ(empty.GetString(), "x");
    EXPECT_EQ(GetEmptyGUIStringData()->GetLength(), 0);
    EXPECT_EQ(GUIString(static_cast<GUIStringData*>(nullptr)).GetData(), GetEmptyGUIStringData());
}

TEST(GUIString, InsertingATextIntoItselfInsertsACopy)
{
    GUIString a("ab");
    a.insert(1, a);
    EXPECT_EQ(a.GetString(), "aabb");
    GUIString b = a;
    b.erase(0, 2);
    EXPECT_EQ(a.GetString(), "aabb");
    EXPECT_EQ(b.GetString(), "bb");
    EXPECT_TRUE(GUIString("a") < GUIString("b"));
    EXPECT_EQ(GUIString(L"Ab").CompareNoCase(GUIString("aB")), 0);
}

} // namespace
} // namespace QORAPI
