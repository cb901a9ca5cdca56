// A data archive from any bytes: opened from a file of the scratch folder, its members listed,
// looked up and read, its tags asked for, and everything extracted into the folder "out". The
// archive may be refused at any step; nothing may ever be written outside "out".
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "FSArchive.h"
#include "FSMemoryFile.h"
#include "VHFuzzSupport.h"

namespace {

// True when every entry of the scratch folder is the archive or lies inside "out".
bool OnlyInsideOut(const VHFuzz::Scratch& scratch)
{
    const std::filesystem::path root(scratch.NativeRoot());
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(root, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (error)
            return false;
        const std::filesystem::path relative = entry->path().lexically_relative(root);
        const std::string first = relative.begin()->string();
        if (first != "out" && relative != "in.raxk")
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    std::error_code ignored;
    std::filesystem::remove_all(scratch.Native("out"), ignored);
    std::filesystem::create_directories(scratch.Native("out/deep/er"));
    scratch.Write("in.raxk", data, size);

    FSArchive archive(FSFileSpec(UString(scratch.Game("in.raxk").c_str())));
    if (archive.Open() != keseOK) {
        if (archive.IsOpen())
            std::abort();
        return 0;
    }
    std::set<UString> names;
    archive.ListFiles(UString("*"), names, true);
    if (names.size() != archive.GetFAT().size())
        std::abort();
    archive.ListFiles(UString("*a*\\*"), names, true);
    for (const auto& [name, entry] : archive.GetFAT()) {
        FSMemoryFile* member = nullptr;
        const ESResult found = archive.FindFile(name, member);
        std::unique_ptr<FSMemoryFile> owned(member);
        if ((found == keseOK) != (member != nullptr))
            std::abort();
    }
    UWideString value;
    archive.GetTag(UWideString("version"), value);
    archive.GetTag(UWideString(""), value);

    // Extracted from two levels down, so that a member climbing up would still land in scratch.
    archive.ExtractAll(FSFileSpec(UString(scratch.Game("out\\deep\\er\\").c_str())));
    archive.Close();
    if (!OnlyInsideOut(scratch))
        std::abort();
    return 0;
}
