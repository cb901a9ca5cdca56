/*
 * Registers the rasterizer's built-in terrain material body together with a mirror function, which
 * casts each body it is given to the slot's own type and stores it in the rasterizer's slot table.
 */
#include "VHModRasterizerOverridables.h"

#include "DX7Rasterizer.h"
#include "VHModOverridables.h"

namespace {

void MirrorDrawTerrainMaterial(const VHModFunction body)
{
    gDX7RasterizerSlots.mDrawTerrainMaterial =
        reinterpret_cast<decltype(DX7RasterizerSlots::mDrawTerrainMaterial)>(body);
}

VHModOverridable* const sDrawTerrainMaterialSlot = gVHModOverridables.AddMirrored(
    "DX7Rasterizer::DrawTerrainMaterial", kVHOverridablePresentation,
    &DX7BuiltInDrawTerrainMaterial, &MirrorDrawTerrainMaterial);

} // namespace

bool VHModInstallRasterizerOverridables()
{
    return sDrawTerrainMaterialSlot != nullptr;
}
