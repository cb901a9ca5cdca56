// A temporary data root for the hole-punch tests (the synthetic data root's folder, named by
// VH_DATA_ROOT while the test runs): its "QORLobby.cfg", its lobby persistent file and the lines of
// its "HolePunch.log".
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VHDbDataRoot.h"

class NEHolePunchTestRoot : public VHDbDataRoot::Folder
{
public:
    NEHolePunchTestRoot()
    {
        const char* const old = std::getenv("VH_DATA_ROOT");
        mHadOld = old != nullptr;
        mOld = mHadOld ? old : "";
        setenv("VH_DATA_ROOT", mNative.c_str(), 1);
    }
    ~NEHolePunchTestRoot()
    {
        if (mHadOld) {
            setenv("VH_DATA_ROOT", mOld.c_str(), 1);
        } else {
            unsetenv("VH_DATA_ROOT");
        }
    }

    void WriteSettings(const std::string& inText) const { Write("QORLobby.cfg", inText); }
    void WriteLobbyUsers(const std::vector<VHDbDataRoot::LobbyUser>& inUsers) const
    {
        Write("_qorlobbypersistent.dat", VHDbDataRoot::LobbyPersistentFile(inUsers));
    }

    // The log's lines, each of which must end in a carriage return and a line feed.
    std::vector<std::string> LogLines() const
    {
        std::ifstream in(mNative + "/HolePunch.log", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back("(unterminated) " + text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

private:
    bool mHadOld = false;
    std::string mOld;
};
