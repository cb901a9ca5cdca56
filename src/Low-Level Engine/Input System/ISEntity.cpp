/*
 * Splits the changes between two 8-bit counts into presses and releases; the cast keeps wraparound
 * right: 255 to 2 is 3 changes, 1 press and 2 releases.
 */
#include "ISEntity.h"

long ISPressesBetween(const unsigned char previous, const unsigned char current)
{
    const long changes = static_cast<unsigned char>(current - previous);
    if (changes % 2 == 1)
        return current % 2 + (changes - 1) / 2;
    return changes / 2;
}

long ISReleasesBetween(const unsigned char previous, const unsigned char current)
{
    const long changes = static_cast<unsigned char>(current - previous);
    if (changes % 2 == 1)
        return (1 - current % 2) + (changes - 1) / 2;
    return changes / 2;
}
