#include "VHOnlinePassword.h"

#include "VHPreferences.h"

UWideString gMultiplayerString;

namespace {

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
