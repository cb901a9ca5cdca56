#include "QORStatus.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace QORAPI {
namespace {

struct StatusName
{
    QORStatus mValue;
    const char* mName;
};

#define QOR_STATUS_ENTRY(name, value) {value, #name},
const StatusName kStatusNames[] = {QOR_STATUS_LIST(QOR_STATUS_ENTRY)};
#undef QOR_STATUS_ENTRY

// The names ordered by value, built once, for a binary search.
struct SortedNames
{
    StatusName mEntries[std::size(kStatusNames)];
    SortedNames()
    {
        std::copy(std::begin(kStatusNames), std::end(kStatusNames), mEntries);
        // Stable: a value with two names prints the one listed first, on every standard library.
        std::stable_sort(
            std::begin(mEntries), std::end(mEntries),
            [](const StatusName& a, const StatusName& b) { return a.mValue < b.mValue; });
    }
};

const char* FindName(QORStatus status)
{
    static const SortedNames sorted;
    const StatusName* const end = std::end(sorted.mEntries);
    const StatusName* const found = std::lower_bound(
        std::begin(sorted.mEntries), end, status,
        [](const StatusName& entry, QORStatus value) { return entry.mValue < value; });
    if (found != end && found->mValue == status)
        return found->mName;
    return nullptr;
}

} // namespace

const char* QORStatusToString(QORStatus status)
{
    if (const char* const name = FindName(status))
        return name;
    // One buffer per thread: several threads may name unnamed statuses at the same moment.
    thread_local char buffer[1024];
    const int32_t value = static_cast<int32_t>(status);
    if (status >= kQORStatusGameSpecificFirst && status <= kQORStatusGameSpecificLast)
        std::snprintf(buffer, sizeof(buffer), "DBProxyServ_GameSpecificError%d", value);
    else
        std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

} // namespace QORAPI
