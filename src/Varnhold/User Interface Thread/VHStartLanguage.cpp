/*
 * Picks the language from the first usable language file name, hands it to the code page, the
 * resource files and the mod system, then maps and registers the font files. All file and font
 * access goes through the platform object, so a replacement can run the same sequence. Order
 * matters: the code page settled in the first half selects the face names used in the second.
 * Mappings whose font was accepted stay in two process-lifetime lists; refused ones are given
 * back.
 */
#include "VHStartLanguage.h"

#include <cstdlib>
#include <cstring>

#include "ESErrorLog.h"
#include "PlatCodePage.h"
#include "PlatFont.h"
#include "PlatPath.h"
#include "UResourceFile.h"
#include "VHModLanguage.h"

namespace {

constexpr std::size_t kRootCapacity = 260;
constexpr std::size_t kLanguageNameLength = 8;
constexpr std::size_t kLanguageDigits = 4;

const std::vector<const char*> kTraditional = {"MingLiU", "PMingLiU"};
const std::vector<const char*> kKorean = {"Gulim",    "GulimChe", "Dotum",
                                          "DotumChe", "Batang",   "BatangChe"};
const std::vector<const char*> kSimplified = {"SimSun", "NSimSun", "SimHei"};
const std::vector<const char*> kNone = {};

bool IsFolder(const PlatFindData& entry)
{
    return (entry.attributes & kPlatAttributeDirectory) != 0;
}

// Every mapping the step keeps, reachable to the end of the process.
std::vector<PlatFileMapping*>& KeptMappings()
{
    // Made on first use and never deleted, so static destruction at exit does not take the list
    // away.
    static auto* sMappings = new std::vector<PlatFileMapping*>();
    return *sMappings;
}

// Runs parallel to KeptMappings: the address at index i belongs to the mapping at index i, so both
// lists must grow and shrink together.
std::vector<const void*>& KeptAddresses()
{
    static auto* sAddresses = new std::vector<const void*>();
    return *sAddresses;
}

// The fallback registration goes first and doubles as the test of the file: when it returns 0 the
// mapping is given back and no named face is tried.
void RegisterFont(VHStartLanguagePlatform& platform, const std::string& path, const char* name,
                  const std::vector<const char*>& faces)
{
    const void* data = nullptr;
    std::size_t size = 0;
    std::string reason;
    if (!platform.MapFile(path, data, size, reason)) {
        ESDebugOut("!The font %s is skipped: %s.\n", path.c_str(), reason.c_str());
        return;
    }
    // The match is case-sensitive and may lie anywhere in the name: "XSemiBold.otf" counts as
    // bold, "xbold.otf" does not.
    const bool bold = std::strstr(name, "Bold") != nullptr;
    if (platform.RegisterFallback(bold, data, size) == 0) {
        ESDebugOut("!The font %s is skipped: the font reader cannot read it.\n", path.c_str());
        platform.UnmapFile(data);
        return;
    }
    // The names share the fallback's mapped bytes. Under code page 949 one file gets six named
    // faces; with an empty list it stays a fallback only.
    for (const char* face : faces)
        platform.RegisterFace(face, bold, data, size);
    ESDebugOut("!The font %s is registered as a fallback face%s.\n", path.c_str(),
               bold ? " (bold)" : "");
}

} // namespace

VHStartLanguagePlatform::~VHStartLanguagePlatform() = default;

std::string VHStartLanguagePlatform::DataRoot()
{
    char root[kRootCapacity];
    // An empty root leaves the later patterns relative, such as "Language\*.txt".
    if (PlatPathGetDataRoot(root, sizeof root) == 0)
        return std::string();
    // Ends the text in the last byte whatever the call wrote, so the conversion to a string cannot
    // run past the buffer.
    root[kRootCapacity - 1] = '\0';
    return root;
}

std::vector<PlatFindData> VHStartLanguagePlatform::List(const std::string& pattern)
{
    std::vector<PlatFindData> entries;
    PlatFindData entry{};
    PlatFind* search = PlatFindFirst(pattern.c_str(), &entry);
    if (search == nullptr)
        return entries;
    // The first search has already filled the entry, so it is stored before the next is asked for.
    // Any result but kPlatFindMore ends the list.
    do {
        entries.push_back(entry);
    } while (PlatFindNext(search, &entry) == kPlatFindMore);
    PlatFindClose(search);
    return entries;
}

bool VHStartLanguagePlatform::MapFile(const std::string& path, const void*& data, std::size_t& size,
                                      std::string& reason)
{
    PlatFile* file = PlatFileOpen(path.c_str(), kPlatFileAccessRead);
    if (file == nullptr) {
        reason = "it does not open";
        return false;
    }
    const uint32_t length = PlatFileGetSize(file);
    if (length == kPlatFileError || length == 0) {
        reason = length == 0 ? "it is empty" : "its size cannot be read";
        PlatFileClose(file);
        return false;
    }
    const void* address = nullptr;
    PlatFileMapping* mapping = PlatFileMap(file, &address);
    // Closed before the mapping is checked, so success and failure both release the file.
    PlatFileClose(file);
    if (mapping == nullptr || address == nullptr) {
        reason = "it cannot be mapped";
        return false;
    }
    // Both lists grow together so that UnmapFile can find the mapping from the address alone. The
    // data and size are written only on this path; a failed call sets just the reason.
    KeptMappings().push_back(mapping);
    KeptAddresses().push_back(address);
    data = address;
    size = length;
    return true;
}

// Looks the address up, unmaps it and then erases the same index from both lists, which keeps the
// remaining pairs aligned. An address that is not listed is ignored.
void VHStartLanguagePlatform::UnmapFile(const void* const data)
{
    std::vector<const void*>& addresses = KeptAddresses();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (addresses[i] != data)
            continue;
        PlatFileUnmap(KeptMappings()[i], data);
        addresses.erase(addresses.begin() + static_cast<std::ptrdiff_t>(i));
        KeptMappings().erase(KeptMappings().begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

int VHStartLanguagePlatform::RegisterFallback(const bool bold, const void* const data,
                                              const std::size_t size)
{
    return PlatFontRegisterFallback(bold ? 1 : 0, data, size);
}

int VHStartLanguagePlatform::RegisterFace(const char* const face, const bool bold,
                                          const void* const data, const std::size_t size)
{
    return PlatFontRegister(face, bold ? 1 : 0, 0, data, size);
}

std::uint16_t VHLanguageOfFileName(const char* const name)
{
    if (name == nullptr || std::strlen(name) != kLanguageNameLength)
        return 0;
    const char* const extension = name + kLanguageDigits;
    // Setting bit 0x20 folds ASCII capitals to small letters, so ".TXT" passes too.
    if (extension[0] != '.' || (extension[1] | 0x20) != 't' || (extension[2] | 0x20) != 'x' ||
        (extension[3] | 0x20) != 't')
        return 0;
    char digits[kLanguageDigits + 1];
    std::memcpy(digits, name, kLanguageDigits);
    digits[kLanguageDigits] = '\0';
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits, &end, 16);
    // "0409" gives 1033. "04G9" stops after two digits and fails the end test; "-001" wraps to a
    // huge value and fails the upper bound. Zero is refused because it means no language.
    if (end != digits + kLanguageDigits || value < 1 || value > 65535)
        return 0;
    return static_cast<std::uint16_t>(value);
}

const std::vector<const char*>& VHOriginalFaces(const std::uint32_t codePage)
{
    switch (codePage) {
    case 950: return kTraditional;
    case 949: return kKorean;
    case 936: return kSimplified;
    default: return kNone;
    }
}

void VHStartLanguage(VHStartLanguagePlatform& platform)
{
    const std::string root = platform.DataRoot();
    std::uint16_t language = kVHDefaultLanguage;
    std::string languageFile;
    for (const PlatFindData& entry : platform.List(root + "Language\\*.txt")) {
        // Folders and names that do not parse both give 0 and are passed over, so with several
        // good files the listing's order decides.
        const std::uint16_t found = IsFolder(entry) ? 0 : VHLanguageOfFileName(entry.name);
        if (found == 0)
            continue;
        language = found;
        languageFile = root + "Language\\" + entry.name;
        break;
    }
    const std::uint32_t codePage = PlatCodePageOfLanguage(language);
    PlatSetCodePage(codePage);
    UResourceFile::sLanguage = language;
    if (languageFile.empty())
        ESDebugOut("!The language is %u (code page %u): there is no language file.\n",
                   static_cast<unsigned>(language), static_cast<unsigned>(codePage));
    else
        ESDebugOut("!The language is %u (code page %u) from %s.\n", static_cast<unsigned>(language),
                   static_cast<unsigned>(codePage), languageFile.c_str());
    // Also called for the default language, then with an empty path.
    VHModReadGameLanguage(language, languageFile);

    const std::vector<const char*>& faces = VHOriginalFaces(codePage);
    // The .otf files are all registered before the first .ttf one.
    for (const char* pattern : {"Fonts\\*.otf", "Fonts\\*.ttf"}) {
        for (const PlatFindData& entry : platform.List(root + pattern)) {
            if (!IsFolder(entry))
                RegisterFont(platform, root + "Fonts\\" + entry.name, entry.name, faces);
        }
    }
}

void VHStartLanguage()
{
    // The object may end with this call: the mappings are held by the file's own lists, not by it.
    VHStartLanguagePlatform platform;
    VHStartLanguage(platform);
}
