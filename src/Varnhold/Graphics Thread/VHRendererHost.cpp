/*
 * Gives the renderer harmless default answers for the calls it makes to the layers above it. The
 * base class methods do nothing or report nothing, and one static object of that class serves as
 * the null host. VHRenderer() returns the host installed through VHSetRendererHost, or the null
 * host when none is set, so callers get a usable reference without a null test.
 */
#include "VHRendererHost.h"

#include <atomic>

namespace {

VHRendererHost sNullHost;
// Atomic so that one thread can install a host while another asks for it.
std::atomic<VHRendererHost*> sHost{nullptr};

} // namespace

VHRendererHost::~VHRendererHost() = default;

void VHRendererHost::PostMovieDone(UReferenceCounter*) {}

void VHRendererHost::ShowAllBackgrounds() {}

void VHRendererHost::HideAllBackgrounds() {}

void VHRendererHost::RedrawAllForms() {}

void VHRendererHost::SetGameViewRectangle(const GERectangle&) {}

bool VHRendererHost::LobbyIsShown()
{
    return false;
}

void VHRendererHost::LobbyLock() {}

void VHRendererHost::LobbyUnlock() {}

bool VHRendererHost::LobbyLockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                                    uint32_t& serial)
{
    // The outputs are cleared although the answer is false, so a caller that looks at them finds
    // null and zeros.
    pixels = nullptr;
    width = height = pitch = 0;
    serial = 0;
    return false;
}

void VHRendererHost::LobbyUnlockFrame() {}

void VHRendererHost::LobbyFitSurface() {}

void VHRendererHost::SetPointerOverlay(const uint32_t*, int, int, float, float, bool) {}

unsigned long VHRendererHost::PointerOverlayFrames()
{
    return 0;
}

void VHRendererHost::ScrollHeldKeys(float) {}

void VHRendererHost::ScrollEdges(float) {}

void VHRendererHost::ScrollGrabGround() {}

bool VHRendererHost::GetBrushHighlight(float (&)[4])
{
    return false;
}

long VHRendererHost::MainGameUIState()
{
    return -1;
}

void VHRendererHost::DrawLabel(const UWideString&, int, const GEColor&, const GE2DPoint&,
                               const GERectangle&, bool)
{}

float VHRendererHost::LabelHeight(const UWideString&, const int fontSize)
{
    return fontSize != 0 ? static_cast<float>(fontSize) : 12.0f;
}

bool VHRendererHost::GetSelectionDragRectangle(GERectangle&)
{
    return false;
}

bool VHRendererHost::GetEditorDragRectangle(GERectangle&)
{
    return false;
}

bool VHRendererHost::IsSelectedInEditor(const VHUnit*)
{
    return false;
}

VHRendererHost& VHRenderer()
{
    // Loaded once into a local: a second load for the return could see null after the test had
    // passed.
    VHRendererHost* const host = sHost.load();
    return host != nullptr ? *host : sNullHost;
}

void VHSetRendererHost(VHRendererHost* const host)
{
    sHost.store(host);
}
