#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"

// The shut-down registry. Every engine subsystem registers its shut-down function when it
// initialises; UShutdown runs them all, last registered first, when the program ends. The registry
// is filled during single-threaded start-up and emptied on the main thread after the other threads
// have ended, so it takes no lock.

typedef void (*UShutdownFunction)(bool normalEnd);

// Appends the function to the registry; keseOK.
ESResult URegisterShutdown(UShutdownFunction function);

// Runs the registry last first, calling each function with normalEnd; a function registered while
// this runs is called next. With exitProcess the platform is shut down and the process ends (exit
// status 0 for a normal end, abort otherwise).
void UShutdown(bool normalEnd, bool exitProcess);

// True from the start of UShutdown on; never cleared.
bool UShutdownInProgress();

// The operating system's language as a Windows language identifier (1033 when not recognised).
std::uint16_t UGetOSLanguage();

// A small code for the operating-system family: 1 and 2 for the legacy family, 3 for a current
// system, 4 for a system too old to know. This platform always answers 3.
unsigned long UGetOSType();

// The family code for a packed system version (low byte major, second byte minor, bit 31 legacy).
unsigned long UOSTypeFromVersion(std::uint32_t version);

// The registered functions, oldest first (what UShutdown will run, in reverse).
std::vector<UShutdownFunction> UGetShutdownFunctions();
