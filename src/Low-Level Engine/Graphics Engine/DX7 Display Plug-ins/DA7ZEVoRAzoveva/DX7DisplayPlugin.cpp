// The display back end's plug-in record: "Direct3D Hardware TnL", valid when the rasterizer finds
// at least one display with a device that transforms, lights and rasterizes in hardware.
#include "DX7TnLRasterizer.h"
#include "GXDisplay.h"
#include "PIMPlugins.h"

namespace {

const UString& DisplayGetName()
{
    static const UString name("Direct3D Hardware TnL");
    return name;
}

unsigned long DisplayGetType()
{
    return kPIMTypeRasterizer;
}

DX7TnLRasterizer& TnLRasterizer()
{
    // Made on first use and kept to the end of the process, after every user of it.
    static DX7TnLRasterizer* const sRasterizer = new DX7TnLRasterizer(DisplayGetName());
    return *sRasterizer;
}

// Activates the rasterizer to look at the displays, then deactivates it in every case.
bool DisplayIsValid()
{
    DX7TnLRasterizer& rasterizer = TnLRasterizer();
    if (rasterizer.GetIsActive())
        return rasterizer.GetScreenCount() > 0;
    const bool valid = rasterizer.Activate() == keseOK && rasterizer.GetScreenCount() > 0;
    rasterizer.Deactivate();
    return valid;
}

void* DisplayGetRasterizer()
{
    return &TnLRasterizer();
}

const PIMEntry sEntries[] = {
    PIM_ENTRY("PIMGetName", DisplayGetName),
    PIM_ENTRY("PIMGetType", DisplayGetType),
    PIM_ENTRY("PIMIsValid", DisplayIsValid),
    PIM_ENTRY("RPIMGetRasterizer", DisplayGetRasterizer),
    {nullptr, nullptr},
};

} // namespace

const PIMPlugin gPIMPluginDisplay = {"DA7ZEVoRAzoveva.dll", sEntries};
