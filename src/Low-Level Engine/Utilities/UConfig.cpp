/*
 * Passes typed reads, writes and deletes straight to the PlatConfig functions, keeping no state of
 * its own, and turns their zero or non-zero answers into engine result codes.
 */
#include "UConfig.h"

#include <cstdint>

#include "PlatConfig.h"

namespace {

constexpr std::size_t kValueBufferSize = 1024;

} // namespace

ESResult UConfig::GetValue(const char* section, const char* key, long& value)
{
    // The store fills this local, so the caller's value changes only after a successful read.
    std::int32_t stored = 0;
    if (PlatConfigGetInt(section, key, &stored) == 0) {
        return keseNotFound;
    }
    value = stored;
    return keseOK;
}

ESResult UConfig::GetValue(const char* section, const char* key, UWideString& value)
{
    char buffer[kValueBufferSize];
    if (PlatConfigGetString(section, key, buffer, sizeof buffer) == 0) {
        return keseNotFound;
    }
    value = buffer;
    return keseOK;
}

ESResult UConfig::SetValue(const char* section, const char* key, long value)
{
    // Where long has 64 bits, 4294967295 goes in as -1, and GetValue later widens that to -1.
    const std::int32_t low =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    return PlatConfigSetInt(section, key, low) != 0 ? keseOK : keseNotFound;
}

ESResult UConfig::SetValue(const char* section, const char* key, const UWideString& value)
{
    return PlatConfigSetString(section, key, value.GetText()) != 0 ? keseOK : keseNotFound;
}

ESResult UConfig::DeleteValue(const char* section, const char* key)
{
    return PlatConfigDelete(section, key) != 0 ? keseOK : keseNotFound;
}
