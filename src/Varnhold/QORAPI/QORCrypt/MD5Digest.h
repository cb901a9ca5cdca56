// MD5 message digests (RFC 1321) on libcrypto's MD5. MD5Digest works on byte strings and resets
// itself after each digest; MD5 is a plain streaming context that writes the 16 bytes into the
// caller's buffer and must be reset before it is used again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ByteString.h"

struct evp_md_ctx_st;

namespace QORAPI {

class MD5Digest
{
public:
    static constexpr size_t kDigestLength = 16;

    MD5Digest();
    MD5Digest(const MD5Digest& other);
    MD5Digest& operator=(const MD5Digest& other);
    ~MD5Digest();

    // Drops any input given since the last digest.
    void reset();
    void update(const void* data, unsigned long length);
    void update(const ByteString& bytes);
    // The digest of everything given since the last digest or reset; the object starts again.
    ByteString digest();
    // update(bytes) then digest().
    ByteString digest(const ByteString& bytes);

private:
    evp_md_ctx_st* mContext;
};

class MD5
{
public:
    MD5();
    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;
    ~MD5();

    void Reset();
    void Update(const void* data, unsigned long length);
    // Writes the 16-byte digest; the context is finished until Reset.
    void Digest(uint8_t* out);

private:
    evp_md_ctx_st* mContext;
    bool mFinished = false;
};

} // namespace QORAPI
