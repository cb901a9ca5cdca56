// The small ini dialect of the mod files ("mod.ini", "config.ini", the per-player file) and of the
// player's configuration file: sections in brackets, "key = value" pairs, "#" and ";" comment lines.
// Sections and pairs keep file order, duplicates included; lookups find the first.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The text without blanks, tabs, carriage returns and line feeds at both ends.
std::string VHModTrim(const std::string& text);

class VHModIniFile
{
public:
    struct Section
    {
        std::string mName;
        std::vector<std::pair<std::string, std::string>> mPairs;
    };

    // Drops every section, then reads the file (a game-form or native path); false when it cannot
    // be opened or read (the object is then empty).
    bool Read(const std::string& path);
    // Reads the sections from a text as a file would hold it.
    void Parse(const std::string& text);
    // The first section of that name (A to Z folded), or null.
    const Section* FindSection(const std::string& name) const;
    // The value of the first key of the first section of that name, or `fallback`.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback) const;
    // Sets the first key of the first section of that name, appending either when missing.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // The whole object in file form, led by the comment line when `comment` is not null.
    std::string Format(const char* comment) const;
    // Writes Format(comment) over the file; true when written and closed without error.
    bool Write(const std::string& path, const char* comment) const;

    std::vector<Section> mSections;
};

// Reads a whole file in 4096-byte pieces; false when it cannot be opened or a read fails.
bool VHModReadWholeFile(const std::string& path, std::string& text);
