/*
 * Finds a table file through a replaceable finder and reads its records into one flat byte vector.
 * UILoadTableImage ties the steps together: it asks the finder for a file, passes it to
 * UIReadTableImage and deletes it. The finder is a single pointer shared by all callers, so a
 * replacement must be installed before the tables are loaded. Failures to find or read a table
 * leave a message in the caller's error string and are reported as well.
 */
#include "UITableFile.h"

#include <string>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSFile.h"
#include "FSPath.h"

namespace {

// A file spec left by a failed search is deleted here, so the caller owns one only on keseOK.
ESResult FindBinaryFile(FSPath* const path, const UString& name, FSFileSpec*& file)
{
    file = nullptr;
    if (path == nullptr)
        return keseNotFound;
    const ESResult result = path->FindFile(name, file);
    if (result != keseOK) {
        delete file;
        file = nullptr;
    }
    return result;
}

UITableFinder sFinder = &FindBinaryFile;

constexpr unsigned long kCountBytes = 4;

// Returns keseBadData for the format faults; callers with a more exact result ignore it and return
// their own.
ESResult Refuse(const std::string& message, UString& error)
{
    error = UString(message.c_str());
    UIReportTableFault(message);
    return keseBadData;
}

} // namespace

void UIReportTableFault(const std::string& message)
{
    ESDebugOut("!%s\n", message.c_str());
    ESReportMessage("%s\n", message.c_str());
}

void UISetTableFinder(const UITableFinder finder)
{
    sFinder = finder != nullptr ? finder : &FindBinaryFile;
}

ESResult UIFindTableFile(FSPath* const path, const UString& name, FSFileSpec*& file)
{
    file = nullptr;
    const ESResult result = sFinder(path, name, file);
    // A finder that reports success without a file is treated as not found, so callers may use the
    // file whenever they get keseOK.
    if (result == keseOK && file == nullptr)
        return keseNotFound;
    return result;
}

ESResult UIReadTableImage(FSFileSpec& file, const char* const name, const unsigned long recordSize,
                          std::vector<uint8_t>& records, UString& error)
{
    records.clear();
    error = UString("");
    // Guards the division by recordSize below; error stays empty in this case.
    if (recordSize == 0)
        return keseBadData;
    const std::string table = name != nullptr ? name : "an interface table";
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK) {
        Refuse(table + ": the file cannot be opened", error);
        return result;
    }
    unsigned long length = 0;
    const bool knowsLength = file.GetLength(length) == keseOK;
    unsigned int count = 0;
    // When the length is unknown, only the reads themselves reveal a file that is too short.
    if ((knowsLength && length < kCountBytes) || file.Read(count) != keseOK) {
        file.Close();
        return Refuse(table + ": the file is too short to hold its record count", error);
    }
    // Dividing avoids the overflow that count * recordSize could have. With 100 bytes and records
    // of 32, 96 / 32 = 3, so a count of 4 is refused; spare bytes at the end are accepted.
    if (knowsLength && count > (length - kCountBytes) / recordSize) {
        file.Close();
        return Refuse(table + ": its record count " + std::to_string(count) + " is more than its " +
                          std::to_string(length) + " bytes hold in records of " +
                          std::to_string(recordSize) + " bytes",
                      error);
    }
    // One buffer serves all the records, and the result grows only by what was really read, so a
    // wild count in a file of unknown length reserves no memory ahead.
    std::vector<uint8_t> record(recordSize);
    result = keseOK;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned long read = 0;
        if (file.Read(record.data(), recordSize, read) != keseOK || read != recordSize) {
            result = Refuse(table + ": record " + std::to_string(i) + " of " +
                                std::to_string(count) + " cannot be read",
                            error);
            break;
        }
        records.insert(records.end(), record.begin(), record.end());
    }
    file.Close();
    return result;
}

ESResult UILoadTableImage(FSPath* const path, const char* const name,
                          const unsigned long recordSize, std::vector<uint8_t>& records,
                          UString& error)
{
    records.clear();
    FSFileSpec* file = nullptr;
    const ESResult found = UIFindTableFile(path, UString(name), file);
    if (found != keseOK) {
        Refuse(std::string(name) + ": not found", error);
        // The finder's own result is passed on, not the keseBadData from Refuse.
        return found;
    }
    const ESResult result = UIReadTableImage(*file, name, recordSize, records, error);
    delete file;
    return result;
}
