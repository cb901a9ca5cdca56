// A database table image opened for mods: the first input byte picks the table of the schema, the
// rest is the image. An image that loads saves back byte for byte; every field of the first rows
// reads without leaving the record and takes its value back or refuses it unchanged; rows added, blanked and regrouped save as an image that loads
// again.
#include "VHDTSchema.h"
#include "VHModTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const VHDTTable& spec = kVHDTTables[data[0] % kVHDTTableCount];
    const std::vector<uint8_t> image(data + 1, data + size);
    VHModTable table;
    std::string refusal;
    if (!table.Load(spec, image, refusal))
        return table.mRows.empty() ? 0 : (std::abort(), 0);
    std::vector<uint8_t> saved;
    table.Save(saved);
    if (saved != image)
        std::abort();
    const size_t rows = table.mRows.size() < 4 ? table.mRows.size() : 4;
    for (size_t row = 0; row < rows; ++row) {
        table.GetRowName(row);
        for (const std::string& name : table.mFieldNames) {
            const long count = table.GetFieldCount(row, name);
            for (long index = 0; index < count && index < 64; ++index) {
                VHModValue value;
                if (!table.Get(row, name, index, value, refusal))
                    std::abort();
                // Writing the value back is taken, or refused with the row left as it was (a
                // yes/no byte that holds more than 1 is read but not written).
                const VHModTable::Row before = table.mRows[row];
                if (value.mKind == VHModValue::kNumber &&
                    !table.Set(row, name, index, value, refusal) &&
                    (table.mRows[row].mBytes != before.mBytes ||
                     table.mRows[row].mList != before.mList))
                    std::abort();
            }
        }
    }
    table.FindRow("#0");
    if (!table.mRows.empty()) {
        table.AddRow(0, -1);
        table.RemoveRow(table.mRows.size() - 1);
        table.FindFreeTechnologyID(0);
    }
    table.Save(saved);
    VHModTable back;
    if (!back.Load(spec, saved, refusal) || back.mRows.size() != table.mRows.size())
        std::abort();
    return 0;
}
