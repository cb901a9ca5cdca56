// A campaign: an ordered list of scenarios with a name, an author, a description, a required
// civilization, a background picture and an optional password, kept in a campaign archive
// (".kxa"). The descriptive texts are the archive's tags; the scenario list is the member
// "Campaigns\vhn1ve1s_ScenarioList.txt", one string record (32-bit length + 1, the characters,
// a 0 byte) per scenario name with ".scn". The scenarios and pictures themselves are members of
// the same archive under "Scenarios\", named with the campaign member prefix, so that the archive
// on the data search path serves them like game files.
//
// The password is kept scrambled (the engine's text scrambler), not encrypted: anyone with the
// program can read it back. The lock it gives is advisory, as the game tells the player.
#pragma once

#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "UString.h"
#include "UWideString.h"

// The campaign archives' extension and the folder below the data folder that holds them.
inline constexpr const char* kVHCampaignExtension = ".kxa";
inline constexpr const char* kVHCampaignFolder = "Campaigns\\";
// What precedes a campaign's scenario and picture names inside "Scenarios\" of its archive.
inline constexpr const char* kVHCampaignMemberPrefix = "vhn1ve1s_";
// The archive member that lists the scenarios, and the tags of the descriptive texts.
inline constexpr const char* kVHCampaignScenarioList = "Campaigns\\vhn1ve1s_ScenarioList.txt";
inline constexpr const char* kVHCampaignTagRequiredCiv = "RequiredCivName";
inline constexpr const char* kVHCampaignTagBackgroundImage = "BackgroundImage";
inline constexpr const char* kVHCampaignTagName = "CampaignName";
inline constexpr const char* kVHCampaignTagDescription = "CampaignDescription";
inline constexpr const char* kVHCampaignTagAuthorName = "AuthorName";
inline constexpr const char* kVHCampaignTagAuthorEmail = "AuthorEmail";
inline constexpr const char* kVHCampaignTagPassword = "CampaignPassword";
// The scenario files' extension.
inline constexpr const char* kVHCampaignScenarioExtension = ".scn";

class VHCampaign
{
public:
    VHCampaign();

    // Loads the header tags and the scenario list of a campaign archive. The path names the
    // archive on the data search path (gDataPath), e.g. "Campaigns\" + name + ".kxa"; with
    // diskPath set it is a full game-form file name instead. With checkScenarios every listed
    // scenario must be found as "Scenarios\" + name + ".scn" on the data search path. False with
    // errorText set and the campaign emptied: text 7152 "The file couldn't be opened." for a
    // missing or unreadable archive, 7164 for a missing tag or scenario list, 7163 for a missing
    // scenario; the last loaded campaign otherwise.
    bool Load(const UString& path, UWideString& errorText, bool diskPath = false,
              bool checkScenarios = false);
    // Writes the campaign as an archive: the scenario list is written to
    // "Campaigns\vhn1ve1s_ScenarioList.txt" in memberFolder, then that file and the members (names
    // relative to memberFolder, such as "Scenarios\vhn1ve1s_First.scn") are packed with the
    // campaign's texts as tags. The list file (and a "Campaigns" folder made for it) is deleted
    // again; nothing else is touched. False with errorText set: text 7120 for an empty name, 7125
    // for a name that is not a single path component or a list that cannot be written, 7115 when
    // the archive cannot be written.
    bool Save(const FSFileSpec& archiveFile, const FSFileSpec& memberFolder,
              const std::vector<UString>& members, UWideString& errorText) const;
    // The password's scrambled text of the archive, and back (empty for a malformed text).
    static UString EncryptPassword(const UWideString& password);
    static UWideString DecryptPassword(const UWideString& scrambled);
    // Empties every text and the scenario list.
    void Clear();

    const std::vector<UWideString>& GetScenarios() const { return mScenarios; }
    std::vector<UWideString>& GetScenarios() { return mScenarios; }
    void SetScenarios(const std::vector<UWideString>& scenarios) { mScenarios = scenarios; }

    const UWideString& GetName() const { return mName; }
    const UWideString& GetAuthorName() const { return mAuthorName; }
    const UWideString& GetAuthorEmail() const { return mAuthorEmail; }
    const UWideString& GetDescription() const { return mDescription; }
    const UWideString& GetRequiredCiv() const { return mRequiredCiv; }
    const UWideString& GetBackgroundImage() const { return mBackgroundImage; }
    const UWideString& GetPassword() const { return mPassword; }
    void SetName(const UWideString& text) { mName = text; }
    void SetAuthorName(const UWideString& text) { mAuthorName = text; }
    void SetAuthorEmail(const UWideString& text) { mAuthorEmail = text; }
    void SetDescription(const UWideString& text) { mDescription = text; }
    void SetRequiredCiv(const UWideString& text) { mRequiredCiv = text; }
    void SetBackgroundImage(const UWideString& text) { mBackgroundImage = text; }
    void SetPassword(const UWideString& text) { mPassword = text; }

    // The archive file of the last successful load (empty before).
    const FSFileSpec& GetArchiveFile() const { return mArchiveFile; }

private:
    UWideString mName;
    UWideString mAuthorName;
    UWideString mAuthorEmail;
    UWideString mDescription;
    UWideString mRequiredCiv;
    UWideString mBackgroundImage;
    UWideString mPassword;
    std::vector<UWideString> mScenarios;
    FSFileSpec mArchiveFile;
};

// The built-in text of that id, or the fallback when the text table lacks it.
UWideString VHCampaignText(long id, const char* fallback);
// Whether a name from a campaign file may become one file or folder of a path: not empty, no
// folder separator, drive colon or wildcard, and not "." or "..".
bool VHCampaignIsPlainName(const char* name);

// Splits a scenario list's text into its names: lines ended by "\n" or "\r\n", blank lines and
// surrounding blanks left out.
std::vector<UWideString> VHCampaignParseScenarioList(const char* text, unsigned long bytes);
// Writes the text as the whole file (made when missing); false when it cannot be written.
bool VHCampaignWriteTextFile(const UString& path, const std::string& text);
