// A loaded music score: the player's segment it plays.
#pragma once

#include <memory>

struct DMSegment;

class SEScore
{
public:
    // A score without a segment keeps its repeat count itself.
    SEScore() = default;
    explicit SEScore(std::shared_ptr<DMSegment> segment);
    // Releases the segment (the player keeps it while it plays).
    virtual ~SEScore();

    // The times the segment plays again after its first play.
    unsigned long GetRepeatCount() const;
    void SetRepeatCount(unsigned long count);

    const std::shared_ptr<DMSegment>& GetSegment() const { return mSegment; }

private:
    std::shared_ptr<DMSegment> mSegment;
    unsigned long mRepeatCount = 0;
};
