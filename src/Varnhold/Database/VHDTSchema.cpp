#include "VHDTSchema.h"

namespace {

char LowerAscii(const char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameMatches(const char* schemaName, const char* name)
{
    for (; *schemaName != '\0' && *name != '\0'; ++schemaName, ++name) {
        if (*schemaName != LowerAscii(*name)) {
            return false;
        }
    }
    return *schemaName == '\0' && *name == '\0';
}

} // namespace

const VHDTTable* FindTable(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const VHDTTable& table : kVHDTTables) {
        if (NameMatches(table.name, name)) {
            return &table;
        }
    }
    return nullptr;
}

uint32_t VHDTRowLimit(const VHDTTable& table)
{
    const size_t index = static_cast<size_t>(&table - kVHDTTables);
    return index < kVHDTTableCount ? kVHDTRowLimits[index] : 0;
}
