// The sound of an animation frame at a point, as the effects play it: the frame that starts one
// of the animation's two sounds starts it (or keeps a looping instance of it going), and an
// instance already playing one of them follows the point with its volume and pan.
#pragma once

#include "GEGeometry.h"

class SESMInstanceNode;
class VHGraphicObject;

// The instance that now belongs to the animation, with one reference for the caller (the given
// node gains one on entry and every path hands it on or releases it).
SESMInstanceNode* PlayAnimationSound(const GE3DPoint& point, VHGraphicObject* object,
                                     long animation, SESMInstanceNode* node, unsigned long frame,
                                     bool triggered);

// The effects' bookkeeping of a held instance: `held` keeps exactly one reference, to the
// instance PlayAnimationSound returned.
void VHHoldAnimationSound(SESMInstanceNode*& held, SESMInstanceNode* returned);
// Stops the held instance at once and releases it.
void VHStopHeldSound(SESMInstanceNode*& held);
// Holds another instance (one reference of its own), releasing the one held before.
void VHSetHeldSound(SESMInstanceNode*& held, SESMInstanceNode* sound);
// Releases the held instance without stopping it.
void VHReleaseHeldSound(SESMInstanceNode*& held);
