// The mods' changes of the game's plain configuration files and the lobby's files: a mod's key
// lines ("key: value") in a file of the same name in a Config folder replace the game's lines of
// that key or are added to them, and a mod's file stands in for a lobby file of the same relative
// name. The manager's PatchConfigText, FindFile, FindConfigFile and FindStandIn use these; the
// hole-punch settings reader reaches PatchConfigText through the host installed here.
#pragma once

#include <string>
#include <vector>

// The lines of a configuration text: each ends at a line feed, one carriage return at its end
// dropped; a text ending in a line feed has no empty last line.
void VHModConfigLines(const std::string& text, std::vector<std::string>& lines);
// The key of a line: the text before its first ":" without the spaces and tabs around it, lowered
// in ASCII; empty for an empty line, a "//" comment, a line without ":" and a key holding a
// space, a tab or a brace.
std::string VHModConfigKey(const std::string& line);
// Whether a file of that name touches the network or the online service's authentication: the
// lobby settings and the verifier key. Only simulation mods may patch the first; no mod supplies
// the second.
bool VHModIsNetworkFile(const std::string& name);
// The online service's verifier key file, which no mod replaces.
constexpr const char* kVHModVerifierKeyFile = "_qorkver.pub";

// Installs the mods' patch as the hole-punch settings' host (VHInstallMods), and takes it back.
void VHModInstallConfigPatch();
void VHModRemoveConfigPatch();
