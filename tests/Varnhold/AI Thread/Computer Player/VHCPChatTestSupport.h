// The computer player's chat as the tests see it: a presentation that records the chat log's
// lines, and a text table with a wording for every family that has texts.
#pragma once

#include <string>
#include <vector>

#include "GEColor.h"
#include "UWideString.h"
#include "VHPresentationHost.h"

namespace VHCPChatTest {

// The chat log as the presentation gets it: the sender and the text of each line.
class ChatLog : public VHPresentationHost
{
public:
    ChatLog() { VHSetPresentationHost(this); }
    ~ChatLog() override { VHSetPresentationHost(nullptr); }
    void AddChatLogEntry(const GEColor&, const UWideString& title, const UWideString& text,
                         unsigned long time) override
    {
        mLines.push_back(std::string(title.GetText()) + ": " + text.GetText());
        mTimes.push_back(time);
    }
    std::vector<std::string> mLines;
    std::vector<unsigned long> mTimes;
};

// The text table answers "w<id>" for every wording of the families with texts; 12390 and 12430
// have none, as in the game's own table.
inline bool Wordings(long id, UWideString& text)
{
    const long family = id - id % 10;
    if (family == 12390 || family == 12430 || id < 12000 || id > 12599)
        return false;
    text = UWideString(("w" + std::to_string(id)).c_str());
    return true;
}

} // namespace VHCPChatTest
