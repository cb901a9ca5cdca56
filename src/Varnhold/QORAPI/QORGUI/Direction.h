// Where an arrow points or a scroll button scrolls, and the layout words for it.
#pragma once

#include <cstdint>
#include <string>

namespace QORAPI {

enum Direction : int32_t
{
    kDirectionLeft = 0,
    kDirectionRight = 1,
    kDirectionUp = 2,
    kDirectionDown = 3,
};

// The layout words "Left", "Right", "Up", "Down" (without regard to case); false for an unknown
// word.
bool DirectionFromName(const std::string& name, Direction& direction);

} // namespace QORAPI
