// The identities a machine presents when it joins a session (a version text and a program
// checksum) and the host's check of a joiner's identity. The running mods may name the checksums
// of the builds they accept ("JoinChecksums" of a mod.ini); otherwise the game's own are used.
// Each identity's version text is the game's version from its "v" and the checksum's low 13 bits,
// so that builds of other checksums tell apart by their version too.
#pragma once

#include <cstdint>
#include <string>

class NEMClientConnectionRequest;
class UWideString;

// The version text and join checksum presented now (before the start: this build's own).
extern const char* gGameVersion;
extern uint32_t gJoinChecksum;

// 0 when an identity has that version text and that checksum, 2 when the version text is known
// with other checksums only, 1 when the version text is unknown. Before the identities are built
// the presented one is the only one known.
long VHJoinIdentityMatch(const char* version, unsigned long checksum);

// Builds the identities (the mods' JoinChecksums, else the game's own three) and presents the
// first; true once ready.
bool VHJoinIdentityStart();
bool VHJoinIdentityReady();
void VHJoinIdentityPresentFirst();
// Presents the next identity; false (nothing changed) when none is left.
bool VHJoinIdentityPresentNext();
// Every identity's version text, joined by ", ".
std::string VHJoinIdentityVersions();

// A connection request of the player presenting the identity shown now, with the running mods'
// marker and checksum behind its fields, so that a host refuses other mods on a direct join too.
NEMClientConnectionRequest* VHJoinRequest(const UWideString& playerName, bool behindFirewall);
