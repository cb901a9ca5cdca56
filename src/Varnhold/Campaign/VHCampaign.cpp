#include "VHCampaign.h"

#include <memory>
#include <string>

#include "FSArchive.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "UResourceFile.h"

namespace {

constexpr long kCannotOpenText = 7152;
constexpr unsigned long kArchiveDictionarySize = 4096;

UWideString CannotOpenText()
{
    UWideString text;
    if (gResource == nullptr || gResource->GetString(kCannotOpenText, text) != keseOK ||
        text.IsEmpty())
        text = "The file couldn't be opened.";
    return text;
}

UWideString ReadTag(const FSArchive& archive, const char* key)
{
    UWideString value;
    if (archive.GetTag(UWideString(key), value) != keseOK)
        return UWideString();
    return value;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::vector<UWideString> VHCampaignParseScenarioList(const char* text, unsigned long bytes)
{
    std::vector<UWideString> names;
    unsigned long start = 0;
    for (unsigned long i = 0; i <= bytes; ++i) {
        if (i < bytes && text[i] != '\n')
            continue;
        unsigned long first = start;
        unsigned long last = i;
        while (first < last && IsBlank(text[first]))
            ++first;
        while (last > first && IsBlank(text[last - 1]))
            --last;
        if (last > first)
            names.emplace_back(text + first, last - first);
        start = i + 1;
    }
    return names;
}

bool VHCampaignWriteTextFile(const UString& path, const std::string& text)
{
    FSFileSpec file(path);
    const ESResult created = file.Create();
    if (created != keseOK && created != keseAlready)
        return false;
    if (file.Open(kfsaWrite) != keseOK)
        return false;
    unsigned long written = 0;
    const bool wrote = file.SetLength(0, false) == keseOK &&
                       file.Write(text.data(), text.size(), written) == keseOK &&
                       written == text.size();
    file.Close();
    return wrote;
}

VHCampaign::VHCampaign() = default;

void VHCampaign::Clear()
{
    mName = UWideString();
    mAuthorName = UWideString();
    mAuthorEmail = UWideString();
    mDescription = UWideString();
    mRequiredCiv = UWideString();
    mBackgroundImage = UWideString();
    mPassword = UWideString();
    mScenarios.clear();
    mArchiveFile = FSFileSpec();
}

bool VHCampaign::Load(const UString& path, UWideString& errorText, bool diskPath)
{
    Clear();
    FSFileSpec file;
    if (diskPath) {
        file = FSFileSpec(path);
    } else {
        FSFileSpec* found = nullptr;
        if (gDataPath == nullptr || gDataPath->FindFile(path, found) != keseOK ||
            found == nullptr) {
            errorText = CannotOpenText();
            return false;
        }
        // A campaign archive is a disk file; one served from inside another archive is refused.
        const bool inArchive = dynamic_cast<FSMemoryFile*>(found) != nullptr;
        file = FSFileSpec(found->GetFullPath());
        delete found;
        if (inArchive) {
            errorText = CannotOpenText();
            return false;
        }
    }
    FSArchive archive(file);
    if (archive.Open() != keseOK) {
        errorText = CannotOpenText();
        return false;
    }
    FSMemoryFile* list = nullptr;
    if (archive.FindFile(UString(kVHCampaignScenarioList), list) != keseOK || list == nullptr) {
        archive.Close();
        errorText = CannotOpenText();
        return false;
    }
    mScenarios = VHCampaignParseScenarioList(reinterpret_cast<const char*>(list->GetData()),
                                             list->GetDataLength());
    delete list;
    mName = ReadTag(archive, kVHCampaignTagName);
    mAuthorName = ReadTag(archive, kVHCampaignTagAuthorName);
    mAuthorEmail = ReadTag(archive, kVHCampaignTagAuthorEmail);
    mDescription = ReadTag(archive, kVHCampaignTagDescription);
    mRequiredCiv = ReadTag(archive, kVHCampaignTagRequiredCiv);
    mBackgroundImage = ReadTag(archive, kVHCampaignTagBackgroundImage);
    mPassword = ReadTag(archive, kVHCampaignTagPassword);
    archive.Close();
    mArchiveFile = file;
    return true;
}

bool VHCampaign::Save(const FSFileSpec& archiveFile, const FSFileSpec& memberFolder,
                      const std::vector<UString>& members, UWideString& errorText) const
{
    std::string listText;
    for (const UWideString& scenario : mScenarios) {
        listText += scenario.GetText() != nullptr ? scenario.GetText() : "";
        listText += "\r\n";
    }
    if (!VHCampaignWriteTextFile(memberFolder.GetVolume() + memberFolder.GetDirectory() +
                                     kVHCampaignScenarioList,
                                 listText)) {
        errorText = CannotOpenText();
        return false;
    }
    std::vector<UString> files = members;
    files.emplace_back(kVHCampaignScenarioList);
    FSArchive archive(archiveFile);
    const std::pair<const char*, const UWideString*> tags[] = {
        {kVHCampaignTagName, &mName},
        {kVHCampaignTagAuthorName, &mAuthorName},
        {kVHCampaignTagAuthorEmail, &mAuthorEmail},
        {kVHCampaignTagDescription, &mDescription},
        {kVHCampaignTagRequiredCiv, &mRequiredCiv},
        {kVHCampaignTagBackgroundImage, &mBackgroundImage},
        {kVHCampaignTagPassword, &mPassword},
    };
    for (const auto& [key, value] : tags)
        archive.SetTag(UWideString(key), *value);
    if (archive.Create(memberFolder, files, kArchiveDictionarySize) != keseOK) {
        errorText = CannotOpenText();
        return false;
    }
    return true;
}
