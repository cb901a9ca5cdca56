#include "GEStartup.h"

#include "GERasterizer.h"
#include "GXDisplay.h"
#include "PIMModule.h"
#include "UShutdown.h"

namespace {

typedef void* (*GetRasterizerFunction)();

} // namespace

ESResult GEInitialize(const FSFileSpec*, void*)
{
    PIMModule::RegisterPlugin(&gPIMPluginHeadlessDisplay);
    GERasterizer::sRasterizers.clear();
    PIMModule::sType = kPIMTypeRasterizer;
    PIMModule* module = nullptr;
    for (bool restart = true; PIMModule::GetModule(restart, module) == keseOK; restart = false) {
        const GetRasterizerFunction getRasterizer = reinterpret_cast<GetRasterizerFunction>(
            PIMModule::FindEntry(module->GetPluginRecord(), "RPIMGetRasterizer"));
        if (module->IsValid() && getRasterizer != nullptr) {
            GERasterizer* const rasterizer = static_cast<GERasterizer*>(getRasterizer());
            if (rasterizer != nullptr)
                GERasterizer::sRasterizers.push_back(rasterizer);
        }
        delete module;
        module = nullptr;
    }
    return URegisterShutdown(GEShutdown);
}

void GEShutdown(bool)
{
    if (GERasterizer::sActiveRasterizer != nullptr)
        GERasterizer::sActiveRasterizer->Deactivate();
    GERasterizer::sRasterizers.clear();
    gRasterizer = nullptr;
}
