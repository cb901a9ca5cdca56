/*
 * Resolves a table name to a file spec that holds the table's binary image, whichever form the
 * table is stored in. Table readers enter through VHDbFindFile, which asks the installed mod
 * finder first and falls back to VHDbFindBaseFile; VHDbReadBaseFile enters below the finder, so it
 * sees the table without mod changes. Compiled text and .dat files both come back as file specs,
 * so a reader needs no second path. The mod functions at the end test where a table exists and run
 * the readers registered by mod modules.
 */
#include "VHDbFindFile.h"

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "PlatMessage.h"
#include "PlatText.h"
#include "UString.h"
#include "VHDataText.h"

#include <cstring>
#include <string>

VHDbModTableFinder gVHDbModTableFinder = nullptr;

namespace {

constexpr unsigned long kReadMode = 1;
constexpr unsigned long kMemoryFileStep = 1000;

bool EndsWithDat(const std::string& base)
{
    // Five characters is the shortest name with a stem: "a.dat" goes on to the comparison, while a
    // bare ".dat" is refused because its stem would be empty.
    if (base.size() < 5) {
        return false;
    }
    return PlatStrICmp(base.c_str() + base.size() - 4, ".dat") == 0;
}

// Opens, reads whole and closes `file`; true when every step succeeded and all bytes were read.
bool ReadWhole(FSFileSpec& file, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (file.Open(kReadMode) != keseOK) {
        return false;
    }
    unsigned long length = 0;
    bool ok = file.GetLength(length) == keseOK;
    // An empty file succeeds without a Read call and leaves `bytes` empty.
    if (ok && length > 0) {
        bytes.resize(length);
        unsigned long count = 0;
        ok = file.Read(bytes.data(), length, count) == keseOK && count == length;
    }
    // Close stands first in the condition so that it runs even after a failed length or read; a
    // failed close also fails the whole read.
    ok = file.Close() == keseOK && ok;
    return ok;
}

// A new memory file that adopts a copy of `image` (at least one byte is allocated).
FSFileSpec* NewMemoryFile(const std::vector<uint8_t>& image)
{
    // The bytes go to their own heap block because the caller's vector is destroyed on return
    // while the file spec lives on.
    unsigned char* block = new unsigned char[image.empty() ? 1 : image.size()];
    if (!image.empty()) {
        std::memcpy(block, image.data(), image.size());
    }
    return new FSMemoryFile(block, static_cast<unsigned long>(image.size()), kMemoryFileStep, true);
}

ESResult ReportBrokenTable(const std::string& message, FSFileSpec*& file)
{
    PlatMessageShow("Varnhold: db text table", message.c_str(), kPlatMessageError);
    ESVerify(__FILE__, __LINE__, message.c_str());
    file = nullptr; // only reached while another verification is being reported
    return keseBadData;
}

ESResult FindChangedOrBase(FSPath* path, const UString& name, FSFileSpec*& file)
{
    if (gVHDbModTableFinder != nullptr && gVHDbModTableFinder(name, file)) {
        return keseOK;
    }
    return VHDbFindBaseFile(path, name, file);
}

} // namespace

ESResult VHDbFindFile(FSPath* path, const UString& name, FSFileSpec*& file)
{
    return FindChangedOrBase(path, name, file);
}

ESResult VHDbFindBaseFile(FSPath* path, const UString& name, FSFileSpec*& file)
{
    const std::string full = name.GetText() != nullptr ? name.GetText() : "";
    // Either kind of slash separates. "DB\dbuiabc.dat" gives the folder "DB\", the base
    // "dbuiabc.dat" and the stem "dbuiabc"; the folder is put back in front of the text name.
    const size_t separator = full.find_last_of("\\/");
    const std::string folder =
        separator == std::string::npos ? std::string() : full.substr(0, separator + 1);
    const std::string base = separator == std::string::npos ? full : full.substr(separator + 1);
    if (!EndsWithDat(base)) {
        return path->FindFile(name, file);
    }
    const std::string stem = base.substr(0, base.size() - 4);
    const char* extension = VHDataText::TextExtension(stem.c_str());
    if (extension == nullptr) {
        return path->FindFile(name, file);
    }
    const std::string textName = folder + stem + extension;
    FSFileSpec* textFile = nullptr;
    // A missing text form is no error: the lookup falls back to the .dat under the name first
    // asked for.
    if (path->FindFile(UString(textName.c_str()), textFile) != keseOK || textFile == nullptr) {
        return path->FindFile(name, file);
    }
    std::vector<uint8_t> text;
    const bool read = ReadWhole(*textFile, text);
    // Deleted before the outcome is tested, so a failed read does not leak the file spec.
    delete textFile;
    if (!read) {
        // A text form that exists but is broken never falls back to the .dat, which could hide the
        // mistake behind different data.
        return ReportBrokenTable(textName + ": cannot be read", file);
    }
    std::vector<uint8_t> image;
    std::string error;
    if (!VHDataText::Compile(stem.c_str(), reinterpret_cast<const char*>(text.data()), text.size(),
                             image, error)) {
        return ReportBrokenTable(textName + ": " + error, file);
    }
    file = NewMemoryFile(image);
    return keseOK;
}

bool VHDbReadBaseFile(FSPath* path, const UString& name, std::vector<uint8_t>& bytes)
{
    FSFileSpec* file = nullptr;
    if (VHDbFindBaseFile(path, name, file) != keseOK || file == nullptr) {
        return false;
    }
    const bool read = ReadWhole(*file, bytes);
    delete file;
    return read;
}

bool VHDbHasModTable(FSPath* path, const std::vector<UString>& modRoots, const char* name)
{
    FSPath* modPath = new FSPath();
    for (const UString& root : modRoots) {
        const UString data = root + "Data\\";
        if (PlatPathGetAttributes(data.GetText()) != 0xFFFFFFFFu) {
            modPath->AddDirectory(FSFileSpec(data), false);
        }
    }
    const UString table(name);
    bool found = modPath->FindFile(table) == keseOK;
    // The path object is released through its reference count, not with delete.
    modPath->Dereference();
    if (!found) {
        found = path->FindFile(table) == keseOK;
    }
    return found;
}

void VHDbLoadModTables(FSPath* path, const VHDbModTableReader* head)
{
    std::vector<const VHDbModTableReader*> registered;
    for (const VHDbModTableReader* entry = head; entry != nullptr; entry = entry->next) {
        if (entry->tableName != nullptr) {
            // The list runs from the latest registration to the first, so inserting at the front
            // restores registration order.
            registered.insert(registered.begin(), entry);
        }
    }
    std::vector<const VHDbModTableReader*> readers;
    for (const VHDbModTableReader* entry : registered) {
        bool replaced = false;
        // A later reader takes over the slot of an earlier one for the same table, compared
        // without regard to case. Registrations A1, B1, A2 therefore end as A2, B1: A keeps its
        // first place but is read by its last reader.
        for (const VHDbModTableReader*& kept : readers) {
            if (PlatStrICmp(kept->tableName, entry->tableName) == 0) {
                kept = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            readers.push_back(entry);
        }
    }
    for (const VHDbModTableReader* entry : readers) {
        const std::string table = entry->tableName;
        FSFileSpec* file = nullptr;
        if (FindChangedOrBase(path, UString(entry->tableName), file) != keseOK || file == nullptr) {
            const std::string message = table + ": a running mod's table" + ", not found";
            ESVerify(__FILE__, __LINE__, message.c_str());
            // Should ESVerify return, the loop skips this table and still runs the remaining
            // readers.
            continue;
        }
        if (entry->read(file) != keseOK) {
            const std::string message = table + ": a running mod's table" + ", not read";
            ESVerify(__FILE__, __LINE__, message.c_str());
        }
        delete file;
    }
}
