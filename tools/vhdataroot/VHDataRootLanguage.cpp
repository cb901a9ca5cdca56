/*
 * Fills a data root with language files and fonts. Every requested language file gets the same
 * entries, apart from id 1, which holds the file's own name. Fonts are copied from the first
 * system folder that has them, so writing them can fail where a face is not installed.
 */
#include "VHDataRootLanguage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace VHDataRootLanguage {

namespace {

// The folders where distributions install the Liberation faces.
const char* const kFaceFolders[] = {
    "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/liberation-sans", "/usr/share/fonts/liberation"};

} // namespace

// Texts go between double quotes unescaped, so none may contain a quote or a line break; \077 is
// the octal escape for a question mark.
const std::vector<Text> kSideScreenTexts = {
    {8534, "Ripristinare tutte le impostazioni di gioco ai valori predefiniti\077"},
    {10013, "Eliminare il file selezionato\077"},
    {10015, "Inserire un nome di file prima di salvare."},
    {10051, "Il file esiste gia'. Sovrascriverlo\077"},
    {10068, "Nome di file non accettato."},
    {29513, "Amichevole"},
    {29514, "Ostile"},
    {31707, "[Nessun messaggio di chat]"},
};

// Each value starts a block of ten ids, so 12330 yields 12330 to 12339; starts closer than ten
// would produce duplicate ids.
const std::vector<long> kChatFamilies = {12000, 12100, 12200, 12300, 12330, 12360, 12400, 12500};

std::string ChatWording(long id)
{
    return "Messaggio " + std::to_string(id);
}

void WriteLanguageFiles(const VHDbDataRoot::Folder& root, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        std::string bytes = "1 \"" + name + "\"\n";
        for (const Text& text : kSideScreenTexts)
            bytes += std::to_string(text.mId) + " \"" + text.mText + "\"\n";
        for (const long family : kChatFamilies) {
            for (long k = 0; k < 10; ++k)
                bytes += std::to_string(family + k) + " \"" + ChatWording(family + k) + "\"\n";
        }
        root.Write("Language/" + name, bytes);
    }
}

std::string SystemFace(const std::string& name)
{
    for (const char* folder : kFaceFolders) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        // With the error_code overload, an absent folder counts as no match instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path.string();
    }
    return std::string();
}

// Stops at the first face not found; a face written before that stays in the root.
bool WriteFonts(const VHDbDataRoot::Folder& root, std::string& error)
{
    for (const char* face : {kRegularFace, kBoldFace}) {
        const std::string source = SystemFace(face);
        if (source.empty()) {
            error = std::string("the system has no ") + face;
            return false;
        }
        std::ifstream input(source, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(input)),
                                std::istreambuf_iterator<char>());
        root.Write(std::string("Fonts/") + face, bytes);
    }
    return true;
}

} // namespace VHDataRootLanguage
