// The parsed form of one HTML page: its tags in document order, the place of its body, and the
// resources attached to the tags as they are appended: images (deferred until the owner decodes
// them, or read at once from the base folder), scaled copies, animations, image maps and the
// labels of list items.
#pragma once

#include "HTMLTag.h"

#include <list>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

class Window;

// Scaled copies larger than this (a side, or pixels in all) are not made.
constexpr int kHTMLMaxScaledSide = 4096;
constexpr int64_t kHTMLMaxScaledPixels = int64_t{16} * 1024 * 1024;

class HTMLDocument : public RefCount
{
public:
    struct LoadedImageStruct
    {
        SmartPtr<RawImage> mRaw;
        SmartPtr<NativeImage> mImage;
        SmartPtr<Animation> mAnimation;
        bool mAnimationTaken = false;
    };

    struct ListInfo
    {
        bool mOrdered = false;
        HTMLListStyle mListStyle = HTMLListStyle_Auto;
        int32_t mNextNumber = 1;
    };

    using TagList = std::list<SmartPtr<HTMLTag>>;

    explicit HTMLDocument(const GUIString& location);
    ~HTMLDocument() override;

    void Clear();
    void SetBasePath(const GUIString& location);
    void AddTag(HTMLTag* tag);
    void AddDocument(HTMLDocument* other);

    TagList::iterator GetBodyStart();
    TagList::iterator GetBodyEnd();
    void Rewind(bool bodyOnly);
    HTMLTag* GetNextTag(bool bodyOnly);

    LoadedImageStruct* GetImage(const GUIString& name, HTMLTag* requester);
    bool DoDecodeImage(LoadedImageStruct* entry, Window* window, const std::string& path);
    void DecodeImages(bool keepDeferred);
    SmartPtr<Image> CheckScaleImage(LoadedImageStruct* entry, const GUIString& name, int width,
                                    int height);

    void HandleBody(HTMLBodyTag* tag);
    void HandleImage(HTMLImageTag* tag);
    void HandleInput(HTMLInputTag* tag);
    void HandleImageMap(HTMLImageMapTag* tag);
    void HandleArea(HTMLAreaTag* tag);
    void HandleList(HTMLListTag* tag);
    void HandleListItem(HTMLListItemTag* tag);

    GUIString mBasePath;
    Window* mWindow;
    bool mDeferImageLoad = true;
    TagList mTags;
    TagList::iterator mCurTag;
    TagList::iterator mBodyStart;
    TagList::iterator mBodyEnd;
    std::map<GUIString, LoadedImageStruct, GUIStringLessNoCase> mLoadedImages;
    std::map<GUIString, LoadedImageStruct, GUIStringLessNoCase> mScaledImages;
    bool mDecodingImages = false;
    SmartPtr<ImageMap> mCurImageMap;
    std::map<GUIString, SmartPtr<ImageMap>, GUIStringLessNoCase> mImageMaps;
    std::vector<ListInfo> mListStack;
    std::multimap<GUIString, SmartPtr<HTMLTag>, GUIStringLessNoCase> mPendingImages;
};

// The roman label of item n ("MCMXCIX.", "iv."), "%d." above 3999, "." for 0 and below; the
// buffer holds at least 17 bytes.
void GetRomanNumeralItem(int n, char* buffer, bool upperCase);
// The label of item n in the list style: letters, roman numerals or "%d.".
std::string GetListItemLabel(HTMLListStyle style, int n);
// Whether an image name may be read from below the base folder: relative, no drive, no "..".
bool IsSafeImageName(const GUIString& name);
// Paints the placeholder of an image still to come: a sunken frame and a broken-page icon.
void ImagePaint(Graphics& g, int width, int height);

} // namespace QORAPI
