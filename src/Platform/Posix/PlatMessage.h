// Message boxes and questions that work with or without a window system, and debug output.
#pragma once

#include <cstdint>

// Flags bit of PlatMessageShow: the error style.
constexpr uint32_t kPlatMessageError = 16;

// Handlers installed by the window system at its start (null removes them): a message box, and a
// yes/no question answering 1 for yes.
typedef void (*PlatMessageHandler)(const char* title, const char* text, uint32_t flags);
typedef int (*PlatMessageAskHandler)(const char* title, const char* text);

// Through the installed handler; without one, "error: Title: text" (or "Title: text") on
// standard error.
void PlatMessageShow(const char* title, const char* text, uint32_t flags);
// 1 for yes; without a handler the question goes to standard error and is answered No (0).
int PlatMessageAsk(const char* title, const char* text);
// Install a handler (or null); return it.
PlatMessageHandler PlatMessageSetHandler(PlatMessageHandler handler);
PlatMessageAskHandler PlatMessageSetAskHandler(PlatMessageAskHandler handler);
// Whether a question reaches somebody who answers it (a question handler is installed); without
// one PlatMessageAsk answers No by itself.
bool PlatMessageCanAsk();
// Writes the text to standard error unchanged (no line end, no flush).
void PlatDebugOutput(const char* text);
