// A resource collection that can be changed and saved: entries are added, renamed, given new ids
// or texts and deleted in memory; SaveAs writes the whole collection, with a C header of the
// entries' names and ids beside it when names or ids changed, and reads it back. A save goes
// through temporary files that replace the targets only once everything is written, so a failed
// save leaves the old files and the collection as they were.
#pragma once

#include "ResourceCollection.h"

#include "FileWriter.h"

namespace QORAPI {

class ResourceCollectionWriter : public ResourceCollection
{
public:
    ResourceCollectionWriter();
    ~ResourceCollectionWriter() override;

    // Always true: a file that does not exist yet opens as an empty collection under its name.
    bool Open(const GUIString& fileName) override;
    using ResourceCollection::Open;
    // Deletes the file first (read-only ones too).
    bool OpenNew(const GUIString& fileName);
    void Close() override;

    bool Save() { return SaveAs(mFileName); }
    // False, with the reason in the last error, when anything could not be written; the old file,
    // the header and every entry and change then stay as they were.
    bool SaveAs(const GUIString& target);

    bool IsModified() const;
    bool IsHeaderModified() const { return mNamesChanged || mDeleted || mIdsChanged || mAdded; }
    int GetNextFreeId();

    // Null when the name is taken (in any case): that entry becomes the conflicting one.
    ResourceEntry* AddResource(ResourceType type, const GUIString& name, const GUIString& text,
                               const ByteBuffer* data);
    bool UpdateResource(ResourceEntry* entry);
    bool ModifyResource(ResourceEntry* entry, const GUIString& text);
    bool ModifyResourceId(ResourceEntry* entry, int id);
    bool RenameResource(ResourceEntry* entry, const GUIString& name);
    bool DeleteResource(ResourceEntry* entry);

    // The header beside the collection: its folder, its name up to the last '.', "QRK.h".
    GUIString GetHeaderFileName() const;
    // One line per entry, deleted ones included: type label, id, name, text.
    bool ExportToCFG(const GUIString& fileName);

    const GUIString& GetLastError() const { return mLastError; }
    ResourceEntry* GetConflictingEntry() const { return mConflicting.get(); }
    void SetUnescapeStrings(const bool on) { mUnescapeStrings = on; }

private:
    // The live entries in ascending id order with the data of each written after the header;
    // the table offset is filled in last.
    void WriteResources();
    void WriteTableOfContents(int count);
    void WriteResourceCollectionResource(const ResourceEntry& entry);
    void WriteFileResource(const ResourceEntry& entry);
    void WriteAsciiString(const GUIString& text);
    void WriteWideString(const GUIString& text);
    // The header's text; its guard is the header file's base name.
    std::string HeaderText() const;
    void InStringFilter(ResourceEntry& entry) const;

    int32_t mIdCounter = 0;
    GUIString mLastError;
    FileWriter mWriter;
    SmartPtr<ResourceEntry> mConflicting;
    bool mNamesChanged = false;
    bool mDeleted = false;
    bool mIdsChanged = false;
    bool mAdded = false;
    bool mUnescapeStrings = false;
};

} // namespace QORAPI
