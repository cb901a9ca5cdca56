// A temporary folder for file tests (mkdtemp under /tmp, removed afterwards), with its game form.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlatPath.h"
#include "UString.h"

// Makes a uniquely named folder for one test, hands out names inside it in native form and in the
// game's backslash form, and deletes the whole tree when the object goes away. The constructor
// fixes both spellings of the folder once, and the path methods only append to them. The byte
// helpers work through the native form, so a test can prepare or inspect a file without the game's
// file classes.
class FSTestFolder
{
public:
    FSTestFolder()
    {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/vh-fs-XXXXXX";
        const char* const made = mkdtemp(pattern);
        mNative = made != nullptr ? made : "";
        char buffer[kPlatMaxPath + 1] = {};
        PlatPathFromNative(mNative.c_str(), buffer, sizeof buffer);
        mGame = buffer;
    }
    ~FSTestFolder()
    {
        std::error_code ignored;
        // A test may have taken permissions away; the folder needs them back before the iterator
        // can list it.
        std::filesystem::permissions(mNative, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // A subfolder gets its permissions back in the loop body, before the iterator's next step
        // descends into it.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mNative, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(mNative, ignored);
    }

    // Game-form path of a name inside the folder ("sub\\x.txt" allowed).
    UString Game(const std::string& name) const { return UString((mGame + "\\" + name).c_str()); }
    // Game-form folder text ending in a backslash.
    UString GameFolder() const { return UString((mGame + "\\").c_str()); }
    std::string Native(const std::string& name) const { return mNative + "/" + name; }

    void WriteNative(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        // An existing file is replaced; ofstream makes no folders, so a name in a subfolder needs
        // MakeFolder first.
        std::ofstream out(Native(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> ReadNative(const std::string& name) const
    {
        // A file that cannot be opened gives an empty vector, just as an empty file does.
        std::ifstream in(Native(name), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }
    void MakeFolder(const std::string& name) const
    {
        std::filesystem::create_directories(Native(name));
    }

    std::string mNative;
    std::string mGame;
};
