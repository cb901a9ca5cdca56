// Helpers of the test fixture's tests: switches from a table instead of the process environment,
// a folder of the test's own and the text of a file.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

namespace VHTestFixtureSupport {

using Switches = std::map<std::string, std::string>;

// The switches of a table (absent names are unset).
inline std::function<const char*(const char*)> From(const Switches& switches)
{
    return [switches](const char* name) -> const char* {
        const auto it = switches.find(name);
        return it != switches.end() ? it->second.c_str() : nullptr;
    };
}

// A folder of the test's own under the temporary folder, removed afterwards.
class TestFolder
{
public:
    explicit TestFolder(const std::string& name)
        : mPath(std::filesystem::temp_directory_path() /
                ("vh-fixture-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TestFolder() { std::filesystem::remove_all(mPath); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    std::string Path() const { return mPath.string(); }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace VHTestFixtureSupport
