// Stand-in for the display plug-in until the display back end provides the real one (which then
// replaces this file): the standard entries answer as the real plug-in's, and RPIMGetRasterizer
// has no rasterizer to give; since the plug-in never becomes valid, no caller keeps it.
#include "PIMPlugins.h"

namespace {

const UString& RasterizerGetName()
{
    static const UString name("Direct3D Hardware TnL");
    return name;
}

unsigned long RasterizerGetType()
{
    return kPIMTypeRasterizer;
}

// Valid when its rasterizer activates and lists a screen mode; the stand-in has no rasterizer.
bool RasterizerIsValid()
{
    return false;
}

// No rasterizer: null.
void* RasterizerGetRasterizer()
{
    return nullptr;
}

} // namespace

const PIMEntry gPIMRasterizerEntries[] = {
    PIM_ENTRY("PIMGetName", RasterizerGetName),
    PIM_ENTRY("PIMGetType", RasterizerGetType),
    PIM_ENTRY("PIMIsValid", RasterizerIsValid),
    PIM_ENTRY("RPIMGetRasterizer", RasterizerGetRasterizer),
    {nullptr, nullptr},
};
