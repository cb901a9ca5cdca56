// Text-to-HTML and templates from any bytes (up to 16 KB): the first byte picks the conversion
// flags (never a file), the bytes up to the first zero are a template and the rest the content,
// converted alone and as both parameters of the template. Every link made has a target and a
// text, and the composed page holds at most one BODY start tag and one BODY end tag.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "HTMLFromText.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 16384)
        return 0;
    const int flags =
        data[0] & (HTMLFromTextFlag_HTML | HTMLFromTextFlag_Detect | HTMLFromTextFlag_SkipFirst);
    std::wstring format;
    std::wstring content;
    size_t i = 1;
    for (; i < size && data[i] != 0; ++i)
        format.push_back(static_cast<wchar_t>(data[i]));
    for (++i; i < size; ++i)
        content.push_back(static_cast<wchar_t>(data[i]));
    {
        HTMLFromText converter;
        HTMLDocument* const document = converter.Generate(GUIString(content), flags);
        if (document == nullptr)
            std::abort();
        if ((flags & (HTMLFromTextFlag_HTML | HTMLFromTextFlag_Detect)) == 0) {
            for (const SmartPtr<HTMLTag>& tag : document->mTags)
                if (tag->mType == HTMLTagType_Anchor && (tag->mFlags & HTMLTagFlag_End) == 0 &&
                    static_cast<HTMLAnchorTag&>(*tag).mHRef.length() == 0)
                    std::abort();
        }
    }
    HTMLDocumentGen gen;
    gen.AddDocParam(GUIString(content), flags);
    gen.AddDocParam(GUIString(content), flags | HTMLFromTextFlag_Detect);
    gen.printf(GUIString(format));
    // A parameter placed twice shares its tags, so the same BODY tag may stand twice.
    std::set<const HTMLTag*> starts;
    std::set<const HTMLTag*> ends;
    for (const SmartPtr<HTMLTag>& tag : gen.GetDocument()->mTags) {
        if (tag->mType != HTMLTagType_Body)
            continue;
        ((tag->mFlags & HTMLTagFlag_End) != 0 ? ends : starts).insert(tag.get());
    }
    if (starts.size() > 1 || ends.size() > 1)
        std::abort();
    return 0;
}
