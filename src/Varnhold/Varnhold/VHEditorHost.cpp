#include "VHEditorHost.h"

namespace {

VHEditorHost sNullHost;
VHEditorHost* sHost = nullptr;

} // namespace

VHEditorHost::~VHEditorHost() = default;

bool VHEditorHost::IsEditorOpen()
{
    return false;
}

bool VHEditorHost::IsEditingWithoutGame()
{
    return false;
}

bool VHEditorHost::IsEditingScenario()
{
    return false;
}

bool VHEditorHost::IsFreeCamera()
{
    return false;
}

void VHEditorHost::ClearEditorSelection() {}

bool VHEditorHost::IsSelectedInEditor(const VHUnit*)
{
    return false;
}

bool VHEditorHost::GetBrushHighlight(float (&)[4])
{
    return false;
}

VHEditorHost& VHEditor()
{
    return sHost != nullptr ? *sHost : sNullHost;
}

void VHSetEditorHost(VHEditorHost* host)
{
    sHost = host;
}
