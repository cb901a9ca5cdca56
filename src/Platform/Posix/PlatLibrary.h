// Shared libraries (mods' native modules).
#pragma once

struct PlatLibrary;

// Loads a library by game-form path (symbols bound at once, kept local); null with the library
// error set.
PlatLibrary* PlatLibraryOpen(const char* gamePath);
void* PlatLibrarySymbol(PlatLibrary* library, const char* name);
// The calling thread's library error text; empty after a call that succeeded.
const char* PlatLibraryError();
