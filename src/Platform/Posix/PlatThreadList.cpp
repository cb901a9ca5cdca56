// The process's threads by name, from the system's list of the process's tasks.
#include "PlatThread.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>

// The answer counts the names found, not those that fit. Threads "main" and "audio" with capacity
// 8 give "audio, " and 2. With capacity 0 the text is not touched.
size_t PlatThreadNamesOfProcess(char* const text, const size_t capacity)
{
    if (capacity > 0)
        text[0] = '\0';
    std::vector<std::string> names;
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return 0;
    while (const dirent* const entry = readdir(tasks)) {
        // Skips "." and ".."; the other entries are named by thread id.
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
        std::FILE* const comm = std::fopen(path.c_str(), "r");
        if (comm == nullptr)
            continue; // the thread ended while the list was read
        // Zero-filled, so a failed read leaves an empty name that is still counted. The line break
        // that ends the comm line is cut, or it would land in the joined list.
        char name[64] = {};
        if (std::fgets(name, sizeof name, comm) != nullptr)
            name[std::strcspn(name, "\n")] = '\0';
        std::fclose(comm);
        names.push_back(name);
    }
    closedir(tasks);
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    if (capacity > 0)
        std::snprintf(text, capacity, "%s", joined.c_str());
    return names.size();
}
