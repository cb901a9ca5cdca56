// Layout files held in memory for the tests: the parser reads them through its file reader, and
// the list of opened paths shows what a resolver did.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ConfigParser.h"

struct MemoryFiles
{
    std::map<std::string, std::string> mFiles;
    std::vector<std::string> mOpened;

    void Install(QORAPI::ConfigParser& parser)
    {
        parser.SetFileReader([this](const std::string& path, std::string& bytes) {
            mOpened.push_back(path);
            const auto it = mFiles.find(path);
            if (it == mFiles.end()) {
                return false;
            }
            bytes = it->second;
            return true;
        });
    }
};
