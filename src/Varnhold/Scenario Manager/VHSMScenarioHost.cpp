#include "VHSMScenarioHost.h"

#include "VHSMArea.h"
#include "VHScenarioManager.h"

namespace {

VHSMScenarioHost sHost;

VHScenarioManagerBase* CreateManager()
{
    return new VHScenarioManager();
}

} // namespace

void VHSMScenarioHost::GetScenarioAreas(std::vector<VHSMArea*>& areas)
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager != nullptr)
        areas.insert(areas.end(), manager->mAreas.begin(), manager->mAreas.end());
}

void VHSMScenarioHost::SetLastChatText(const UWideString& text)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->mChatText = text;
}

void VHInstallScenario()
{
    VHSetScenarioManagerFactory(&CreateManager);
    VHSetScenarioHost(&sHost);
}

void VHRemoveScenario()
{
    VHSetScenarioHost(nullptr);
    VHSetScenarioManagerFactory(nullptr);
}
