#include "VHSEFormHost.h"

#include "VHUIFScenarioEditor.h"

namespace {

VHSEFormHost sHost;

} // namespace

UIForm* VHSEFormHost::CreateForm(UIManager* manager)
{
    return new VHUIFScenarioEditor(manager);
}

void VHSEFormHost::SelectTab(UIForm* editor, const unsigned char tabID, const long row)
{
    if (auto* const form = dynamic_cast<VHUIFScenarioEditor*>(editor))
        form->SelectTab(tabID, row);
}

void VHInstallScenarioEditor()
{
    VHSetScenarioEditorHost(&sHost);
}

void VHRemoveScenarioEditor()
{
    VHSetScenarioEditorHost(nullptr);
}
