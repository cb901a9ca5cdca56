// The download side of the browser: the image downloads of a parsed page, the completions of
// document and image downloads (moved onto the GUI thread by GUICompletion), the count of pending
// downloads, the status texts and the final assembly of the page once every download has ended.
#include "BrowserComponent.h"

#include "GUICompletion.h"
#include "HTTPCache.h"
#include "HTTPGetOp.h"
#include "HTTPSession.h"
#include "QORStatus.h"
#include "Table.h"
#include "URL.h"
#include "WindowEvent.h"

#include <string>

namespace QORAPI {

namespace {

// "Got <host><path> - <status name> <HTTP code>". Host and path come from a server (a redirect
// names them), so the text is built to whatever length they have.
std::string GotText(const HTTPGetOp& op)
{
    return "Got " + op.mHost + op.mPath + " - " + QORStatusToString(op.GetStatus()) + " " +
           std::to_string(op.mStatusCode);
}

// Killed by the session: an op ended while it ran carries the killed flag, one ended while it
// still waited in the session's queue completes with the status QS_Killed.
bool WasKilled(const HTTPGetOp& op)
{
    return op.IsKilled() || op.GetStatus() == QS_Killed;
}

} // namespace

bool BrowserComponent::DownloadImages()
{
    const URL base(mDocumentLocation.GetString());
    const bool remote = base.mType == URL::Type_HTTP;
    Window* const root = GetRoot();
    if (mDocument) {
        for (auto& [source, entry] : mDocument->mLoadedImages) {
            URL url(source.GetString());
            url.CalcRelativeTo(base);
            if (url.mType == URL::Type_HTTP) {
                const SmartPtr<HTTPGetOp> op(new HTTPGetOp(url.mHost, url.mPath));
                if (mCache) {
                    const SmartPtr<HTTPCacheEntry> cached = mCache->GetEntry(url.mHost + url.mPath);
                    if (cached && cached->IsValid())
                        mDocument->DoDecodeImage(&entry, root, cached->GetPath());
                }
                op->SetCache(mCache.get());
                const SmartPtr<ImageParam> param(new ImageParam(this, mDocument.get(), &entry));
                const SmartPtr<AsyncOpCompletion> inner(
                    new ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<ImageParam>>(
                        &BrowserComponent::DownloadImageCompletion, param));
                op->SetCompletion(
                    SmartPtr<AsyncOpCompletion>(new GUICompletion<SmartPtr<AsyncOp>>(inner.get())));
                ++mPendingDownloads;
                mSession->AddOp(op.get());
            } else if (url.mType == URL::Type_File) {
                std::string whole;
                url.GetEntire(whole);
                if (remote) {
                    // A page from the web never reads the machine's files.
                    SetStatus(GUIString("Refused the local image " + whole + " of a web page."));
                    continue;
                }
                mDocument->DoDecodeImage(&entry, root, url.GetPathAsLocalFilePath());
            }
        }
    }
    if (mPendingDownloads < 1) {
        FinishImages();
        return true;
    }
    return false;
}

void BrowserComponent::FinishImages()
{
    if (mDocument) {
        mDocument->DecodeImages(false);
        ShowPage(false);
    }
    SetStatus(GUIString());
    mSession->KillAll();
    mPendingDownloads = 0;
    FireEvent(ComponentEvent_BrowserBusy, false);
}

void BrowserComponent::DownloadDocumentCompletion(SmartPtr<AsyncOp> op,
                                                  SmartPtr<RefCount> component)
{
    auto* const browser = dynamic_cast<BrowserComponent*>(component.get());
    auto* const get = dynamic_cast<HTTPGetOp*>(op.get());
    // A killed download, or one that a later Go or Stop has left behind, changes nothing.
    if (browser == nullptr || get == nullptr || WasKilled(*get) || browser->mDocumentOp != op)
        return;
    browser->mDocumentOp = nullptr;
    const GUIString status(GotText(*get));
    browser->SetStatus(status);
    --browser->mPendingDownloads;
    if (get->GetStatus() == QS_Success) {
        browser->mLocalPath = get->mLocalFile;
        const std::string& host = get->mRedirectHost.empty() ? get->mHost : get->mRedirectHost;
        const std::string& path = get->mRedirectPath.empty() ? get->mPath : get->mRedirectPath;
        browser->mDocumentLocation = GUIString("http://" + host + path);
        browser->ParseDocument();
        return;
    }
    browser->FireEvent(ComponentEvent_BrowserBusy, false);
    browser->SetStatus(status);
}

void BrowserComponent::DownloadImageCompletion(SmartPtr<AsyncOp> op, SmartPtr<ImageParam> param)
{
    auto* const get = dynamic_cast<HTTPGetOp*>(op.get());
    if (get == nullptr || !param || !param->mComponent)
        return;
    BrowserComponent* const browser = param->mComponent.get();
    if (WasKilled(*get)) {
        browser->SetStatus(GUIString("Killed " + get->mHost + get->mPath + "."));
        return;
    }
    // The image of a page that has been replaced meanwhile: its count was reset with it.
    if (param->mDocument != browser->mDocument)
        return;
    HTMLDocument::LoadedImageStruct* const entry = param->mImageEntry;
    bool listed = false;
    for (auto& [source, loaded] : browser->mDocument->mLoadedImages)
        listed = listed || &loaded == entry;
    if (!listed)
        return;
    if (get->GetStatus() == QS_Success) {
        if (entry->mImage && get->mStatusCode >= 200 && get->mStatusCode <= 299) {
            entry->mImage = nullptr;
            entry->mRaw = nullptr;
            entry->mAnimation = nullptr;
        }
        if (!entry->mImage)
            browser->mDocument->DoDecodeImage(entry, browser->GetRoot(), get->mLocalFile);
    }
    browser->SetStatus(GUIString(GotText(*get)));
    --browser->mPendingDownloads;
    if (browser->mPendingDownloads <= 0)
        browser->FinishImages();
}

} // namespace QORAPI
