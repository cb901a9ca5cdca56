/*
 * Turns ini text into sections of key and value strings and back. Read loads a file and hands its
 * text to Parse, which fills mSections; Get and Set search that vector through FindSection, and
 * Write stores what Format builds from it. Set changes memory alone, so a change reaches the disk
 * with the next Write. Comments and lines that are neither section nor pair are not kept, so
 * reading a file and writing it back drops them.
 */
#include "VHModIniFile.h"

#include <cstdio>

#include "PlatFile.h"
#include "PlatText.h"

std::string VHModTrim(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool VHModReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    std::FILE* const file = PlatFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char block[4096];
    size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, count);
    // fread answers 0 at the end of the file and on an error alike, so ferror decides, and it has
    // to be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        text.clear();
    return !failed;
}

bool VHModIniFile::Read(const std::string& path)
{
    mSections.clear();
    std::string text;
    if (!VHModReadWholeFile(path, text))
        return false;
    Parse(text);
    return true;
}

void VHModIniFile::Parse(const std::string& text)
{
    mSections.clear();
    size_t start = 0;
    // A last line without a line feed ends at text.size(); start then becomes size + 1, which ends
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = VHModTrim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[' && line.back() == ']' && line.size() >= 2) {
            mSections.push_back(Section{VHModTrim(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // The first "=" splits the line, so "a = b = c" gives the key "a" and the value "b = c". A
        // pair above the first section has nowhere to go and is skipped.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || mSections.empty())
            continue;
        mSections.back().mPairs.emplace_back(VHModTrim(line.substr(0, equals)),
                                             VHModTrim(line.substr(equals + 1)));
    }
}

const VHModIniFile::Section* VHModIniFile::FindSection(const std::string& name) const
{
    for (const Section& section : mSections)
        if (PlatStrICmp(section.mName.c_str(), name.c_str()) == 0)
            return &section;
    return nullptr;
}

std::string VHModIniFile::Get(const std::string& section, const std::string& key,
                              const std::string& fallback) const
{
    const Section* const found = FindSection(section);
    if (found == nullptr)
        return fallback;
    for (const auto& pair : found->mPairs)
        if (PlatStrICmp(pair.first.c_str(), key.c_str()) == 0)
            return pair.second;
    return fallback;
}

void VHModIniFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    Section* found = const_cast<Section*>(FindSection(section));
    if (found == nullptr) {
        // Adding a section can move the others in memory, so the pointer is taken after the push.
        mSections.push_back(Section{section, {}});
        found = &mSections.back();
    }
    for (auto& pair : found->mPairs) {
        if (PlatStrICmp(pair.first.c_str(), key.c_str()) == 0) {
            pair.second = value;
            return;
        }
    }
    found->mPairs.emplace_back(key, value);
}

std::string VHModIniFile::Format(const char* const comment) const
{
    std::string text;
    if (comment != nullptr)
        text += std::string("; ") + comment + "\r\n";
    for (const Section& section : mSections) {
        text += "[" + section.mName + "]\r\n";
        for (const auto& pair : section.mPairs)
            text += pair.first + " = " + pair.second + "\r\n";
    }
    return text;
}

bool VHModIniFile::Write(const std::string& path, const char* const comment) const
{
    const std::string text = Format(comment);
    std::FILE* const file = PlatFOpen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // The size is compared first but the file is closed either way; buffered bytes may reach the
    // disk only in fclose, so its result counts too.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
