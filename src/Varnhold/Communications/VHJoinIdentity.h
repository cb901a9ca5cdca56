// The identity a machine presents when it joins a session (its version text and program
// checksum) and the host's check of a joiner's identity.
#pragma once

#include <cstdint>

// This build's version text and join checksum.
extern const char* const gGameVersion;
extern const uint32_t gJoinChecksum;

// 0 when a known identity has that version text and that checksum, 2 when the version text is
// known with other checksums only, 1 when the version text is unknown or no identity is known.
// The running mods know the identities; without mods only this build's own is known.
long VHJoinIdentityMatch(const char* version, unsigned long checksum);

// Prepares the identity this machine presents when it joins: this build's version text and join
// checksum, which the running mods may extend; true once ready.
bool VHJoinIdentityStart();
bool VHJoinIdentityReady();
