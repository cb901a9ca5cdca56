// The lobby's stored data. The persistent data ("_qorlobbypersistent.dat" in the lobby's folder,
// the data root by default) holds the known users, the ignored names, the LAN names and the saved
// filter values; a user's preference data (a file per user name) holds the options, the tab to
// select and the friends. Both files are outside input: every count and length is checked against
// the bytes present, a file that does not read is set aside (".bad") with a log line and the
// defaults are used, and writes go through a temporary file and a rename.
//
// Passwords never reach a file: a known user's remembered password lives in the game's password
// store for the run (memory only), and the file's password field stays empty.
#pragma once

#include "LobbyData.h"
#include "StringUtil.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QORAPI {

constexpr const char* kLobbyPersistentFile = "_qorlobbypersistent.dat";
// Most LAN names kept; the least recently used goes first.
constexpr size_t kLobbyMaxLanNames = 50;
// Most direct connections a player keeps, and the longest address text.
constexpr size_t kLobbyMaxDirectConnections = 64;
constexpr size_t kLobbyMaxDirectAddress = 270;

// Unique texts in the order they were added.
using LobbyFilterValues = std::vector<std::wstring>;

class LobbyPersistentData
{
public:
    struct KnownUser
    {
        // 0: never logged in.
        uint32_t mLastLogin = 0;
    };
    using KnownUsers = std::map<std::wstring, KnownUser, WStringLessNoCase>;
    using LanNames = std::map<std::wstring, uint32_t, WStringLessNoCase>;

    // The file's bytes; Read fails (leaving the data empty) on anything that does not fit.
    std::vector<uint8_t> Write() const;
    bool Read(const uint8_t* bytes, size_t size);

    // A stamp above every stamp held, and not below the clock's seconds.
    uint32_t NextStamp(uint32_t now) const;

    KnownUsers mUsers;
    std::set<std::wstring, WStringLessNoCase> mIgnored;
    LanNames mLanNames;
    std::wstring mLanName;
    std::map<int32_t, LobbyFilterValues> mFilterValues;
    // Not stored: the game's default filter values (LobbyAddGameOption).
    std::map<int32_t, LobbyFilterValues> mDefaultFilterValues;
    bool mChanged = false;
};

// The option bits of the preference file, in this order.
enum LobbyPrefBit : uint32_t
{
    LobbyPref_ChatSoundEffects = 1u << 0,
    LobbyPref_CrossPromotion = 1u << 1,
    LobbyPref_LobbyMusic = 1u << 2,
    LobbyPref_LobbySoundEffects = 1u << 3,
    LobbyPref_ShowConfirmations = 1u << 4,
    LobbyPref_ShowGamesInProgress = 1u << 5,
    LobbyPref_StagingSoundEffects = 1u << 6,
    LobbyPref_AnonymousToFriends = 1u << 7,
    LobbyPref_AutoPingGames = 1u << 8,
    LobbyPref_DoAutoAFK = 1u << 9,
    LobbyPref_FilterDirtyWords = 1u << 10,
};

// A remembered direct connection: the address as "host:port" and the name the player gave it
// (empty: none).
struct LobbyDirectConnection
{
    std::wstring mAddress;
    std::wstring mName;
    bool operator==(const LobbyDirectConnection& o) const
    {
        return mAddress == o.mAddress && mName == o.mName;
    }
};

// The preference file: version 2 adds the direct connections after the friends; a version 1
// file reads with none.
class LobbyUserPrefs
{
public:
    std::vector<uint8_t> Write() const;
    bool Read(const uint8_t* bytes, size_t size);

    // The lobby's defaults (LobbyRestoreDefaults), marking the data changed; the friends stay.
    void RestoreDefaults();
    bool Get(uint32_t bit) const { return (mBits & bit) != 0; }
    // Marks the data changed only when the value differs.
    void Set(uint32_t bit, bool on);

    uint32_t mBits = 0;
    uint16_t mConnectionSpeed = 25;
    uint16_t mLanBroadcastPort = 8585;
    uint32_t mNetworkAdapter = 0;
    std::wstring mTabSelect;
    LobbyFriendMap mFriends;
    std::vector<LobbyDirectConnection> mDirectConnections;
    bool mChanged = false;
};

// The folder of the lobby's files (native, ending without '/'); empty: the data root.
void LobbySetDataFolder(const std::string& nativeFolder);
std::string LobbyGetDataFolder();
// The native path of a file of the lobby's folder.
std::string LobbyDataPath(const std::string& name);
// A user's preference file name: the user name's UTF-16 units in hexadecimal, lower-cased, so
// that no name reaches the path as text.
std::string LobbyUserPrefsFile(const std::wstring& user);

// Whole-file helpers of the lobby's folder: false when the file cannot be opened or written. The
// write goes to "<name>.tmp" and is renamed over the file.
bool LobbyReadFile(const std::string& path, std::vector<uint8_t>& bytes);
bool LobbyWriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Renames a file that did not read to "<name>.bad" (replacing an older one) and logs it.
void LobbySetAside(const std::string& path, const char* what);

// The data of the running lobby (null before it is loaded).
LobbyPersistentData* LobbyGetPersistentData();
LobbyUserPrefs* LobbyGetUserPrefs();
// Loads the persistent file (missing or damaged: empty data).
void LobbyLoadPersistentData();
// Loads a user's preference file; a new user (no file) starts from the defaults and the game's
// default filter values.
void LobbyLoadUserPrefs(const std::wstring& user);
// Writes what changed; with force also what did not.
void LobbySavePersistentData(bool force);
// Saves and drops both.
void LobbyUnloadPreferences();

} // namespace QORAPI
