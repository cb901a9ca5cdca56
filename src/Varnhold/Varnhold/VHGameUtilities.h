// Small services of the application that many parts use: sounds that only the local player hears,
// loading and playing a named sound file, and projecting a world point into camera space.
#pragma once

#include "GEGeometry.h"
#include "UString.h"
#include "UWideString.h"

class ESChecksum;
class VHPlayer;
class VHSoundObject;

// The renderer's camera as the projection reads it: three rows of four values (screen x, depth,
// screen y, each applied to (x, y, z, 1)) and the scale, depth scale and depth offset of the
// orthographic and of the perspective view.
struct VHCameraProjection
{
    float mRows[3][4] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    float mOrthographic[3] = {1.0f, 1.0f, 0.0f};
    float mPerspective[3] = {1.0f, 1.0f, 0.0f};
};

// Filled by the renderer whenever its camera changes.
extern VHCameraProjection gCameraProjection;

// The text of a numbered text (empty when there is none), from the program's text table or,
// before it is made, from the built-in texts.
UWideString VHGetText(long id);

// The sound's instance id, or -1 when nothing plays (no sound, or not the local player).
long VHPlayForLocalPlayer(const VHPlayer* player, const VHSoundObject* sound);
// Loads and plays a sound file: a name without ".wav" or ".mp3" tries those endings in turn. Both
// ids are -1 on failure. A one-shot sound gives its sample back when it has played.
void VHLoadSound(const UString& name, unsigned long category, long& sampleId, long& instanceId,
                 long oneShot);
// The text that reports a finished or failed load: the message, and with a saved checksum the
// world's current one and whether they agree (differences go to the debug output). The world's
// read lock is taken around the checksum when asked. The caller shows the text.
UWideString VHReportLoadFailure(const char* message, bool lockWorld, const ESChecksum* saved);
// The computer players turn against the player of that index: those the target is not allied
// with attack it; with `defend` set the others come to its defence.
void VHAttackPlayers(long playerIndex, bool defend);
// The camera-space point of a world point and its depth, in the orthographic or perspective view.
void VHGetCameraPoint(const GE3DPoint& point, GE3DPoint& cameraPoint, float& depth);
void VHGetCameraPoint(const VHCameraProjection& camera, bool orthographic, const GE3DPoint& point,
                      GE3DPoint& cameraPoint, float& depth);
