// A temporary folder of the online-service library's file tests, named in the game's path form.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlatPath.h"

namespace QORTest {

class TestFolder
{
public:
    TestFolder()
    {
        char pattern[] = "/tmp/vhqorXXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            mNative = pattern;
        char buffer[1024];
        const size_t length = PlatPathFromNative(mNative.c_str(), buffer, sizeof(buffer));
        mGame = std::string(buffer, length);
        if (!mGame.empty() && mGame.back() != '\\')
            mGame += '\\';
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(mNative, std::filesystem::perms::owner_all, ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mNative, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(mNative, ignored);
    }
    // A game path of a name in the folder.
    std::string Game(const std::string& name) const { return mGame + name; }
    std::string Native(const std::string& name) const { return mNative + "/" + name; }

private:
    std::string mNative;
    std::string mGame;
};

} // namespace QORTest
