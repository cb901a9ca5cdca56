// Free helpers that the game's forms, events and actions share on the interface thread: text
// references into the built-in text table, the kind of screenshot F9 takes, and whether a file
// name names a scenario.
#pragma once

#include <cstdint>

#include "UWideString.h"

class UResourceFile;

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
