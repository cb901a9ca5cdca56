// The online account's password. The text typed at the login goes to the online link through
// gMultiplayerString, which the link empties as it takes it. When the player asks for it to be
// remembered, the password is kept for the rest of the program's run (under macOS also in the
// Keychain) so that the login form can offer it again; it is never written to the configuration
// file.
#pragma once

#include "UWideString.h"

// The login's copy for the online link; empty when nothing waits to be sent.
extern UWideString gMultiplayerString;

// Keeps the remembered password; an empty text forgets it.
void VHRememberOnlinePassword(const UWideString& password);
UWideString VHRememberedOnlinePassword();
// The same store, one entry per user name (names compared as given: the lobby passes them
// lower-cased); memory only, never written.
void VHRememberOnlinePassword(const UWideString& user, const UWideString& password);
UWideString VHRememberedOnlinePassword(const UWideString& user);
// Forgets every user's password.
void VHForgetOnlinePasswords();
// The copy waiting for the online link, emptied as it is taken.
UWideString VHTakeMultiplayerString();
