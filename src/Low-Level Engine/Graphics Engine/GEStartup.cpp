/*
 * Builds and tears down the list of rasterizers from the registered plug-ins. Start-up settles
 * which display plug-in is used, drops the results of an earlier run, then walks the modules and
 * wraps each valid one. A wrapper owns its module, while GERasterizer::sRasterizers only borrows
 * the pointers the modules hand out. Shutdown therefore deactivates first and deletes afterwards.
 */
#include "GEStartup.h"

#include <vector>

#include "GERasterizer.h"
#include "GXDisplay.h"
#include "PIMModule.h"
#include "UShutdown.h"

namespace {

// Every valid rasterizer plug-in bound by the last GEInitialize, in the order found.
std::vector<RasterizerWrapper*> sRasterizerWrappers;

void DropWrappers()
{
    // Emptied before the modules go, so the list does not outlive the owners of its rasterizers.
    GERasterizer::sRasterizers.clear();
    for (RasterizerWrapper* const wrapper : sRasterizerWrappers)
        delete wrapper;
    sRasterizerWrappers.clear();
}

// The display plug-in the program registered stays when it is valid (it found a display it can
// draw on); otherwise, and when none was registered, the headless display takes its place.
void KeepValidDisplayOrHeadless()
{
    for (unsigned long position = 0; position < kPIMPluginCount; ++position) {
        const PIMPlugin* const plugin = PIMModule::GetPlugin(position);
        const auto getType = reinterpret_cast<PIMGetTypeFunction>(
            PIMModule::FindEntry(plugin, "PIMGetType"));
        if (getType == nullptr || getType() != kPIMTypeRasterizer)
            continue;
        const auto isValid = reinterpret_cast<PIMIsValidFunction>(
            PIMModule::FindEntry(plugin, "PIMIsValid"));
        if (isValid != nullptr && isValid())
            return;
        // Only the first plug-in of the rasterizer type is judged; later ones are not tried.
        break;
    }
    PIMModule::RegisterPlugin(&gPIMPluginHeadlessDisplay);
}

} // namespace

RasterizerWrapper::RasterizerWrapper(PIMModule* const module)
    : mGetRasterizer(reinterpret_cast<GetRasterizerFunction>(
          PIMModule::FindEntry(module->GetPluginRecord(), "RPIMGetRasterizer"))),
      mModule(module)
{}

RasterizerWrapper::~RasterizerWrapper()
{
    delete mModule;
}

ESResult GEInitialize(const FSFileSpec*, void*)
{
    URegisterShutdown(GEShutdown);
    // Must precede the module walk, which would otherwise miss a headless display registered here.
    KeepValidDisplayOrHeadless();
    DropWrappers();
    PIMModule::sType = kPIMTypeRasterizer;
    PIMModule* module = nullptr;
    ESResult result = keseOK;
    for (bool restart = true; (result = PIMModule::GetModule(restart, module)) == keseOK;
         restart = false) {
        if (!module->IsValid()) {
            delete module;
            module = nullptr;
            continue;
        }
        RasterizerWrapper* const wrapper = new RasterizerWrapper(module);
        // The wrapper owns the module from here on.
        module = nullptr;
        // Kept even if it yields no rasterizer, so the wrapper count can exceed the size of
        // sRasterizers.
        sRasterizerWrappers.push_back(wrapper);
        GERasterizer* const rasterizer = wrapper->mGetRasterizer != nullptr
                                             ? static_cast<GERasterizer*>(wrapper->mGetRasterizer())
                                             : nullptr;
        if (rasterizer != nullptr)
            GERasterizer::sRasterizers.push_back(rasterizer);
    }
    // Running out of modules, or finding none, is a normal end; another failure is returned, with
    // the wrappers made so far kept.
    return result == keseNoMore || result == keseNotFound ? keseOK : result;
}

void GEShutdown(bool)
{
    // The active rasterizer is deactivated while its module still exists.
    if (GERasterizer::sActiveRasterizer != nullptr)
        GERasterizer::sActiveRasterizer->Deactivate();
    DropWrappers();
    gRasterizer = nullptr;
}

unsigned long GERasterizerWrapperCount()
{
    return static_cast<unsigned long>(sRasterizerWrappers.size());
}
