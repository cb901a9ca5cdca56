#include "VHModGraphicObjectOverridables.h"

#include <gtest/gtest.h>

#include "GETransformation.h"
#include "VHGraphicObject.h"
#include "VHModOverridables.h"

namespace {

long sCollected = 0;
void CountCollection(VHGraphicObject*, unsigned long slot, GEModel*, const GETransformation&)
{
    sCollected += 1 + static_cast<long>(slot);
}

// The graphic object's row is named by its mangled name, and a body stored in the table is what
// the object's member calls until the defaults come back.
TEST(VHModGraphicObjectOverridablesTest, ABodyStoredInTheTableReachesTheObjectsSlot)
{
    ASSERT_TRUE(VHModInstallGraphicObjectOverridables());
    const VHModOverridable* const row = gVHModOverridables.FindMangled(
        "_ZN15VHGraphicObject16CollectTagPointsEmP7GEModelRK16GETransformation");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mKind, kVHOverridableSimulation);
    EXPECT_EQ(VHGraphicObject::sCollectTagPoints, &VHGraphicObject::CollectTagPointsBody);
    ASSERT_TRUE(gVHModOverridables.Replace("VHGraphicObject::CollectTagPoints",
                                           reinterpret_cast<VHModFunction>(&CountCollection)));
    VHGraphicObject object;
    sCollected = 0;
    object.CollectTagPoints(2, nullptr, GETransformation());
    EXPECT_EQ(sCollected, 3);
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(VHGraphicObject::sCollectTagPoints, &VHGraphicObject::CollectTagPointsBody);
    object.CollectTagPoints(2, nullptr, GETransformation());
    EXPECT_EQ(sCollected, 3) << "the own body ignores a missing model";
}

} // namespace
