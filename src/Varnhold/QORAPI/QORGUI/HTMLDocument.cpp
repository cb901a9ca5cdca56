/*
 * Completes the tags of a page as they are appended: AddTag stores a tag and passes it to the
 * handler for its type, which may number it, attach an image or a link area, or drop it again. The
 * handlers depend on document order, because the open lists, the current image map and the body
 * range are state left by earlier tags. Image requests meet in GetImage, which caches by name and,
 * while loading is deferred, queues the requesting tag; DecodeImages later runs the queued tags
 * through the same handlers. Readers walk the finished list with Rewind and GetNextTag or between
 * the body iterators.
 */
#include "HTMLDocument.h"

#include "ImageDecoder.h"
#include "ImageFilter.h"
#include "Window.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstdio>

namespace QORAPI {

namespace {

// A dimension of 1 to 49 grows to its smallest multiple of at least 50; others stay.
int EnlargeTile(const int size)
{
    if (size < 1 || size >= 50)
        return size;
    // A size of 30 leaves 50 % 30 = 20 and becomes 30 + 50 - 20 = 60; a size of 25 divides 50 and
    // becomes 50. The result is a whole multiple, so the copies drawn by HandleBody fill it
    // without a cut edge.
    return 50 % size == 0 ? 50 : size + 50 - (50 % size);
}

} // namespace

HTMLDocument::HTMLDocument(const GUIString& location) : mWindow(Window::GetDefaultWindow())
{
    Clear();
    if (!location.empty())
        SetBasePath(location);
}

HTMLDocument::~HTMLDocument() = default;

// Drops the tags and what was gathered from them, but keeps the base path, the window and the
// choice to defer images.
void HTMLDocument::Clear()
{
    mPendingImages.clear();
    mLoadedImages.clear();
    mScaledImages.clear();
    mTags.clear();
    mListStack.clear();
    mImageMaps.clear();
    mCurImageMap = nullptr;
    // Clearing the list invalidates iterators to its elements, so all three go back to end(),
    // which also stands for "no BODY seen".
    mBodyStart = mTags.end();
    mBodyEnd = mTags.end();
    mCurTag = mTags.end();
}

void HTMLDocument::SetBasePath(const GUIString& location)
{
    int cut = location.GetData()->rFind('\\', location.length() - 1);
    // A slash counts only where the location has no backslash. The separator itself is kept, so
    // that GetImage can append a name directly: "pages/a.html" leaves "pages/".
    if (cut < 0)
        cut = location.GetData()->rFind('/', location.length() - 1);
    mBasePath = location;
    if (cut < 0)
        mBasePath = GUIString();
    else
        mBasePath.erase(cut + 1, location.length() - cut - 1);
}

void HTMLDocument::AddTag(HTMLTag* tag)
{
    // The tag must be in the list before its handler runs, because HandleBody takes the last
    // element to be the tag it was given. The list holds its own reference, so a caller may let go
    // of the tag afterwards.
    mTags.emplace_back(tag);
    switch (tag->mType) {
    case HTMLTagType_OrderedList:
    case HTMLTagType_UnorderedList: HandleList(static_cast<HTMLListTag*>(tag)); break;
    case HTMLTagType_ListItem: HandleListItem(static_cast<HTMLListItemTag*>(tag)); break;
    case HTMLTagType_Body: HandleBody(static_cast<HTMLBodyTag*>(tag)); break;
    case HTMLTagType_Image: HandleImage(static_cast<HTMLImageTag*>(tag)); break;
    case HTMLTagType_ImageMap: HandleImageMap(static_cast<HTMLImageMapTag*>(tag)); break;
    case HTMLTagType_Area: HandleArea(static_cast<HTMLAreaTag*>(tag)); break;
    case HTMLTagType_Input: HandleInput(static_cast<HTMLInputTag*>(tag)); break;
    default: break;
    }
}

void HTMLDocument::AddDocument(HTMLDocument* other)
{
    if (!other || other->mTags.empty())
        return;
    // Both body tags belong to the copied range. HandleBody then sorts out duplicates: this
    // document keeps its first BODY start and the latest BODY end.
    const TagList::iterator first =
        other->mBodyStart != other->mTags.end() ? other->mBodyStart : other->mTags.begin();
    TagList::iterator last =
        other->mBodyEnd != other->mTags.end() ? std::next(other->mBodyEnd) : other->mTags.end();
    // A BODY end before the BODY start (a page that closes its body before opening it) would
    // make the range run backwards: the tags are then taken to the end of the list.
    if (last != other->mTags.end()) {
        auto it = first;
        while (it != other->mTags.end() && it != last)
            ++it;
        if (it == other->mTags.end())
            last = other->mTags.end();
    }
    // The tags are shared: hold them while this document may drop some of them again.
    const std::vector<SmartPtr<HTMLTag>> tags(first, last);
    // Going through AddTag runs the handlers again in the context of this document, so an item of
    // an ordered list is numbered by the lists open here and image names are looked up in this
    // document's cache.
    for (const SmartPtr<HTMLTag>& tag : tags)
        AddTag(tag.get());
}

HTMLDocument::TagList::iterator HTMLDocument::GetBodyStart()
{
    return mBodyStart != mTags.end() ? mBodyStart : mTags.begin();
}

HTMLDocument::TagList::iterator HTMLDocument::GetBodyEnd()
{
    // One past the BODY end tag, so a walk up to this iterator still meets that tag, whereas
    // GetNextTag stops in front of it.
    return mBodyEnd != mTags.end() ? std::next(mBodyEnd) : mTags.end();
}

void HTMLDocument::Rewind(const bool bodyOnly)
{
    mCurTag = bodyOnly ? GetBodyStart() : mTags.begin();
}

// Returns the tag at the cursor and moves on, or null at the end. The pointer is borrowed from the
// list; a caller that may remove tags has to hold its own reference.
HTMLTag* HTMLDocument::GetNextTag(const bool bodyOnly)
{
    if (mCurTag == mTags.end() || (bodyOnly && mCurTag == mBodyEnd))
        return nullptr;
    HTMLTag* tag = mCurTag->get();
    ++mCurTag;
    return tag;
}

void HTMLDocument::HandleBody(HTMLBodyTag* tag)
{
    // The range is settled only while tags are being appended. In the decoding pass the tag can be
    // anywhere in the list, so the last element says nothing about it.
    if (!mDecodingImages) {
        const TagList::iterator last = std::prev(mTags.end());
        if (tag->IsEnd()) {
            // A later BODY end replaces the earlier one, which leaves the list, so the body
            // reaches to the last end tag seen.
            if (mBodyEnd != mTags.end() && mBodyEnd != last)
                mTags.erase(mBodyEnd);
            mBodyEnd = last;
            return;
        }
        if (mBodyStart == mTags.end()) {
            mBodyStart = last;
        } else if (mBodyStart->get() != tag) {
            // The first BODY wins; a later one goes again (held until this returns).
            const SmartPtr<HTMLTag> hold(tag);
            mTags.erase(last);
            return;
        }
    }
    // While images are deferred this only queues the tag; the background is set when DecodeImages
    // calls again and the entry has an image.
    LoadedImageStruct* entry = GetImage(tag->mBackground, tag);
    if (!entry)
        return;
    NativeImage* image = entry->mImage.get();
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const int nw = EnlargeTile(w);
    const int nh = EnlargeTile(h);
    if (nw == w && nh == h) {
        tag->mBackgroundImage = image;
        return;
    }
    if (!mWindow)
        return;
    // A small background is repeated into a larger image once: 30 by 20 becomes 60 by 60, filled
    // by two columns and three rows of copies.
    const SmartPtr<NativeImage> tiled = mWindow->CreateImage(nw, nh);
    if (!tiled)
        return;
    Graphics* g = tiled->GetGraphics();
    for (int y = 0; y < nh; y += h)
        for (int x = 0; x < nw; x += w)
            g->DrawImage(image, x, y);
    tag->mBackgroundImage = tiled.get();
}

void HTMLDocument::HandleList(HTMLListTag* tag)
{
    if (tag->IsEnd()) {
        // An end tag without an open list is ignored.
        if (!mListStack.empty())
            mListStack.pop_back();
        return;
    }
    ListInfo info;
    info.mOrdered = tag->mType == HTMLTagType_OrderedList;
    info.mListStyle = tag->mListStyle;
    info.mNextNumber = tag->mStart;
    if (!info.mOrdered && info.mListStyle == HTMLListStyle_Auto) {
        // An unordered list without a style of its own takes one by depth. The new list is not on
        // the stack yet, hence the + 1; the third level and all deeper ones share the third style.
        const int depth = std::clamp(static_cast<int>(mListStack.size()) + 1, 1, 3);
        info.mListStyle = static_cast<HTMLListStyle>(HTMLListStyle_Disc + depth - 1);
    }
    mListStack.push_back(info);
}

void GetRomanNumeralItem(int n, char* buffer, const bool upperCase)
{
    // The longest numeral up to 3999 is that of 3888, with 15 letters; the period and the
    // terminating zero bring it to the 17 bytes the buffer must have.
    if (n > 3999) {
        std::snprintf(buffer, 17, "%d.", n);
        return;
    }
    const char* letters = upperCase ? "MDCLXVI" : "mdclxvi";
    char* out = buffer;
    // Each round handles one pair of neighbouring decimal places, taking the largest value that
    // fits first. For 1994 the first round writes M and CM and leaves 94, the second writes XC and
    // leaves 4, the third writes IV, giving "MCMXCIV.".
    for (int round = 0, u = 1000; round < 3; ++round, u /= 10) {
        const char one = letters[2 * round];
        const char five = letters[2 * round + 1];
        const char tenBelow = letters[2 * round + 2];
        for (; n >= u; n -= u)
            *out++ = one;
        if (n >= 9 * u / 10) {
            *out++ = tenBelow;
            *out++ = one;
            n -= 9 * u / 10;
        }
        if (n >= u / 2) {
            *out++ = five;
            n -= u / 2;
        }
        if (n >= u / 2 - u / 10) {
            *out++ = tenBelow;
            *out++ = five;
            n -= u / 2 - u / 10;
        }
        for (; n >= u / 10 && n > 0; n -= u / 10)
            *out++ = tenBelow;
    }
    *out++ = '.';
    *out = '\0';
}

std::string GetListItemLabel(const HTMLListStyle style, int n)
{
    if (style == HTMLListStyle_LowerAlpha || style == HTMLListStyle_UpperAlpha) {
        const char base = style == HTMLListStyle_UpperAlpha ? 'A' : 'a';
        std::string letters;
        while (n > 0) {
            // There is no letter for zero, so n is reduced by one before each division, and the
            // last letter is found first. 28 gives 27 % 26 = 1, "b", then 27 / 26 = 1, "a", hence
            // "ab."; 26 is "z." and 27 is "aa.".
            letters.insert(letters.begin(), static_cast<char>(base + (n - 1) % 26));
            n = (n - 1) / 26;
        }
        return letters + ".";
    }
    char buffer[24];
    if (style == HTMLListStyle_LowerRoman || style == HTMLListStyle_UpperRoman)
        GetRomanNumeralItem(n, buffer, style == HTMLListStyle_UpperRoman);
    else
        std::snprintf(buffer, sizeof buffer, "%d.", n);
    return buffer;
}

void HTMLDocument::HandleListItem(HTMLListItemTag* tag)
{
    if (tag->IsEnd())
        return;
    // An item outside any list gets a disc and no label.
    if (mListStack.empty()) {
        tag->mListStyle = HTMLListStyle_Disc;
        return;
    }
    ListInfo& list = mListStack.back();
    tag->mListStyle = list.mListStyle;
    if (list.mOrdered)
        tag->mLabel = GUIString(GetListItemLabel(list.mListStyle, list.mNextNumber));
    // Items of unordered lists are counted too, though they get no label. At INT32_MAX the count
    // stays put, since a further step would overflow.
    if (list.mNextNumber < INT32_MAX)
        ++list.mNextNumber;
}

bool IsSafeImageName(const GUIString& name)
{
    // Both separators split the name, and only a part that is exactly ".." is refused:
    // "img/../x.gif" fails, "a..b.gif" passes. A colon is refused anywhere in the name, which
    // covers drive letters and URL schemes alike.
    const std::string text = name.GetString();
    if (text.empty() || text[0] == '/' || text[0] == '\\' || text.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of("/\\", start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

HTMLDocument::LoadedImageStruct* HTMLDocument::GetImage(const GUIString& name, HTMLTag* requester)
{
    if (name.empty())
        return nullptr;
    auto found = mLoadedImages.find(name);
    const bool created = found == mLoadedImages.end();
    if (created)
        found = mLoadedImages.emplace(name, LoadedImageStruct()).first;
    // Elements of a std::map stay where they are when others are added, so this pointer holds
    // until the entry is erased or the map is cleared.
    LoadedImageStruct* entry = &found->second;
    if (entry->mImage)
        return entry;
    if (mDeferImageLoad && !mDecodingImages) {
        // One name may be queued for several tags. The queue holds a reference to each, so a tag
        // dropped from the list in the meantime can still be handled.
        mPendingImages.emplace(name, SmartPtr<HTMLTag>(requester));
        return nullptr;
    }
    // An entry found without an image is not read here again, so a name that failed is tried once
    // and not for every tag that uses it.
    if (!created)
        return nullptr;
    if (!IsSafeImageName(name)) {
        std::fprintf(stderr,
                     "HTML page: image '%s' is not read: only names below the page's "
                     "folder are\n",
                     name.GetString().c_str());
        return nullptr;
    }
    GUIString path = mBasePath;
    path.append(name);
    return DoDecodeImage(entry, mWindow, path.GetString()) ? entry : nullptr;
}

// Fills the entry only after decoding has succeeded; when it returns false the entry is as it was
// before.
bool HTMLDocument::DoDecodeImage(LoadedImageStruct* entry, Window* window, const std::string& path)
{
    if (!window || !window->GetWindowManager())
        return false;
    MultiImageDecoder& decoder = window->GetWindowManager()->GetDecoder();
    const SmartPtr<RawImage> raw = decoder.DecodeRaw(path.c_str());
    if (!raw)
        return false;
    DisplayContext* context = window->mDisplayContext.get();
    const SmartPtr<NativeImage> native = raw->GetNative(context);
    // The decoder belongs to the window manager and is shared, so the animation is asked for right
    // after the decoding it belongs to.
    SmartPtr<Animation> animation = decoder.GetAnimation(false);
    if (animation && mWindow)
        animation->RealizeNative(mWindow->mDisplayContext.get());
    entry->mImage = native;
    entry->mRaw = raw;
    entry->mAnimation = animation;
    return true;
}

// With keepDeferred the queue and the caches stay, and another call handles the same tags again.
// Without it they are emptied, and tags appended later have their images read at once.
void HTMLDocument::DecodeImages(const bool keepDeferred)
{
    if (!keepDeferred)
        mDeferImageLoad = false;
    mDecodingImages = true;
    // Handling may append nothing to the pending list now, so walking a copy is only for
    // safety against a handler releasing the last reference of a tag.
    const std::vector<std::pair<GUIString, SmartPtr<HTMLTag>>> pending(mPendingImages.begin(),
                                                                       mPendingImages.end());
    for (const auto& [name, tag] : pending) {
        // These are the three tag types whose handlers call GetImage, so no others enter the queue
        // from here.
        switch (tag->mType) {
        case HTMLTagType_Input: HandleInput(static_cast<HTMLInputTag*>(tag.get())); break;
        case HTMLTagType_Image: HandleImage(static_cast<HTMLImageTag*>(tag.get())); break;
        case HTMLTagType_Body: HandleBody(static_cast<HTMLBodyTag*>(tag.get())); break;
        default: break;
        }
    }
    mDecodingImages = false;
    if (!keepDeferred) {
        mPendingImages.clear();
        mLoadedImages.clear();
        mScaledImages.clear();
    }
}

void HTMLDocument::HandleInput(HTMLInputTag* tag)
{
    if (tag->IsEnd() || tag->mSrc.empty())
        return;
    if (LoadedImageStruct* entry = GetImage(tag->mSrc, tag))
        tag->mImage = entry->mImage.get();
}

void HTMLDocument::HandleImage(HTMLImageTag* tag)
{
    if (tag->IsEnd())
        return;
    LoadedImageStruct* entry = GetImage(tag->mSrc, tag);
    if (!entry) {
        // A tag that states both dimensions gets a placeholder of that size while loading is
        // deferred. Without both there is no size to paint, and the image is left unset.
        if (mDeferImageLoad && tag->mWidth >= 1 && tag->mHeight >= 1)
            tag->mImage = new ProgramImage(tag->mWidth, tag->mHeight, ImagePaint);
        return;
    }
    if (entry->mAnimation) {
        // The first tag takes the entry's own animation and later tags get duplicates, so that two
        // places on the page do not share one object.
        if (entry->mAnimationTaken) {
            tag->mAnimation = entry->mAnimation->Duplicate();
        } else {
            tag->mAnimation = entry->mAnimation;
            entry->mAnimationTaken = true;
        }
        return;
    }
    tag->mImage = CheckScaleImage(entry, tag->mSrc, tag->mWidth, tag->mHeight);
    if (!tag->mMapName.empty()) {
        // An image may come before or after the MAP it names. Whichever is met first creates the
        // map under that name, and the other one picks up the same object.
        SmartPtr<ImageMap>& map = mImageMaps[tag->mMapName];
        if (!map)
            map = new ImageMap();
        tag->mImageMap = map;
    }
}

SmartPtr<Image> HTMLDocument::CheckScaleImage(LoadedImageStruct* entry, const GUIString& name,
                                              int width, int height)
{
    NativeImage* image = entry->mImage.get();
    // Each missing dimension falls back to the image's own, independently of the other: a 100 by
    // 50 image with only a width of 200 becomes 200 by 50.
    if (width <= 0)
        width = image->GetWidth();
    if (height <= 0)
        height = image->GetHeight();
    if (width == image->GetWidth() && height == image->GetHeight())
        return SmartPtr<Image>(image);
    if (width > kHTMLMaxScaledSide || height > kHTMLMaxScaledSide ||
        int64_t{width} * height > kHTMLMaxScaledPixels)
        return SmartPtr<Image>(image);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%d_%d", width, height);
    // The size is part of the key, as in "logo.gif_200_50", so each size of an image is scaled
    // once. If scaling fails, the entry stays empty and the next request tries again.
    GUIString key = name;
    key.append(GUIString(suffix));
    LoadedImageStruct& scaled = mScaledImages[key];
    if (!scaled.mImage) {
        if (!entry->mRaw)
            entry->mRaw = image->GetRaw();
        if (!entry->mRaw)
            return SmartPtr<Image>(image);
        ScaleImageFilter filter;
        filter.SetAbsSize(width, height);
        const SmartPtr<RawImage> result = filter.Filter(entry->mRaw.get());
        if (!result)
            return SmartPtr<Image>(image);
        scaled.mImage = result->GetNative(mWindow ? mWindow->mDisplayContext.get() : nullptr);
    }
    return SmartPtr<Image>(scaled.mImage.get());
}

void HTMLDocument::HandleImageMap(HTMLImageMapTag* tag)
{
    if (tag->IsEnd()) {
        mCurImageMap = nullptr;
        return;
    }
    if (tag->mName.empty())
        return;
    SmartPtr<ImageMap>& map = mImageMaps[tag->mName];
    if (!map)
        map = new ImageMap();
    mCurImageMap = map;
}

void HTMLDocument::HandleArea(HTMLAreaTag* tag)
{
    if (tag->IsEnd() || !mCurImageMap || !tag->mValid)
        return;
    const SmartPtr<TextLinkParam> link(new TextLinkParam(tag->mHRef, tag->mOpenInBrowser));
    // An area is stored by its corners but a rectangle takes width and height: corners 10,20 and
    // 50,40 give 40 by 20 at 10,20.
    const QORRectangle rect(tag->mLeft, tag->mTop, tag->mRight - tag->mLeft,
                            tag->mBottom - tag->mTop);
    mCurImageMap->AddShape(rect, link.get());
}

void ImagePaint(Graphics& g, const int w, const int h)
{
    g.SetColor(0x848484);
    g.DrawRect(0, 0, w, h);
    g.SetColor(0xD6D6D6);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(0, h - 1, w - 1, h - 1);
    // The icon is 14 by 16 and starts at 7,7, so it needs 21 by 23 pixels. A smaller image clips
    // it inside the frame, and one under 8 on a side shows the frame alone, returning before a
    // clip is pushed that would need its pop.
    const bool clip = w < 21 || h < 23;
    if (clip) {
        if (w < 8 || h < 8)
            return;
        g.PushClipRect(0, 0, w - 5, h - 5);
    }
    g.Translate(7, 7);
    g.SetColor(0xFFFFFF);
    g.FillRect(0, 0, 14, 16);
    g.SetColor(0x848484);
    g.DrawLine(0, 0, 13, 0);
    g.DrawLine(0, 0, 0, 14);
    g.SetColor(0x000000);
    g.DrawLine(0, 15, 13, 15);
    g.DrawLine(13, 1, 13, 15);
    g.SetColor(0xA0A0A0);
    g.DrawLine(12, 1, 12, 14);
    g.DrawLine(1, 14, 12, 14);
    g.SetColor(0xFF0000);
    // Draws a red cross from its outer ends inwards: k = 0 draws rows 4 and 11, k = 3 rows 7 and
    // 8, where the strokes meet at columns 6 and 7.
    for (int k = 0; k < 4; ++k) {
        g.DrawLine(3 + k, 4 + k, 4 + k, 4 + k);
        g.DrawLine(9 - k, 4 + k, 10 - k, 4 + k);
        g.DrawLine(3 + k, 11 - k, 4 + k, 11 - k);
        g.DrawLine(9 - k, 11 - k, 10 - k, 11 - k);
    }
    g.Translate(-7, -7);
    if (clip)
        g.PopClipRect();
}

} // namespace QORAPI
