// Resource collections: one file (or memory block) bundling numbered, named images, strings,
// binary blocks, colours and fonts. The table of contents is read and checked at the open; an
// entry's data is read and decoded only when it is asked for, and the result stays in the entry.
//
// File form (little-endian, offsets from the start): "QRK", a 32-bit version and the 32-bit
// table offset, then the data blocks back to back; at the table offset a 32-bit entry count and
// the entries: 32-bit id, 16-bit type, 32-bit data offset, the name (16-bit count, one byte per
// character) and the text (16-bit count, 16-bit units). The older form has no magic and no
// version: the table offset is at offset 0. An entry's size is the next entry's data offset (the
// table offset for the last) minus its own.
#pragma once

#include "Font.h"
#include "GUIString.h"
#include "Image.h"
#include "RefCount.h"

#include "ByteBuffer.h"
#include "FileReader.h"

#include <cstdint>
#include <map>
#include <string>

namespace QORAPI {

class Window;

enum ResourceType : int32_t
{
    kResourceNone = -1,
    kResourceImage = 0,
    kResourceString = 1,
    kResourceBinary = 2,
    kResourceColor = 3,
    kResourceFont = 4,
};

enum ResourceState : int32_t
{
    // The data is in the collection's file.
    kResourceStored = 0,
    // The data comes from the in-memory data or else from the file named by the text.
    kResourceChanged = 1,
    kResourceDeleted = 2,
};

class ResourceEntry : public RefCount
{
public:
    ~ResourceEntry() override;

    GUIString mName;
    int32_t mId = 0;
    GUIString mText;
    ResourceType mType = kResourceNone;
    // The native image, byte buffer or font made from the entry; the raw image made on request.
    SmartPtr<RefCount> mDecoded;
    SmartPtr<RefCount> mRawImage;
    ConstSmartPtr<ByteBuffer> mData;
    int32_t mDataOffset = 0;
    int32_t mDataSize = 0;
    int32_t mState = kResourceStored;
};

class ResourceCollection
{
public:
    // Orders names without regard to letter case.
    struct NameLess
    {
        bool operator()(const GUIString& a, const GUIString& b) const
        {
            return a.CompareNoCase(b) < 0;
        }
    };
    using IdIndex = std::map<int32_t, SmartPtr<ResourceEntry>>;
    using NameIndex = std::map<GUIString, SmartPtr<ResourceEntry>, NameLess>;

    ResourceCollection();
    ResourceCollection(const ResourceCollection&) = delete;
    ResourceCollection& operator=(const ResourceCollection&) = delete;
    virtual ~ResourceCollection();

    // False when the file does not open or its table is damaged or cut short; the entries read
    // and checked before the damage stay.
    virtual bool Open(const GUIString& fileName);
    // Reads the caller's block in place; the caller keeps it alive while the collection is open.
    bool Open(const void* data, unsigned long length);
    // Closes the reader and empties both indexes.
    virtual void Close();
    // Closes the reader only: decoded entries stay, the others can no longer be read.
    void CloseFile();
    static int GetLatestVersion() { return 1; }
    // Every entry in ascending id order, then CloseFile when closeFile.
    void DecodeAll(bool closeFile);
    // The entry's decoded object (raw image with raw), made on first request; null when the type
    // differs (unless kResourceNone) or the data does not decode.
    SmartPtr<RefCount> DecodeResource(ResourceEntry* entry, ResourceType type, bool raw);

    ResourceEntry* GetResource(int id, bool decode = false, ResourceType type = kResourceNone);
    // By name in any case; with decode, an entry of any type is decoded.
    ResourceEntry* GetResource(const GUIString& name, bool decode = false,
                               ResourceType type = kResourceNone);
    bool HaveResource(const ResourceEntry* entry) const;
    // Indexes by id and by name, replacing what either index held under the same key.
    void AddEntry(ResourceEntry* entry);
    // Without erase the entry is marked deleted and stays indexed.
    bool RemoveEntry(const ResourceEntry* entry, bool erase);

    virtual SmartPtr<RawImage> GetRawImage(int id);
    virtual SmartPtr<NativeImage> GetImage(int id);
    // "Invalid String" for a missing id.
    virtual GUIString GetString(int id);
    // 0 for a missing id, -1 for a text that is no colour.
    virtual int GetColor(int id);
    // The default font for a missing id; null for an entry that is no font.
    virtual SmartPtr<Font> GetFont(int id);

    // "face, STYLE WORDS, size": false when a part is missing, the face is empty or the size is
    // not above 0.
    static bool ParseFont(const GUIString& text, FontDescriptor& descriptor);
    // The default window's font for the description, else the default font.
    static SmartPtr<Font> DecodeFont(const GUIString& text);
    // Up to 6 hexadecimal digits filling the 24-bit colour from the top ("F80": 0xF80000); -1
    // for an empty text or one with another character among its first 6.
    static int DecodeColor(const GUIString& text);
    // Tab, line feed and backslash written as "\t", "\n" and "\\".
    static GUIString OutStringFilter(const GUIString& text);

    const GUIString& GetFileName() const { return mFileName; }
    int GetVersion() const { return mVersion; }
    bool IsOpen() { return mReader.IsOpen(); }
    const IdIndex& GetEntries() const { return mById; }
    void SetEscapeStrings(const bool on) { mEscapeStrings = on; }

protected:
    bool ReadTableOfContents();
    std::string ReadAsciiString();
    GUIString ReadWideString();
    // The entry's data bytes (at most its size) from where they live now; false when they cannot
    // be read.
    bool ReadEntryData(const ResourceEntry& entry, std::vector<uint8_t>& bytes);

    IdIndex mById;
    NameIndex mByName;
    FileReader mReader;
    GUIString mFileName;
    SmartPtr<Window> mWindow;
    int32_t mVersion = 0;
    bool mEscapeStrings = false;
};

} // namespace QORAPI
