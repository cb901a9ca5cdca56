/*
 * Keeps the repeat count in the segment when the score has one, and in the score itself otherwise.
 */
#include "SEScore.h"

#include <algorithm>

#include "DMMusic.h"

SEScore::SEScore(std::shared_ptr<DMSegment> segment) : mSegment(std::move(segment)) {}

SEScore::~SEScore() = default;

unsigned long SEScore::GetRepeatCount() const
{
    return mSegment != nullptr ? mSegment->mRepeats.load() : mRepeatCount;
}

void SEScore::SetRepeatCount(const unsigned long count)
{
    // Larger counts are clamped to 32 bits rather than wrapped.
    if (mSegment != nullptr)
        mSegment->mRepeats = static_cast<std::uint32_t>(std::min<unsigned long>(count, UINT32_MAX));
    else
        mRepeatCount = count;
}
