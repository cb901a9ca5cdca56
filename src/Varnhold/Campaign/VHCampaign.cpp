/*
 * Reads and writes campaign archives, which hold descriptive tags and one member listing the
 * scenarios. Load collects everything in local variables and fills the campaign only after the
 * last check, so a failed load leaves it empty. Save writes the scenario list to a temporary file
 * beside the other members, packs them together with the tags and then removes what it made. The
 * free functions supply messages, check names, parse scenario lists and write text files.
 */
#include "VHCampaign.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FSArchive.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "UEEncrypt.h"
#include "UResourceFile.h"

namespace {

// Ids of resource strings. Each is used with an English fallback, so a message appears even when
// the resource lacks it.
constexpr long kMissingNameText = 7120;
constexpr long kCannotWriteText = 7115;
constexpr long kCannotOpenForWritingText = 7125;
constexpr long kCannotOpenText = 7152;
constexpr long kMissingScenarioText = 7163;
constexpr long kBadTagText = 7164;
constexpr unsigned long kArchiveDictionarySize = 4096;
// Tags with an empty value are not stored: an empty text is kept as one blank.
constexpr const char* kEmptyTag = " ";

UWideString CannotOpenText()
{
    return VHCampaignText(kCannotOpenText, "The file couldn't be opened.");
}

UWideString BadTagText()
{
    return VHCampaignText(kBadTagText, "There was an error reading a tag for the campaign file.");
}

// A tag's value with a lone blank read as empty; false when the archive has no such tag.
bool ReadTag(const FSArchive& archive, const char* key, UWideString& value)
{
    if (archive.GetTag(UWideString(key), value) != keseOK)
        return false;
    if (value == kEmptyTag)
        value = UWideString();
    return true;
}

// The counterpart of ReadTag: empty text goes out as one blank and comes back empty. Without it an
// empty description or author would leave no tag, and Load would refuse the archive. A text that
// is itself a single blank also comes back empty.
UWideString Stored(const UWideString& value)
{
    return value.IsEmpty() ? UWideString(kEmptyTag) : value;
}

// The line feed is missing here because it separates lines; the carriage return is included so
// that lines ending in both are trimmed properly.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The scenario list member's records: each name with ".scn", as a 32-bit length + 1, the
// characters and a 0 byte.
std::string ScenarioListBytes(const std::vector<UWideString>& scenarios)
{
    std::string bytes;
    for (const UWideString& scenario : scenarios) {
        const std::string name =
            std::string(scenario.GetText() != nullptr ? scenario.GetText() : "") +
            kVHCampaignScenarioExtension;
        // The length goes out lowest byte first and counts the closing 0. "Ice" becomes "Ice.scn"
        // with 7 characters, so the count is 8, stored as 8, 0, 0, 0, and the whole record takes
        // 12 bytes.
        const uint32_t count = static_cast<uint32_t>(name.size() + 1);
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((count >> shift) & 0xFF);
        bytes += name;
        bytes += '\0';
    }
    return bytes;
}

// The records of the list member until one is cut short; each entry with its ".scn".
std::vector<std::string> ReadScenarioList(const uint8_t* data, unsigned long length)
{
    std::vector<std::string> entries;
    unsigned long at = 0;
    // The position never passes the length, so this unsigned subtraction cannot wrap around.
    while (length - at >= 4) {
        const uint32_t count =
            static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
            static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
        at += 4;
        // A count of 0 would make the count - 1 below wrap to a huge length, and a count beyond
        // the remaining bytes would read past the data. The entries read so far are kept.
        if (count == 0 || count > length - at)
            break;
        entries.emplace_back(reinterpret_cast<const char*>(data + at), count - 1);
        // A name ends at its first 0 byte.
        entries.back().resize(std::strlen(entries.back().c_str()));
        at += count;
    }
    return entries;
}

bool ScenarioIsOnDataPath(const std::string& entry)
{
    // The name is checked before the path is built, so an entry with a folder part such as
    // "..\Ice.scn" is never looked up.
    if (gDataPath == nullptr || !VHCampaignIsPlainName(entry.c_str()))
        return false;
    FSFileSpec* found = nullptr;
    const bool exists =
        gDataPath->FindFile(UString(("Scenarios\\" + entry).c_str()), found) == keseOK &&
        found != nullptr;
    // The search hands over a file object that has to be deleted here; deleting null does nothing.
    delete found;
    return exists;
}

} // namespace

UWideString VHCampaignText(long id, const char* fallback)
{
    UWideString text;
    if (gResource == nullptr || gResource->GetString(id, text) != keseOK || text.IsEmpty())
        text = fallback;
    return text;
}

// Accepts a name only as a single path component: separators, the drive colon, wildcards and the
// two relative folder names are refused. Dots inside a longer name are allowed.
bool VHCampaignIsPlainName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return false;
    return std::strpbrk(name, "\\/:*?") == nullptr;
}

std::vector<UWideString> VHCampaignParseScenarioList(const char* text, unsigned long bytes)
{
    std::vector<UWideString> names;
    unsigned long start = 0;
    // The loop runs one step past the text and treats its end as a line feed, so a last line
    // without one still counts. From "A\r\n\n B" come "A" and "B": the carriage return and the
    // leading blank are trimmed, and the empty line is skipped. Blanks inside a name stay, and
    // repeated names are kept.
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
    // A file that already exists is fine, as it is overwritten below.
    if (created != keseOK && created != keseAlready)
        return false;
    if (file.Open(kfsaWrite) != keseOK)
        return false;
    unsigned long written = 0;
    // Cutting the file to zero length first keeps the tail of a longer old text from surviving
    // behind a shorter new one. A short write counts as failure, and the file is closed either
    // way.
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

bool VHCampaign::Load(const UString& path, UWideString& errorText, bool diskPath,
                      bool checkScenarios)
{
    // Clearing comes first so that no failure below leaves the former campaign's data in place.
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
        // The path is copied out before the found object is deleted, and the archive is reopened
        // from that path.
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
    UWideString requiredCiv;
    // The results for the required civilization, the picture and, further down, the password are
    // ignored: an archive without these tags still loads, with empty values.
    ReadTag(archive, kVHCampaignTagRequiredCiv, requiredCiv);
    UWideString picture;
    ReadTag(archive, kVHCampaignTagBackgroundImage, picture);
    UWideString name;
    UWideString description;
    UWideString author;
    UWideString email;
    FSMemoryFile* list = nullptr;
    if (!ReadTag(archive, kVHCampaignTagName, name) ||
        !ReadTag(archive, kVHCampaignTagDescription, description) ||
        !ReadTag(archive, kVHCampaignTagAuthorName, author) ||
        !ReadTag(archive, kVHCampaignTagAuthorEmail, email) ||
        archive.FindFile(UString(kVHCampaignScenarioList), list) != keseOK || list == nullptr) {
        // The list is still null when a tag was missing, since the member is looked up last; the
        // delete covers both cases.
        delete list;
        archive.Close();
        errorText = BadTagText();
        return false;
    }
    UWideString password;
    ReadTag(archive, kVHCampaignTagPassword, password);
    // The entries are copies, so they outlive the list member and the archive, which are released
    // next.
    const std::vector<std::string> entries =
        ReadScenarioList(static_cast<const uint8_t*>(list->GetData()), list->GetDataLength());
    delete list;
    archive.Close();
    std::vector<UWideString> scenarios;
    for (const std::string& entry : entries) {
        // The first scenario not found ends the load and is the one named in the message. The
        // archive is already closed here.
        if (checkScenarios && !ScenarioIsOnDataPath(entry)) {
            char text[1024];
            std::snprintf(text, sizeof text,
                          VHCampaignText(kMissingScenarioText,
                                         "Scenario %s didn't exist on the disk.  You must have all "
                                         "the scenarios to modify a campaign file.")
                              .GetText(),
                          entry.c_str());
            errorText = UWideString(text);
            return false;
        }
        // Drops the last four characters, the extension, so "Ice.scn" becomes "Ice", the form Save
        // extends again. Entries of four characters or fewer stay whole.
        scenarios.emplace_back(
            (entry.size() > 4 ? entry.substr(0, entry.size() - 4) : entry).c_str());
    }
    // Nothing below can return failure, so the fields change together.
    mName = name;
    mAuthorName = author;
    mAuthorEmail = email;
    mDescription = description;
    mRequiredCiv = requiredCiv;
    mBackgroundImage = picture;
    mPassword = password.IsEmpty() ? UWideString() : DecryptPassword(password);
    mScenarios = scenarios;
    mArchiveFile = file;
    return true;
}

// Save stores this result as the password tag, and Load passes the tag to DecryptPassword, so the
// two functions must stay inverses.
UString VHCampaign::EncryptPassword(const UWideString& password)
{
    UString scrambled;
    UEEncryptUString(UString(password.GetText()), scrambled);
    return scrambled;
}

UWideString VHCampaign::DecryptPassword(const UWideString& scrambled)
{
    UString text;
    UEDecryptUString(UString(scrambled.GetText()), text);
    return UWideString(text.GetText());
}

bool VHCampaign::Save(const FSFileSpec& archiveFile, const FSFileSpec& memberFolder,
                      const std::vector<UString>& members, UWideString& errorText) const
{
    if (mName.IsEmpty()) {
        errorText = VHCampaignText(kMissingNameText, "You must enter a name for your campaign.");
        return false;
    }
    const UWideString cannotOpen =
        VHCampaignText(kCannotOpenForWritingText, "Couldn't open campaign for writing.");
    // The name becomes the archive's file name.
    if (!VHCampaignIsPlainName(mName.GetText())) {
        errorText = cannotOpen;
        return false;
    }
    // The list is written beside the members; its folder is made when missing and then removed.
    const std::string folder =
        std::string(memberFolder.GetVolume().GetText()) + memberFolder.GetDirectory().GetText();
    const std::string listFolder = folder + kVHCampaignFolder;
    // True only when this call created the folder; one that already existed is left in place at
    // the end.
    const bool madeFolder = PlatCreateDirectory(listFolder.c_str()) == kPlatCreateDirectoryCreated;
    const std::string listFile = folder + kVHCampaignScenarioList;
    const bool listed =
        VHCampaignWriteTextFile(UString(listFile.c_str()), ScenarioListBytes(mScenarios));
    // From here on there is no early return, so every outcome reaches the cleanup at the end.
    bool saved = false;
    if (!listed) {
        errorText = cannotOpen;
    } else {
        std::vector<UString> files = members;
        // The list is named relative to the member folder, like the path it was just written to.
        files.emplace_back(kVHCampaignScenarioList);
        FSArchive archive(archiveFile);
        const std::pair<const char*, UWideString> tags[] = {
            {kVHCampaignTagRequiredCiv, Stored(mRequiredCiv)},
            {kVHCampaignTagBackgroundImage, mBackgroundImage},
            {kVHCampaignTagName, mName},
            {kVHCampaignTagDescription, Stored(mDescription)},
            {kVHCampaignTagAuthorName, Stored(mAuthorName)},
            {kVHCampaignTagAuthorEmail, Stored(mAuthorEmail)},
        };
        for (const auto& [key, value] : tags)
            archive.SetTag(UWideString(key), value);
        // No tag is written for an empty password, and Load takes a missing tag to mean there is
        // none.
        if (!mPassword.IsEmpty())
            archive.SetTag(UWideString(kVHCampaignTagPassword),
                           UWideString(EncryptPassword(mPassword).GetText()));
        saved = archive.Create(memberFolder, files, kArchiveDictionarySize) == keseOK;
        if (!saved)
            errorText = VHCampaignText(kCannotWriteText,
                                       "There was an error writing the campaign to disk.  Please "
                                       "make sure you have enough disk space.");
    }
    // Only what this save made is deleted.
    PlatDeleteFile(listFile.c_str());
    if (madeFolder)
        PlatRemoveDirectory(listFolder.c_str());
    return saved;
}
