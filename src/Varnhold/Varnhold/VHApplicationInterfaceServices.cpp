#include "VHApplicationInterfaceServices.h"

#include "GERasterizer.h"
#include "VHStartupGraphics.h"

namespace {

VHApplicationInterfaceServices sServices;

} // namespace

void VHApplicationInterfaceServices::ChangeGameScreen(long width, long height, bool depthBuffer)
{
    if (gRasterizer != nullptr)
        VHChangeGameScreen(width, height, depthBuffer);
}

void VHApplicationInterfaceServices::ResizeGameScreen(long width, long height, bool depthBuffer)
{
    if (gRasterizer != nullptr)
        VHResizeGameScreen(width, height, depthBuffer);
}

void VHInstallApplicationInterfaceServices()
{
    VHSetUserInterfaceServices(&sServices);
}

void VHRemoveApplicationInterfaceServices()
{
    VHSetUserInterfaceServices(nullptr);
}
