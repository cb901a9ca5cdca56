/*
 * Keeps one process-wide host pointer behind an accessor that never yields null, so callers use
 * the page without a check; the base class's own empty methods serve as the fallback.
 */
#include "VHModPageHost.h"

namespace {

VHModPageHost sNullHost;
VHModPageHost* sHost = nullptr;

} // namespace

VHModPageHost::~VHModPageHost() = default;

void VHModPageHost::Open(UIForm*) {}

void VHModPageHost::SetInGame(bool) {}

void VHModPageHost::SetOtherRestart(bool) {}

void VHModPageHost::Hide(UIForm*) {}

bool VHModPageHost::Apply()
{
    return false;
}

void VHModPageHost::Cancel() {}

bool VHModPageHost::Reset(UIForm*)
{
    return false;
}

void VHModPageHost::RestartGame() {}

VHModPageHost& VHModPage()
{
    return sHost != nullptr ? *sHost : sNullHost;
}

void VHSetModPageHost(VHModPageHost* host)
{
    sHost = host;
}
