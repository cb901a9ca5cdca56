/*
 * Default behaviour of the game model's presentation interface: nearly all the calls do nothing or
 * answer with a neutral value, so the model runs with no screen attached. Model code reaches the
 * interface through VHPresentation(), which hands out the installed host, or the shared null host
 * while none is installed. A derived host inherits each default it does not override. The few
 * defaults with a real body start the loading, run a screen task or report a failure, the last by
 * calling other virtuals of the same object.
 */
#include "VHPresentationHost.h"

#include "VHDataPreLoading.h"

#include <atomic>

namespace {

// Holds no data members, so threads can share it without a lock.
VHPresentationHost gNullHost;
std::atomic<VHPresentationHost*> gHost{nullptr};

} // namespace

VHPresentationHost::~VHPresentationHost() = default;

void VHPresentationHost::PostInterfaceMessage(unsigned long) {}

void VHPresentationHost::ReleaseScene() {}

void VHPresentationHost::InitialiseScene() {}

void VHPresentationHost::CameraChanged(const GETransformation&) {}

void VHPresentationHost::ClearEffects() {}

// Callers keep the returned handle as they would a real one; giving kVHNoEffect back to the
// DestroyEffect above does nothing.
VHEffectHandle VHPresentationHost::CreateUnitEffect(VHUnit*, VHGraphicEffect*)
{
    return kVHNoEffect;
}

void VHPresentationHost::DestroyEffect(VHEffectHandle) {}
VHEffectHandle VHPresentationHost::CreateAttachedEffect(VHUnit*, VHGraphicEffect*, bool)
{
    return kVHNoEffect;
}
VHEffectHandle VHPresentationHost::CreatePlacedEffect(const GE3DPoint&, VHGraphicEffect*)
{
    return kVHNoEffect;
}
void VHPresentationHost::StopCameraFollowing() {}
void VHPresentationHost::ForgetCameraUnit(VHUnit*) {}
void VHPresentationHost::SwapCameraUnit(VHUnit*, VHUnit*) {}
void VHPresentationHost::RefreshSelection() {}
void VHPresentationHost::RefreshSavedGroup(long) {}
void VHPresentationHost::PickUnits(const GERectangle&, int64_t, std::vector<uint32_t>& ids)
{
    // Emptied rather than left alone, so a caller that reuses its vector does not take the ids of
    // an earlier pick for new ones.
    ids.clear();
}
void VHPresentationHost::UpdateJITManufacturing() {}

bool VHPresentationHost::IsFreeCamera()
{
    return false;
}
void VHPresentationHost::ShowEpochName() {}

void VHPresentationHost::RedrawCurrentForm() {}

void VHPresentationHost::AddChatLogEntry(const GEColor&, const UWideString&, const UWideString&,
                                         unsigned long)
{}

void VHPresentationHost::ClearSelectionPanel() {}

void VHPresentationHost::ShowPause(bool) {}

void VHPresentationHost::ResetPicker() {}

void VHPresentationHost::UpdateBackgroundMedia() {}

void VHPresentationHost::LoadGraphicEffect(long) {}

void VHPresentationHost::UnloadGraphicEffect(long) {}

void VHPresentationHost::LoadSoundObject(long) {}

void VHPresentationHost::UnloadSoundObject(long) {}

void VHPresentationHost::ReleaseLightGlowModel() {}

void VHPresentationHost::StopAllSounds() {}

void VHPresentationHost::ReportLoadProgress(float) {}

VHMiniMap* VHPresentationHost::CreateMiniMap(VHMap*, unsigned long)
{
    return nullptr;
}

void VHPresentationHost::ResetCamera(const GE3DPoint&, bool) {}

void VHPresentationHost::GetCameraPoint(const GE3DPoint&, float& x, float& y, float& depth)
{
    // All three outputs are written, because the caller has no result to test. With the aspect
    // ratio of 0.75 below, the view spans -1 to 1 in x and -0.75 to 0.75 in y, so (0, 0) counts as
    // on screen for any world point, while IsModelInView still answers false.
    x = 0.0f;
    y = 0.0f;
    depth = 1.0f;
}

float VHPresentationHost::GetViewportAspectRatio()
{
    return 0.75f;
}

bool VHPresentationHost::IsModelInView(VHUnit*)
{
    return false;
}
bool VHPresentationHost::PointUnitOrTile(const GE2DPoint&, bool, GE3DPoint& location)
{
    // Written even though the answer is false, so the caller's variable never keeps a stale point.
    location = GE3DPoint(0.0f, 0.0f, 0.0f);
    return false;
}
VHUnit* VHPresentationHost::PickUnit(const GE2DPoint&)
{
    return nullptr;
}

VHEffectHandle VHPresentationHost::CreateEffectBetweenUnits(VHUnit*, VHUnit*, VHGraphicEffect*)
{
    return kVHNoEffect;
}

VHEffectHandle VHPresentationHost::CreateEffectAtPoint(VHUnit*, const GE3DPoint&, VHGraphicEffect*)
{
    return kVHNoEffect;
}

VHGraphicEffect* VHPresentationHost::GetActiveUnitEffect(VHUnit*, long)
{
    return nullptr;
}

long VHPresentationHost::GetEffectDetail()
{
    // The lowest level: an effect with a minimum detail of 0 still passes the caller's comparison,
    // one with a minimum of 1 does not.
    return 0;
}

void VHPresentationHost::MiniMapChanged(VHMiniMap*) {}

void VHPresentationHost::PostLobbyUpdateForm() {}

void VHPresentationHost::PostLobbyUpdatePlayer(unsigned long, unsigned long) {}

void VHPresentationHost::PostLobbyShowTransferProgress(unsigned long, unsigned long) {}

void VHPresentationHost::OpenStagingScreen() {}

void VHPresentationHost::DisplayMessage(const UWideString&, bool) {}

void VHPresentationHost::PostRemovePlayer(unsigned char, bool) {}

void VHPresentationHost::PostPauseGameEvent() {}

void VHPresentationHost::PostCancelGame() {}

void VHPresentationHost::PostBootFromCanceledGame(long) {}

void VHPresentationHost::PostServerMigration() {}

void VHPresentationHost::PostHostMigrated() {}

long VHPresentationHost::GetTopFormId()
{
    return -1;
}

bool VHPresentationHost::FormExists(long)
{
    return false;
}

void VHPresentationHost::CloseCurrentForm() {}

VHPresentationHost& VHPresentation()
{
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // another thread installs a host in between. The returned reference does not keep the host
    // alive: a host must outlive the calls still running on it.
    VHPresentationHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHSetPresentationHost(VHPresentationHost* host)
{
    // The previous host is not deleted. The store is sequentially consistent, so a thread that
    // loads the new pointer also sees what was written to the host before it was installed.
    gHost.store(host);
}

void VHPresentationHost::AddChatLogText(const UWideString&, long) {}

// Leaves the log as the caller passed it; unlike PickUnits, it does not empty the container.
void VHPresentationHost::GetChatLog(std::deque<VHChatLogEntry>&) {}

void VHPresentationHost::SetChatLog(const std::deque<VHChatLogEntry>&) {}

void VHPresentationHost::ClearChatLog() {}

GE3DPoint VHPresentationHost::GetCameraLocation()
{
    return GE3DPoint();
}

void VHPresentationHost::ShowGameErrorLine(const UWideString&) {}

void VHPresentationHost::PostLobbyUpdateGameOptions() {}

// An override replaces this body, so it has to get the pre-loading started itself.
void VHPresentationHost::PostStartLoading()
{
    // Without a loading screen the game still loads: a headless machine of a session answers
    // the host like any other.
    if (gDataPreLoading != nullptr) {
        gDataPreLoading->PostLoadGame(false, true);
    }
}

void VHPresentationHost::SetLoadPercent(unsigned long, unsigned long) {}

void VHPresentationHost::ShowMainScreen(bool) {}

// Here the task has finished when the call returns, but a host that queues it returns earlier, so
// callers must not count on its results. A plain function pointer carries no captured state; the
// task finds its data through globals or statics.
void VHPresentationHost::PostToScreens(void (*task)())
{
    if (task != nullptr) {
        task();
    }
}

void VHPresentationHost::SetLagStatus(uint16_t, uint8_t) {}

void VHPresentationHost::CloseSaveDialog() {}

bool VHPresentationHost::CreateOrderMarker(long, const GE3DPoint&, VHUnit*, VHUnit*, long,
                                           unsigned long)
{
    return false;
}

void VHPresentationHost::PushForm(long) {}

void VHPresentationHost::RunMainScreenMultiPlayer() {}

void VHPresentationHost::PostJoinOrHostAction(long, const UWideString&, const UWideString&) {}

void VHPresentationHost::UpdateCameraControl() {}

void VHPresentationHost::MoveCamera(const GE3DPoint&) {}

VHEffectHandle VHPresentationHost::CreateEffectBetweenPoints(const GE3DPoint&, const GE3DPoint&,
                                                             VHGraphicEffect*)
{
    return kVHNoEffect;
}
VHEffectHandle VHPresentationHost::CreateWeatherEffect(const std::vector<U2DPoint<long>>&,
                                                       VHGraphicEffect*)
{
    return kVHNoEffect;
}

void VHPresentationHost::SetMouseShift(bool) {}

void VHPresentationHost::SetCameraZoom(float) {}

void VHPresentationHost::SetFrameRecording(bool) {}

void VHPresentationHost::PostStagingChat(const UWideString&, bool) {}

void VHPresentationHost::PostCivTimerExpired() {}

void VHPresentationHost::ReportGameLoadFailure(const UWideString& text)
{
    // A virtual call: a host that overrides only DisplayMessage still shows the text. No form is
    // closed here, unlike after a failed join.
    DisplayMessage(text, true);
}

void VHPresentationHost::ReportHostFailure() {}

void VHPresentationHost::ReportJoinFailure(const UWideString& text)
{
    // Closed before the message is shown, so the form that goes is the one on top when the join
    // failed, not anything the message may put there.
    CloseCurrentForm();
    DisplayMessage(text, true);
}
