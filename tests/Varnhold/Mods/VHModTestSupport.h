// The mod tests' data root: a temporary folder whose Mods folder the test fills, with the
// player's configuration file in it; a manager started on it; a locale whose decimal mark is a
// comma; and the game's reader over a civilization file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "PlatConfigStore.h"
#include "VHCivilizationFile.h"
#include "VHDbDataRoot.h"
#include "VHModManager.h"
#include "VHModTable.h"

class VHModRoot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mConfig = mRoot.mNative + "/config.ini";
        ::setenv("VH_CONFIG", mConfig.c_str(), 1);
        PlatConfigInternal::Unload();
    }
    void TearDown() override
    {
        PlatConfigInternal::Unload();
        ::unsetenv("VH_CONFIG");
    }

    // Writes a file under the root ("Mods/A/mod.ini").
    void Write(const std::string& name, const std::string& text) { mRoot.Write(name, text); }
    // A file's text, "" when missing.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(mRoot.mNative + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The root in game form, ending in a backslash.
    std::string GameRoot() const { return mRoot.mGame + "\\"; }
    // A manager started on the root.
    void Start(VHModManager& manager) const { manager.StartupIn(GameRoot()); }
    // The mods log's lines, without their CR LF ends; a line without them is marked. The
    // milliseconds of a "its scripts took N ms" line read "#", the one part that varies by run.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        const std::string text = Read("Mods/mods.log");
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back("(no CR LF) " + text.substr(start));
                break;
            }
            lines.push_back(WithoutTime(text.substr(start, end - start)));
            start = end + 2;
        }
        return lines;
    }

    static std::string WithoutTime(const std::string& line)
    {
        static const std::string kTook = ": its scripts took ";
        const size_t took = line.find(kTook);
        if (took == std::string::npos)
            return line;
        const size_t digits = took + kTook.size();
        size_t end = digits;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        if (end == digits || line.compare(end, std::string::npos, " ms") != 0)
            return line;
        return line.substr(0, digits) + "#" + line.substr(end);
    }

    VHDbDataRoot::Folder mRoot;
    std::string mConfig;
};

// Sets a numeric locale with a decimal comma for its lifetime (compiling one into a temporary
// folder when the system has none); Active() is false when none could be had.
class VHDecimalCommaLocale
{
public:
    VHDecimalCommaLocale()
    {
        if (Set())
            return;
        char pattern[] = "/tmp/vh-locale-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        mFolder = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + mFolder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        ::setenv("LOCPATH", mFolder.c_str(), 1);
        Set();
    }
    ~VHDecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        if (mFolder.empty())
            return;
        ::unsetenv("LOCPATH");
        const std::string command = "rm -rf '" + mFolder + "'";
        [[maybe_unused]] const int removed = std::system(command.c_str());
    }
    bool Active() const { return mActive; }

private:
    bool Set()
    {
        mActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
                  std::localeconv()->decimal_point[0] == ',';
        return mActive;
    }

    std::string mFolder;
    bool mActive = false;
};

// A row's number field of a mod table as a whole number (a failed read fails the test).
inline long VHModNumberOf(const VHModTable& table, const size_t row, const char* const field)
{
    VHModValue value;
    std::string refusal;
    EXPECT_TRUE(table.Get(row, field, 0, value, refusal)) << refusal;
    return static_cast<long>(value.mNumber);
}

// Reads a civilization file's bytes with the game's reader.
inline ESResult VHModReadCivilizationBytes(const std::string& bytes, UWideString& name,
                                           std::vector<unsigned short>& ids)
{
    unsigned char* const buffer = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), buffer);
    FSMemoryFile file(buffer, static_cast<unsigned long>(bytes.size()), 64, true);
    file.Open(kfsaRead);
    return VHReadCivilizationFile(file, name, ids);
}
