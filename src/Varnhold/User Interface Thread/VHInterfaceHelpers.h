// Free helpers that the game's forms, events and actions share on the interface thread: text
// references into the built-in text table, the kind of screenshot F9 takes, whether a file
// name names a scenario, the first selected unit, the interface sounds and the unit under the
// pointer.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "UWideString.h"

class GEFont;
class UIForm;
class UResourceFile;
class VHComplexUnit;
class VHUnit;

// A text reference is a decimal text id, the separator "::" and a wording ("17::Attack"): true,
// with the id, when the text is one; otherwise false and the id untouched.
bool VHGetLanguageStringReference(const UWideString& text, uint64_t& id);
// The table's text for a reference whose id the table has; any other text comes back unchanged.
void VHTranslateString(const UWideString& text, UWideString& translated,
                       const UResourceFile* table);

// The screenshot F9 asks for: its size (-1: the screen as shown), whether the interface is in it
// and whether it is a post-game picture.
struct VHScreenshotKind
{
    long mSize;
    bool mWithInterface;
    bool mPostGame;
};
// By whether the game screen (the main game form or the editor) is on top and by the keyboard's
// modifier state as a whole (1 Shift, 2 Ctrl, 4 Alt).
VHScreenshotKind VHChooseF9Screenshot(bool gameScreenOnTop, unsigned long modifiers);
// F9 just pressed: posts the screenshot of its kind for the form on top.
void VHPostF9Key();

// A file is a scenario when its name ends with the scenario extension, in any case; a name that
// only contains it elsewhere ("a.scn.vhs") is not one.
bool VHIsScenarioFileName(const char* name);

// The first unit of the local player's selection (this machine's copy, the one the panel shows):
// true with it, false with `unit` untouched when nothing is selected.
bool VHGetFirstSelectedUnit(VHComplexUnit*& unit);
// The same unit, or null.
inline VHComplexUnit* VHFirstSelectedUnit()
{
    VHComplexUnit* unit = nullptr;
    VHGetFirstSelectedUnit(unit);
    return unit;
}
// Plays an entry of the sound object table once (nothing for an entry the table lacks).
void VHPlayInterfaceSound(unsigned long index);
// The sound objects of the game controls' button presses: the down sound of a click that acts,
// the up sound of one that only takes back or collects.
constexpr unsigned long kVHInterfaceDownSound = 519;
constexpr unsigned long kVHInterfaceUpSound = 520;
// The drawing font of font-table row `row` closest to a height in pixels (at least 1), with one
// reference for the caller (null without the row); its glyphs are made for the form manager's
// rasterizer when the form draws its texts with its controls.
GEFont* VHCreateClosestDrawFont(const UIForm* form, unsigned long row, float pixelHeight);

// The unit drawn under a window point, holding the picker's reference until it goes.
class VHPickedUnit
{
public:
    explicit VHPickedUnit(const GE2DPoint& point, bool preferResources = false);
    ~VHPickedUnit();
    VHPickedUnit(const VHPickedUnit&) = delete;
    VHPickedUnit& operator=(const VHPickedUnit&) = delete;
    VHUnit* Get() const { return mUnit; }
    // The unit's id, -1 for none.
    int32_t Id() const;

private:
    VHUnit* mUnit;
};
