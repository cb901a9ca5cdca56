// The language and the extra fonts of the installed game, taken once at start-up after the file
// system is up and before the text table is made: the language comes from the name of the first
// "Language\XXXX.txt" of the data root (XXXX a hexadecimal Windows language id), which sets the
// code page of every later text conversion and the text table's language; the faces under
// "Fonts\" become fallback faces, and for the Chinese and Korean code pages also the faces that
// the interface tables of those languages ask for by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PlatFile.h"

// What the step reads and registers through. The defaults are the platform's: the data root,
// sorted directory searches, read-only mappings that stay for the program's life and the font
// registry. Tests replace the listing and the registration.
class VHStartLanguagePlatform
{
public:
    virtual ~VHStartLanguagePlatform();

    // The data root in game form, ending in a separator; empty when it does not fit 260 bytes.
    virtual std::string DataRoot();
    // The entries matching a game-form pattern, in the listing's order.
    virtual std::vector<PlatFindData> List(const std::string& pattern);
    // Maps the whole file for the program's life. False, with the reason, when it does not open,
    // its size cannot be read, it is empty or the mapping fails.
    virtual bool MapFile(const std::string& path, const void*& data, std::size_t& size,
                         std::string& reason);
    // Gives a mapping back (a face the font reader refused).
    virtual void UnmapFile(const void* data);
    // 1 when the font reader took the face, as PlatFontRegisterFallback and PlatFontRegister.
    virtual int RegisterFallback(bool bold, const void* data, std::size_t size);
    virtual int RegisterFace(const char* face, bool bold, const void* data, std::size_t size);
};

// The language a language file's name gives: exactly eight characters, ".txt" in any letter case
// as the last four, and the first four read whole by strtoul in base 16 as 1 to 65535. 0 otherwise.
std::uint16_t VHLanguageOfFileName(const char* name);

// The faces registered for a code page besides the fallback (none for most pages).
const std::vector<const char*>& VHOriginalFaces(std::uint32_t codePage);

// The language without a language file.
constexpr std::uint16_t kVHDefaultLanguage = 1033;

// Chooses the language, sets the code page and UResourceFile::sLanguage, hands the language and
// its file to the mod system and registers the fonts, with a log line for each.
void VHStartLanguage();
void VHStartLanguage(VHStartLanguagePlatform& platform);
