#include "VHPresentationHost.h"

#include <atomic>

namespace {

VHPresentationHost gNullHost;
std::atomic<VHPresentationHost*> gHost{nullptr};

} // namespace

VHPresentationHost::~VHPresentationHost() = default;

void VHPresentationHost::PostInterfaceMessage(unsigned long) {}

void VHPresentationHost::ReleaseScene() {}

void VHPresentationHost::InitialiseScene() {}

void VHPresentationHost::CameraChanged(const GETransformation&) {}

void VHPresentationHost::ClearEffects() {}

VHPresentationHost& VHPresentation()
{
    VHPresentationHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHSetPresentationHost(VHPresentationHost* host)
{
    gHost.store(host);
}
