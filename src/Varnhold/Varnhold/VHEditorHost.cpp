/*
 * Answers the editor questions with "no" until a host is installed, and again once null is set.
 */
#include "VHEditorHost.h"

#include <atomic>

namespace {

VHEditorHost sNullHost;
// Installed and removed on the interface thread, asked by the graphics thread too.
std::atomic<VHEditorHost*> sHost = nullptr;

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
    // Loaded once, so that the null test and the dereference see the same pointer even when the
    // interface thread changes it in between.
    VHEditorHost* const host = sHost.load();
    return host != nullptr ? *host : sNullHost;
}

void VHSetEditorHost(VHEditorHost* host)
{
    sHost = host;
}
