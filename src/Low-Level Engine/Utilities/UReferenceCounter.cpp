/*
 * Counts references to an object and deletes it when the last is given up. The labelled forms also
 * tally by unique id, object and label in a shared registry, which the leak report walks. Plain
 * calls change only the count, so the report prints both figures.
 */
#include "UReferenceCounter.h"

#include "FSFileSpec.h"

UReferenceCounter::DebugRegistry UReferenceCounter::sReferenceDebugInfo;

void UReferenceCounter::Dereference()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call gave up the last
    // reference.
    if (mReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

void UReferenceCounter::Reference(unsigned long uniqueId, const char* label)
{
    // operator[] creates missing levels and starts a new label at 0, so the first call records 1.
    ++sReferenceDebugInfo[uniqueId][this][label];
    Reference();
}

void UReferenceCounter::Dereference(unsigned long uniqueId, const char* label)
{
    // The registry step comes first because Dereference may delete the object, whose address is
    // the key looked up.
    DereferenceWithoutDecrementingCount(uniqueId, label);
    Dereference();
}

void UReferenceCounter::DereferenceWithoutDecrementingCount(unsigned long uniqueId,
                                                            const char* label)
{
    // find, unlike operator[], adds nothing for an id that was never recorded.
    const DebugRegistry::iterator id = sReferenceDebugInfo.find(uniqueId);
    if (id == sReferenceDebugInfo.end()) {
        return;
    }
    const ObjectLabels::iterator object = id->second.find(this);
    if (object == id->second.end()) {
        return;
    }
    const LabelCounts::iterator entry = object->second.find(label);
    if (entry == object->second.end()) {
        return;
    }
    // Emptied levels are erased from the inside out, so the report lists no object or id without
    // labels.
    if (--entry->second == 0) {
        object->second.erase(entry);
    }
    if (object->second.empty()) {
        id->second.erase(object);
    }
    if (id->second.empty()) {
        sReferenceDebugInfo.erase(id);
    }
}

void* UReferenceCounter::GetBucketMap(unsigned long /*uniqueId*/)
{
    return nullptr;
}

void UReferenceCounter::DumpAllLeakedReferences(FSFileSpec& file)
{
    if (file.mStream != nullptr) {
        DumpAllLeakedReferences(file.mStream);
    }
}

void UReferenceCounter::DumpAllLeakedReferences(std::FILE* stream)
{
    std::fprintf(stream, "REFERENCE COUNTED MEMORY LEAKS\n\n");
    for (const DebugRegistry::value_type& id : sReferenceDebugInfo) {
        std::fprintf(stream, "The following Unique ID %ld Has Memory Leaks:\n",
                     static_cast<long>(id.first));
        for (const ObjectLabels::value_type& object : id.second) {
            std::fprintf(stream, "\tThe following Pointer Address %p Has Memory Leaks:\n",
                         static_cast<const void*>(object.first));
            for (const LabelCounts::value_type& label : object.second) {
                std::fprintf(stream,
                             "\t\tThe following %s with a count of %ld (Real reference count of "
                             "%ld)is a memory leak.\n",
                             label.first != nullptr ? label.first : "",
                             static_cast<long>(label.second),
                             static_cast<long>(object.first->GetReferenceCount()));
            }
        }
    }
}
