#include "VHModRasterizerOverridables.h"

#include <gtest/gtest.h>

#include "DX7Rasterizer.h"
#include "VHModOverridables.h"

namespace {

ESResult DrawNothing(DX7Rasterizer&, GEViewport*, const std::vector<GETMPolygon*>&, unsigned long)
{
    return keseOK;
}

// The rasterizer's row is named by its mangled name, and a body stored in the table reaches the
// rasterizer's own slot until the defaults come back.
TEST(VHModRasterizerOverridablesTest, ABodyStoredInTheTableReachesTheRasterizersSlot)
{
    ASSERT_TRUE(VHModInstallRasterizerOverridables());
    const VHModOverridable* const row = gVHModOverridables.FindMangled(
        "_ZN13DX7Rasterizer19DrawTerrainMaterialEP10GEViewportRKSt6vectorIP11GETMPolygonSaIS4_EEm");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mKind, kVHOverridablePresentation);
    EXPECT_EQ(gDX7RasterizerSlots.mDrawTerrainMaterial, &DX7BuiltInDrawTerrainMaterial);
    ASSERT_TRUE(gVHModOverridables.Replace("DX7Rasterizer::DrawTerrainMaterial",
                                           reinterpret_cast<VHModFunction>(&DrawNothing)));
    EXPECT_EQ(gDX7RasterizerSlots.mDrawTerrainMaterial, &DrawNothing);
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(gDX7RasterizerSlots.mDrawTerrainMaterial, &DX7BuiltInDrawTerrainMaterial);
}

} // namespace
