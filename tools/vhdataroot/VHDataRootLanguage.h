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

// A numbered text of a language file.
struct Text
{
    long mId;
    const char* mText;
};

// The second language's texts of the side screens (chat log, diplomacy, game settings and the
// save and load screens), in id order: each differs from the built-in text of its id.
extern const std::vector<Text> kSideScreenTexts;

// The computer players' chat families (the text id of each family's first wording): the language
// files hold ten wordings of each, "Messaggio <id>".
extern const std::vector<long> kChatFamilies;
std::string ChatWording(long id);

// Writes Language/<name> for each name: text 1 is the name itself, followed by the side screens'
// texts and the chat wordings, one `id "text"` line each.
void WriteLanguageFiles(const VHDbDataRoot::Folder& root, const std::vector<std::string>& names);

// The system's copy of a Liberation face (its native path), empty when the system has none.
std::string SystemFace(const std::string& name);

// Copies the two faces into Fonts; false, with the reason, when the system lacks one.
bool WriteFonts(const VHDbDataRoot::Folder& root, std::string& error);

} // namespace VHDataRootLanguage
