// A small web browser as a container: it loads HTML pages over HTTP (through the HTTP cache) or
// from local files, shows them in a Table, follows links, keeps a back and forward history of
// 100 locations with their scroll positions, scrolls to anchors, searches text and reports its
// status (event 31), location (32) and navigation state (33). The downloads of a page and its
// images, and the final assembly of the page, are in BrowserDownloads.cpp.
//
// A page decides nothing about the machine: only http: and https: addresses are handed to the
// system's browser, and a page loaded over HTTP neither follows a file: link nor reads a file:
// image (each refusal sets the status text).
#pragma once

#include "AsyncOp.h"
#include "Container.h"
#include "GUIString.h"
#include "HTMLDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

class HTTPCache;
class HTTPGetOp;
class HTTPSession;
class Scroller;
class Table;

class BrowserComponent : public Container
{
public:
    struct PageLocation
    {
        GUIString mLocation;
        int32_t mVertOffset = 0;
    };

    // The parameter of one image download. The document is held so that the entry stays valid
    // until the completion has run, even when a new page replaced the document meanwhile.
    class ImageParam : public RefCount
    {
    public:
        ImageParam(BrowserComponent* component, HTMLDocument* document,
                   HTMLDocument::LoadedImageStruct* entry)
            : mComponent(component), mDocument(document), mImageEntry(entry)
        {}

        SmartPtr<BrowserComponent> mComponent;
        SmartPtr<HTMLDocument> mDocument;
        HTMLDocument::LoadedImageStruct* mImageEntry;
    };

    static constexpr size_t kMaxHistory = 100;

    BrowserComponent();
    ~BrowserComponent() override;
    BrowserComponent(const BrowserComponent&) = delete;
    BrowserComponent& operator=(const BrowserComponent&) = delete;

    void AddedToParent() override;
    void HandleComponentEvent(ComponentEvent* event) override;

    void SetScroller(Scroller* scroller);
    void SetTransparent(bool on);
    bool IsTransparent() const { return mTransparent; }

    void Go(const GUIString& location, bool refresh = false, bool noHistory = false,
            int vertOffset = -1);
    void Go(HTMLDocument* document);
    void Back();
    void Forward();
    void Refresh();
    void Stop();
    void Reset();
    bool StopButtonEnabled() const;
    bool BackButtonEnabled() const;
    bool ForwardButtonEnabled() const;
    bool FindStr(const GUIString& text, bool forward, bool caseSensitive);
    void GotoAnchor();
    void RememberVertOffset();
    void GetLinkPath(const std::string& link, std::string& out) const;
    void SetStatus(const GUIString& text);
    void ParseDocument();

    // Downloads (BrowserDownloads.cpp).
    bool DownloadImages();
    void FinishImages();
    static void DownloadDocumentCompletion(SmartPtr<AsyncOp> op, SmartPtr<RefCount> component);
    static void DownloadImageCompletion(SmartPtr<AsyncOp> op, SmartPtr<ImageParam> param);

    // Kills the downloads of every browser alive (GUI thread): the lobby calls it when it closes,
    // before its window manager goes, so that no completion outlives the toolkit.
    static void KillAllSessions();

    // Queries.
    Table* GetPageView() const { return mPageView.get(); }
    Scroller* GetScroller() const { return mScroller.get(); }
    HTMLDocument* GetDocument() const { return mDocument.get(); }
    HTTPSession* GetSession() const { return mSession.get(); }
    const GUIString& GetStatus() const { return mStatus; }
    const GUIString& GetLocation() const { return mLocation; }
    const GUIString& GetDocumentLocation() const { return mDocumentLocation; }
    const GUIString& GetAnchor() const { return mAnchor; }
    const std::string& GetLocalPath() const { return mLocalPath; }
    int32_t GetPendingDownloads() const { return mPendingDownloads; }
    const std::vector<PageLocation>& GetHistory() const { return mHistory; }
    int32_t GetHistoryIndex() const { return mHistoryIndex; }

    // Row of the display generator's font size table (0 to 4); the layout language writes it.
    int32_t mFontSizeIndex = 2;

private:
    // Whether the current document came over HTTP (its links and images may not reach files).
    bool DocumentIsRemote() const;
    // Hands an address to the system's browser (only http: and https:); false when refused.
    bool OpenInSystemBrowser(const std::string& address);
    void ShowPage(bool decodeAtHand);
    void StartDocumentDownload(const std::string& host, const std::string& path);

    SmartPtr<Table> mPageView;
    SmartPtr<Scroller> mScroller;
    SmartPtr<HTTPCache> mCache;
    SmartPtr<HTTPSession> mSession;
    SmartPtr<HTMLDocument> mDocument;
    bool mTransparent = false;
    GUIString mStatus;
    GUIString mDocumentLocation;
    GUIString mAnchor;
    std::string mLocalPath;
    int32_t mPendingDownloads = 0;
    int32_t mVertOffset = -1;
    std::vector<PageLocation> mHistory;
    int32_t mHistoryIndex = 0;
    GUIString mLocation;
    // The document download in flight; a completion of any other is stale and ignored.
    SmartPtr<AsyncOp> mDocumentOp;
};

} // namespace QORAPI
