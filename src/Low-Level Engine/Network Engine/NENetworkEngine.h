// Start-up and shut-down of the network engine.
#pragma once

#include "ESResult.h"
#include "FSFileSpec.h"

// Hands the TCP/IP plug-in to the plug-in directory, then binds every 'ntwk' plug-in as a protocol,
// dropping those that do not report themselves valid: keseOK, keseNotFound when none is left, or
// the directory's own failure. Registers NEShutdown first. The message constructors are registered
// after it by the caller (the engine's, then the game's).
ESResult NEInitialize(FSFileSpec& inDirectory);
// Deletes every protocol.
void NEShutdown(bool normalEnd);
