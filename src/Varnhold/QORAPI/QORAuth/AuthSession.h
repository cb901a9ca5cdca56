// A session that a server granted after peer authentication: the authentication context caches
// it per server address and hands it to the next request to that server. Here it carries what
// the cache reads, its last use; the peer authentication adds the session key and its sequence.
#pragma once

#include <cstdint>

#include "RefCount.h"

namespace QORAPI {

class AuthSession : public RefCount
{
public:
    // Seconds since 1970 of the session's last use.
    int64_t GetLastUse() const { return mLastUse; }
    void SetLastUse(int64_t seconds) { mLastUse = seconds; }

private:
    int64_t mLastUse = 0;
};

} // namespace QORAPI
