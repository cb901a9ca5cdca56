// The language and fonts of the synthetic data root: a "Language" folder with language files
// (named by a hexadecimal language id) and a "Fonts" folder of Liberation faces copied from the
// system's font folder, one of them bold. Test and demo data only.
#pragma once

#include <string>
#include <vector>

#include "VHDbDataRoot.h"

namespace VHDataRootLanguage {

// The faces copied into Fonts: a regular and a bold one.
constexpr const char* kRegularFace = "LiberationSans-Regular.ttf";
constexpr const char* kBoldFace = "LiberationSans-Bold.ttf";

// Writes Language/<name> for each name, each holding one line of text.
void WriteLanguageFiles(const VHDbDataRoot::Folder& root, const std::vector<std::string>& names);

// The system's copy of a Liberation face (its native path), empty when the system has none.
std::string SystemFace(const std::string& name);

// Copies the two faces into Fonts; false, with the reason, when the system lacks one.
bool WriteFonts(const VHDbDataRoot::Folder& root, std::string& error);

} // namespace VHDataRootLanguage
