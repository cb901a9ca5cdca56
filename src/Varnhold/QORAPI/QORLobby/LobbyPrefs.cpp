/*
 * Holds the lobby's persistent data and one user's preferences in memory and moves them to and
 * from small binary files. Writer lays the fields down low byte first and Reader takes them back
 * in the same order, so the Write and Read of a class must change together, with a new version
 * when the layout grows. A load replaces the object in memory, a save writes what is marked
 * changed, and a file that does not read is set aside in favour of defaults. Load the persistent
 * data before a user's preferences: a new user's filters are filled from it.
 */
#include "LobbyPrefs.h"

#include "PlatPath.h"
#include "UTF16.h"

#include <cstdio>
#include <memory>

namespace QORAPI {

namespace {

constexpr uint8_t kPersistentMagic[4] = {'V', 'H', 'L', 'P'};
constexpr uint8_t kUserMagic[4] = {'V', 'H', 'L', 'U'};
constexpr uint16_t kPersistentVersion = 1;
// 2: the direct connections.
constexpr uint16_t kUserVersion = 2;
// Longest text a file may hold, in UTF-16 units.
constexpr size_t kMaxTextUnits = 1024;

// Empty means that no folder was set, and RootFolder is used.
std::string gFolder;
// These two own the loaded data. The getters hand out plain pointers, which end with the next load
// or unload.
std::unique_ptr<LobbyPersistentData> gPersistent;
std::unique_ptr<LobbyUserPrefs> gUserPrefs;
// The user gUserPrefs belongs to; it names the file they are written to. While it is empty, the
// preferences are not saved.
std::wstring gUser;

// Appends to mBytes, low byte first whatever the machine: U32(0x01020304) gives 04 03 02 01. The
// wider writes are built from the narrower ones.
class Writer
{
public:
    void U8(const uint8_t v) { mBytes.push_back(v); }
    void U16(const uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(const uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(const uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // A count of UTF-16 units, then the units: "Bob" takes 2 + 3 * 2 = 8 bytes. Longer texts are
    // cut to kMaxTextUnits because Reader::Text fails on more, and that would cost the whole file.
    void Text(const std::wstring& text)
    {
        std::vector<uint16_t> units = WStringToUTF16(text);
        if (units.size() > kMaxTextUnits)
            units.resize(kMaxTextUnits);
        U16(static_cast<uint16_t>(units.size()));
        for (const uint16_t u : units)
            U16(u);
    }
    // A header of 10 bytes: the four magic bytes, the version and four zero bytes, which
    // Reader::Magic reads past without checking.
    void Magic(const uint8_t (&magic)[4], const uint16_t version)
    {
        for (const uint8_t b : magic)
            U8(b);
        U16(version);
        U32(0);
    }
    std::vector<uint8_t> mBytes;
};

// Every read is checked against the bytes left; the first failure sticks.
class Reader
{
public:
    Reader(const uint8_t* bytes, size_t size) : mBytes(bytes), mSize(bytes != nullptr ? size : 0) {}
    // mAt never passes mSize, so the subtraction cannot wrap. Comparing with the bytes left also
    // avoids an overflow that mAt + n could have with a large n.
    bool Has(const size_t n) const { return mOk && mSize - mAt >= n; }
    // Gives 0 once a read has failed. Callers can therefore read several fields in a row and test
    // mOk once afterwards.
    uint8_t U8()
    {
        if (!Has(1)) {
            mOk = false;
            return 0;
        }
        return mBytes[mAt++];
    }
    uint16_t U16()
    {
        // The low half is read in a statement of its own, since C++ does not fix the order in
        // which the two sides of | are evaluated. U32 and U64 do the same.
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    uint64_t U64()
    {
        const uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    void Skip(const size_t n)
    {
        if (!Has(n))
            mOk = false;
        else
            mAt += n;
    }
    std::wstring Text()
    {
        const size_t units = U16();
        std::wstring text;
        // The whole text is checked before the first unit is taken, so a wrong length ends in an
        // empty text and not in a partial one.
        if (units > kMaxTextUnits || !Has(units * 2)) {
            mOk = false;
            return text;
        }
        for (size_t i = 0; i < units; ++i)
            AppendUTF16Unit(text, U16());
        return text;
    }
    // A count whose entries need at least minBytes each must fit in the bytes left.
    size_t Count(const size_t minBytes)
    {
        // With minBytes 18, a count of 100 needs 1800 bytes; if 500 are left the read fails and 0
        // comes back. A damaged count thus cannot start a long loop.
        const size_t n = U16();
        if (!mOk || n * minBytes > mSize - mAt)
            mOk = false;
        return mOk ? n : 0;
    }
    // The file's version (1 to newest), 0 when the header does not fit.
    uint16_t Magic(const uint8_t (&magic)[4], const uint16_t newest)
    {
        for (const uint8_t b : magic) {
            if (U8() != b)
                mOk = false;
        }
        const uint16_t version = U16();
        if (version < 1 || version > newest)
            mOk = false;
        U32();
        return mOk ? version : 0;
    }
    // Bytes left over count as a failure too, so a file must match its layout exactly.
    bool AtEnd() const { return mOk && mAt == mSize; }
    bool mOk = true;

private:
    const uint8_t* mBytes;
    size_t mSize;
    size_t mAt = 0;
};

// The platform's data root as a native path without trailing slashes, though a lone "/" is kept.
// Falls back to "." when there is no root or its native form is empty.
std::string RootFolder()
{
    char root[kPlatMaxPath + 1] = {};
    if (PlatPathGetDataRoot(root, sizeof root) == 0)
        return ".";
    char native[4096] = {};
    const size_t length = PlatPathToNative(root, native, sizeof native);
    std::string folder(native, length);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "." : folder;
}

} // namespace

std::vector<uint8_t> LobbyPersistentData::Write() const
{
    Writer w;
    w.Magic(kPersistentMagic, kPersistentVersion);
    // The user entries, as the hole punching reads them: name, stamp, 10 bytes, an empty
    // password field.
    w.U16(static_cast<uint16_t>(std::min<size_t>(mUsers.size(), 0xFFFF)));
    size_t n = 0;
    for (const auto& [name, user] : mUsers) {
        // Stops at the same 65535 entries that the count above was cut to. If the two differed,
        // the reader would take the surplus for the next section.
        if (n++ == 0xFFFF)
            break;
        w.Text(name);
        w.U32(user.mLastLogin);
        for (int i = 0; i < 10; ++i)
            w.U8(0);
        w.U16(0);
    }
    w.U16(static_cast<uint16_t>(std::min<size_t>(mIgnored.size(), 0xFFFF)));
    n = 0;
    for (const std::wstring& name : mIgnored) {
        if (n++ == 0xFFFF)
            break;
        w.Text(name);
    }
    w.U16(static_cast<uint16_t>(mLanNames.size()));
    for (const auto& [name, stamp] : mLanNames) {
        w.Text(name);
        w.U32(stamp);
    }
    w.Text(mLanName);
    w.U16(static_cast<uint16_t>(std::min<size_t>(mFilterValues.size(), 0xFFFF)));
    n = 0;
    for (const auto& [column, values] : mFilterValues) {
        if (n++ == 0xFFFF)
            break;
        w.U32(static_cast<uint32_t>(column));
        const size_t count = std::min<size_t>(values.size(), 0xFFFF);
        w.U16(static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i)
            w.Text(values[i]);
    }
    return w.mBytes;
}

// Reads into a fresh object and takes it over only at the end, so on false this object is as it
// was.
bool LobbyPersistentData::Read(const uint8_t* const bytes, const size_t size)
{
    LobbyPersistentData read;
    Reader r(bytes, size);
    r.Magic(kPersistentMagic, kPersistentVersion);
    // 18 is the smallest user entry: 2 bytes of name length, 4 of stamp, the 10 skipped and 2 of
    // password length. The counts below follow the same rule: 6 for a LAN name (2 + 4) or a column
    // (4 + 2), 2 for a bare text.
    for (size_t users = r.Count(18); r.mOk && users > 0; --users) {
        const std::wstring name = r.Text();
        const uint32_t stamp = r.U32();
        r.Skip(10);
        // A password an older writer left is skipped, never taken.
        r.Skip(r.U16());
        if (r.mOk && !name.empty())
            read.mUsers[name].mLastLogin = stamp;
    }
    for (size_t ignored = r.Count(2); r.mOk && ignored > 0; --ignored) {
        const std::wstring name = r.Text();
        if (r.mOk && !name.empty())
            read.mIgnored.insert(name);
    }
    for (size_t lan = r.Count(6); r.mOk && lan > 0; --lan) {
        const std::wstring name = r.Text();
        const uint32_t stamp = r.U32();
        if (r.mOk && !name.empty())
            read.mLanNames[name] = stamp;
    }
    read.mLanName = r.Text();
    for (size_t columns = r.Count(6); r.mOk && columns > 0; --columns) {
        const int32_t column = static_cast<int32_t>(r.U32());
        LobbyFilterValues& values = read.mFilterValues[column];
        for (size_t count = r.Count(2); r.mOk && count > 0; --count) {
            const std::wstring value = r.Text();
            bool known = false;
            for (const std::wstring& v : values)
                known = known || v == value;
            if (r.mOk && !known)
                values.push_back(value);
        }
    }
    if (!r.AtEnd() || read.mLanNames.size() > kLobbyMaxLanNames)
        return false;
    // The defaults are not in the file. They are moved across first, as the assignment below would
    // otherwise replace them with the empty ones of the fresh object.
    read.mDefaultFilterValues = std::move(mDefaultFilterValues);
    *this = std::move(read);
    return true;
}

// Gives a stamp that sorts after those of the users and LAN names, even when the clock has gone
// back. With 120 as the highest stamp, now = 100 gives 121 and now = 200 gives 200.
uint32_t LobbyPersistentData::NextStamp(const uint32_t now) const
{
    uint32_t top = 0;
    for (const auto& [name, user] : mUsers)
        top = std::max(top, user.mLastLogin);
    for (const auto& [name, stamp] : mLanNames)
        top = std::max(top, stamp);
    // At the highest value the stamp stays put, since adding 1 would wrap to 0 and make the newest
    // entry the oldest.
    return std::max(now, top == 0xFFFFFFFFu ? top : top + 1);
}

std::vector<uint8_t> LobbyUserPrefs::Write() const
{
    Writer w;
    w.Magic(kUserMagic, kUserVersion);
    w.U32(mBits);
    w.U16(mConnectionSpeed);
    w.U16(mLanBroadcastPort);
    w.U32(mNetworkAdapter);
    w.Text(mTabSelect);
    const size_t count = std::min<size_t>(mFriends.size(), 0xFFFF);
    w.U16(static_cast<uint16_t>(count));
    size_t n = 0;
    for (const auto& [id, lobbyFriend] : mFriends) {
        if (n++ == count)
            break;
        w.U64(id);
        w.Text(lobbyFriend->mName.GetWString());
    }
    // The number of connections and the address length are cut to the limits that Read enforces,
    // so the file written is not refused for them later.
    const size_t direct = std::min(mDirectConnections.size(), kLobbyMaxDirectConnections);
    w.U16(static_cast<uint16_t>(direct));
    for (size_t i = 0; i < direct; ++i) {
        w.Text(mDirectConnections[i].mAddress.substr(0, kLobbyMaxDirectAddress));
        w.Text(mDirectConnections[i].mName);
    }
    return w.mBytes;
}

// Like the persistent data, read into a fresh object and taken over only when the whole file fits.
// A bad header sets mOk to false; the fields after it then read as 0 and the final test refuses
// the file.
bool LobbyUserPrefs::Read(const uint8_t* const bytes, const size_t size)
{
    LobbyUserPrefs read;
    Reader r(bytes, size);
    const uint16_t version = r.Magic(kUserMagic, kUserVersion);
    read.mBits = r.U32();
    read.mConnectionSpeed = r.U16();
    read.mLanBroadcastPort = r.U16();
    read.mNetworkAdapter = r.U32();
    read.mTabSelect = r.Text();
    // An entry needs at least 10 bytes: 8 for the id and 2 for the length of the name.
    for (size_t friends = r.Count(10); r.mOk && friends > 0; --friends) {
        const uint64_t id = r.U64();
        const std::wstring name = r.Text();
        if (!r.mOk)
            break;
        SmartPtr<LobbyFriend> f(new LobbyFriend());
        f->mUserId = id;
        f->mName = GUIString(name);
        read.mFriends[id] = f;
    }
    // Version 1 files end after the friends, so for them the list of direct connections stays
    // empty.
    if (version >= 2) {
        const size_t direct = r.Count(4);
        if (direct > kLobbyMaxDirectConnections)
            r.mOk = false;
        for (size_t i = 0; r.mOk && i < direct; ++i) {
            LobbyDirectConnection d;
            d.mAddress = r.Text();
            d.mName = r.Text();
            if (d.mAddress.empty() || d.mAddress.size() > kLobbyMaxDirectAddress)
                r.mOk = false;
            read.mDirectConnections.push_back(std::move(d));
        }
    }
    if (!r.AtEnd())
        return false;
    *this = std::move(read);
    return true;
}

// Sets the option bits as a whole, which leaves LobbyPref_AnonymousToFriends off, and the
// connection values. The selected tab, the friends and the direct connections are kept.
void LobbyUserPrefs::RestoreDefaults()
{
    mBits = LobbyPref_FilterDirtyWords | LobbyPref_DoAutoAFK | LobbyPref_CrossPromotion |
            LobbyPref_LobbySoundEffects | LobbyPref_LobbyMusic | LobbyPref_ChatSoundEffects |
            LobbyPref_StagingSoundEffects | LobbyPref_ShowConfirmations | LobbyPref_AutoPingGames |
            LobbyPref_ShowGamesInProgress;
    mConnectionSpeed = 25;
    mLanBroadcastPort = 8585;
    mNetworkAdapter = 0;
    mChanged = true;
}

void LobbyUserPrefs::Set(const uint32_t bit, const bool on)
{
    // Keeps mChanged for real changes, so setting a bit to the value it has does not cause a
    // write.
    if (Get(bit) == on)
        return;
    mBits = on ? (mBits | bit) : (mBits & ~bit);
    mChanged = true;
}

// Trailing slashes are cut because LobbyDataPath adds its own. An empty text brings back the
// platform's folder. Data already loaded stays in memory, and the next save goes to the new
// folder.
void LobbySetDataFolder(const std::string& nativeFolder)
{
    gFolder = nativeFolder;
    while (gFolder.size() > 1 && gFolder.back() == '/')
        gFolder.pop_back();
}

std::string LobbyGetDataFolder()
{
    return gFolder.empty() ? RootFolder() : gFolder;
}

std::string LobbyDataPath(const std::string& name)
{
    return LobbyGetDataFolder() + "/" + name;
}

// Writes the lower-cased name as four hex digits per UTF-16 unit: "Bob" gives
// "_qorlobbyuser_0062006f0062.dat". Characters a file name cannot hold thus never reach the path,
// and spellings that differ only in case share a file.
std::string LobbyUserPrefsFile(const std::wstring& user)
{
    static const char kHex[] = "0123456789abcdef";
    std::string name = "_qorlobbyuser_";
    for (const uint16_t unit : WStringToUTF16(WStringToLowerCase(user))) {
        for (int shift = 12; shift >= 0; shift -= 4)
            name += kHex[(unit >> shift) & 0xF];
    }
    return name + ".dat";
}

// False means that the file could not be opened. An empty file gives true with no bytes, which
// Read then refuses.
bool LobbyReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[4096];
    size_t read = 0;
    // The files are small; anything past 4 MB is not one of them.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < (4u << 20))
        bytes.insert(bytes.end(), buffer, buffer + read);
    std::fclose(file);
    return true;
}

// Writes to a temporary file beside the target and renames it at the end. If a step before the
// rename fails, the former file is still complete and only the temporary one is removed.
bool LobbyWriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* const file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands before ok, so flushing and closing happen even after a failed write and the
    // handle is not leaked.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

// Moves the file out of the way so that the next save does not overwrite it. One such copy is
// kept: an earlier ".bad" file is removed first.
void LobbySetAside(const std::string& path, const char* const what)
{
    const std::string aside = path + ".bad";
    std::remove(aside.c_str());
    std::rename(path.c_str(), aside.c_str());
    std::fprintf(stderr, "Lobby: %s %s does not read: set aside as %s, defaults used\n", what,
                 path.c_str(), aside.c_str());
}

LobbyPersistentData* LobbyGetPersistentData()
{
    return gPersistent.get();
}

LobbyUserPrefs* LobbyGetUserPrefs()
{
    return gUserPrefs.get();
}

void LobbyLoadPersistentData()
{
    std::map<int32_t, LobbyFilterValues> defaults;
    // The default filter values come from LobbyAddGameOption and not from the file, so they are
    // carried over to the new object. A missing file is no error and leaves the data otherwise
    // empty.
    if (gPersistent)
        defaults = gPersistent->mDefaultFilterValues;
    gPersistent = std::make_unique<LobbyPersistentData>();
    gPersistent->mDefaultFilterValues = defaults;
    const std::string path = LobbyDataPath(kLobbyPersistentFile);
    std::vector<uint8_t> bytes;
    if (LobbyReadFile(path, bytes) && !gPersistent->Read(bytes.data(), bytes.size()))
        LobbySetAside(path, "the persistent file");
}

void LobbyLoadUserPrefs(const std::wstring& user)
{
    // Saves the former user's changes before gUser is overwritten, as the file name is made from
    // it. Changes not written here would be lost with the old object.
    if (gUserPrefs && gUserPrefs->mChanged && !gUser.empty())
        LobbyWriteFile(LobbyDataPath(LobbyUserPrefsFile(gUser)), gUserPrefs->Write());
    gUser = user;
    gUserPrefs = std::make_unique<LobbyUserPrefs>();
    const std::string path = LobbyDataPath(LobbyUserPrefsFile(user));
    std::vector<uint8_t> bytes;
    bool fresh = !LobbyReadFile(path, bytes);
    if (!fresh && !gUserPrefs->Read(bytes.data(), bytes.size())) {
        LobbySetAside(path, "the preference file");
        fresh = true;
    }
    if (fresh) {
        // A new user: the defaults, the game's default filter values.
        *gUserPrefs = LobbyUserPrefs();
        gUserPrefs->RestoreDefaults();
        // The filters belong to the persistent data, not to the user. A new user therefore
        // overwrites the columns that have defaults, while other columns keep their values.
        if (gPersistent) {
            for (const auto& [column, values] : gPersistent->mDefaultFilterValues)
                gPersistent->mFilterValues[column] = values;
            gPersistent->mChanged = true;
        }
    }
}

void LobbySavePersistentData(const bool force)
{
    // mChanged is cleared only after a successful write, so a failed one is tried again at the
    // next save. The two files are handled apart, and a failure of the first does not stop the
    // second.
    if (gPersistent && (force || gPersistent->mChanged) &&
        LobbyWriteFile(LobbyDataPath(kLobbyPersistentFile), gPersistent->Write()))
        gPersistent->mChanged = false;
    if (gUserPrefs && !gUser.empty() && (force || gUserPrefs->mChanged) &&
        LobbyWriteFile(LobbyDataPath(LobbyUserPrefsFile(gUser)), gUserPrefs->Write()))
        gUserPrefs->mChanged = false;
}

void LobbyUnloadPreferences()
{
    // Has to come first: the save needs both objects and gUser. It is not forced, so unchanged
    // data leaves its file untouched.
    LobbySavePersistentData(false);
    gPersistent.reset();
    gUserPrefs.reset();
    gUser.clear();
}

} // namespace QORAPI
