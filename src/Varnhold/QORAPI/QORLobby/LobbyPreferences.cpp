// The preference accessors of the lobby over the persistent data and the user's preference data
// (LobbyPrefs.h); remembered passwords through the game's password store.
#include "ConfigObject.h"
#include "LobbyEvents.h"
#include "QORLobby.h"
#include "StringUtil.h"
#include "VHOnlinePassword.h"

#include <algorithm>

namespace QORAPI {

namespace {

std::string ToUTF8(const std::wstring& text)
{
    return ConfigWideToUtf8(text);
}

// Text the store kept; bytes that are not UTF-8 give what the converter made of them.
std::wstring FromUTF8(const std::string& text)
{
    std::wstring wide;
    ConfigUtf8ToWide(text, wide);
    return wide;
}

// Lower-casing makes "Anna" and "ANNA" share one key in the password store. Reading and
// remembering both have to build the key here, or a kept password would not be found again.
UWideString StoreKey(const std::wstring& user)
{
    return UWideString(ToUTF8(WStringToLowerCase(user)).c_str());
}

// Reads as off while no user's preferences are loaded, whatever the default of the bit is.
bool GetBit(const uint32_t bit)
{
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    return prefs != nullptr && prefs->Get(bit);
}

// Without loaded preferences the change is dropped. Otherwise Set raises the changed mark only
// when the bit really flips, so writing the same value again causes no save.
void SetBit(const uint32_t bit, const bool on)
{
    if (LobbyUserPrefs* const prefs = LobbyGetUserPrefs())
        prefs->Set(bit, on);
}

void MarkPersistent()
{
    if (LobbyPersistentData* const data = LobbyGetPersistentData())
        data->mChanged = true;
}

std::vector<GUIString> Texts(const LobbyFilterValues& values)
{
    std::vector<GUIString> texts;
    for (const std::wstring& v : values)
        texts.emplace_back(v);
    return texts;
}

} // namespace

bool LobbyGetChatSoundEffects()
{
    return GetBit(LobbyPref_ChatSoundEffects);
}
void LobbySetChatSoundEffects(const bool on)
{
    SetBit(LobbyPref_ChatSoundEffects, on);
}
bool LobbyGetCrossPromotion()
{
    return GetBit(LobbyPref_CrossPromotion);
}
void LobbySetCrossPromotion(const bool on)
{
    SetBit(LobbyPref_CrossPromotion, on);
}
bool LobbyGetLobbyMusic()
{
    return GetBit(LobbyPref_LobbyMusic);
}
void LobbySetLobbyMusic(const bool on)
{
    SetBit(LobbyPref_LobbyMusic, on);
}
bool LobbyGetLobbySoundEffects()
{
    return GetBit(LobbyPref_LobbySoundEffects);
}
void LobbySetLobbySoundEffects(const bool on)
{
    SetBit(LobbyPref_LobbySoundEffects, on);
}
bool LobbyGetShowConfirmations()
{
    return GetBit(LobbyPref_ShowConfirmations);
}
void LobbySetShowConfirmations(const bool on)
{
    SetBit(LobbyPref_ShowConfirmations, on);
}
bool LobbyGetShowGamesInProgress()
{
    return GetBit(LobbyPref_ShowGamesInProgress);
}
void LobbySetShowGamesInProgress(const bool on)
{
    // The old value has to be read before SetBit overwrites it, as the event below goes out only
    // on a real change.
    const bool was = LobbyGetShowGamesInProgress();
    SetBit(LobbyPref_ShowGamesInProgress, on);
    // The null check matters: without preferences the old value reads as false, so turning the
    // option on would look like a change although nothing was stored.
    if (LobbyGetUserPrefs() != nullptr && was != on)
        LobbyBroadcastLobbyEvent(LobbyEvent_PingsKilled);
}
bool LobbyGetStagingSoundEffects()
{
    return GetBit(LobbyPref_StagingSoundEffects);
}
void LobbySetStagingSoundEffects(const bool on)
{
    SetBit(LobbyPref_StagingSoundEffects, on);
}
bool LobbyGetAnonymousToFriends()
{
    return GetBit(LobbyPref_AnonymousToFriends);
}
void LobbySetAnonymousToFriends(const bool on)
{
    SetBit(LobbyPref_AnonymousToFriends, on);
}
bool LobbyGetAutoPingGames()
{
    return GetBit(LobbyPref_AutoPingGames);
}
void LobbySetAutoPingGames(const bool on)
{
    SetBit(LobbyPref_AutoPingGames, on);
}
bool LobbyGetDoAutoAFK()
{
    return GetBit(LobbyPref_DoAutoAFK);
}
void LobbySetDoAutoAFK(const bool on)
{
    SetBit(LobbyPref_DoAutoAFK, on);
}
bool LobbyGetFilterDirtyWords()
{
    return GetBit(LobbyPref_FilterDirtyWords);
}
void LobbySetFilterDirtyWords(const bool on)
{
    SetBit(LobbyPref_FilterDirtyWords, on);
}

unsigned short LobbyGetConnectionSpeed()
{
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    // With no preferences loaded the answer is 50, not the 25 that RestoreDefaults gives a new
    // user.
    return prefs != nullptr ? prefs->mConnectionSpeed : 50;
}

void LobbySetConnectionSpeed(const unsigned short speed)
{
    LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    // Setting the value already held leaves mChanged alone, so an unforced save has nothing to
    // write.
    if (prefs != nullptr && prefs->mConnectionSpeed != speed) {
        prefs->mConnectionSpeed = speed;
        prefs->mChanged = true;
    }
}

GUIString LobbyGetTabSelect()
{
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    return prefs != nullptr ? GUIString(prefs->mTabSelect) : GUIString();
}

void LobbySetTabSelect(const GUIString& tab)
{
    LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    if (prefs != nullptr && prefs->mTabSelect != tab.GetWString()) {
        prefs->mTabSelect = tab.GetWString();
        prefs->mChanged = true;
    }
}

unsigned long LobbyGetNetworkAdapter()
{
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    return prefs != nullptr ? prefs->mNetworkAdapter : 0;
}

void LobbyRestoreDefaults()
{
    if (LobbyUserPrefs* const prefs = LobbyGetUserPrefs())
        prefs->RestoreDefaults();
}

// Saves more than the name says: LobbySavePersistentData writes the persistent data as well as the
// user's preferences. Without force, data that has not changed is not written.
void LobbySaveUserPrefs(const bool force)
{
    LobbySavePersistentData(force);
}

// Builds a list of the known users by joining two sources: name and last login stamp from the
// persistent data, the password from the password store. It is a snapshot, so later changes to the
// users do not show in it. Empty when no persistent data is loaded.
std::vector<LobbyKnownUser> LobbyFn35CE60()
{
    std::vector<LobbyKnownUser> users;
    if (const LobbyPersistentData* const data = LobbyGetPersistentData()) {
        for (const auto& [name, user] : data->mUsers) {
            LobbyKnownUser known;
            known.mName = GUIString(name);
            known.mLastLogin = user.mLastLogin;
            known.mPassword =
                GUIString(FromUTF8(VHRememberedOnlinePassword(StoreKey(name)).GetText()));
            users.push_back(known);
        }
    }
    return users;
}

GUIString LobbyGetUserPassword(const GUIString& name)
{
    const LobbyPersistentData* const data = LobbyGetPersistentData();
    // A name that is not among the known users gives an empty text without asking the store, even
    // if the store should hold something under its key.
    if (data == nullptr || data->mUsers.count(name.GetWString()) == 0)
        return GUIString();
    return GUIString(FromUTF8(VHRememberedOnlinePassword(StoreKey(name.GetWString())).GetText()));
}

// Records a login: stamps the user, hands the password to the store and tells the lobby. With
// onlyKnown a user not yet listed is left out entirely; without it the user is added. An empty
// name does nothing.
void LobbyAddUser(const GUIString& name, const GUIString& password, const bool onlyKnown)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr || name.empty())
        return;
    const std::wstring user = name.GetWString();
    auto it = data->mUsers.find(user);
    if (it == data->mUsers.end()) {
        if (onlyKnown)
            return;
        it = data->mUsers.emplace(user, LobbyPersistentData::KnownUser()).first;
    }
    // NextStamp gives a value above the stamps already held, so this user sorts as the latest even
    // if the clock was set back.
    it->second.mLastLogin = data->NextStamp(LobbyNow());
    // A public machine keeps no passwords; elsewhere the store keeps it for the run only.
    const std::wstring kept = LobbyIsPublicMachine() ? std::wstring() : password.GetWString();
    // The store is called on a public machine too, then with an empty text. The password does not
    // enter mUsers, and the persistent file has an empty field in its place.
    VHRememberOnlinePassword(StoreKey(user), UWideString(ToUTF8(kept).c_str()));
    data->mChanged = true;
    // Sent last, so a listener that asks for the users at once finds the new entry, stamp and
    // password.
    LobbyBroadcastLobbyEvent(LobbyEvent_KnownUsersChanged);
}

std::vector<GUIString> LobbyFn35CFC0()
{
    std::vector<GUIString> names;
    if (const LobbyPersistentData* const data = LobbyGetPersistentData()) {
        for (const std::wstring& name : data->mIgnored)
            names.emplace_back(name);
    }
    return names;
}

void LobbyAddIgnoredName(const GUIString& name)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    // insert reports whether the name was new. A name already ignored leaves mChanged as it was.
    if (data != nullptr && !name.empty() && data->mIgnored.insert(name.GetWString()).second)
        data->mChanged = true;
}

void LobbyRemoveIgnoredName(const GUIString& name)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data != nullptr && data->mIgnored.erase(name.GetWString()) > 0)
        data->mChanged = true;
}

// Returns a reference into the loaded preferences, not a copy. Loading another user or unloading
// destroys the map behind it, so callers must not keep it across those calls. The static empty map
// gives a valid reference when nothing is loaded.
const LobbyFriendMap& LobbyFn35D270()
{
    static const LobbyFriendMap kEmpty;
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    return prefs != nullptr ? prefs->mFriends : kEmpty;
}

void LobbyAddFriend(LobbyFriend* const lobbyFriend)
{
    LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    if (prefs == nullptr || lobbyFriend == nullptr)
        return;
    // Keyed by user id, so adding a friend who is already there replaces the entry, for instance
    // with a new name.
    prefs->mFriends[lobbyFriend->mUserId] = lobbyFriend;
    prefs->mChanged = true;
}

void LobbyRemoveFriend(const uint64_t userId)
{
    LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    if (prefs != nullptr && prefs->mFriends.erase(userId) > 0)
        prefs->mChanged = true;
}

// Pairs of LAN name and stamp. The larger the stamp, the more recently the name was chosen.
std::vector<std::pair<GUIString, uint32_t>> LobbyFn35D660()
{
    std::vector<std::pair<GUIString, uint32_t>> names;
    if (const LobbyPersistentData* const data = LobbyGetPersistentData()) {
        for (const auto& [name, stamp] : data->mLanNames)
            names.emplace_back(GUIString(name), stamp);
    }
    return names;
}

// Makes the name the current one and puts it in the list of recent names. An empty name, or the
// one already current, changes nothing, not even its stamp.
void LobbySetLanName(const GUIString& name)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr || name.empty() || name.GetWString() == data->mLanName)
        return;
    const std::wstring text = name.GetWString();
    // Taken before the erase, so a name chosen again also gets a stamp above its own former one.
    const uint32_t stamp = data->NextStamp(LobbyNow());
    data->mLanNames.erase(text);
    data->mLanNames[text] = stamp;
    data->mLanName = text;
    // Drops the names with the smallest stamp until the list fits, the first in map order on a
    // tie. The limit has to hold here because LobbyPersistentData::Read refuses a file with more
    // than kLobbyMaxLanNames names.
    while (data->mLanNames.size() > kLobbyMaxLanNames) {
        auto oldest = data->mLanNames.begin();
        for (auto it = data->mLanNames.begin(); it != data->mLanNames.end(); ++it) {
            if (it->second < oldest->second)
                oldest = it;
        }
        data->mLanNames.erase(oldest);
    }
    data->mChanged = true;
}

GUIString LobbyGetLanName()
{
    const LobbyPersistentData* const data = LobbyGetPersistentData();
    return data != nullptr ? GUIString(data->mLanName) : GUIString();
}

// Removes the current LAN name and falls back to the most recently stamped of the rest. If "a"
// with stamp 4 and "b" with stamp 7 remain, "b" becomes current. If none remain, the current name
// stays empty. When the current name is not in the list, nothing changes.
void LobbyRemoveLanName()
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr || data->mLanNames.erase(data->mLanName) == 0)
        return;
    data->mLanName.clear();
    uint32_t newest = 0;
    for (const auto& [name, stamp] : data->mLanNames) {
        // The empty test takes the first entry whatever its stamp; a stamp of 0 would otherwise
        // never exceed the starting value of newest.
        if (data->mLanName.empty() || stamp > newest) {
            newest = stamp;
            data->mLanName = name;
        }
    }
    data->mChanged = true;
}

std::vector<GUIString> LobbyFn35DC80(const int column)
{
    const LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr)
        return {};
    // Looks up with find, as operator[] would add an empty column to the data just by asking.
    const auto it = data->mFilterValues.find(column);
    return it != data->mFilterValues.end() ? Texts(it->second) : std::vector<GUIString>();
}

void LobbyAddFilterValue(const int column, const GUIString& value)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr)
        return;
    // Creates the column's list when this is its first value. The search below keeps a value from
    // being listed twice, and new values go to the end.
    LobbyFilterValues& values = data->mFilterValues[column];
    if (std::find(values.begin(), values.end(), value.GetWString()) == values.end())
        values.push_back(value.GetWString());
    data->mChanged = true;
}

void LobbyRemoveFilterValue(const int column, const GUIString& value)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr)
        return;
    const auto it = data->mFilterValues.find(column);
    if (it == data->mFilterValues.end())
        return;
    LobbyFilterValues& values = it->second;
    const auto at = std::find(values.begin(), values.end(), value.GetWString());
    if (at == values.end())
        return;
    // Only the value goes. The column stays even when its list is now empty, and is saved that
    // way.
    values.erase(at);
    data->mChanged = true;
}

// Takes a comma-separated text as the column's default values. Without replace, defaults already
// present win, so the first call counts. mChanged is not raised because Write does not store the
// defaults: they must be given again in each run, and they reach the live filters through
// LobbyResetFilters or when a new user is loaded.
void LobbyAddGameOption(const int column, const GUIString& values, const bool replace)
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr)
        return;
    LobbyFilterValues& defaults = data->mDefaultFilterValues[column];
    if (!replace && !defaults.empty())
        return;
    defaults.clear();
    const std::wstring text = values.GetWString();
    size_t start = 0;
    // "Low, High,,Low" has 14 characters and gives the pieces 0-3, 4-9, 10-10 and 11-14. Trimmed,
    // without the empty one and the repeat, "Low" and "High" remain. After the last piece start is
    // 15, past the size, and the loop ends. A trailing comma yields one more empty piece, which is
    // dropped.
    while (start <= text.size()) {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring value = text.substr(start, end - start);
        const size_t first = value.find_first_not_of(L" \t");
        const size_t last = value.find_last_not_of(L" \t");
        // A piece of blanks alone has no first character to keep; without this test, substr would
        // be called with npos and throw.
        value =
            first == std::wstring::npos ? std::wstring() : value.substr(first, last - first + 1);
        if (!value.empty() && std::find(defaults.begin(), defaults.end(), value) == defaults.end())
            defaults.push_back(value);
        start = end + 1;
    }
}

void LobbyResetFilters()
{
    LobbyPersistentData* const data = LobbyGetPersistentData();
    if (data == nullptr)
        return;
    // Cleared first, so columns that have no defaults lose the user's values too rather than
    // keeping them.
    data->mFilterValues.clear();
    for (const auto& [column, values] : data->mDefaultFilterValues)
        data->mFilterValues[column] = values;
    MarkPersistent();
    // Goes out after the new values are in place, so the screen's components read the reset
    // filters. With no current screen the reset still holds.
    if (Component* const screen = LobbyGetCurrentScreen())
        screen->BroadcastEventDown(new LobbyEvent(LobbyEvent_FiltersReset));
}

} // namespace QORAPI
