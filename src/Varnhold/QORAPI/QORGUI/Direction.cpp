/*
 * Matches a layout word against the four direction names, ignoring case, and leaves the caller's
 * direction untouched when none fits.
 */
#include "Direction.h"

#include <cctype>

namespace QORAPI {

namespace {

// In enum order, because the index is cast to Direction.
const char* const kDirectionNames[] = {"Left", "Right", "Up", "Down"};

bool SameWithoutCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both must end together, so "Upper" does not match "Up".
    return i == a.size() && b[i] == '\0';
}

} // namespace

bool DirectionFromName(const std::string& name, Direction& direction)
{
    for (int i = 0; i < 4; ++i) {
        if (SameWithoutCase(name, kDirectionNames[i])) {
            direction = static_cast<Direction>(i);
            return true;
        }
    }
    return false;
}

} // namespace QORAPI
