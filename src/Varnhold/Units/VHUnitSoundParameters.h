// Positional sound: the volume and pan of a sound from where its source lies in the camera's view
// and whether the local player sees its tile, and the Doppler pitch of fast units. The listener is
// the camera. These only read the world and the camera; they never change simulated state.
#pragma once

#include "GEGeometry.h"

class VHComplexUnit;
class VHSoundObject;
class VHUnit;
class VHUnitClass;

// The slopes of the pan beyond the centre, of the fade beyond the screen edges and of the fade
// behind the camera.
extern float gVHSoundPanSlope;
extern float gVHSoundEdgeSlope;
extern float gVHSoundBehindSlope;

// Volume, pan and pitch (1) of a sound of that volume at the point; silent on a tile that does not
// exist or that the local player does not see. The last argument is not used.
void VHComputeSoundParameters(float volume, const GE3DPoint& point, float& outVolume, float& outPan,
                              float& outPitch, float unused);
// Bends *pitch by the unit's speed toward or away from the camera; reads *volume, leaves *pan.
void VHGetDopplerPitch(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan, float* pitch);
// Plays a sound of the unit through the sound manager with its class's sound parameters; nothing
// without a sound, a loaded sample or a sound manager.
void VHPlayUnitSound(VHUnitClass& unitClass, VHComplexUnit* unit, VHSoundObject* sound);
// Plays the unit's upgraded death sound so.
void VHPlayUnitDeathSound(VHUnitClass& unitClass, VHComplexUnit* unit);
