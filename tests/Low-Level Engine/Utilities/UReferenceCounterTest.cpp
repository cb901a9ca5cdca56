/*
 * Tests the reference count, which starts at 1 and destroys the object at 0, together with the
 * optional leak registry. The forms of Reference and Dereference that take an ID and a label also
 * keep a static record by ID, object and label, which DumpAllLeakedReferences prints. That
 * registry is shared by the whole process, so each test must balance its labelled references or
 * the empty-registry test can fail.
 */
#include "UReferenceCounter.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class Counted : public UReferenceCounter
{
public:
    explicit Counted(bool& destroyed) : mDestroyed(destroyed) {}
    ~Counted() override { mDestroyed = true; }

private:
    // The flag lives outside the object so that it can be read after the object is gone; it must
    // outlive the object.
    bool& mDestroyed;
};

std::string Report()
{
    std::FILE* const stream = std::tmpfile();
    UReferenceCounter::DumpAllLeakedReferences(stream);
    // After the dump, the stream position is the length of the report, so it sizes the buffer. The
    // rewind is also required by C between writing and reading one stream.
    std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    const std::size_t read = std::fread(text.data(), 1, text.size(), stream);
    text.resize(read);
    std::fclose(stream);
    return text;
}

// Labels are told apart by address, so these tests pass the same pointers each time instead of
// repeating the literals.
const char* const kOwner = "owner";
const char* const kCache = "cache";

} // namespace

TEST(UReferenceCounterTest, LastReleaseDestroys)
{
    bool destroyed = false;
    Counted* const object = new Counted(destroyed);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    object->Reference();
    object->Dereference();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    object->Dereference();
    EXPECT_TRUE(destroyed);
}

TEST(UReferenceCounterTest, EmptyRegistryReportIsTheHeadingAndABlankLine)
{
    EXPECT_TRUE(UReferenceCounter::sReferenceDebugInfo.empty());
    EXPECT_EQ(Report(), "REFERENCE COUNTED MEMORY LEAKS\n\n");
    EXPECT_EQ(UReferenceCounter::GetBucketMap(1), nullptr);
}

TEST(UReferenceCounterTest, DebuggingFormsRecordAndListLeaks)
{
    bool destroyed = false;
    Counted* const object = new Counted(destroyed);
    object->Reference(7, kOwner);
    object->Reference(7, kOwner);
    object->Reference(7, kCache);
    EXPECT_EQ(object->GetReferenceCount(), 4);

    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(object));
    const std::string report = Report();
    // The real count of 4 is the initial reference plus three labelled ones. Labels are listed in
    // address order, which the linker decides, so both orders are accepted; std::less orders
    // unrelated pointers reliably where < need not.
    EXPECT_EQ(report, std::string("REFERENCE COUNTED MEMORY LEAKS\n\n") +
                          "The following Unique ID 7 Has Memory Leaks:\n"
                          "\tThe following Pointer Address " +
                          address + " Has Memory Leaks:\n" +
                          (std::less<const char*>()(kOwner, kCache)
                               ? "\t\tThe following owner with a count of 2 (Real reference count "
                                 "of 4)is a memory leak.\n"
                                 "\t\tThe following cache with a count of 1 (Real reference count "
                                 "of 4)is a memory leak.\n"
                               : "\t\tThe following cache with a count of 1 (Real reference count "
                                 "of 4)is a memory leak.\n"
                                 "\t\tThe following owner with a count of 2 (Real reference count "
                                 "of 4)is a memory leak.\n"));

    // Removes only the record for the cache label. The count then runs 4, 3, 2 through the two
    // owner releases, 1 after the unrecorded ID, and 0 at the last call.
    object->DereferenceWithoutDecrementingCount(7, kCache);
    EXPECT_EQ(object->GetReferenceCount(), 4);
    object->Dereference(7, kOwner);
    object->Dereference(7, kOwner);
    EXPECT_TRUE(UReferenceCounter::sReferenceDebugInfo.empty()); // emptied entries are removed
    EXPECT_EQ(object->GetReferenceCount(), 2);
    object->Dereference(8, kOwner); // never recorded: only the count changes
    EXPECT_FALSE(destroyed);
    object->Dereference();
    EXPECT_TRUE(destroyed);
}

TEST(UReferenceCounterTest, LabelsAreToldApartByIdentity)
{
    bool destroyed = false;
    Counted* const object = new Counted(destroyed);
    // Two arrays are sure to have different addresses, whereas equal string literals may share
    // one.
    char first[] = "label";
    char second[] = "label";
    object->Reference(1, first);
    object->Reference(1, second);
    EXPECT_EQ(UReferenceCounter::sReferenceDebugInfo[1][object].size(), 2u);
    object->Dereference(1, first);
    object->Dereference(1, second);
    EXPECT_TRUE(UReferenceCounter::sReferenceDebugInfo.empty());
    object->Dereference();
    EXPECT_TRUE(destroyed);
}
