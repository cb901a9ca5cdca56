#include "VHApplicationScenarioPresentation.h"

#include "GETransformation.h"
#include "Mixer.h"
#include "NESynchronousCommunications.h"
#include "SESoundManager.h"
#include "VHCameraControl.h"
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

void EnterCinematicState()
{
    if (gUIManager == nullptr)
        return;
    if (auto* const form = dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm()))
        form->SetUIState(kCinematicState);
}

void LeaveCinematicState()
{
    if (gUIManager == nullptr)
        return;
    if (auto* const form = dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm()))
        form->SetUIState(0);
}

class ScenarioPresentation : public VHSMPresentationHost
{
public:
    bool CanShowDialogMessage() override
    {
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
        gInCinematic = cinematic;
        VHPresentation().PostToScreens(cinematic ? &EnterCinematicState : &LeaveCinematicState);
    }

    void SaveCamera() override
    {
        VHCameraControl& camera = VHCamera();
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
        camera.Update(0.0f);
    }
    void MoveCameraToUnit(VHUnit* unit, float distance, bool orbit) override
    {
        VHCameraControl& camera = VHCamera();
        const GE3DPoint none(kVHCameraNoPoint, 0.0f, 0.0f);
        camera.ClearUnitA();
        camera.ClearUnitB();
        camera.SetMode(0);
        camera.MoveTo(unit, none, true, distance, orbit ? unit : nullptr, none, false, kSpeakerZoom,
                      orbit ? kOrbit : 0.0f, 0.0f);
    }
    bool GetCameraGlide(GE3DPoint& location, float& step) override
    {
        VHCameraControl& camera = VHCamera();
        camera.GetLocation(camera.GetProgress(), location);
        const float speed = gSideScrollSpeed != nullptr ? *gSideScrollSpeed : 2.0f;
        step = (camera.GetZoom() + 0.5f) * speed;
        return true;
    }
    void SetCameraLocation(const GE3DPoint& location) override
    {
        VHCamera().SetLocation(location, false, true);
    }

private:
    // A timed request to the graphics thread, when it runs.
    static void PostGraphics(ESResult (VHGraphics::*post)(unsigned long),
                             unsigned long milliseconds)
    {
        if (gGraphics != nullptr)
            (gGraphics->*post)(milliseconds);
    }

    VHCameraKey mSaved;
    long mSavedMode = 0;
    float mSavedZoom = 1.0f;
};

ScenarioPresentation sPresentation;

} // namespace

void VHInstallApplicationScenarioPresentation()
{
    VHSMSetPresentation(&sPresentation);
}

void VHRemoveApplicationScenarioPresentation()
{
    VHSMSetPresentation(nullptr);
}
