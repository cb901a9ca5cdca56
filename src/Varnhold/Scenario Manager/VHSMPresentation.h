// What the scenario's run loop asks of the presentation above it: dialog messages and their
// hiding, fades and letterbox bars, the mixer's latency and the one-shot sounds, the main game
// form's cinematic state with the mouse, and the camera. None of it changes the simulation: the
// program installs its implementation at start-up (the graphics thread's and the user interface's
// posts); until then, and in tests that install none, the null implementation below does nothing,
// shows every message and has no camera.
#pragma once

#include <vector>

#include "GE3DPoint.h"
#include "UString.h"

class VHUnit;
struct VHSMDialogMessage;

class VHSMPresentationHost
{
public:
    virtual ~VHSMPresentationHost();

    // Whether a dialog message may show now: the game runs over a link and is not paused.
    virtual bool CanShowDialogMessage() { return true; }
    // Shows a copy of the message (text, portrait, voice); the end comes back to the simulation
    // as its message 1288.
    virtual void PostDialogMessage(const VHSMDialogMessage& message) { (void)message; }
    virtual void PostHideMessages() {}
    virtual void PostFadeIn(unsigned long milliseconds) { (void)milliseconds; }
    virtual void PostFadeOut(unsigned long milliseconds) { (void)milliseconds; }
    virtual void PostLetterboxIn(unsigned long milliseconds) { (void)milliseconds; }
    virtual void PostLetterboxOut(unsigned long milliseconds) { (void)milliseconds; }
    virtual void SetSoundLatency(unsigned long milliseconds) { (void)milliseconds; }
    virtual void StopAllOneShotSounds() {}
    // The main game form closes its open sub-form.
    virtual void CloseMainForm() {}
    // The main game form's cinematic state: on, its interface state 17 and its cinematic flag with
    // mouse mode 6; off, state 0, the flag clear, mouse mode 0 and the pointer at the centre of
    // the game window.
    virtual void SetCinematicInterface(bool cinematic) { (void)cinematic; }

    // The camera kept while a cinematic plays (offset, location, turns, mode and zoom), its path
    // reset and the followed units cleared; and put back at the end.
    virtual void SaveCamera() {}
    virtual void RestoreCamera() {}
    // The camera glides to a unit at a distance; orbit turns it round the unit as it goes.
    virtual void MoveCameraToUnit(VHUnit* unit, float distance, bool orbit)
    {
        (void)unit;
        (void)distance;
        (void)orbit;
    }
    // The camera's location and the length of one step of its glide ((zoom + 0.5) x the
    // side-scroll speed); false without a camera.
    virtual bool GetCameraGlide(GE3DPoint& location, float& step)
    {
        (void)location;
        (void)step;
        return false;
    }
    virtual void SetCameraLocation(const GE3DPoint& location) { (void)location; }

    // What the media, player and game effects ask of the screen and the speakers. A scenario
    // sound file on the data search path, heard once by every player.
    virtual void PlayScenarioSound(const UString& path) { (void)path; }
    // The interface's notice sound (sound object 439), when the sound table has it.
    virtual void PlayNoticeSound() {}
    // The scenario-information and civilization-builder buttons start blinking.
    virtual void SetScenarioInfoBlinking() {}
    virtual void SetCivBuilderBlinking() {}
    // The minimap draws again (the local player's map was revealed or hidden).
    virtual void RedrawMiniMap() {}
    // The local player's scripted camera. A key path: the path is reset and the yaw the camera
    // keeps toward a followed unit goes back to 0, with a zoom of 0 or more
    // the camera goes to mode 3 with that zoom, then one key per unit (its point and turn) reached
    // in the key's time in seconds (0: at once), and the path starts.
    virtual void PlayCameraPath(const std::vector<VHUnit*>& units, const std::vector<float>& times,
                                float zoom)
    {
        (void)units;
        (void)times;
        (void)zoom;
    }
    // A move: the path is reset; with setMode the camera goes to mode 3; then it goes to the eye
    // unit or point (followed with followEye) looking at the look-at unit or point (kept with
    // followLook) in `time` seconds with the zoom (below -1: the zoom stays). A point whose x is
    // -10000 is none.
    virtual void MoveScriptCamera(VHUnit* eyeUnit, const GE3DPoint& eye, bool followEye,
                                  float time, VHUnit* lookUnit, const GE3DPoint& look,
                                  bool followLook, bool setMode, float zoom)
    {
        (void)eyeUnit;
        (void)eye;
        (void)followEye;
        (void)time;
        (void)lookUnit;
        (void)look;
        (void)followLook;
        (void)setMode;
        (void)zoom;
    }
};

// The installed presentation, the null one without one.
VHSMPresentationHost& VHSMPresentation();
void VHSMSetPresentation(VHSMPresentationHost* host);
