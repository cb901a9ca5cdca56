#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>

class FSFileSpec;

// Base of every reference-counted engine object. The creator holds the first reference; whoever
// keeps a pointer takes another; the last release deletes the object through its virtual
// destructor. The count is atomic, so references may be taken and released on several threads at
// once (network messages pass between the communication threads); the last release acquires every
// other thread's writes to the object before deleting it.
//
// The debugging forms of Reference and Dereference also record (unique id, object, label) in a
// registry, from which a leak report lists the references never released.
class UReferenceCounter
{
public:
    UReferenceCounter() = default;
    UReferenceCounter(const UReferenceCounter&) : mReferenceCount(1) {}
    UReferenceCounter& operator=(const UReferenceCounter&) { return *this; }
    virtual ~UReferenceCounter() = default;

    void Reference() { mReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when the count reaches 0.
    void Dereference();

    void Reference(unsigned long uniqueId, const char* label);
    void Dereference(unsigned long uniqueId, const char* label);
    // The registry step of the debugging Dereference only; the count is unchanged.
    void DereferenceWithoutDecrementingCount(unsigned long uniqueId, const char* label);

    std::int64_t GetReferenceCount() const { return mReferenceCount.load(); }

    // An empty hook kept for callers: always null.
    static void* GetBucketMap(unsigned long uniqueId);

    // The leak report, to the open text stream of the file (mStream) or to a stream.
    static void DumpAllLeakedReferences(FSFileSpec& file);
    static void DumpAllLeakedReferences(std::FILE* stream);

    // Labels are told apart by identity (the pointer), not by content.
    typedef std::map<const char*, std::uint64_t> LabelCounts;
    typedef std::map<const UReferenceCounter*, LabelCounts> ObjectLabels;
    typedef std::map<std::uint64_t, ObjectLabels> DebugRegistry;
    static DebugRegistry sReferenceDebugInfo;

protected:
    std::atomic<std::int64_t> mReferenceCount{1};
};
