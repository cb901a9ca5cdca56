// Start-up and shut-down of the input system, and the translation of the platform's input events
// into the keyboard and mouse buffers. ISInitialize makes both buffers and both devices (left
// suspended; the interface loop resumes them); ISShutdown takes it all down again.
#pragma once

#include "ESResult.h"

class GEWindow;
class UResourceFile;
struct PlatInputEvent;

// The double-press interval in milliseconds (250 until set); keys add 200 ms to it.
extern unsigned long gDoublePressTimeDelta;

// Always keseOK. The instance is not used; key names are texts firstKeyNameId onwards of `texts`
// (built-in names without). The mouse works the window's pointer (none without a window).
ESResult ISInitialize(void* instance, GEWindow* window, UResourceFile* texts,
                      unsigned long firstKeyNameId, unsigned long doublePressTime);
void ISShutdown(bool normalEnd);
void ISSetDoublePressTimeDelta(unsigned long milliseconds);

// Called by the window event pump for every platform event: focus loss releases every key and
// button, key, button, motion and wheel events go to their buffer, every other kind is ignored (as
// is everything before ISInitialize).
void ISHandleEvent(const PlatInputEvent& event);

// The wheel amount in wheel units: amount x 120 to the nearest integer, halves to the even one.
long ISWheelUnits(float amount);
// The input system's button of a platform button number: left 0, right 1, middle 2, first extra 3;
// 4 (ignored) for every other number.
unsigned long ISButtonOfPlatform(unsigned long platformButton);
