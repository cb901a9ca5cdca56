#include "VHOnlinePassword.h"

#include "VHPreferences.h"

#include <map>

UWideString gMultiplayerString;

namespace {

std::map<UWideString, UWideString>& UserPasswords()
{
    static std::map<UWideString, UWideString> passwords;
    return passwords;
}

#if defined(__APPLE__)
// The Keychain entry that would keep the password between runs is not written yet: the macOS build
// keeps it in memory like the others.
void StoreInKeychain(const UWideString&) {}
#endif

} // namespace

void VHRememberOnlinePassword(const UWideString& password)
{
    gGamePreferences.mSettings.mOnlinePassword = password;
#if defined(__APPLE__)
    StoreInKeychain(password);
#endif
}

UWideString VHRememberedOnlinePassword()
{
    return gGamePreferences.mSettings.mOnlinePassword;
}

UWideString VHTakeMultiplayerString()
{
    UWideString taken = gMultiplayerString;
    gMultiplayerString = UWideString();
    return taken;
}

void VHRememberOnlinePassword(const UWideString& user, const UWideString& password)
{
    if (password.IsEmpty())
        UserPasswords().erase(user);
    else
        UserPasswords()[user] = password;
}

UWideString VHRememberedOnlinePassword(const UWideString& user)
{
    const auto it = UserPasswords().find(user);
    return it != UserPasswords().end() ? it->second : UWideString();
}

void VHForgetOnlinePasswords()
{
    UserPasswords().clear();
}
