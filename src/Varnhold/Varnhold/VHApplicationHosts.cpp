#include "VHApplicationHosts.h"

#include "VHApplicationGameLayer.h"
#include "VHHeadlessScreens.h"
#include "VHPresentationHost.h"

void VHInstallApplicationHosts()
{
    VHInstallApplicationGameLayer();
    VHInstallHeadlessScreens();
}

void VHRemoveApplicationHosts()
{
    VHSetPresentationHost(nullptr);
    VHSetGameLayerHost(nullptr);
}
