/*
 * Lends the installed host as a reference, so callers need no null test.
 */
#include "VHSMPresentation.h"

namespace {

VHSMPresentationHost sNullPresentation;
VHSMPresentationHost* sPresentation = nullptr;

} // namespace

VHSMPresentationHost::~VHSMPresentationHost() = default;

VHSMPresentationHost& VHSMPresentation()
{
    return sPresentation != nullptr ? *sPresentation : sNullPresentation;
}

void VHSMSetPresentation(VHSMPresentationHost* host)
{
    // The host is not owned and must stay alive while installed; null restores the fallback.
    sPresentation = host;
}
