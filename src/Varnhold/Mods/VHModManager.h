// The mod manager: finds the mods under the data root's Mods folder, reads their "mod.ini", applies
// the player's load order and on/off choices (section "Mods" of the player's configuration),
// resolves requirements into the running list, writes the mods log "mods.log" and computes the
// mods checksum that a multiplayer join compares. It also keeps each mod's settings ("config.ini"
// and the per-player file beside the mod's folder) and a multiplayer host's settings while they are
// in force. The one manager is gModManager.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VHMod.h"

class VHModIniFile;

class VHModManager
{
public:
    // One setting value a multiplayer host sends to joiners.
    struct HostSetting
    {
        std::string mModID;
        std::string mKey;
        std::string mValue;
    };

    // Discovery, load order, requirements, running list and the first lines of the log, once; the
    // data root is the platform's.
    void Startup();
    // The same with a given data root (game form, ending in a backslash; empty: none).
    void StartupIn(const std::string& dataRoot);

    void FindMods();
    void ApplyLoadOrder();
    bool SaveLoadOrder() const;
    void ReloadLoadOrder();
    void SetEnabled(size_t index, bool on);
    void Move(size_t from, size_t to);
    std::vector<VHMod> ResolveActive() const;
    bool NeedsRestart() const;
    const VHMod* FindActive(const std::string& id) const;
    bool IsActiveBefore(const std::string& id, const VHMod& mod) const;
    void FindRequirers(const std::string& id, std::vector<std::string>& ids,
                       std::vector<std::string>& reasons) const;
    std::vector<std::string> LeaveOut(const std::string& id, const std::string& reason);
    void ClearLayers();

    std::optional<std::string> GetWindowTitle() const;
    std::optional<std::string> GetGameVersion() const;
    std::optional<std::string> GetJoinChecksums() const;
    std::optional<std::string> GetCommunity() const;
    void LogStatedNames();
    uint64_t GetModsChecksum();

    // Appends one printf-style line (ended by CR LF) to the mods log; nothing without a root.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The settings (VHModOptions.cpp).
    void ReadOptions(VHMod& mod) const;
    std::string GetSetting(const std::string& id, const std::string& key) const;
    void SetOption(size_t mod, size_t option, const std::string& text);
    void ResetOptions(size_t mod);
    bool SaveOptions() const;
    bool ApplyLiveOptions();
    std::string GetStored(const VHMod& mod, const std::string& section,
                          const std::string& key) const;
    bool SetStored(const VHMod& mod, const std::string& section, const std::string& key,
                   const std::string& value) const;
    std::vector<HostSetting> GetHostSettings() const;
    size_t SetHostSettings(const std::vector<HostSetting>& settings);
    void EndHostSettings();
    // The player's answer to a mod's permission prompt, kept in the player's configuration under
    // a key made of the mod's Id (never in a file the mod's folder could bring); empty when none.
    static std::string GetPermission(const VHMod& mod);
    static bool SetPermission(const VHMod& mod, const std::string& answer);

    // The configuration patches and the files that stand in (VHModConfigPatch.cpp). The running
    // mods' key lines for the file of that path's name patch `text` (true when it was changed);
    // the file of a relative path in the last mod that has it ("" when none); the same for
    // Config\<name>; and the path to open for a lobby file `path` under the folder `base`.
    bool PatchConfigText(const std::string& path, std::string& text);
    std::string FindFile(const std::string& relative);
    std::string FindConfigFile(const std::string& name);
    std::string FindStandIn(const std::string& path, const std::string& base);

    // The mod's per-player file: mRoot + mFolder + ".ini".
    std::string PerPlayerPath(const VHMod& mod) const;

    std::string mRoot;
    std::vector<VHMod> mMods;
    std::vector<VHMod> mRunning;
    std::vector<std::string> mLeftOut;
    bool mStarted = false;
    bool mHostSettings = false;
    bool mChecksumKnown = false;
    uint64_t mChecksum = 0;

private:
    void ReadMod(const std::string& folder);
    // The file of `relative` in the last running mod that has it and may supply it; its mod's
    // folder in `folder`.
    std::string FindModFile(const std::string& relative, std::string& folder) const;
    // The stand-ins already logged, by path.
    std::vector<std::string> mLoggedStandIns;
    std::optional<std::string> Stated(std::string VHMod::*field) const;
};

extern VHModManager gModManager;

// Withdraws everything a mod registered: its event handlers and its overrides.
void VHModDropRegistrations(const std::string& id);
