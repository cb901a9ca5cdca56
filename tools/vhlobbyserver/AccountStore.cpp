/*
 * Keeps the accounts in a map keyed by name and copies them to and from a text file. Open parses
 * the file into locals and hands them to the members only when the last line has passed;
 * AddConfigured and Create then add accounts, and Find and FindUserId give out pointers into the
 * map through which a caller can change one. None of these writes to disk, so a change outlives
 * the process only after a Save. Open, AddConfigured and Create share the next user id, so Open
 * has to run first for new ids to follow the stored ones.
 */
#include "AccountStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "LobbyServer.h"

namespace VHLobby {

namespace {

// Open compares the first line with this text exactly, so changing it makes files written before
// the change unreadable.
constexpr const char* kHeader = "vhlobbyserver-accounts 1";
constexpr size_t kSaltLength = 16;
constexpr size_t kHashLength = 32;
// The count is not stored with the accounts: after a change here no hash made earlier matches its
// password any more.
constexpr int kRounds = 10000;

std::string Hex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte goes first, so 0xAF gives "af".
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    // An empty field is written as "-", so that every line has all its words.
    return out.empty() ? "-" : out;
}

std::string Hex(const Bytes& bytes)
{
    return Hex(bytes.data(), bytes.size());
}

// Undoes Hex: "-" gives empty bytes and counts as success, while a word that decodes to nothing in
// any other way is refused.
bool FromHex(const std::string& word, Bytes& out)
{
    out.clear();
    return word == "-" || (ParseHex(word, out) && !out.empty());
}

bool FromHex(const std::string& word, std::string& out)
{
    Bytes bytes;
    if (!FromHex(word, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Accepts a word only when strtol used it to its end: "12x" stops at the x and fails. errno is
// cleared first because strtol sets it on overflow but does not reset it. The value is written to
// out even when the result is false.
bool ReadNumber(const std::string& word, long low, long high, long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && errno == 0 && out >= low && out <= high;
}

} // namespace

std::string AccountStore::Hex(const std::string& text)
{
    // Inside the class the plain name Hex finds this member, so the byte versions have to be
    // called with the namespace.
    return VHLobby::Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Encodes the low 16 bits of each wide character by itself, in one to three bytes: 0xE9 becomes C3
// A9, and 0x20AC becomes E2 82 AC. Names are looked up and passwords hashed in this form, so a
// change here would lock out accounts with non-ASCII text.
std::string AccountStore::Text(const std::wstring& text)
{
    std::string out;
    for (const wchar_t wide : text) {
        const uint32_t c = static_cast<uint32_t>(wide) & 0xFFFF;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The same salt and password give the same 32 bytes, which is what lets CheckPassword compare a
// fresh result with the stored one.
Bytes AccountStore::Hash(const Bytes& salt, const std::string& password)
{
    Bytes out(kHashLength);
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                      static_cast<int>(salt.size()), kRounds, EVP_sha256(),
                      static_cast<int>(out.size()), out.data());
    return out;
}

// Draws a new salt at each call, so two accounts with the same password get different hashes. It
// changes the account in memory; the caller has to Save.
void AccountStore::SetPassword(Account& account, const std::string& password) const
{
    account.mSalt.assign(kSaltLength, 0);
    RAND_bytes(account.mSalt.data(), static_cast<int>(account.mSalt.size()));
    account.mHash = Hash(account.mSalt, password);
}

bool AccountStore::CheckPassword(const Account& account, const std::string& password) const
{
    const Bytes hash = Hash(account.mSalt, password);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. Its running time does not depend on where the bytes differ.
    return hash.size() == account.mHash.size() &&
           CRYPTO_memcmp(hash.data(), account.mHash.data(), hash.size()) == 0;
}

bool AccountStore::Open(const std::string& folder, std::string& error)
{
    mFolder = folder;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the state folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info = {};
    // mkdir reports EEXIST for a plain file of that name too, so the kind is checked here.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "the state folder " + folder + " is not a folder";
        return false;
    }
    const std::string path = folder + "/accounts";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return true;
    std::map<std::string, Account> accounts;
    int32_t nextUserId = kFirstUserId;
    std::string line;
    size_t number = 0;
    // Captures the line counter by reference, so the message names the line being read; it returns
    // false so that callers can return its result directly.
    const auto bad = [&](const std::string& why) {
        error = path + ": line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(file, line)) {
        ++number;
        if (number == 1) {
            if (line != kHeader)
                return bad("not an accounts file of this server");
            continue;
        }
        // Blank lines are skipped after they are counted, which keeps the numbers in errors equal
        // to those of the file.
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string kind, name, salt, hash, email, community, trust, userId, profile, extra;
        // Exactly nine words are required: the read of a tenth has to fail.
        if (!(words >> kind >> name >> salt >> hash >> email >> community >> trust >> userId >>
              profile) ||
            (words >> extra) || kind != "account")
            return bad("not an account line");
        Account account;
        long trustValue = 0;
        long userIdValue = 0;
        // The upper limit of the user id is one below the largest int32_t, so that the id plus
        // one, computed below, still fits.
        if (!FromHex(name, account.mName) || account.mName.empty() ||
            !FromHex(salt, account.mSalt) || account.mSalt.size() != kSaltLength ||
            !FromHex(hash, account.mHash) || account.mHash.size() != kHashLength ||
            !FromHex(email, account.mEmail) || !FromHex(community, account.mCommunity) ||
            !ReadNumber(trust, 0, 65535, trustValue) ||
            !ReadNumber(userId, 1, 0x7FFFFFFE, userIdValue) || !FromHex(profile, account.mProfile))
            return bad("a field that cannot be read");
        if (accounts.count(account.mName) != 0)
            return bad("a second account of the name");
        account.mTrust = static_cast<uint16_t>(trustValue);
        account.mUserId = static_cast<int32_t>(userIdValue);
        // Keeps the next id above the ids in the file: a stored 1005 makes it 1006, while a stored
        // 7 leaves it at 1001.
        if (account.mUserId >= nextUserId)
            nextUserId = account.mUserId + 1;
        accounts[account.mName] = account;
    }
    // A file without a single line never reaches the header check in the loop, so it is refused
    // here.
    if (number == 0)
        return bad("empty");
    mAccounts = std::move(accounts);
    mNextUserId = nextUserId;
    return true;
}

void AccountStore::AddConfigured(const std::string& name, const std::string& password,
                                 const std::string& community, uint16_t trust)
{
    // The stored account wins whole, password and trust included, so editing the configuration
    // does not alter an account that is already in the store.
    if (mAccounts.count(name) != 0)
        return;
    Account& account = mAccounts[name];
    account.mName = name;
    account.mCommunity = community;
    account.mTrust = trust;
    account.mUserId = mNextUserId++;
    SetPassword(account, password);
}

// The account gets the default trust of 1. The pointer stays good while other accounts are added,
// since map nodes do not move, but not after Remove of this name.
AccountStore::Account* AccountStore::Create(const std::string& name, const std::string& password,
                                            const std::string& email, const std::string& community,
                                            const Bytes& profile)
{
    if (mAccounts.count(name) != 0)
        return nullptr;
    Account& account = mAccounts[name];
    account.mName = name;
    account.mEmail = email;
    account.mCommunity = community;
    account.mUserId = mNextUserId++;
    account.mProfile = profile;
    SetPassword(account, password);
    return &account;
}

AccountStore::Account* AccountStore::Find(const std::string& name)
{
    const auto found = mAccounts.find(name);
    return found == mAccounts.end() ? nullptr : &found->second;
}

// The map is ordered by name, so an id is found by walking it, and the first match is returned.
AccountStore::Account* AccountStore::FindUserId(int32_t userId)
{
    for (auto& entry : mAccounts)
        if (entry.second.mUserId == userId)
            return &entry.second;
    return nullptr;
}

bool AccountStore::Save(std::string& error) const
{
    if (mFolder.empty())
        return true;
    const std::string path = mFolder + "/accounts";
    const std::string temporary = path + ".tmp";
    {
        // The inner block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << kHeader << '\n';
        for (const auto& entry : mAccounts) {
            const Account& account = entry.second;
            // The order of the fields has to match the order in which Open reads its words.
            file << "account " << Hex(account.mName) << ' ' << VHLobby::Hex(account.mSalt) << ' '
                 << VHLobby::Hex(account.mHash) << ' ' << Hex(account.mEmail) << ' '
                 << Hex(account.mCommunity) << ' ' << account.mTrust << ' ' << account.mUserId
                 << ' ' << VHLobby::Hex(account.mProfile) << '\n';
        }
        // Pushes buffered text out before the state is tested; otherwise a full disk might show
        // only when the stream closes, after the check.
        file.flush();
        if (!file) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    ::chmod(temporary.c_str(), 0600);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace VHLobby
