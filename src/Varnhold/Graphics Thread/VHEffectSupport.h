// Small services that the effect families share: the simulation's clock as the effects read it,
// the graphic object of an effect with its media use, and the look-ups of its texture and alpha
// reference.
#pragma once

#include <cstdint>

#include "ESResult.h"

class GERasterizer;
class GETexture;
class VHEffect;
class VHEffect3D;
class VHGraphicObject;

// The current game time in milliseconds and the simulation's tick length, as floats.
float VHEffectGameTime();
float VHEffectTickMs();
// Whether the game has ended (particles then stop moving).
bool VHEffectGameEnded();
// The texture that queues and draws an effect of a graphic object (null without one).
GETexture* VHEffectTexture(const VHGraphicObject* object);
// The alpha-test reference of a graphic object (0 without one).
float VHEffectAlphaReference(const VHGraphicObject* object);
// The graphic object of an effect's graphic effect with one more user of its media (null without
// one); the load's result goes to `result` when one is given.
VHGraphicObject* VHTakeGraphicObject(const VHEffect& effect, long* result = nullptr);
// One user of the object's media less; the pointer becomes null.
void VHDropGraphicObject(VHGraphicObject*& object);
// Gives back the held object's media and takes the effect's graphic object again: the load's
// result (keseOK without a graphic object).
ESResult VHRetakeGraphicObject(const VHEffect& effect, VHGraphicObject*& object);
// The frame of animation 0 after `tick` more ms on the timer: once the timer holds a frame time,
// n frames at once (the timer over the frame time rounded to the nearest, ties to even), and the
// timer keeps the rest, negative when n was rounded up. A frame time of 0 would divide by zero:
// such an animation moves one frame a tick.
int64_t VHAdvanceFrame(const VHGraphicObject& object, float& timer, int64_t frame, float tick);
// The set-up that the effects' model and plane draws share on the current screen: the object's
// alpha-test reference, the depth test without depth writes, the material's colour as the shading
// colour, and additive or alpha blending. The screen's fog mode before the draw, to set it back.
unsigned long VHBeginEffectDraw(GERasterizer& rasterizer, const VHGraphicObject* object,
                                bool additive);
class VHUnit;
// The unit makers' test of a unit without a complex part (or no unit): true, with the result
// set to kVHEffectNotQueued, when the maker refuses it.
bool VHRefusesSimpleUnit(const VHUnit* unit, long& result);
// The effect takes the transformation of its unit's model, moved to the first tag point of the
// kind on the model of the unit's current animation (scaled as the unit's model is) when there is
// one, and moves there. Effects on units without a complex part stay where they are.
void VHFollowUnitTagPoint(VHEffect3D& effect, long kind);
