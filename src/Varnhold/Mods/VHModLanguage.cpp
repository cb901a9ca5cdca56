/*
 * Keeps the language id and file path of the latest reading and passes the file's texts on,
 * installing the text hook only after a successful read.
 */
#include "VHModLanguage.h"

#include "VHModStrings.h"

namespace {

std::uint16_t sLanguage = 0;

// Built on first use, so a call during static initialization still finds a constructed string.
std::string& LanguageFile()
{
    static std::string sFile;
    return sFile;
}

} // namespace

void VHModReadGameLanguage(const std::uint16_t language, const std::string& file)
{
    sLanguage = language;
    LanguageFile() = file;
    std::map<std::string, std::string> texts;
    std::map<std::string, long> numbers;
    const bool read = !file.empty() && VHModReadStringsFile(file, file, texts, numbers);
    // A new reading replaces the texts of an earlier language.
    VHModSetLanguageTexts(texts);
    if (!read)
        return;
    VHModInstallTextHook();
}

std::uint16_t VHModGameLanguage()
{
    return sLanguage;
}

const std::string& VHModGameLanguageFile()
{
    return LanguageFile();
}
