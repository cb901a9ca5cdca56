/*
 * Turns the sections of a mod's config.ini into typed options and carries their values, as
 * normalised text, between the settings page, the running mods, the per-player file and a host's
 * game. ReadOptions builds the options; SetOption and ResetOptions change the copies in mMods,
 * which SaveOptions writes to disk and ApplyLiveOptions passes on to mRunning. While mHostSettings
 * is set, the running mods' mValue holds the host's values and mOwnValue the player's own, until
 * EndHostSettings puts them back. Text from config.ini, the player's file, the page or the host
 * passes through VHModOptionValue before it becomes a value.
 */
#include "VHModOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "PlatConfig.h"
#include "PlatText.h"
#include "VHModIniFile.h"
#include "VHModManager.h"

namespace {

const char* const kSettings = "Settings";
const char* const kPermissions = "Permissions";
// The section of the player's configuration that holds the answers to the mods' permission
// prompts, by mod Id.
const char* const kPermissionSection = "Mod Permissions";

// Parses a number from the start of [first, last): an optional sign, then what std::from_chars
// reads; the end of the number, or null when there is none or it is not finite.
const char* ParseNumber(const char* first, const char* const last, double& value)
{
    bool negative = false;
    // The sign is taken off by hand because std::from_chars accepts a minus but no plus. A lone
    // sign leaves an empty range, which from_chars refuses.
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
        // A second sign is no number.
        if (first != last && (*first == '+' || *first == '-'))
            return nullptr;
    }
    // from_chars also reads words such as "inf" and "nan", hence the test for a finite value. It
    // skips no leading blanks, so callers trim where blanks may occur.
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return nullptr;
    if (negative)
        value = -value;
    return result.ptr;
}

// Decides both what GetHostSettings sends and what SetHostSettings accepts, so the two sides agree
// on which settings travel.
bool IsExchanged(const VHModOption& option)
{
    return !option.mStartup && !option.mCosmetic && option.mType != kVHModOptionHeader;
}

// Refuses a section or key that the ini reader could not give back as written: empty, with blanks
// at either end, or a key that would read as a comment.
bool IsStorableName(const std::string& name, const bool key)
{
    if (name.empty() || VHModTrim(name) != name || name.find_first_of("\r\n") != std::string::npos)
        return false;
    // These characters are refused in keys only: a section may hold '=' or begin with '#', and a
    // key may hold ']'.
    if (key &&
        (name[0] == '#' || name[0] == ';' || name[0] == '[' || name.find('=') != std::string::npos))
        return false;
    return !(!key && name.find(']') != std::string::npos);
}

std::string PerPlayerComment(const VHMod& mod)
{
    return mod.mName + ": this player's settings and what the mod keeps for this player (the game "
                       "writes this file)";
}

} // namespace

std::string VHModOptionTrim(const std::string& text)
{
    return VHModTrim(text);
}

std::string VHModOptionNumber(const double value)
{
    // The longest finite double in this form has a sign, 309 digits, a point and six decimals, 317
    // characters, so 400 are enough.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    // 2.500000 becomes "2.5" and 100.000000 first "100." and then "100". The test for a point
    // keeps the zeros of a whole number from being stripped.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // A tiny negative such as -0.0000001 is rounded to "-0.000000" and stripped to "-0"; without
    // this step zero would have two spellings.
    return text == "-0" ? std::string("0") : text;
}

double VHModOptionLeadingNumber(const std::string& text)
{
    // Text after the number is ignored: "10px" gives 10, "px10" gives 0.
    double value = 0;
    return ParseNumber(text.data(), text.data() + text.size(), value) != nullptr ? value : 0;
}

bool VHModOptionWholeNumber(const std::string& text, double& value)
{
    const char* const last = text.data() + text.size();
    // The number must end exactly where the text ends. On false `value` may already have changed:
    // "5x" leaves 5 in it.
    return !text.empty() && ParseNumber(text.data(), last, value) == last;
}

std::string VHModOptionValue(const VHModOption& option, const std::string& text,
                             const bool isDefault)
{
    const std::string t = VHModOptionTrim(text);
    // Unusable text falls back to the option's default, normalised in its turn. Passing true ends
    // the recursion, since an unusable default takes a fixed value instead of calling this again.
    const auto fallback = [&option]() { return VHModOptionValue(option, option.mDefault, true); };
    switch (option.mType) {
    case kVHModOptionToggle:
        if (t == "0" || t == "1")
            return t;
        return isDefault ? std::string("0") : fallback();
    case kVHModOptionChoice:
        // The match ignores case but returns the spelling of the list, so "HIGH" and "high" give
        // the same text.
        for (const std::string& choice : option.mChoices)
            if (PlatStrICmp(choice.c_str(), t.c_str()) == 0)
                return choice;
        if (isDefault)
            return option.mChoices.empty() ? std::string() : option.mChoices.front();
        return fallback();
    case kVHModOptionHeader: return std::string();
    default: break;
    }
    double v = 0;
    if (!VHModOptionWholeNumber(t, v))
        return isDefault ? VHModOptionNumber(option.mMin) : fallback();
    v = std::max(v, option.mMin);
    v = std::min(v, option.mMax);
    // Rounds to the nearest step counted from the minimum, halves upwards. With 0 to 8 in steps of
    // 3, 4 gives 3, while 8 gives 9 and is cut back to 8, so the maximum can be reached even off
    // the steps. A step of 0 or less leaves the value merely clamped.
    if (option.mStep > 0) {
        v = option.mMin + option.mStep * std::floor((v - option.mMin) / option.mStep + 0.5);
        v = std::min(v, option.mMax);
    }
    return VHModOptionNumber(v);
}

void VHModManager::ReadOptions(VHMod& mod) const
{
    mod.mOptions.clear();
    VHModIniFile config;
    if (!config.Read(mod.mPath + "config.ini"))
        return;
    VHModIniFile player;
    // The result is not checked: a player who has saved nothing yet gets the defaults through the
    // fallback of Get below.
    player.Read(PerPlayerPath(mod));
    for (const VHModIniFile::Section& section : config.mSections) {
        const std::string& key = section.mName;
        // An overlong key costs the mod this one setting; the problem is noted and the remaining
        // sections are still read.
        if (key.size() > kVHModMaxIDLength) {
            mod.mProblem = "a setting's key in its config.ini is longer than " +
                           std::to_string(kVHModMaxIDLength) + " characters";
            continue;
        }
        const auto get = [&config, &key](const char* name, const char* fallback) {
            return config.Get(key, name, fallback);
        };
        VHModOption option;
        option.mKey = key;
        option.mLabel = get("Label", key.c_str());
        option.mHelp = get("Help", "");
        // "slider" is not compared: it and any unknown word leave the type that a new VHModOption
        // starts with.
        const std::string type = get("Type", "slider");
        if (PlatStrICmp(type.c_str(), "toggle") == 0)
            option.mType = kVHModOptionToggle;
        else if (PlatStrICmp(type.c_str(), "choice") == 0)
            option.mType = kVHModOptionChoice;
        else if (PlatStrICmp(type.c_str(), "header") == 0)
            option.mType = kVHModOptionHeader;
        option.mMin = VHModOptionLeadingNumber(get("Min", "0"));
        option.mMax = VHModOptionLeadingNumber(get("Max", "100"));
        option.mStep = VHModOptionLeadingNumber(get("Step", "1"));
        // VHModOptionValue clamps to the minimum and then to the maximum, so the range must not be
        // reversed. Min 5 with Max 2 becomes 5 to 5.
        if (option.mMax < option.mMin)
            option.mMax = option.mMin;
        option.mStartup = get("Startup", "0") == "1";
        option.mCosmetic = get("Cosmetic", "0") == "1";
        const std::string choices = get("Choices", "");
        size_t start = 0;
        // Running up to and including the size lets the last piece be taken without a comma after
        // it. Empty pieces are dropped: "low, , high," gives "low" and "high".
        while (start <= choices.size()) {
            size_t end = choices.find(',', start);
            if (end == std::string::npos)
                end = choices.size();
            const std::string piece = VHModOptionTrim(choices.substr(start, end - start));
            if (!piece.empty())
                option.mChoices.push_back(piece);
            start = end + 1;
        }
        // Type, range, step and choices must be filled in before this, as normalising uses them.
        // The default comes before the value, which falls back to it.
        option.mDefault = VHModOptionValue(option, get("Default", ""), true);
        option.mValue =
            VHModOptionValue(option, player.Get(kSettings, key, option.mDefault), false);
        mod.mOptions.push_back(std::move(option));
    }
}

std::string VHModManager::GetSetting(const std::string& id, const std::string& key) const
{
    // An empty result does not tell the cases apart: the mod is not active, has no such key, or
    // the option is a header.
    const VHMod* const mod = FindActive(id);
    if (mod == nullptr)
        return std::string();
    const VHModOption* const option = mod->FindOption(key);
    return option != nullptr ? option->mValue : std::string();
}

void VHModManager::SetOption(const size_t mod, const size_t option, const std::string& text)
{
    if (mod >= mMods.size() || option >= mMods[mod].mOptions.size())
        return;
    // Changes the copy in mMods alone. The running mod sees it after ApplyLiveOptions, unless the
    // option is a startup one, and the disk after SaveOptions.
    VHModOption& target = mMods[mod].mOptions[option];
    target.mValue = VHModOptionValue(target, text, false);
}

void VHModManager::ResetOptions(const size_t mod)
{
    if (mod >= mMods.size())
        return;
    for (VHModOption& option : mMods[mod].mOptions)
        option.mValue = option.mDefault;
}

bool VHModManager::SaveOptions() const
{
    // Without a data root the per-player files would land beside the working folder.
    if (mRoot.empty())
        return false;
    bool result = true;
    for (const VHMod& mod : mMods) {
        if (mod.mOptions.empty())
            continue;
        // The file is read before it is written so that what SetStored keeps in other sections
        // survives.
        VHModIniFile player;
        player.Read(PerPlayerPath(mod));
        for (const VHModOption& option : mod.mOptions)
            if (option.mType != kVHModOptionHeader)
                player.Set(kSettings, option.mKey, option.mValue);
        // Write stands before `&& result` so that it runs for every mod with options even after
        // one has failed; a single failure still makes the whole result false.
        result = player.Write(PerPlayerPath(mod), PerPlayerComment(mod).c_str()) && result;
    }
    return result;
}

bool VHModManager::ApplyLiveOptions()
{
    bool changed = false;
    for (VHMod& running : mRunning) {
        for (const VHMod& found : mMods) {
            // The options are paired by index below, so both copies must have the same number of
            // them.
            if (found.mFolder != running.mFolder || found.mOptions.empty() ||
                found.mOptions.size() != running.mOptions.size())
                continue;
            for (size_t k = 0; k < running.mOptions.size(); ++k) {
                VHModOption& option = running.mOptions[k];
                if (option.mStartup)
                    continue;
                // During a host's game the new choice for a setting the host may govern goes to
                // mOwnValue, leaving the host's value in force until EndHostSettings.
                const bool own = mHostSettings && running.mSimulation && !option.mCosmetic;
                std::string& target = own ? option.mOwnValue : option.mValue;
                if (target == found.mOptions[k].mValue)
                    continue;
                target = found.mOptions[k].mValue;
                Log("%s: %s is now %s%s", running.mFolder.c_str(), option.mKey.c_str(),
                    target.c_str(), own ? " (once the host's game is over)" : "");
                changed = true;
            }
        }
    }
    return changed;
}

std::string VHModManager::GetStored(const VHMod& mod, const std::string& section,
                                    const std::string& key) const
{
    // An unusable name gives the same empty text as a key that was never stored.
    if (!IsStorableName(section, false) || !IsStorableName(key, true))
        return std::string();
    VHModIniFile player;
    player.Read(PerPlayerPath(mod));
    return player.Get(section, key, "");
}

bool VHModManager::SetStored(const VHMod& mod, const std::string& section, const std::string& key,
                             const std::string& value) const
{
    // The settings are the page's; the permission answers live in the player's configuration.
    if (PlatStrICmp(section.c_str(), kSettings) == 0 ||
        PlatStrICmp(section.c_str(), kPermissions) == 0)
        return false;
    // A line break in the value would end its line in the ini file, and the rest would be read as
    // a line of its own.
    if (!IsStorableName(section, false) || !IsStorableName(key, true) ||
        value.find_first_of("\r\n") != std::string::npos)
        return false;
    VHModIniFile player;
    player.Read(PerPlayerPath(mod));
    player.Set(section, key, value);
    return player.Write(PerPlayerPath(mod), PerPlayerComment(mod).c_str());
}

std::vector<VHModManager::HostSetting> VHModManager::GetHostSettings() const
{
    std::vector<HostSetting> settings;
    for (const VHMod& mod : mRunning) {
        if (!mod.mSimulation)
            continue;
        for (const VHModOption& option : mod.mOptions)
            if (IsExchanged(option))
                settings.push_back(HostSetting{mod.mID, option.mKey, option.mValue});
    }
    return settings;
}

size_t VHModManager::SetHostSettings(const std::vector<HostSetting>& settings)
{
    // The player's own values are saved on the first call only. A second call during the same game
    // would otherwise save the host's values as the player's.
    if (!mHostSettings) {
        for (VHMod& mod : mRunning)
            if (mod.mSimulation)
                for (VHModOption& option : mod.mOptions)
                    option.mOwnValue = option.mValue;
        mHostSettings = true;
    }
    size_t count = 0;
    for (const HostSetting& setting : settings) {
        VHModOption* target = nullptr;
        // The first running simulation mod with this Id decides; the search ends there even when
        // it lacks the key.
        for (VHMod& mod : mRunning) {
            if (!mod.mSimulation || PlatStrICmp(mod.mID.c_str(), setting.mModID.c_str()) != 0)
                continue;
            for (VHModOption& option : mod.mOptions) {
                if (PlatStrICmp(option.mKey.c_str(), setting.mKey.c_str()) == 0) {
                    target = &option;
                    break;
                }
            }
            break;
        }
        if (target == nullptr || !IsExchanged(*target)) {
            Log("the host's %s of %s is not a setting this game can take: left out",
                setting.mKey.c_str(), setting.mModID.c_str());
            continue;
        }
        // The host's text is normalised against this game's own option: "150" for a maximum of 100
        // gives 100, and unreadable text gives the default.
        target->mValue = VHModOptionValue(*target, setting.mValue, false);
        ++count;
    }
    Log("the host's settings for this game: %lu value(s) taken (your own are kept)",
        static_cast<unsigned long>(count));
    return count;
}

void VHModManager::EndHostSettings()
{
    if (!mHostSettings)
        return;
    // Cosmetic options are skipped because ApplyLiveOptions writes them straight to mValue even
    // during the host's game, so their mOwnValue may be out of date.
    for (VHMod& mod : mRunning)
        if (mod.mSimulation)
            for (VHModOption& option : mod.mOptions)
                if (!option.mCosmetic)
                    option.mValue = option.mOwnValue;
    mHostSettings = false;
    Log("the host's settings dropped: your own apply again");
}

std::string VHModManager::GetPermission(const VHMod& mod)
{
    char answer[256];
    if (PlatConfigGetString(kPermissionSection, mod.mID.c_str(), answer, sizeof answer) == 0)
        return std::string();
    return answer;
}

bool VHModManager::SetPermission(const VHMod& mod, const std::string& answer)
{
    // The Id serves as the key in the configuration, so it must meet the same rules as a stored
    // key.
    if (!IsStorableName(mod.mID, true))
        return false;
    return PlatConfigSetString(kPermissionSection, mod.mID.c_str(), answer.c_str()) != 0;
}
