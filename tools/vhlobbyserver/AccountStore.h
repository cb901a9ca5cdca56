// The accounts of the lobby server, shared by the authentication service (the login checks them)
// and the database proxy (which creates, reads and updates them). Passwords are kept only as a
// salted PBKDF2-HMAC-SHA256 hash (16 random bytes of salt, 10000 rounds): the login carries the
// password under its session key, so the server needs no more than a way to check it.
//
// With a state folder the accounts are kept in its file "accounts", rewritten whole after every
// change through "accounts.tmp" and a rename, so a server that stops at any moment leaves the
// old or the new file. The file is text, one account a line, every text field in hexadecimal:
//   vhlobbyserver-accounts 1
//   account <name> <salt> <hash> <e-mail> <community> <trust> <user id> <profile block>
// A file that is not of this form is refused with its line named; nothing is overwritten then.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "LobbyFrame.h"

namespace VHLobby {

class AccountStore
{
public:
    struct Account
    {
        std::string mName;
        Bytes mSalt;
        Bytes mHash;
        std::string mEmail;
        std::string mCommunity;
        uint16_t mTrust = 1;
        int32_t mUserId = 0;
        // The profile block as the client packs it with flags.
        Bytes mProfile;
    };

    static constexpr int32_t kFirstUserId = 1001;

    // Reads the folder's accounts file when there is one (the folder is made when missing);
    // false with the reason when the folder or the file cannot be used.
    bool Open(const std::string& folder, std::string& error);
    const std::string& Folder() const { return mFolder; }

    // An account of the configuration, unless the store already holds one of the name.
    void AddConfigured(const std::string& name, const std::string& password,
                       const std::string& community, uint16_t trust);
    // A new account; null when the name is taken.
    Account* Create(const std::string& name, const std::string& password, const std::string& email,
                    const std::string& community, const Bytes& profile);
    void Remove(const std::string& name) { mAccounts.erase(name); }
    Account* Find(const std::string& name);
    Account* FindUserId(int32_t userId);
    bool CheckPassword(const Account& account, const std::string& password) const;
    void SetPassword(Account& account, const std::string& password) const;
    const std::map<std::string, Account>& Accounts() const { return mAccounts; }

    // The stored form of a client's wide text (UTF-8), for names and passwords alike.
    static std::string Text(const std::wstring& text);
    // Lower-case hexadecimal digits of the bytes ("-" for none), as the file writes its fields.
    static std::string Hex(const std::string& text);

    // Writes the file (nothing without a folder); false with the reason.
    bool Save(std::string& error) const;

private:
    static Bytes Hash(const Bytes& salt, const std::string& password);

    std::string mFolder;
    std::map<std::string, Account> mAccounts;
    int32_t mNextUserId = kFirstUserId;
};

} // namespace VHLobby
