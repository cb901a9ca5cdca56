#pragma once

#include "ESResult.h"
#include "FSFileSpec.h"
#include "UString.h"

// The directory of linked-in plug-ins: the network protocol, the sound mixer, the random-map
// generator and the display back end. Each plug-in is a record with a null-terminated table of
// named entry points; a subsystem finds the plug-ins of its four-character type with GetModule and
// binds the entries it needs by name with FindEntry. Subsystems call plug-ins only through the
// pointers they bound.

// A plug-in entry as stored in the tables; cast it back to its own function type before calling.
typedef void (*PIMFunction)();

// The three standard entries every table begins with, in this order.
typedef const UString& (*PIMGetNameFunction)(); // "PIMGetName": the display name
typedef unsigned long (*PIMGetTypeFunction)();  // "PIMGetType": the four-character type
typedef bool (*PIMIsValidFunction)();           // "PIMIsValid": whether the plug-in can work here

struct PIMEntry
{
    const char* mName; // null ends the table
    PIMFunction mFunction;
};

struct PIMPlugin
{
    const char* mName; // file-style name, informational
    const PIMEntry* mEntries;
};

// The types: four characters, the first in the most significant byte.
constexpr unsigned long kPIMTypeNetwork = 0x6E74776B;    // 'ntwk'
constexpr unsigned long kPIMTypeMixer = 0x20736E64;      // ' snd'
constexpr unsigned long kPIMTypeRandomMap = 0x726D6170;  // 'rmap'
constexpr unsigned long kPIMTypeRasterizer = 0x72617374; // 'rast'

constexpr unsigned long kPIMPluginCount = 4;

// Registers PIMShutdown; keseOK.
ESResult PIMInitialize();
void PIMShutdown(bool normalEnd);

class PIMModule
{
public:
    PIMModule(const PIMPlugin* plugin, PIMGetNameFunction getName, PIMGetTypeFunction getType,
              PIMIsValidFunction isValid);

    // The next plug-in of type sType, from the first record when restart is set: keseOK with a new
    // module that the caller deletes, or keseNoMore with module null. The validity test is not run.
    // A search is process-wide state: run it to its end on one thread before another begins.
    static ESResult GetModule(bool restart, PIMModule*& module);
    // The function of the first entry named exactly name (case counts), or null.
    static PIMFunction FindEntry(const PIMPlugin* plugin, const char* name);
    // The record at a position of the directory (0 to 3), or null.
    static const PIMPlugin* GetPlugin(unsigned long position);
    // A subsystem above the core hands in its real plug-in record, which takes the place of the
    // record of the same type (the stand-in): keseOK, with the record it replaced in replaced when
    // asked; keseNotFound when the record has no type entry or no record of its type is listed.
    // Called during single-threaded start-up, before the subsystem's search.
    static ESResult RegisterPlugin(const PIMPlugin* plugin, const PIMPlugin** replaced = nullptr);
    // The folder in which the caller's plug-ins would lie; callers set it before a search, the
    // linked-in directory does not read it. Made on first use, after the file system's statics.
    static FSFileSpec& GetDirectory();

    const UString& GetName() const { return mGetName(); }
    unsigned long GetType() const { return mGetType(); }
    bool IsValid() const { return mIsValid(); }
    PIMGetNameFunction GetNameFunction() const { return mGetName; }
    PIMGetTypeFunction GetTypeFunction() const { return mGetType; }
    PIMIsValidFunction GetIsValidFunction() const { return mIsValid; }
    const PIMPlugin* GetPluginRecord() const { return mPlugin; }

    static unsigned long sType; // the type being searched for
    static unsigned long sNext; // position of the next record to examine

private:
    PIMGetNameFunction mGetName;
    PIMGetTypeFunction mGetType;
    PIMIsValidFunction mIsValid;
    const PIMPlugin* mPlugin;
};
