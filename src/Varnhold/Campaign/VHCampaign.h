// A campaign: an ordered list of scenarios with a name, an author, a description, a required
// civilization, a background picture and an optional password, kept in a campaign archive
// (".kxa"). The descriptive texts are the archive's tags; the scenario list is the member
// "ScenarioList.txt", one scenario name (without extension) a line. The scenarios and pictures
// themselves are members of the same archive under "Scenarios\", named with the campaign member
// prefix, so that the archive on the data search path serves them like game files.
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
inline constexpr const char* kVHCampaignScenarioList = "ScenarioList.txt";
inline constexpr const char* kVHCampaignTagName = "Name";
inline constexpr const char* kVHCampaignTagAuthorName = "AuthorName";
inline constexpr const char* kVHCampaignTagAuthorEmail = "AuthorEmail";
inline constexpr const char* kVHCampaignTagDescription = "Description";
inline constexpr const char* kVHCampaignTagRequiredCiv = "RequiredCiv";
inline constexpr const char* kVHCampaignTagBackgroundImage = "BackgroundImage";
inline constexpr const char* kVHCampaignTagPassword = "Password";

class VHCampaign
{
public:
    VHCampaign();

    // Loads the header tags and the scenario list of a campaign archive. The path names the
    // archive on the data search path (gDataPath), e.g. "Campaigns\" + name + ".kxa"; with
    // diskPath set it is a full game-form file name instead. False with errorText set (text 7152
    // "The file couldn't be opened." for a missing or unreadable archive) and the campaign
    // emptied; the last loaded campaign otherwise.
    bool Load(const UString& path, UWideString& errorText, bool diskPath = false);
    // Writes the campaign as an archive: the scenario list is written to "ScenarioList.txt" in
    // memberFolder, then that file and the members (names relative to memberFolder, such as
    // "Scenarios\vhn1ve1s_First.scn") are packed with the campaign's texts as tags. False with
    // errorText set when the list or the archive cannot be written.
    bool Save(const FSFileSpec& archiveFile, const FSFileSpec& memberFolder,
              const std::vector<UString>& members, UWideString& errorText) const;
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

// Splits a scenario list's text into its names: lines ended by "\n" or "\r\n", blank lines and
// surrounding blanks left out.
std::vector<UWideString> VHCampaignParseScenarioList(const char* text, unsigned long bytes);
// Writes the text as the whole file (made when missing); false when it cannot be written.
bool VHCampaignWriteTextFile(const UString& path, const std::string& text);
