// The campaign being built in the campaign editor: its campaign, the scenarios of the data
// folder that are not in it yet, the password last typed and a modified mark. The editor's
// files live in one data folder (game form, ending in '\'): scenarios in "Scenarios\" (".scn",
// their background pictures beside them) and campaign archives in "Campaigns\".
//
// The password is stored in the archive as its tag, readable by anyone who opens the archive: the
// lock only keeps the editor from changing a campaign, it protects nothing.
#pragma once

#include <vector>

#include "UString.h"
#include "UWideString.h"
#include "VHCampaign.h"

// The background picture line that stands for no picture.
inline constexpr const char* kVHCampaignNoPicture = "<NONE>";

class VHCampaignEditorBehavior
{
public:
    void SetDataFolder(const UString& folder) { mDataFolder = folder; }
    const UString& GetDataFolder() const { return mDataFolder; }

    // Rebuilds the available scenarios (ascending) from the scenario files not in the campaign,
    // and reports in a message box the first scenario of the campaign whose packed copy in the
    // campaign's saved archive differs from its file (text 31847).
    void Reset();
    // A new, unlocked campaign with the default texts and no scenarios; 0 on success.
    long New();
    // Loads "Campaigns\" + fileName (with extension) from the data folder and clears the typed
    // password; false with errorText set (the campaign then stays as it was).
    bool Load(const UString& fileName, UWideString& errorText);
    // Writes "Campaigns\<name>.kxa" with the campaign's scenarios and background picture as
    // members and the typed password as the campaign's; false with errorText set and nothing
    // written when the name is empty or not a file name, there are no scenarios, or a file cannot
    // be read or written.
    bool Save(UWideString& errorText);
    // Deletes "Campaigns\" + fileName; false with errorText set when it cannot.
    bool Delete(const UString& fileName, UWideString& errorText);

    // Each changes the campaign's ordered scenarios and sets the modified mark; false (nothing
    // changed) for an unknown name or a move past either end.
    bool AddScenario(const UWideString& name);
    bool RemoveScenario(const UWideString& name);
    bool MoveScenario(const UWideString& name, int step);

    // True for a new campaign, one without password, or when the typed password is the campaign's.
    bool GetIsUnlocked() const;
    bool GetIsModified() const { return mModified; }
    // Keeps the typed password and sets the modified mark.
    void SetPassword(const UWideString& text);
    const UWideString& GetEnteredPassword() const { return mEnteredPassword; }
    // What leaving the campaign would lose: nothing while locked; the modified mark, or boxes
    // that differ from the campaign (name, author, e-mail) or from the typed password.
    bool HasUnsavedChanges(const UWideString& name, const UWideString& author,
                           const UWideString& email, const UWideString& password) const;

    // The saved campaigns' file names without extension, in listing order; the built-in
    // campaigns are left out.
    std::vector<UWideString> GetCampaigns() const;
    const std::vector<UWideString>& GetAvailableScenarios() const { return mAvailable; }
    const std::vector<UWideString>& GetCampaignScenarios() const
    {
        return mCampaign.GetScenarios();
    }

    VHCampaign& GetCampaign() { return mCampaign; }
    const VHCampaign& GetCampaign() const { return mCampaign; }

private:
    std::vector<UWideString> ListFiles(const char* folder, const char* pattern,
                                       bool dropExtension) const;
    // Whether the campaign's archive holds the scenario with a byte sum other than its file's.
    bool PackedScenarioDiffers(const UWideString& name) const;

    VHCampaign mCampaign;
    std::vector<UWideString> mAvailable;
    UWideString mEnteredPassword;
    UString mDataFolder;
    bool mModified = false;
    bool mNew = true;
};

// The program's one campaign editor, made on first use (after the file system's globals).
VHCampaignEditorBehavior& VHCampaignEditor();
