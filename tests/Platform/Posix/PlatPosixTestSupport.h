// Temporary folder trees for the platform tests: made under /tmp with mkdtemp, removed afterwards.
#pragma once

#include "PlatPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatTest {

class TempTree
{
public:
    TempTree()
    {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/vhplat-XXXXXX";
        const char* const made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        mRoot = made != nullptr ? made : "/tmp";
    }
    ~TempTree()
    {
        // Read-only entries must be writable again before they can go.
        nftw(mRoot.c_str(), MakeWritable, 16, FTW_PHYS);
        // FTW_DEPTH hands over a folder after its contents, since remove() fails on a folder that
        // still holds entries. The pass above leaves that flag out, so a folder becomes writable
        // before its entries are visited. FTW_PHYS in both keeps the walk from following symbolic
        // links out of the tree.
        nftw(mRoot.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    // A copy would remove the same tree a second time, possibly while the original is still in
    // use.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return mRoot; }
    std::string Path(const std::string& relative) const { return mRoot + "/" + relative; }

    // Makes one level only, so parents come first: "a", then "a/b". A failed ASSERT leaves just
    // this helper; the calling test runs on.
    void Folder(const std::string& relative) const
    {
        ASSERT_EQ(mkdir(Path(relative).c_str(), 0777), 0) << relative;
    }
    void File(const std::string& relative, const std::string& content = std::string()) const
    {
        FILE* const file = fopen(Path(relative).c_str(), "wb");
        ASSERT_NE(file, nullptr) << relative;
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
    }
    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file.
    // Longer files arrive in pieces: 5000 bytes come as 4096 and then 904.
    std::string Read(const std::string& relative) const
    {
        std::string content;
        FILE* const file = fopen(Path(relative).c_str(), "rb");
        if (file == nullptr)
            return "<missing>";
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, got);
        fclose(file);
        return content;
    }
    bool Exists(const std::string& relative) const
    {
        struct stat status
        {};
        // lstat looks at the link itself, so a symbolic link whose target is gone still counts as
        // existing.
        return lstat(Path(relative).c_str(), &status) == 0;
    }

private:
    static int MakeWritable(const char* path, const struct stat* status, int type, FTW*)
    {
        // Symbolic links arrive as FTW_SL and are passed over, because chmod would change their
        // target. The owner bits are added to the old ones: 0444 becomes 0744.
        if (type == FTW_D || type == FTW_F)
            chmod(path, (status->st_mode & 07777) | S_IRWXU);
        return 0;
    }
    static int RemoveEntry(const char* path, const struct stat*, int, FTW*)
    {
        remove(path);
        return 0;
    }

    std::string mRoot;
};

// Clears every volume root before and after a test, so tests see the default table.
class VolumeReset
{
public:
    VolumeReset() { Clear(); }
    ~VolumeReset() { Clear(); }
    static void Clear()
    {
        for (int letter = 'A'; letter <= 'Z'; ++letter)
            PlatPathSetVolumeRoot(letter, nullptr);
    }
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        const char* const old = getenv(name);
        // Remembers unset apart from set but empty, so the destructor knows whether to restore or
        // to unset.
        mHad = old != nullptr;
        if (mHad)
            mOld = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (mHad)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

// Enters a folder for one scope.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::string& folder)
    {
        // If getcwd fails, mOld stays empty and the destructor does not try to go back.
        char old[4096];
        if (getcwd(old, sizeof old) != nullptr)
            mOld = old;
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~ScopedCurrentFolder()
    {
        if (!mOld.empty() && chdir(mOld.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << mOld;
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string mOld;
};

inline std::string ToNative(const char* gamePath)
{
    char buffer[4096];
    const size_t length = PlatPathToNative(gamePath, buffer, sizeof buffer);
    return length == 0 ? std::string("<failed>") : std::string(buffer, length);
}

} // namespace PlatTest
