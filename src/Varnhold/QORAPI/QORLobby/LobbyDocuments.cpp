#include "LobbyDocuments.h"

#include "DelayLoadImage.h"
#include "HTTPGetOp.h"
#include "LobbyCompletion.h"
#include "LobbyEvents.h"
#include "LobbyInitChecks.h"
#include "LobbyPrefs.h"
#include "QORLobby.h"

#include <cctype>
#include <cstdio>

namespace QORAPI {

namespace {

// How long a document or the advertisement's picture may take.
constexpr uint64_t kDocumentTimeoutMs = 20000;

bool TakesAddress(const std::string& address)
{
    const auto starts = [&](const char* prefix) {
        const std::string p(prefix);
        if (address.size() <= p.size())
            return false;
        for (size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(address[i])) != p[i])
                return false;
        }
        return true;
    };
    if (!starts("http://") && !starts("https://"))
        return false;
    // No control characters or blanks reach the browser or the request line.
    for (const char c : address) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    }
    return true;
}

// The value of name="..." in the text, empty when absent.
std::string Attribute(const std::string& text, const char* name)
{
    const std::string key = std::string(name) + "=\"";
    size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        // A whole attribute name: "image" must not match "backimage".
        if (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1])) != 0)
            break;
        at += key.size();
    }
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + key.size();
    const size_t end = text.find('"', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

// The picture's local name: chosen here, only its extension taken from the address when it is
// short and plain.
std::string ImageFile(const std::string& address)
{
    std::string extension;
    const size_t slash = address.rfind('/');
    const size_t dot = address.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        extension = address.substr(dot + 1);
        bool plain = !extension.empty() && extension.size() <= 4;
        for (const char c : extension)
            plain = plain && std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (!plain)
            extension.clear();
    }
    return LobbyDataPath(extension.empty() ? "_qoradvert" : "_qoradvert." + extension);
}

} // namespace

bool LobbyParseAdvert(const std::string& text, std::string& image, std::string& link)
{
    image = Attribute(text, "image");
    link = Attribute(text, "link");
    if (!TakesAddress(link))
        link.clear();
    if (!TakesAddress(image)) {
        image.clear();
        return false;
    }
    return true;
}

void LobbyDocuments::Fetch(const std::string& host)
{
    Cancel();
    GetHTTPDocumentOp::SetDocumentHost(host);
    std::string product = LobbyGetProductName();
    if (product.empty())
        product = "Varnhold";
    for (const HTTPDocType type : {HTTPDoc_MOTD, HTTPDoc_TermsOfUse, HTTPDoc_Adverts}) {
        SmartPtr<GetHTTPDocumentOp> op(new GetHTTPDocumentOp(product, type));
        op->mLanguage = LobbyGetLanguage();
        op->SetCompletion(new LobbyCompletion<LobbyDocuments>(this, &LobbyDocuments::DocumentDone));
        mRunning[type] = op;
        op->RunAsync(kDocumentTimeoutMs);
    }
}

void LobbyDocuments::Cancel()
{
    for (SmartPtr<GetHTTPDocumentOp>& op : mRunning) {
        if (op)
            op->Kill();
        op = nullptr;
    }
    if (mImage)
        mImage->Kill();
    mImage = nullptr;
}

GetHTTPDocumentOp* LobbyDocuments::GetFinished(const HTTPDocType type) const
{
    return type >= HTTPDoc_MOTD && type <= HTTPDoc_Adverts ? mFinished[type].get() : nullptr;
}

std::string LobbyDocuments::GetStoredPath(const HTTPDocType type, const HTTPDocOwner owner) const
{
    if (type < HTTPDoc_MOTD || type > HTTPDoc_Adverts || owner < 0 || owner > 1)
        return std::string();
    return mStored[type][owner];
}

void LobbyDocuments::DocumentDone(AsyncOp* const finished)
{
    auto* const op = dynamic_cast<GetHTTPDocumentOp*>(finished);
    if (op == nullptr)
        return;
    const HTTPDocType type = op->GetDocType();
    if (type < HTTPDoc_MOTD || type > HTTPDoc_Adverts || mRunning[type].get() != op)
        return;
    mRunning[type] = nullptr;
    // The kept request lets go of this object.
    op->SetCompletion(nullptr);
    mFinished[type] = op;
    for (const HTTPDocOwner owner : {HTTPDocOwner_System, HTTPDocOwner_Game})
        mStored[type][owner] = op->GetStoredPath(owner);
    if (op->GetStatus() != QS_Success)
        std::fprintf(stderr, "Lobby: the document of kind %d came with status %s\n",
                     static_cast<int>(type), QORStatusToString(op->GetStatus()));
    LobbyBroadcastEvent(new GotHTTPDocumentEvent(op));
    if (type == HTTPDoc_Adverts)
        Advertise(op->GetDocument(HTTPDocOwner_Game));
}

void LobbyDocuments::Advertise(const ConstSmartPtr<ByteBuffer>& document)
{
    // The stored document ends in a zero byte that is not part of it.
    uint64_t length = document ? document->length() : 0;
    if (length > 0 && document->data()[length - 1] == 0)
        --length;
    std::string image;
    if (length <= 1 ||
        !LobbyParseAdvert(std::string(reinterpret_cast<const char*>(document->data()),
                                      static_cast<size_t>(length)),
                          image, mLink)) {
        NoAdvert();
        return;
    }
    mImage = new HTTPGetOp(image);
    mImage->mLocalFile = ImageFile(image);
    mImage->SetCompletion(new LobbyCompletion<LobbyDocuments>(this, &LobbyDocuments::ImageDone));
    mImage->RunAsync(kDocumentTimeoutMs);
}

void LobbyDocuments::ImageDone(AsyncOp* const finished)
{
    if (finished == nullptr || finished != mImage.get())
        return;
    const SmartPtr<HTTPGetOp> op = mImage;
    mImage = nullptr;
    op->SetCompletion(nullptr);
    if (op->GetStatus() != QS_Success || op->mStatusCode != 200) {
        std::fprintf(stderr, "Lobby: the advertisement's picture did not come (%s, HTTP %d)\n",
                     QORStatusToString(op->GetStatus()), static_cast<int>(op->mStatusCode));
        NoAdvert();
        return;
    }
    LobbyBroadcastEvent(
        new SetCrossPromotionEvent(new DelayLoadImage(op->mLocalFile, 0, 0), mLink));
}

void LobbyDocuments::NoAdvert()
{
    mLink.clear();
    LobbyBroadcastEvent(new SetCrossPromotionEvent(nullptr, std::string()));
}

std::string LobbyGetSysTOUPath()
{
    const LobbyInitChecks* const checks = LobbyGetInitChecks();
    const LobbyDocuments* const documents = checks != nullptr ? checks->GetDocuments() : nullptr;
    return documents != nullptr ? documents->GetStoredPath(HTTPDoc_TermsOfUse, HTTPDocOwner_System)
                                : std::string();
}

std::string LobbyGetGameTOUPath()
{
    const LobbyInitChecks* const checks = LobbyGetInitChecks();
    const LobbyDocuments* const documents = checks != nullptr ? checks->GetDocuments() : nullptr;
    return documents != nullptr ? documents->GetStoredPath(HTTPDoc_TermsOfUse, HTTPDocOwner_Game)
                                : std::string();
}

} // namespace QORAPI
