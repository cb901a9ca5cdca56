/*
 * Carries out what scenario scripts ask of the screen, the sound and the camera. Dialog messages
 * go to the user interface, fades and letterbox bars to the graphics thread, and changes to forms
 * or the minimap are posted as small functions through the presentation host. Camera calls act
 * directly on the shared camera control. SaveCamera and RestoreCamera form a pair around a
 * cinematic, with the saved view kept in the one static presentation object.
 */
#include "VHApplicationScenarioPresentation.h"

#include "GETransformation.h"
#include "Mixer.h"
#include "NESynchronousCommunications.h"
#include "SESoundManager.h"
#include "VHCameraControl.h"
#include "VHCivBuilder.h"
#include "VHGameUtilities.h"
#include "VHMiniMap.h"
#include "VHSoundObject.h"
#include "VHWorld.h"
#include "VHGraphics.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHSMPresentation.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

namespace {

// The main game form's interface state of a cinematic.
constexpr long kCinematicState = 17;
// The camera's orbit round a speaker shown at distance 0, and the glide's time to a speaker.
constexpr float kOrbit = 3.14159274f;
constexpr float kSpeakerZoom = 0.1f;

// Takes no arguments so that its address can be posted to the screens. The form is looked up when
// the function runs, not when it is posted, so a form that has gone by then is simply skipped.
void EnterCinematicState()
{
    if (gUIManager == nullptr)
        return;
    if (auto* const form = dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm()))
        form->SetUIState(kCinematicState);
}

// Goes back to state 0, not to whatever state the form had before the cinematic.
void LeaveCinematicState()
{
    if (gUIManager == nullptr)
        return;
    if (auto* const form = dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm()))
        form->SetUIState(0);
}

// The sound priority of scenario sounds, the notice sound's object and the camera's script mode.
constexpr unsigned long kScenarioSoundPriority = 49;
constexpr size_t kNoticeSound = 439;
constexpr long kScriptCameraMode = 3;

void BlinkScenarioInfo()
{
    if (gUIManager == nullptr)
        return;
    if (auto* const form = dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm()))
        form->mSCIBlinking = true;
}

void BlinkCivBuilder()
{
    VHSetCivBuilderButtonBlinking(true);
}

void RedrawMap()
{
    if (gMiniMap != nullptr)
        gMiniMap->Redraw();
}

class ScenarioPresentation : public VHSMPresentationHost
{
public:
    bool CanShowDialogMessage() override
    {
        // Without a communications object the answer is false, the same as while the game is
        // paused.
        return gCommunications != nullptr && gCommunications->mPaused == 0;
    }
    void PostDialogMessage(const VHSMDialogMessage& message) override
    {
        if (gUserInterface != nullptr)
            gUserInterface->PostDialogMessage(message);
    }
    void PostHideMessages() override
    {
        if (gUserInterface != nullptr)
            gUserInterface->PostHideMessages();
    }
    void PostFadeIn(unsigned long milliseconds) override
    {
        PostGraphics(&VHGraphics::PostFadeIn, milliseconds);
    }
    void PostFadeOut(unsigned long milliseconds) override
    {
        PostGraphics(&VHGraphics::PostFadeOut, milliseconds);
    }
    void PostLetterboxIn(unsigned long milliseconds) override
    {
        PostGraphics(&VHGraphics::PostLetterboxIn, milliseconds);
    }
    void PostLetterboxOut(unsigned long milliseconds) override
    {
        PostGraphics(&VHGraphics::PostLetterboxOut, milliseconds);
    }
    void SetSoundLatency(unsigned long milliseconds) override { SPIMSetLatency(milliseconds); }
    void StopAllOneShotSounds() override
    {
        if (gSoundManager != nullptr)
            gSoundManager->StopAllOneShotSounds();
    }
    void SetCinematicInterface(bool cinematic) override
    {
        // The flag changes at once on the calling thread, while the form's state follows when the
        // posted function runs; the two can differ for a moment.
        gInCinematic = cinematic;
        VHPresentation().PostToScreens(cinematic ? &EnterCinematicState : &LeaveCinematicState);
    }

    // There is room for one saved view: a second save before the restore replaces the first.
    void SaveCamera() override
    {
        VHCameraControl& camera = VHCamera();
        // The view is read at the camera's present progress, so a camera in the middle of a path
        // is saved where it stands. This has to happen before the path and the units are cleared
        // below.
        const float now = camera.GetProgress();
        camera.GetOffset(now, mSaved.mOffset);
        camera.GetLocation(now, mSaved.mLocation);
        camera.GetViewTurn(now, mSaved.mViewTurn);
        camera.GetOffsetTurn(now, mSaved.mOffsetTurn);
        mSavedMode = camera.GetMode();
        mSavedZoom = camera.GetZoom();
        camera.ResetPath();
        camera.ClearUnitB();
        camera.ClearUnitA();
    }
    void RestoreCamera() override
    {
        VHCameraControl& camera = VHCamera();
        // The cinematic's path and units are dropped first, so that they do not go on steering the
        // camera away from the restored view.
        camera.ResetPath();
        camera.ClearUnitB();
        camera.ClearUnitA();
        camera.SetMode(mSavedMode);
        camera.SetZoom(mSavedZoom);
        camera.SetOffset(mSaved.mOffset, true);
        camera.SetLocation(mSaved.mLocation, true, false);
        camera.SetViewTurn(mSaved.mViewTurn, true);
        camera.SetOffsetTurn(mSaved.mOffsetTurn, true);
        camera.SetChanged();
        // A zero time step takes up the restored values now without moving the camera on in time.
        camera.Update(0.0f);
    }
    void MoveCameraToUnit(VHUnit* unit, float distance, bool orbit) override
    {
        VHCameraControl& camera = VHCamera();
        const GE3DPoint none(kVHCameraNoPoint, 0.0f, 0.0f);
        camera.ClearUnitA();
        camera.ClearUnitB();
        camera.SetMode(0);
        // With the orbit the unit is also passed as the point to look at and the camera gets half
        // a turn (pi radians); without it there is no look unit and the turn is 0.
        camera.MoveTo(unit, none, true, distance, orbit ? unit : nullptr, none, false, kSpeakerZoom,
                      orbit ? kOrbit : 0.0f, 0.0f);
    }
    bool GetCameraGlide(GE3DPoint& location, float& step) override
    {
        VHCameraControl& camera = VHCamera();
        camera.GetLocation(camera.GetProgress(), location);
        const float speed = gSideScrollSpeed != nullptr ? *gSideScrollSpeed : 2.0f;
        // The step grows with the zoom, and the added 0.5 keeps it above zero at zoom 0. With the
        // fallback speed of 2, zoom 0 gives 1 and zoom 1 gives 3.
        step = (camera.GetZoom() + 0.5f) * speed;
        return true;
    }
    void SetCameraLocation(const GE3DPoint& location) override
    {
        VHCamera().SetLocation(location, false, true);
    }

    void PlayScenarioSound(const UString& path) override
    {
        long sample = -1;
        long instance = -1;
        VHLoadSound(path, kScenarioSoundPriority, sample, instance, 1);
    }
    void PlayNoticeSound() override
    {
        // The table must hold at least 440 entries for index 439 to exist; with fewer, no sound is
        // played.
        if (gWorld == nullptr || kNoticeSound >= gSoundObjects.size())
            return;
        VHPlayForLocalPlayer(gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)),
                             gSoundObjects[kNoticeSound]);
    }
    void SetScenarioInfoBlinking() override { VHPresentation().PostToScreens(&BlinkScenarioInfo); }
    void SetCivBuilderBlinking() override { VHPresentation().PostToScreens(&BlinkCivBuilder); }
    void RedrawMiniMap() override { VHPresentation().PostToScreens(&RedrawMap); }
    void PlayCameraPath(const std::vector<VHUnit*>& units, const std::vector<float>& times,
                        float zoom) override
    {
        VHCameraControl& camera = VHCamera();
        camera.ResetPath();
        camera.ClearFollowYaw();
        // A negative zoom means leaving the camera's mode and zoom as they are.
        if (zoom >= 0.0f) {
            camera.SetMode(kScriptCameraMode);
            camera.SetZoom(zoom);
        }
        const float now = camera.GetProgress();
        // The shorter list decides the number of keys: three units with two times give two keys.
        for (size_t k = 0; k < units.size() && k < times.size(); ++k) {
            VHCameraKey key;
            // Offset and offset turn are taken from the present view for every key, so along the
            // path only the location and view turn change from unit to unit.
            camera.GetOffset(now, key.mOffset);
            camera.GetOffsetTurn(now, key.mOffsetTurn);
            camera.GetUnitPoint(units[k], key.mLocation);
            camera.GetUnitTurn(units[k], key.mViewTurn);
            // The time is stored as a rate: 4 becomes 0.25. A time of zero or less gives speed 0
            // and marks the key as a cut, which also avoids dividing by zero.
            key.mSpeed = times[k] > 0.0f ? 1.0f / times[k] : 0.0f;
            key.mCut = times[k] <= 0.0f;
            camera.AddKey(key);
        }
        camera.StartPath();
    }
    void MoveScriptCamera(VHUnit* eyeUnit, const GE3DPoint& eye, bool followEye, float time,
                          VHUnit* lookUnit, const GE3DPoint& look, bool followLook, bool setMode,
                          float zoom) override
    {
        VHCameraControl& camera = VHCamera();
        camera.ResetPath();
        if (setMode)
            camera.SetMode(kScriptCameraMode);
        camera.MoveTo(eyeUnit, eye, followEye, time, lookUnit, look, followLook, zoom, 0.0f, 0.0f);
    }

private:
    // A timed request to the graphics thread, when it runs.
    static void PostGraphics(ESResult (VHGraphics::*post)(unsigned long),
                             unsigned long milliseconds)
    {
        // The request is dropped when there is no graphics object, and the result of the post is
        // not passed on, so scripts are not told of a failure.
        if (gGraphics != nullptr)
            (gGraphics->*post)(milliseconds);
    }

    // Borrows the path key type for its four view values; the key's speed and cut play no part in
    // saving or restoring.
    VHCameraKey mSaved;
    long mSavedMode = 0;
    float mSavedZoom = 1.0f;
};

ScenarioPresentation sPresentation;

} // namespace

void VHInstallApplicationScenarioPresentation()
{
    // The interface is given the address of a static object, so nothing has to be freed when it is
    // removed.
    VHSMSetPresentation(&sPresentation);
}

void VHRemoveApplicationScenarioPresentation()
{
    VHSMSetPresentation(nullptr);
}
