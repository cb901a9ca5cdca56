/*
 * Moves four text sections between their slots and an exchange file, and finds the named movie,
 * sound or picture on the data path. One table of section keys drives export, import and
 * validation, so a new section needs a single row. ListMediaFiles builds on GetMediaFile, which
 * separates "none named" from "missing". The strings belong to the caller and are held by
 * reference, so they must outlive the object.
 */
#include "VHSMMediaStrings.h"

#include <cstring>
#include <string>

#include "FSFile.h"
#include "FSPath.h"
#include "PlatText.h"
#include "VHScenarioManager.h"

namespace {

// The text "<NONE>" that an unset media name may hold.
constexpr long kNoneText = 20009;

struct Section
{
    // Row order and slot are independent: the third block written, the instructions, is slot 5.
    const char* mKey;
    unsigned long mSlot;
};
// The section blocks in the order the file holds them.
constexpr Section kSections[4] = {{"1_After Math", kVHSMAftermath},
                                  {"0_Hints", kVHSMHints},
                                  {"3_Instructions", kVHSMInstructions},
                                  {"2_History", kVHSMHistory}};

const Section* FindSection(const UWideString& key)
{
    for (const Section& section : kSections)
        if (key == section.mKey)
            return &section;
    return nullptr;
}

} // namespace

bool VHSMIsPlainName(const char* name)
{
    // Two dots are refused anywhere, so a name like "a..b" fails as well.
    return name != nullptr && std::strpbrk(name, "\\/:") == nullptr &&
           std::strstr(name, "..") == nullptr;
}

std::string VHSMEscapeTextBraces(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // "{x}" becomes "{{x}}".
        escaped += c;
        if (c == '{' || c == '}')
            escaped += c;
    }
    return escaped;
}

ESResult VHSMWriteText(FSFile& file, const std::string& text)
{
    // Empty text succeeds without a write, and a short write counts as a failure.
    unsigned long count = 0;
    if (text.empty())
        return keseOK;
    const ESResult result = file.Write(text.data(), static_cast<unsigned long>(text.size()), count);
    return result == keseOK && count == text.size() ? keseOK : keseBadData;
}

ESResult VHSMMediaStrings::Export(FSFile& file) const
{
    for (const Section& section : kSections) {
        // Only the text is escaped; the key keeps single braces, which is how the reader knows a
        // token line.
        const std::string block = std::string("{") + section.mKey + "}\n" +
                                  VHSMEscapeTextBraces(mStrings[section.mSlot].GetText()) + "\n\n";
        if (VHSMWriteText(file, block) != keseOK)
            return keseBadData;
    }
    return keseOK;
}

bool VHSMMediaStrings::IsSectionKey(const UWideString& key)
{
    return FindSection(key) != nullptr;
}

ESResult VHSMMediaStrings::Import(const UWideString& key, long, const UWideString& text)
{
    const Section* const section = FindSection(key);
    if (section == nullptr)
        return keseNotFound;
    mStrings[section->mSlot] = text;
    return keseOK;
}

ESResult VHSMMediaStrings::Validate(const UWideString& key, long) const
{
    return IsSectionKey(key) ? keseOK : keseNotFound;
}

bool VHSMMediaStrings::GetMediaFile(long type, UString& file, UWideString& error,
                                    bool prefixed) const
{
    const char* folder = nullptr;
    const char* first = nullptr;
    const char* second = nullptr;
    UWideString name;
    switch (type) {
    case kVHSMMediaMovie:
        name = mStrings[kVHSMMovie];
        folder = "Movies\\";
        first = second = ".bik";
        break;
    case kVHSMMediaSound:
        name = mStrings[kVHSMSound];
        folder = "Sounds\\";
        first = ".wav";
        second = ".mp3";
        break;
    case kVHSMMediaPicture:
        name = mStrings[kVHSMPicture];
        folder = "Scenarios\\";
        first = second = ".jpg";
        break;
    default: break;
    }
    // An unknown type has left the name empty, so it too ends here as nothing to find.
    if (name.IsEmpty() || name == VHSMText(kNoneText))
        return true;
    if (VHSMIsPlainName(name.GetText())) {
        // For a sound the .wav wins over the .mp3.
        for (const char* const extension : {first, second}) {
            const std::string plain = std::string(folder) + name.GetText() + extension;
            if (gDataPath == nullptr || gDataPath->FindFile(UString(plain.c_str())) != keseOK)
                continue;
            // The search uses the plain name even when the prefixed form is returned: finding
            // "Sounds\horn.wav" gives "Sounds\vhn1ve1s_horn.wav".
            file =
                prefixed
                    ? UString((std::string(folder) + kVHSMMediaPrefix + name.GetText() + extension)
                                  .c_str())
                    : UString(plain.c_str());
            return true;
        }
    }
    // Only the first extension is named, so a missing sound is reported as .wav.
    error = UWideString((std::string(name.GetText()) + first + "\n").c_str());
    return false;
}

bool VHSMMediaStrings::ListMediaFiles(std::vector<UString>& files, UWideString& errors,
                                      bool prefixed) const
{
    bool found = true;
    for (const long type : {kVHSMMediaSound, kVHSMMediaPicture}) {
        UString file;
        UWideString error;
        if (!GetMediaFile(type, file, error, prefixed)) {
            errors += error;
            // The loop goes on, so that one call collects the errors of both files.
            found = false;
            continue;
        }
        // True with an empty path means that the scenario names no such file.
        if (file.IsEmpty())
            continue;
        std::string lower(file.GetText());
        PlatMbsLwr(lower.data());
        files.push_back(UString(lower.c_str()));
    }
    return found;
}
