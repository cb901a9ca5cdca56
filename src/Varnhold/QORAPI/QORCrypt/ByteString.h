// The byte strings of the cryptographic classes: digests, seeds, key bytes and the big-endian
// forms of big integers.
#pragma once

#include <cstdint>
#include <vector>

namespace QORAPI {

using ByteString = std::vector<uint8_t>;

} // namespace QORAPI
