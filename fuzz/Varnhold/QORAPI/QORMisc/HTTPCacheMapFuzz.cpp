// The download cache's index "cachemap.dat" on any bytes, in a folder of its own: reading keeps
// what it can, every entry's file lies in the cache folder and is named from its id alone, and
// writing the index back (which deletes the files of dropped entries) touches nothing outside
// the folder. A file beside the folder stands for everything outside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HTTPCache.h"
#include "PlatPath.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The id in at least six digits (an index's ids may run past 999999), a full stop and an
// extension of letters and digits.
bool IsPlainName(const std::string& name)
{
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot < 6 || dot + 1 >= name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (i < dot ? !digit : (i > dot && !digit && !letter))
            return false;
    }
    return true;
}

struct Folders
{
    Folders()
    {
        char pattern[] = "/tmp/vhqorcachefuzzXXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            mNative = pattern;
        ::mkdir((mNative + "/cache").c_str(), 0700);
        char buffer[1024];
        const size_t length =
            PlatPathFromNative((mNative + "/cache").c_str(), buffer, sizeof(buffer));
        mCache = std::string(buffer, length);
    }
    std::string mNative;
    std::string mCache;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folders folders;
    const std::string outside = folders.mNative + "/outside.txt";
    FILE* const sentinel = std::fopen(outside.c_str(), "wb");
    if (sentinel != nullptr)
        std::fclose(sentinel);
    FILE* const index = std::fopen((folders.mNative + "/cache/cachemap.dat").c_str(), "wb");
    if (index == nullptr)
        return 0;
    std::fwrite(data, 1, size, index);
    std::fclose(index);
    {
        const SmartPtr<HTTPCache> cache(new HTTPCache(folders.mCache, false));
        const std::string& folder = cache->GetCachePath();
        for (const char* key : {"h/a.gif", "h/b", "h/../../outside.txt"}) {
            const SmartPtr<HTTPCacheEntry> entry = cache->GetEntry(key);
            Check(entry->GetId() >= 1);
            Check(IsPlainName(entry->GetFileName()));
            Check(entry->GetPath() == folder + entry->GetFileName());
        }
    }
    Check(::access(outside.c_str(), F_OK) == 0);
    return 0;
}
