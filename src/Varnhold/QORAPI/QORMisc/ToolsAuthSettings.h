// The administration tools' stored login: the authentication server's address and port, the
// user name and the community live in the key store (KEY_TOOLS_AUTH); the password, enciphered
// with Blowfish under the 8-byte key of the setting VALUE_PASSWORDKEY, lives in a file only the
// user can read and write (the library's file folder, kToolsPasswordFile, mode 0600), never in
// the shared configuration file. A password value an older build left in the key store is removed
// on the next write. The key is made at random on the first write when the setting holds none.
// Writing a new user name with an empty password forgets the old user's password; an empty
// password for the same user keeps the stored one. Nothing here is logged. One thread at a time.
#pragma once

#include <string>

namespace QORAPI {

extern const char* const KEY_TOOLS;
extern const char* const KEY_TOOLS_AUTH;
extern const char* const VALUE_AUTHSERVERIP;
extern const char* const VALUE_AUTHSERVERPORT;
extern const char* const VALUE_USERNAME;
extern const char* const VALUE_COMMUNITY;
extern const char* const VALUE_PASSWORD;
extern const char* const VALUE_PASSWORDKEY;
extern const char* const kToolsPasswordFile;
constexpr unsigned short kToolsDefaultAuthPort = 15200;

// True only when a password was found and deciphered (the password output is then set); once the
// key is open the other outputs are overwritten, empty when absent; the port is 15200 when absent
// and 0 when it is not a number.
bool ReadAuthSettings(std::string& address, unsigned short& port, std::string& userName,
                      std::string& community, std::string& password);
bool ReadAuthSettings(std::string& userName, std::string& community, std::string& password);
// True only when a password was enciphered and stored.
bool WriteAuthSettings(const std::string& address, unsigned short port, const std::string& userName,
                       const std::string& community, const std::string& password);
bool WriteAuthSettings(const std::string& userName, const std::string& community,
                       const std::string& password);

} // namespace QORAPI
