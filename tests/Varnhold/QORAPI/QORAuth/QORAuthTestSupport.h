// Helpers of the login tests: a configuration file of the test's own whose verifier key setting
// holds the committed pair's public half, and a context that logs in as the configuration's
// account "alice" at the servers given.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "AuthContext.h"
#include "PlatConfigStore.h"
#include "QORCommon/QORTestFolder.h"
#include "QORCrypt/QORCryptTestSupport.h"
#include "QORServer/QORServerTestSupport.h"
#include "RegKey.h"

namespace QORTest {

inline void UseVerifierKeySetting(const TestFolder& folder)
{
    ::setenv("VH_CONFIG", folder.Native("config.ini").c_str(), 1);
    PlatConfigInternal::Unload();
    const QORAPI::ByteString key = QORCryptTest::PublicKeyBytes();
    QORAPI::RegKey(0, QORAPI::AuthContext::kSettingsKey)
        .SetValue(QORAPI::AuthContext::kVerifierKeyValue, key.data(), key.size());
    QORAPI::AuthContext::ResetVerifierKey();
}

inline void DropVerifierKeySetting()
{
    QORAPI::AuthContext::ResetVerifierKey();
    PlatConfigInternal::Unload();
    ::unsetenv("VH_CONFIG");
}

// Logs in at the given servers first, then at the lobby's authentication service.
inline QORAPI::SmartPtr<QORAPI::AuthContext>
AliceContext(const TestFolder& folder, const TestLobby& lobby, const std::wstring& password,
             const std::vector<QORAPI::IPAddr>& first = {})
{
    QORAPI::SmartPtr<QORAPI::AuthContext> context(
        new QORAPI::AuthContext(L"alice", L"Varnhold", password));
    context->SetLoginSecretFile(folder.Game("_qorlogin.ks"));
    context->SetServerContext(OrderedContext(first).get());
    context->AddAddress(lobby.Address("authentication"));
    return context;
}

} // namespace QORTest
