#include "ToolsAuthSettings.h"

#include <cstdio>
#include <vector>

#include "AuthContext.h"
#include "Blowfish.h"
#include "PlatFile.h"
#include "QORAPICore.h"
#include "RegKey.h"

namespace QORAPI {

const char* const KEY_TOOLS = "Software\\Marrowgate Works\\Varnhold Tools";
const char* const KEY_TOOLS_AUTH = "Software\\Marrowgate Works\\Varnhold Tools\\Auth";
const char* const VALUE_AUTHSERVERIP = "AuthServerIP";
const char* const VALUE_AUTHSERVERPORT = "AuthServerPort";
const char* const VALUE_USERNAME = "UserName";
const char* const VALUE_COMMUNITY = "Community";
const char* const VALUE_PASSWORD = "Password";
const char* const VALUE_PASSWORDKEY = "PasswordKey";
const char* const kToolsPasswordFile = "_qortoolsauth.ks";

namespace {

constexpr int kRoot = 1;
constexpr int kPasswordKeyLength = 8;
constexpr long kLongestStoredPassword = 64 * 1024;

std::string PasswordPath()
{
    return QORAPICore::GetDefaultFileDirectory() + kToolsPasswordFile;
}

// The cipher of the setting's key; with make, a new random key is stored when there is none.
bool PasswordKey(RegKey& key, bool make, Blowfish& cipher)
{
    ConstSmartPtr<ByteBuffer> stored;
    if (key.QueryBinary(VALUE_PASSWORDKEY, stored) == RegKey::kRegOK && stored &&
        stored->length() == kPasswordKeyLength)
        return cipher.SetKey(stored->data(), kPasswordKeyLength);
    if (!make || !cipher.Create(kPasswordKeyLength))
        return false;
    const ByteString& bytes = cipher.GetKey();
    return key.SetValue(VALUE_PASSWORDKEY, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

bool ReadPasswordFile(std::vector<uint8_t>& out)
{
    FILE* const file = PlatFOpen(PasswordPath().c_str(), "rb");
    if (file == nullptr)
        return false;
    out.clear();
    uint8_t area[4096];
    size_t got = 0;
    while ((got = std::fread(area, 1, sizeof(area), file)) > 0 &&
           static_cast<long>(out.size()) < kLongestStoredPassword)
        out.insert(out.end(), area, area + got);
    std::fclose(file);
    return static_cast<long>(out.size()) < kLongestStoredPassword;
}

bool WritePasswordFile(const ByteBuffer& bytes)
{
    return AuthContext::WriteOwnerOnlyFile(PasswordPath(), bytes.data(), bytes.length());
}

bool Read(std::string* address, unsigned short* port, std::string& userName, std::string& community,
          std::string& password)
{
    RegKey key(kRoot, KEY_TOOLS_AUTH, false, false);
    if (!key.IsOpen())
        return false;
    if (address != nullptr) {
        key.GetValue(VALUE_AUTHSERVERIP, *address);
        unsigned int number = 0;
        const int result = key.QueryDWORD(VALUE_AUTHSERVERPORT, number);
        *port = result == RegKey::kRegOK        ? static_cast<unsigned short>(number & 0xFFFF)
                : result == RegKey::kRegMissing ? kToolsDefaultAuthPort
                                                : 0;
    }
    key.GetValue(VALUE_USERNAME, userName);
    key.GetValue(VALUE_COMMUNITY, community);
    std::vector<uint8_t> stored;
    Blowfish cipher;
    if (!ReadPasswordFile(stored) || stored.empty() || !PasswordKey(key, false, cipher))
        return false;
    const ConstSmartPtr<ByteBuffer> plain =
        cipher.Decrypt(stored.data(), static_cast<int>(stored.size()));
    if (!plain)
        return false;
    password.assign(reinterpret_cast<const char*>(plain->data()),
                    static_cast<size_t>(plain->length()));
    return true;
}

bool Write(const std::string* address, unsigned short port, const std::string& userName,
           const std::string& community, const std::string& password)
{
    RegKey key(kRoot, KEY_TOOLS_AUTH, true, true);
    if (!key.IsOpen())
        return false;
    if (address != nullptr) {
        key.SetValue(VALUE_AUTHSERVERIP, *address);
        key.SetValue(VALUE_AUTHSERVERPORT, static_cast<unsigned long>(port));
    }
    std::string oldUser;
    key.GetValue(VALUE_USERNAME, oldUser);
    key.SetValue(VALUE_USERNAME, userName);
    key.SetValue(VALUE_COMMUNITY, community);
    // The shared configuration file never keeps a password.
    key.DeleteValue(VALUE_PASSWORD);
    if (password.empty()) {
        // Another user's password is not this one's.
        if (oldUser != userName)
            PlatDeleteFile(PasswordPath().c_str());
        return false;
    }
    Blowfish cipher;
    if (!PasswordKey(key, true, cipher))
        return false;
    const ConstSmartPtr<ByteBuffer> sealed =
        cipher.Encrypt(password.data(), static_cast<int>(password.size()));
    return sealed && WritePasswordFile(*sealed);
}

} // namespace

bool ReadAuthSettings(std::string& address, unsigned short& port, std::string& userName,
                      std::string& community, std::string& password)
{
    return Read(&address, &port, userName, community, password);
}

bool ReadAuthSettings(std::string& userName, std::string& community, std::string& password)
{
    return Read(nullptr, nullptr, userName, community, password);
}

bool WriteAuthSettings(const std::string& address, unsigned short port, const std::string& userName,
                       const std::string& community, const std::string& password)
{
    return Write(&address, port, userName, community, password);
}

bool WriteAuthSettings(const std::string& userName, const std::string& community,
                       const std::string& password)
{
    return Write(nullptr, 0, userName, community, password);
}

} // namespace QORAPI
