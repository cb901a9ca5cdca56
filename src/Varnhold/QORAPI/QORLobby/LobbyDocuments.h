// The service's documents as the lobby fetches them after its start-up checks: the message of the
// day (kind 0), the terms of use (kind 1) and the advertisement (kind 2), each in the player's
// language with the default text where the server has none. Every finished request is broadcast
// as a GotHTTPDocumentEvent. The advertisement names a picture and a link: the picture is fetched
// into the lobby's folder and broadcast with the link as a SetCrossPromotionEvent; a document of
// zero or one byte, or one whose picture does not come, puts the banner back to its defaults.
#pragma once

#include "GetHTTPDocumentOp.h"
#include "RefCount.h"

#include <string>

namespace QORAPI {

class AsyncOp;
class HTTPGetOp;

// The picture and the link of an advertisement document ("<advert image=... link=.../>"): false
// when it names no picture. Only http: and https: addresses are taken; a link of another kind is
// left empty.
bool LobbyParseAdvert(const std::string& text, std::string& image, std::string& link);

class LobbyDocuments : public RefCount
{
public:
    // Fetches the three kinds from the document server ("host:port").
    void Fetch(const std::string& host);
    void Cancel();
    // The last finished request of the kind (null before it finished).
    GetHTTPDocumentOp* GetFinished(HTTPDocType type) const;
    // The local copy of the kind's document of that owner (empty before the first request).
    std::string GetStoredPath(HTTPDocType type, HTTPDocOwner owner) const;

private:
    void DocumentDone(AsyncOp* op);
    void ImageDone(AsyncOp* op);
    void Advertise(const ConstSmartPtr<ByteBuffer>& document);
    void NoAdvert();

    SmartPtr<GetHTTPDocumentOp> mRunning[3];
    SmartPtr<GetHTTPDocumentOp> mFinished[3];
    std::string mStored[3][2];
    SmartPtr<HTTPGetOp> mImage;
    std::string mLink;
};

// The local files of the service's and the game's terms of use (empty before they were fetched).
std::string LobbyGetSysTOUPath();
std::string LobbyGetGameTOUPath();

} // namespace QORAPI
