/*
 * Exercises RegKey on top of an ini file whose path comes from the VH_CONFIG variable. A key path
 * becomes the section name "qor." plus its parts joined by dots, and values become lines of that
 * section. The fixture redirects the variable and unloads the store around each test, so no
 * settings carry over. The checks compare result codes: 0 is success, 1 a closed key or missing
 * value, 2 a value that does not convert.
 */
#include "RegKey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlatConfigStore.h"
#include "QORTestFolder.h"

using namespace QORAPI;

namespace {

// Every test writes to a config.ini of its own.
class RegKeyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* const old = std::getenv("VH_CONFIG");
        mHadConfig = old != nullptr;
        // The text is copied before setenv runs, because changing the environment may invalidate
        // the pointer from getenv. mHadConfig keeps an unset variable apart from one set to
        // nothing.
        mOldConfig = old != nullptr ? old : "";
        ::setenv("VH_CONFIG", mFolder.Native("config.ini").c_str(), 1);
        PlatConfigInternal::Unload();
    }
    void TearDown() override
    {
        // Unloading happens while VH_CONFIG still names this test's file, before the old value
        // returns.
        PlatConfigInternal::Unload();
        if (mHadConfig)
            ::setenv("VH_CONFIG", mOldConfig.c_str(), 1);
        else
            ::unsetenv("VH_CONFIG");
    }
    std::string FileText()
    {
        // Reads from disk, so a check on this text proves that SetValue has already written the
        // file.
        std::ifstream file(mFolder.Native("config.ini"));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    QORTest::TestFolder mFolder;
    bool mHadConfig = false;
    std::string mOldConfig;
};

} // namespace

TEST_F(RegKeyTest, SpellingsOfAPathGiveOneSection)
{
    // Either slash separates parts, empty parts are dropped and blanks around a part are trimmed.
    for (const char* path : {"A\\B", "A/B", "\\A\\\\B\\", "A\\B\\", " A \\ B "}) {
        SCOPED_TRACE(path);
        RegKey key(2, path);
        EXPECT_TRUE(key.IsOpen());
        EXPECT_EQ(key.GetSection(), "qor.A.B");
    }
    RegKey key(2, "A\\B");
    EXPECT_TRUE(key.SetValue("x.y:z", std::string("v")));
    EXPECT_TRUE(key.SetValue("", std::string("d")));
    EXPECT_NE(FileText().find("[qor.A.B]"), std::string::npos);
    EXPECT_NE(FileText().find("x_y_z = v"), std::string::npos);
    std::string value;
    // The value stored under an empty name is also found by a blank name and by "(DEFAULT)". Roots
    // 0 and 2 reach the same section here, and the path ignores case.
    EXPECT_EQ(RegKey(0, "a/b").GetValue("   ", value), 0);
    EXPECT_EQ(value, "d");
    EXPECT_EQ(RegKey(0, "a/b").GetValue("(DEFAULT)", value), 0);
}

TEST_F(RegKeyTest, ClosedKeysFailEverything)
{
    for (const RegKey& key : {RegKey(7, "A"), RegKey(-1, "A"), RegKey(0, "")}) {
        EXPECT_FALSE(key.IsOpen());
        std::string text;
        unsigned int number = 9;
        ConstSmartPtr<ByteBuffer> bytes;
        EXPECT_EQ(key.GetValue("v", text), 1);
        EXPECT_EQ(key.QueryDWORD("v", number), 1);
        // A failed query overwrites the caller's 9 with 0.
        EXPECT_EQ(number, 0u);
        EXPECT_EQ(key.QueryBinary("v", bytes), 1);
    }
    RegKey closed(7, "A");
    EXPECT_FALSE(closed.SetValue("v", std::string("x")));
    EXPECT_FALSE(closed.DeleteValue("v"));
    EXPECT_FALSE(closed.DeleteSubKey("B"));
}

TEST_F(RegKeyTest, IntegerValues)
{
    RegKey key(2, "SOFTWARE\\Calder\\QORLobby");
    EXPECT_EQ(key.GetSection(), "qor.SOFTWARE.Calder.QORLobby");
    unsigned int value = 9;
    EXPECT_TRUE(key.SetValue("UseLocalIP", 5ul));
    EXPECT_EQ(key.QueryDWORD("uselocalip", value), 0);
    EXPECT_EQ(value, 5u);
    EXPECT_TRUE(key.SetValue("UseLocalIP", std::string("letters")));
    EXPECT_EQ(key.QueryDWORD("UseLocalIP", value), 2);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(key.QueryDWORD("Missing", value), 1);
    EXPECT_TRUE(key.SetValue("All", 0xFFFFFFFFul));
    // The number is stored as signed 32-bit text, so 0xFFFFFFFF is written as -1 and converts back
    // on reading.
    EXPECT_NE(FileText().find("All = -1"), std::string::npos);
    EXPECT_EQ(key.QueryDWORD("All", value), 0);
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST_F(RegKeyTest, BinaryValuesAsHexadecimalText)
{
    RegKey key(1, "Bin");
    const uint8_t bytes[] = {0x01, 0xAB};
    EXPECT_TRUE(key.SetValue("b", bytes, 2));
    std::string text;
    key.GetValue("b", text);
    EXPECT_EQ(text, "01ab");
    ConstSmartPtr<ByteBuffer> read;
    EXPECT_EQ(key.QueryBinary("b", read), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::vector<uint8_t>(read->data(), read->data() + read->length()),
              (std::vector<uint8_t>{0x01, 0xAB}));
    struct Case
    {
        const char* mText;
        int mResult;
    };
    // Upper-case digits are accepted; an odd digit count or a non-hexadecimal letter gives 2, and
    // an empty value has its own code, 4.
    for (const Case& c : {Case{"01AB", 0}, Case{"012", 2}, Case{"0g", 2}, Case{"", 4}}) {
        SCOPED_TRACE(c.mText);
        key.SetValue("c", std::string(c.mText));
        EXPECT_EQ(key.QueryBinary("c", read), c.mResult);
    }
}

TEST_F(RegKeyTest, SubKeysAndTheirDeletion)
{
    RegKey key(2, "A\\B");
    RegKey moved(2, "A\\B");
    EXPECT_TRUE(moved.OpenSubKey("C"));
    EXPECT_EQ(moved.GetSection(), "qor.A.B.C");
    RegKey sub;
    EXPECT_TRUE(key.GetSubKey("C", sub));
    RegKey deeper;
    EXPECT_TRUE(key.GetSubKey("C\\D", deeper));
    sub.SetValue("v", std::string("1"));
    deeper.SetValue("v", std::string("2"));
    // Deleting through a key object closes that object and removes just its own section: C\D keeps
    // its value until it is deleted by name.
    EXPECT_TRUE(key.DeleteSubKey(sub));
    EXPECT_FALSE(sub.IsOpen());
    std::string value;
    EXPECT_EQ(deeper.GetValue("v", value), 0);
    EXPECT_EQ(RegKey(2, "A\\B\\C").GetValue("v", value), 1);
    EXPECT_TRUE(key.DeleteSubKey("C\\D"));
    EXPECT_EQ(deeper.GetValue("v", value), 1);

    RegKey enumerated;
    std::string name;
    RegKey::DataType type = RegKey::DataType_None;
    EXPECT_EQ(key.GetFirstSubKey(enumerated), 1);
    EXPECT_EQ(key.GetNextSubKey(enumerated), 3);
    EXPECT_EQ(key.GetFirstValueName(name, type), 1);
    EXPECT_EQ(key.GetNextValueName(name, type), 3);
}
