/*
 * Turns names into loaded music objects: each getter looks in its cache, fetches the bytes through
 * the resolver, parses them, loads what the object refers to and only then caches it. A segment
 * pulls in its style, and both pull in their band's instrument collection. The resolver has to be
 * set before the first load. Callers asking for the same name share one object, and no lock guards
 * the caches, so calls must not overlap. A segment or style that fails is not cached and is tried
 * again next time.
 */
#include "DMLoader.h"

#include <cstdlib>
#include <cstring>

#include "ESErrorLog.h"
#include "SEGeneralMIDI.h"

DMLoader::DMLoader(const std::uint32_t options) : mOptions(options) {}

bool DMLoader::SetResolver(const Resolver resolver, void* const context)
{
    if (resolver == nullptr)
        return false;
    mResolver = resolver;
    mContext = context;
    return true;
}

bool DMLoader::Fetch(const std::string& name, std::vector<std::uint8_t>& bytes)
{
    if (mResolver == nullptr)
        return false;
    std::size_t size = 0;
    void* const block = mResolver(mContext, name.c_str(), &size);
    if (block == nullptr)
        return false;
    const auto* const data = static_cast<const std::uint8_t*>(block);
    // The bytes are copied before the block is freed. A non-null block of size 0 counts as served
    // and gives an empty vector, which the readers then refuse.
    bytes.assign(data, data + size);
    std::free(block);
    return true;
}

std::shared_ptr<const DMCollection> DMLoader::GetCollection(const std::string& name)
{
    const auto found = mCollections.find(name);
    if (found != mCollections.end())
        return found->second;
    auto collection = std::make_shared<DMCollection>();
    collection->mName = name;
    // When nothing is served the kind stays Unknown, so the one test below covers both a missing
    // file and a file of the wrong kind.
    const bool served = Fetch(name, collection->mBytes);
    const DMCollectionKind kind =
        served ? DMSniffCollection(collection->mBytes.data(), collection->mBytes.size())
               : DMCollectionKind::Unknown;
    if (kind != DMCollectionKind::SoundFont) {
        ESDebugOut("Music: the instrument collection \"%s\" %s; the built-in bank serves\n",
                   name.c_str(),
                   !served                         ? "was not found"
                   : kind == DMCollectionKind::DLS ? "is a DLS collection, which is not played"
                                                   : "is no SoundFont 2 bank");
        std::size_t size = 0;
        const auto* const bank = static_cast<const std::uint8_t*>(SEGeneralMIDISet(&size));
        if (bank == nullptr)
            return nullptr;
        // This replaces the refused file's bytes, but the object keeps the requested name. It is
        // cached under that name, so the next request gets the built-in bank without another fetch
        // or log line.
        collection->mBytes.assign(bank, bank + size);
    }
    mCollections[name] = collection;
    return collection;
}

bool DMLoader::LoadBandCollection(DMBand* const band)
{
    // Having nothing to load is a success; the band's mCollection then stays null.
    if (band == nullptr || (mOptions & kDMLoaderLoadReferences) == 0)
        return true;
    band->mCollection = GetCollection(band->mCollectionName);
    return band->mCollection != nullptr;
}

std::shared_ptr<DMStyle> DMLoader::GetStyle(const std::string& name)
{
    const auto found = mStyles.find(name);
    if (found != mStyles.end())
        return found->second;
    std::vector<std::uint8_t> bytes;
    if (!Fetch(name, bytes)) {
        ESDebugOut("Music: the style \"%s\" was not found\n", name.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<DMStyle> style = DMReadStyle(bytes.data(), bytes.size(), error);
    if (style == nullptr) {
        ESDebugOut("Music: the style \"%s\" cannot be read: %s\n", name.c_str(), error.c_str());
        return nullptr;
    }
    // Checked before the style is cached, so a style without its instruments is not handed out
    // later.
    if (!LoadBandCollection(style->mBand.get()))
        return nullptr;
    mStyles[name] = style;
    return style;
}

std::shared_ptr<DMSegment> DMLoader::GetSegment(const std::string& name)
{
    const auto found = mSegments.find(name);
    if (found != mSegments.end())
        return found->second;
    std::vector<std::uint8_t> bytes;
    if (!Fetch(name, bytes)) {
        ESDebugOut("Music: the segment \"%s\" was not found\n", name.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<DMSegment> segment = DMReadSegment(bytes.data(), bytes.size(), error);
    if (segment == nullptr) {
        ESDebugOut("Music: the segment \"%s\" cannot be read: %s\n", name.c_str(), error.c_str());
        return nullptr;
    }
    if (!segment->mStyleName.empty()) {
        segment->mStyle = GetStyle(segment->mStyleName);
        if (segment->mStyle == nullptr)
            return nullptr;
        // The style has to be loaded by now for its signature to be copied. With a 3/4 style a
        // measure becomes 3 * 768 = 2304 ticks instead of the 3072 of the default 4/4.
        if (!segment->mHasSignature)
            segment->mSignature = segment->mStyle->mSignature;
    }
    // If this fails the segment is dropped, but a style loaded above stays in its own cache.
    if (!LoadBandCollection(segment->mBand.get()))
        return nullptr;
    mSegments[name] = segment;
    return segment;
}
