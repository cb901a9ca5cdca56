// Version texts and published patches from outside: two version texts compared both ways (the
// comparison is antisymmetric and a text equals itself), and a patch entity whose name, display
// name and data objects come from the input ("_cs" and "_ps" of 4 bytes are its checksum and size,
// of another length ignored). The first byte picks the reader.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "PatchOps.h"
#include "VersionOps.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int Sign(int value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 16384)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        const size_t split = text.find('\n');
        const std::string a = text.substr(0, split);
        const std::string b = split == std::string::npos ? std::string() : text.substr(split + 1);
        Check(Sign(VersionBaseOp::DefaultVersionCompare(a, b)) ==
              -Sign(VersionBaseOp::DefaultVersionCompare(b, a)));
        Check(VersionBaseOp::DefaultVersionCompare(a, a) == 0);
        return 0;
    }
    // Name, display name, then data objects: a type up to a NUL, one length byte, the data.
    DirEntity entity;
    size_t at = 0;
    const auto field = [&](char end) {
        const size_t stop = text.find(end, at);
        const std::string out = text.substr(at, stop == std::string::npos ? stop : stop - at);
        at = stop == std::string::npos ? text.size() : stop + 1;
        return out;
    };
    const std::string name = field('\n');
    entity.mName.assign(name.begin(), name.end());
    const std::string display = field('\n');
    entity.mDisplayName.assign(display.begin(), display.end());
    while (at < text.size()) {
        DirDataObject object;
        object.mDataType = field('\0');
        const size_t length = at < text.size() ? static_cast<uint8_t>(text[at++]) : 0;
        const size_t take = std::min(length, text.size() - at);
        object.mData = new ByteBuffer(text.data() + at, take);
        at += take;
        entity.mDataObjects.push_back(object);
    }
    const PatchInfo patch = PatchInfo::FromEntity(entity);
    // A name of printable ASCII splits at its first tilde (other names are converted first).
    bool printable = true;
    for (const char c : name)
        printable = printable && c >= 0x20 && c < 0x7F;
    const size_t tilde = name.find('~');
    if (printable)
        Check(patch.mFromVersion == (tilde == std::string::npos ? "" : name.substr(0, tilde)));
    Check(patch.mDataObjects.count("_cs") == 0 && patch.mDataObjects.count("_ps") == 0);
    return 0;
}
