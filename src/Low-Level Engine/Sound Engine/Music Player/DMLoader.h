// The music player's loader: reads segments, the styles they name and (with the option
// kDMLoaderLoadReferences) the instrument collections their bands name, all through one resolver
// that serves files by name, and keeps what it read in a cache by name.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "DMMusic.h"

class DMLoader
{
public:
    // Serves the named file: a block from the C heap that the loader takes over and its size, or
    // null.
    typedef void* (*Resolver)(void* context, const char* name, std::size_t* size);

    explicit DMLoader(std::uint32_t options);

    // Sets the resolver; false for a null one.
    bool SetResolver(Resolver resolver, void* context);
    // The segment of that name (the cached one when it was read before), or null with a line on
    // the debug output when it cannot be served or read.
    std::shared_ptr<DMSegment> GetSegment(const std::string& name);
    std::shared_ptr<DMStyle> GetStyle(const std::string& name);
    // The collection of that name as a SoundFont 2 bank: a DLS collection, any other kind of file or
    // none at all is refused with a line on the debug output and the built-in bank serves.
    std::shared_ptr<const DMCollection> GetCollection(const std::string& name);

private:
    // The resolver's block as bytes; false when it served none.
    bool Fetch(const std::string& name, std::vector<std::uint8_t>& bytes);
    bool LoadBandCollection(DMBand* band);

    const std::uint32_t mOptions;
    Resolver mResolver = nullptr;
    void* mContext = nullptr;
    std::map<std::string, std::shared_ptr<DMSegment>> mSegments;
    std::map<std::string, std::shared_ptr<DMStyle>> mStyles;
    std::map<std::string, std::shared_ptr<const DMCollection>> mCollections;
};
