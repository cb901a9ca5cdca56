// The clipboard and the input-method text area. Texts are game text.
#pragma once

#include <cstdint>

struct PlatWindow;

// Puts the text (null is empty) on the clipboard; 1 on success.
int PlatClipboardSetText(const char* text);
// The clipboard's text as game text in a buffer from malloc (release with free); null when the
// clipboard holds no text.
char* PlatClipboardGetText();

// Sets the window's input-method text area (window coordinates) and starts text input for it.
void PlatTextInputStart(PlatWindow* window, int32_t x, int32_t y, int32_t width, int32_t height);
void PlatTextInputStop(PlatWindow* window);
// Drops the current composition (of the focused window for null).
void PlatTextInputCancel(PlatWindow* window);
