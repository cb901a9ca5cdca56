/*
 * Helpers for the tree's users: raising a Failure, finding a mapping's value by linear scan, and
 * keeping texts alive that views point to.
 */
#include "VHDataTextTree.h"

#include <utility>

namespace VHDataTextInternal {

void Fail(std::string message)
{
    throw Failure{std::move(message)};
}

const Node* FindKey(const Node& mapping, const std::string_view key)
{
    if (mapping.kind != kNodeMapping) {
        return nullptr;
    }
    for (size_t i = 0; i < mapping.keys.size(); ++i) {
        if (mapping.keys[i] == key) {
            return &mapping.children[i];
        }
    }
    return nullptr;
}

std::string_view TextStore::Keep(std::string&& text)
{
    // push_back on a deque leaves existing elements in place, so views handed out earlier stay
    // valid.
    mTexts.push_back(std::move(text));
    return mTexts.back();
}

std::string_view SkipByteOrderMark(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return text;
}

} // namespace VHDataTextInternal
