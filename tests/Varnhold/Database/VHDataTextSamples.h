// Large text forms of two tables, every field given in every row: the compile benchmark's inputs and
// the test that pins the compiler's images of them.
#pragma once

#include "VHDTSchema.h"

#include <string>

namespace VHDataTextSamples {

// A value of the field's type, varied by row.
inline std::string Value(const VHDTField& field, const int row)
{
    switch (field.type) {
    case kVHDTText: return "Name " + std::to_string(row);
    case kVHDTFlag: return row % 2 ? "true" : "0";
    case kVHDTF32:
    case kVHDTF32Pair: return std::to_string(row % 97) + ".25";
    case kVHDTU32: return std::to_string(row * 7);
    default: return std::to_string(row % 1000 - 500);
    }
}

// A dbobjects.yaml that gives every field of every row.
inline std::string UnitClassYaml(const int rows)
{
    const VHDTStruct& record = *FindTable("dbobjects")->record;
    std::string text = "vhdata: dbobjects\nformat: 2\nrecords:\n";
    for (int row = 0; row < rows; ++row) {
        for (uint64_t f = 0; f < record.fieldCount; ++f) {
            const VHDTField& field = record.fields[f];
            text += f == 0 ? "- " : "  ";
            text += field.name;
            text += ": ";
            if (field.type != kVHDTText && field.count > 1) {
                text += "[1, 2, 3, 4, 5, 6, 7, " + std::to_string(row) + "]";
            } else if (field.type == kVHDTText) {
                text += '"';
                text += Value(field, row);
                text += '"';
            } else {
                text += Value(field, row);
            }
            text += "\n";
        }
    }
    return text;
}

// A dbgfxeffects.csv with a column for every field.
inline std::string EffectsCsv(const int rows)
{
    const VHDTStruct& record = *FindTable("dbgfxeffects")->record;
    std::string text = "#vhdata dbgfxeffects\n";
    for (uint64_t f = 0; f < record.fieldCount; ++f) {
        text += f == 0 ? "" : ",";
        text += record.fields[f].name;
    }
    text += "\n";
    for (int row = 0; row < rows; ++row) {
        for (uint64_t f = 0; f < record.fieldCount; ++f) {
            text += f == 0 ? "" : ",";
            text += Value(record.fields[f], row);
        }
        text += "\n";
    }
    return text;
}

} // namespace VHDataTextSamples
