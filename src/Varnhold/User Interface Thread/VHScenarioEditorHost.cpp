/*
 * Holds the installed host in a plain pointer and falls back to a static do-nothing instance, so
 * the accessor's result can be used unchecked.
 */
#include "VHScenarioEditorHost.h"

namespace {

VHScenarioEditorHost sNullHost;
VHScenarioEditorHost* sHost = nullptr;

} // namespace

VHScenarioEditorHost::~VHScenarioEditorHost() = default;

UIForm* VHScenarioEditorHost::CreateForm(UIManager*)
{
    return nullptr;
}

void VHScenarioEditorHost::SelectTab(UIForm*, unsigned char, long) {}

VHScenarioEditorHost& VHScenarioEditor()
{
    return sHost != nullptr ? *sHost : sNullHost;
}

void VHSetScenarioEditorHost(VHScenarioEditorHost* host)
{
    sHost = host;
}
