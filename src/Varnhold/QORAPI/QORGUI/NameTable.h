// Word tables of the layout keys: a name and its value per row, looked up with letter case.
#pragma once

#include <cstddef>
#include <string>

namespace QORAPI {

template <class Value>
struct NamedValue
{
    const char* mName;
    Value mValue;
};

// The value named, into value; false (value untouched) for a name not in the table.
template <class Value, size_t N>
bool LookUpName(const NamedValue<Value> (&table)[N], const std::string& name, Value& value)
{
    for (const NamedValue<Value>& row : table) {
        if (name == row.mName) {
            value = row.mValue;
            return true;
        }
    }
    return false;
}

} // namespace QORAPI
