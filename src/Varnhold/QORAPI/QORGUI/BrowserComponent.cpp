/*
 * Takes the browser from an address to a shown page and keeps its history. Go ends the running
 * downloads, records the location and either scrolls within the current document, starts an HTTP
 * download or parses a local file. A finished download comes back through its completion to
 * ParseDocument, which builds the document, requests its images and shows it through ShowPage.
 * mSession, mDocumentOp and mPendingDownloads describe the work in flight and are reset together
 * when navigation starts or stops. Link events resolve their target first and then choose between
 * the system's browser, a refusal and Go.
 */
#include "BrowserComponent.h"

#include "Background.h"
#include "ChildLayout.h"
#include "GUICompletion.h"
#include "HTMLDisplayGen.h"
#include "HTMLParser.h"
#include "HTTPCache.h"
#include "HTTPGetOp.h"
#include "HTTPSession.h"
#include "MSScrollContainer.h"
#include "MultiLineElement.h"
#include "QORUtilities.h"
#include "StringUtil.h"
#include "Table.h"
#include "TextLineSegment.h"
#include "URL.h"
#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

namespace {

// Every browser alive, so that the lobby's close can end all their downloads (GUI thread only).
std::vector<BrowserComponent*>& LiveBrowsers()
{
    static std::vector<BrowserComponent*> sBrowsers;
    return sBrowsers;
}

// Equal length and characters, a slash and a backslash counting as the same.
bool SameDocument(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '\\' ? '/' : a[i];
        const char y = b[i] == '\\' ? '/' : b[i];
        if (x != y)
            return false;
    }
    return true;
}

bool HasScheme(const std::string& address, const char* scheme)
{
    const size_t length = std::char_traits<char>::length(scheme);
    // The scheme is passed with its colon, so "http:" does not match an "https:" address.
    return address.size() >= length && StringCompareNoCase(address.substr(0, length), scheme) == 0;
}

} // namespace

BrowserComponent::BrowserComponent()
    : mPageView(new Table()), mCache(HTTPCache::GetGlobalCache()), mSession(new HTTPSession())
{
    LiveBrowsers().push_back(this);
}

BrowserComponent::~BrowserComponent()
{
    std::vector<BrowserComponent*>& live = LiveBrowsers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (mSession)
        mSession->KillAll();
}

void BrowserComponent::KillAllSessions()
{
    // A kill may complete queued downloads, which release their browsers: walk a held copy.
    std::vector<SmartPtr<BrowserComponent>> held;
    // Browsers that no SmartPtr owns are left out, so that the held copy does not become their
    // only owner.
    for (BrowserComponent* browser : LiveBrowsers())
        if (browser->GetRefCount() > 0)
            held.emplace_back(browser);
    for (const SmartPtr<BrowserComponent>& browser : held) {
        if (browser->mSession)
            browser->mSession->KillAll();
        // The completions of killed downloads do not lower the count, so it is reset here.
        browser->mPendingDownloads = 0;
    }
}

void BrowserComponent::SetScroller(Scroller* const scroller)
{
    if (scroller == nullptr)
        return;
    // The page view becomes the scroll area if it is not already, and the scroller follows the
    // browser's width and height. A null scroller changes nothing.
    mScroller = scroller;
    if (scroller->GetScrollArea() != mPageView.get())
        scroller->SetScrollArea(mPageView.get());
    Fn2F6140(scroller, kLayoutSameWidth | kLayoutSameHeight, this, 0, 0, 0, 0, 0);
    AddChild(scroller);
}

void BrowserComponent::AddedToParent()
{
    // A scroller set earlier is kept; otherwise a default one with conditional scroll bars is
    // made.
    if (!mScroller) {
        const SmartPtr<MSScrollContainer> scroller(new MSScrollContainer(mPageView.get()));
        scroller->SetScrollbarConditions(kScrollbarConditional, kScrollbarConditional);
        SetScroller(scroller.get());
    }
    Container::AddedToParent();
}

void BrowserComponent::SetTransparent(const bool on)
{
    mTransparent = on;
    // With neither fill nor outline colour, the page view lets the grabbed background show.
    if (on)
        mPageView->SetBackground(Background(-1, -1));
    mPageView->SetComponentFlags(kComponentGrabBG, on);
}

bool BrowserComponent::DocumentIsRemote() const
{
    return URL(mDocumentLocation.GetString()).mType == URL::Type_HTTP;
}

void BrowserComponent::StartDocumentDownload(const std::string& host, const std::string& path)
{
    const SmartPtr<HTTPGetOp> op(new HTTPGetOp(host, path));
    op->SetCache(mCache.get());
    // The completion holds a reference to the browser, which keeps it alive while the download is
    // pending. The GUICompletion around it moves the call onto the GUI thread.
    const SmartPtr<AsyncOpCompletion> inner(
        new ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>>(
            &BrowserComponent::DownloadDocumentCompletion, SmartPtr<RefCount>(this)));
    op->SetCompletion(
        SmartPtr<AsyncOpCompletion>(new GUICompletion<SmartPtr<AsyncOp>>(inner.get())));
    // Recorded and counted before the op is queued: DownloadDocumentCompletion accepts only the op
    // stored here and lowers the count for it.
    mDocumentOp = op.get();
    ++mPendingDownloads;
    mSession->AddOp(op.get());
}

void BrowserComponent::Go(const GUIString& location, const bool refresh, const bool noHistory,
                          const int vertOffset)
{
    // Whatever still runs belongs to the page being left; clearing mDocumentOp also makes a late
    // completion stale.
    mSession->KillAll();
    mDocumentOp = nullptr;
    mPendingDownloads = 0;
    FireEvent(ComponentEvent_BrowserBusy, false);

    const std::string whole = location.GetString();
    const size_t hash = whole.find('#');
    const std::string base = hash == std::string::npos ? whole : whole.substr(0, hash);
    mAnchor = GUIString(hash == std::string::npos ? std::string() : whole.substr(hash + 1));

    if (!noHistory) {
        // Saves the scroll position in the entry being left, so it must come before mHistoryIndex
        // moves.
        RememberVertOffset();
        // A new location drops the entries ahead: with A, B, C at index 1, going to D leaves A, B,
        // D at index 2.
        if (!mHistory.empty() && mHistoryIndex + 1 < static_cast<int32_t>(mHistory.size()))
            mHistory.erase(mHistory.begin() + mHistoryIndex + 1, mHistory.end());
        // Going again to the last location adds no second entry.
        if (mHistory.empty() || mHistory.back().mLocation != location)
            mHistory.push_back(PageLocation{location, 0});
        // Beyond kMaxHistory the oldest entries go.
        if (mHistory.size() > kMaxHistory)
            mHistory.erase(mHistory.begin(), mHistory.end() - kMaxHistory);
        mHistoryIndex = static_cast<int32_t>(mHistory.size()) - 1;
    }

    mLocation = location;
    mVertOffset = vertOffset;
    FireEvent(ComponentEvent_BrowserDocument, false);
    FireEvent(ComponentEvent_BrowserBusy, false);

    // The same document needs no loading, only scrolling, unless a refresh asks for it.
    // mDocumentLocation is compared because it holds the address without the anchor.
    if (!refresh && SameDocument(base, mDocumentLocation.GetString())) {
        GotoAnchor();
        return;
    }
    if (base.empty())
        return;
    const URL url(base);
    // Set before loading starts, since the parsing, the images and the links all take this address
    // as their base.
    mDocumentLocation = GUIString(base);
    switch (url.mType) {
    case URL::Type_HTTP:
        StartDocumentDownload(url.mHost, url.mPath);
        // Empties the view while the document downloads.
        mPageView->SetContents(new MultiLineElement());
        break;
    case URL::Type_File:
        mLocalPath = url.GetPathAsLocalFilePath();
        ParseDocument();
        break;
    default: break;
    }
}

void BrowserComponent::ShowPage(const bool decodeAtHand)
{
    // The page is generated into a separate element and enters the view only when complete.
    // mDocument must be set by then.
    const SmartPtr<MultiLineElement> contents(new MultiLineElement());
    HTMLDisplayGen generator;
    generator.mFontSizeIndex = mFontSizeIndex;
    generator.mTransparent = mTransparent;
    if (decodeAtHand)
        mDocument->DecodeImages(true);
    generator.Generate(mDocument.get(), contents.get(), mPageView.get());
    mPageView->SetContents(contents.get());
}

void BrowserComponent::ParseDocument()
{
    // With no local file to parse, loading ends here and the busy state is reported anew.
    if (mLocalPath.empty()) {
        mSession->KillAll();
        mPendingDownloads = 0;
        FireEvent(ComponentEvent_BrowserBusy, false);
        return;
    }
    HTMLParser parser;
    parser.mDocument = new HTMLDocument(mDocumentLocation);
    parser.ParseFromFile(GUIString(mLocalPath));
    mDocument = parser.mDocument;
    // True means nothing was left to download and FinishImages has already shown the page.
    // Otherwise the page is shown now with what is at hand, and FinishImages generates it again
    // after the last image.
    if (!DownloadImages())
        ShowPage(true);
    // Comes after the contents are set, because the offsets and the anchor apply to the new page.
    GotoAnchor();
    // The location becomes the document's own address: without the anchor and, after a redirect,
    // the final one. The history keeps the address that was asked for.
    mLocation = mDocumentLocation;
    FireEvent(ComponentEvent_BrowserDocument, false);
}

void BrowserComponent::Go(HTMLDocument* const document)
{
    if (document == nullptr)
        return;
    // Shows a document made elsewhere. History and locations stay as they are, so relative image
    // addresses resolve against the present mDocumentLocation.
    mSession->KillAll();
    mDocumentOp = nullptr;
    mPendingDownloads = 0;
    FireEvent(ComponentEvent_BrowserBusy, false);
    mDocument = document;
    if (!DownloadImages()) {
        ShowPage(false);
        mPageView->SetOffsets(0, 0);
    }
}

void BrowserComponent::Back()
{
    if (mHistory.empty() || mHistoryIndex <= 0)
        return;
    // Must come before the index moves, or this page's offset would land in the entry being
    // opened.
    RememberVertOffset();
    --mHistoryIndex;
    // A copy, so that the location stays valid even if a listener to Go's events changes the
    // history.
    const PageLocation entry = mHistory[static_cast<size_t>(mHistoryIndex)];
    // noHistory keeps the entries ahead for Forward, and the stored offset brings back the scroll
    // position.
    Go(entry.mLocation, false, true, entry.mVertOffset);
}

void BrowserComponent::Forward()
{
    // Does nothing at the newest entry; otherwise the steps mirror Back.
    if (mHistory.empty() || mHistoryIndex >= static_cast<int32_t>(mHistory.size()) - 1)
        return;
    RememberVertOffset();
    ++mHistoryIndex;
    const PageLocation entry = mHistory[static_cast<size_t>(mHistoryIndex)];
    Go(entry.mLocation, false, true, entry.mVertOffset);
}

void BrowserComponent::Refresh()
{
    if (!mHistory.empty())
        Go(mLocation, true, true, -1);
}

void BrowserComponent::Stop()
{
    mSession->KillAll();
    // A completion that still arrives no longer matches and is ignored.
    mDocumentOp = nullptr;
    mPendingDownloads = 0;
    FireEvent(ComponentEvent_BrowserBusy, false);
}

void BrowserComponent::Reset()
{
    // Forgets the history only; the shown page and its downloads go on.
    mHistory.clear();
    mHistoryIndex = 0;
}

bool BrowserComponent::StopButtonEnabled() const
{
    return mSession && mPendingDownloads > 0;
}

bool BrowserComponent::BackButtonEnabled() const
{
    return !mHistory.empty() && mHistoryIndex > 0;
}

bool BrowserComponent::ForwardButtonEnabled() const
{
    return !mHistory.empty() && mHistoryIndex < static_cast<int32_t>(mHistory.size()) - 1;
}

bool BrowserComponent::FindStr(const GUIString& text, const bool forward, const bool caseSensitive)
{
    return mPageView->FindStr(text, forward, caseSensitive);
}

void BrowserComponent::GotoAnchor()
{
    // An offset of 0 or more, as Back and Forward pass it, wins over the anchor; -1 means the top
    // of the page, then the anchor if there is one.
    if (mVertOffset >= 0) {
        mPageView->SetOffsets(0, mVertOffset);
        return;
    }
    mPageView->SetOffsets(0, 0);
    if (!mAnchor.empty())
        mPageView->GotoAnchor(mAnchor);
}

void BrowserComponent::RememberVertOffset()
{
    // The range check also covers an empty history, whose index is 0.
    if (mHistoryIndex >= 0 && mHistoryIndex < static_cast<int32_t>(mHistory.size()))
        mHistory[static_cast<size_t>(mHistoryIndex)].mVertOffset = mPageView->mVertOffset;
}

void BrowserComponent::GetLinkPath(const std::string& link, std::string& out) const
{
    URL resolved(link);
    // An address of a scheme the URL does not know (https:) is already whole.
    if (resolved.mType == URL::Type_Other && link.find("://") != std::string::npos) {
        out = link;
        return;
    }
    // The document's address, not mLocation, is the base for relative links.
    resolved.CalcRelativeTo(URL(mDocumentLocation.GetString()));
    resolved.GetEntire(out);
}

void BrowserComponent::SetStatus(const GUIString& text)
{
    mStatus = text;
    FireEvent(ComponentEvent_BrowserStatus, false);
}

bool BrowserComponent::OpenInSystemBrowser(const std::string& address)
{
    // Other schemes are never handed to the system; the refusal shows in the status text.
    if (!HasScheme(address, "http:") && !HasScheme(address, "https:")) {
        SetStatus(GUIString("Refused to open " + address + " in the system browser."));
        return false;
    }
    return Browse(address);
}

void BrowserComponent::HandleComponentEvent(ComponentEvent* const event)
{
    auto* const link = dynamic_cast<HyperLinkEvent*>(event);
    if (link == nullptr)
        return;
    if (event->mEventType == ComponentEvent_HyperLinkHover) {
        // A hover event without a link clears the status.
        if (!link->mLinkParam) {
            SetStatus(GUIString());
            return;
        }
        std::string path;
        GetLinkPath(link->mLinkParam->mTarget.GetString(), path);
        SetStatus(GUIString(path));
        return;
    }
    if (event->mEventType != ComponentEvent_HyperLinkActivated || !link->mLinkParam)
        return;
    std::string path;
    GetLinkPath(link->mLinkParam->mTarget.GetString(), path);
    const int modifiers = GetKeyMod();
    // Bit 0x1 sends any link to the system's browser. Bit 0x2 keeps a link marked mOpenInBrowser
    // in this one, unless 0x1 is set too.
    if ((modifiers & 0x1) != 0 || (link->mLinkParam->mOpenInBrowser && (modifiers & 0x2) == 0)) {
        OpenInSystemBrowser(path);
        return;
    }
    // Tests the resolved address, so a relative link that ends up at a file is refused as well.
    if (DocumentIsRemote() && URL(path).mType == URL::Type_File) {
        SetStatus(GUIString("Refused the local file " + path + " linked from a web page."));
        return;
    }
    // An ordinary visit: it enters the history, and the offset of -1 lets the link's anchor decide
    // the scroll position.
    Go(GUIString(path), false, false, -1);
}

} // namespace QORAPI
