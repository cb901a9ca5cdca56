// A restorable top-level object of a saved game: it carries a tag id, the number that names its
// kind in a saved game, and makes default objects of its own kind for the reader.
#pragma once

#include <cstdint>

#include "FSRestorable.h"

class FSPersistent : public FSRestorable
{
public:
    explicit FSPersistent(std::int64_t tagID) : mTagID(tagID) {}

    // A new default object of the same kind and tag id, owned by the caller.
    virtual FSPersistent* CreateDefault() const = 0;
    virtual std::int64_t GetTagID() const { return mTagID; }

protected:
    std::int64_t mTagID;
};
