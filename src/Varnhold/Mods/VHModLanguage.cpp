#include "VHModLanguage.h"

namespace {

std::uint16_t sLanguage = 0;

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
}

std::uint16_t VHModGameLanguage()
{
    return sLanguage;
}

const std::string& VHModGameLanguageFile()
{
    return LanguageFile();
}
