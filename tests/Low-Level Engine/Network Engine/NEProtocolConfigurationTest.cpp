/*
 * Checks that a protocol configuration keeps its parameters through copying, saving and loading,
 * and that it refuses wrong or damaged input. Sample builds the configuration most tests share,
 * with one discrete and one free text parameter. Saving leaves the file position behind the data,
 * so a test rewinds the file before it loads.
 */
#include "NEProtocolConfiguration.h"

#include <gtest/gtest.h>

#include <memory>

#include "FSMemoryFile.h"

namespace {

NEProtocolConfiguration Sample()
{
    // The count comes first and the protocol type second: two parameters, type 1.
    NEProtocolConfiguration configuration(2, 1);
    configuration.SetParameterName(0, "Adapter");
    const UString names[3] = {"First", "Second", "Third"};
    // Has to come before the value is set, as a parameter that is not discrete refuses one. Three
    // names allow the values 0 to 2.
    configuration.SetParameterToDiscrete(0, 3, names);
    configuration.SetParameterDiscreteValue(0, 2);
    configuration.SetParameterName(1, "Address");
    configuration.SetParameterValue(1, "10.0.0.1");
    // Copies explicitly, so what the tests receive is a copy whose original is already gone.
    return NEProtocolConfiguration(configuration);
}

unsigned long Length(FSMemoryFile& file)
{
    unsigned long length = 0;
    file.GetLength(length);
    return length;
}

} // namespace

TEST(NEProtocolConfigurationTest, AnEmptyConfigurationSavesAsTypeAndCount)
{
    const NEProtocolConfiguration configuration(0, 1);
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(configuration.Save(file), keseOK);
    // Four bytes of type and four of count, with nothing after them.
    EXPECT_EQ(Length(file), 8u);
}

TEST(NEProtocolConfigurationTest, ParametersSurviveASaveAndLoad)
{
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(Sample().Save(file), keseOK);
    ASSERT_EQ(file.SetPosition(0, kfsoStart, false), keseOK);
    NEProtocolConfiguration loaded;
    ASSERT_EQ(loaded.Load(file), keseOK);
    EXPECT_EQ(loaded.GetProtocolType(), 1u);
    ASSERT_EQ(loaded.GetParameterCount(), 2u);
    UString text;
    bool discrete = false;
    unsigned long value = 0;
    EXPECT_EQ(loaded.GetParameterName(0, text), keseOK);
    EXPECT_STREQ(text.GetText(), "Adapter");
    EXPECT_EQ(loaded.IsParameterDiscrete(0, discrete), keseOK);
    EXPECT_TRUE(discrete);
    EXPECT_EQ(loaded.GetParameterDiscreteValue(0, value), keseOK);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(loaded.GetParameterDiscreteValueCount(0, value), keseOK);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(loaded.GetParameterDiscreteValueName(0, 1, text), keseOK);
    EXPECT_STREQ(text.GetText(), "Second");
    EXPECT_EQ(loaded.GetParameterValue(1, text), keseOK);
    EXPECT_STREQ(text.GetText(), "10.0.0.1");
}

TEST(NEProtocolConfigurationTest, WrongKindsAndIndexesAreRefusedAndChangeNothing)
{
    NEProtocolConfiguration configuration = Sample();
    UString text;
    unsigned long value = 0;
    // With three names, 3 is the first value out of range, and the refusal leaves the old value 2
    // in place.
    EXPECT_EQ(configuration.SetParameterDiscreteValue(0, 3), keseOutOfRange);
    EXPECT_EQ(configuration.GetParameterDiscreteValue(0, value), keseOK);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(configuration.GetParameterValue(0, text), keseBadData);
    EXPECT_EQ(configuration.GetParameterDiscreteValue(1, value), keseBadData);
    EXPECT_EQ(configuration.SetParameterDiscreteValue(1, 0), keseBadData);
    // As a name index, 3 gives keseBadData, while the same number as a value gave keseOutOfRange.
    // A parameter index past the end is keseOutOfRange as well.
    EXPECT_EQ(configuration.GetParameterDiscreteValueName(0, 3, text), keseBadData);
    EXPECT_EQ(configuration.GetParameterName(2, text), keseOutOfRange);
    // Once the parameter is arbitrary, its discrete value can no longer be read.
    EXPECT_EQ(configuration.SetParameterToArbitrary(0), keseOK);
    EXPECT_EQ(configuration.GetParameterDiscreteValue(0, value), keseBadData);
}

TEST(NEProtocolConfigurationTest, ACopyOutlivesItsOriginal)
{
    // Kept on the heap so that it can be destroyed before the copy is read; the copy must own its
    // names.
    std::unique_ptr<NEProtocolConfiguration> original(new NEProtocolConfiguration(Sample()));
    const NEProtocolConfiguration copy(*original);
    original.reset();
    UString text;
    EXPECT_EQ(copy.GetParameterDiscreteValueName(0, 2, text), keseOK);
    EXPECT_STREQ(text.GetText(), "Third");
}

TEST(NEProtocolConfigurationTest, ADamagedFileIsRefusedAndTheFileRewound)
{
    struct Case
    {
        const char* what;
        // The whole content of the file, ending before it holds all that it announces.
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {"a count far beyond the bytes", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0}},
        {"a cut parameter", {1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 'a', 'b'}},
        {"a cut header", {1, 0, 0}},
    };
    for (const Case& c : cases) {
        FSMemoryFile file(64, true, 1);
        unsigned long written = 0;
        file.Write(c.bytes.data(), static_cast<unsigned long>(c.bytes.size()), written);
        file.SetPosition(0, kfsoStart, false);
        // Starts with a parameter and another type, so Load meets a configuration that is already
        // in use.
        NEProtocolConfiguration loaded(1, 7);
        EXPECT_EQ(loaded.Load(file), keseBadData) << c.what;
        // GetPosition has to replace the 99, or the check for 0 fails.
        unsigned long position = 99;
        file.GetPosition(position);
        EXPECT_EQ(position, 0u) << c.what;
    }
}
