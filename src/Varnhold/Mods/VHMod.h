// One mod folder under Mods as read from its "mod.ini", with its settings from "config.ini".
// Copied by value: the manager's lists hold copies. The mod seam's VHMod() (VHModHost.h), the
// installed host, hides this record's name in what follows it, so a file that needs both includes
// this header (or one that includes it) first.
#pragma once

#include <string>
#include <vector>

// Setting types of "config.ini".
constexpr long kVHModOptionSlider = 0;
constexpr long kVHModOptionToggle = 1;
constexpr long kVHModOptionChoice = 2;
constexpr long kVHModOptionHeader = 3;

// The longest mod Id and setting key, in bytes.
constexpr size_t kVHModMaxIDLength = 64;

// One setting of a mod; its values are kept as normalised text.
struct VHModOption
{
    std::string mKey;
    std::string mLabel;
    std::string mHelp;
    long mType = kVHModOptionSlider;
    double mMin = 0;
    double mMax = 100;
    double mStep = 1;
    std::vector<std::string> mChoices;
    std::string mDefault;
    std::string mValue;
    bool mStartup = false;
    bool mCosmetic = false;
    // In a running mod: the player's own value while a host's settings are in force.
    std::string mOwnValue;
};

struct VHMod
{
    std::string mFolder;
    std::string mPath;
    std::string mID;
    std::string mName;
    std::string mVersion;
    std::string mDescription;
    std::vector<std::string> mRequires;
    std::string mNative;
    std::string mWindowTitle;
    std::string mGameVersion;
    std::string mJoinChecksums;
    std::string mCommunity;
    bool mSimulation = true;
    bool mOn = false;
    bool mDefaultOn = false;
    // Why the mod does not run; empty while it may run.
    std::string mProblem;
    std::vector<VHModOption> mOptions;
    std::vector<std::string> mUsedFolders;

    // mPath, then mPath + each used folder + "\".
    std::vector<std::string> GetRoots() const;
    // The first option whose key equals `key` (A to Z folded), or null.
    const VHModOption* FindOption(const std::string& key) const;
};

// Whether a name from a mod's files or the Mods folder may be joined to a path: not empty, no
// folder separator, no drive colon, no wildcard and not "." or "..", so that the path stays inside
// the folder it is joined to.
bool VHModIsPlainName(const std::string& name);
