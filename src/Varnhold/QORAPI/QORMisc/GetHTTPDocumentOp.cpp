#include "GetHTTPDocumentOp.h"

#include <cstdio>
#include <vector>

#include "HTTPGetOp.h"
#include "PlatFile.h"
#include "QORAPICore.h"
#include "QORFile.h"
#include "StringUtil.h"

namespace QORAPI {

namespace {

const char* const kDocNames[] = {"motd", "tou", "adv"};
const char* const kPathFiles[] = {"_qormotdpath.txt", "_qortoupath.txt", "_qoradvpath.txt"};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* const file = PlatFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t area[4096];
    size_t got = 0;
    while ((got = std::fread(area, 1, sizeof(area), file)) > 0)
        bytes.insert(bytes.end(), area, area + got);
    std::fclose(file);
    return true;
}

} // namespace

std::string GetHTTPDocumentOp::mDocumentHost = GetHTTPDocumentOp::kDefaultDocumentHost;
bool GetHTTPDocumentOp::mCheckedHostAndPath = false;
CriticalSection GetHTTPDocumentOp::mHostLock;

GetHTTPDocumentOp::GetHTTPDocumentOp(const std::string& productDirectory, HTTPDocType type)
    : mProductDirectory(productDirectory)
{
    SetDocType(type);
}

void GetHTTPDocumentOp::SetDocumentHost(const std::string& host)
{
    AutoCrit hold(mHostLock);
    mDocumentHost = host;
}

std::string GetHTTPDocumentOp::GetDocumentHost()
{
    AutoCrit hold(mHostLock);
    return mDocumentHost;
}

void GetHTTPDocumentOp::CheckHostAndPath(HTTPDocType type)
{
    AutoCrit hold(mHostLock);
    if (mCheckedHostAndPath)
        return;
    mCheckedHostAndPath = true;
    const int index = type >= HTTPDoc_MOTD && type <= HTTPDoc_Adverts ? type : HTTPDoc_MOTD;
    QORFile(QORAPICore::GetDefaultFileDirectory() + kPathFiles[index]).Exists();
}

void GetHTTPDocumentOp::SetDocType(HTTPDocType type)
{
    CheckHostAndPath(type);
    mDocType = type;
    const std::string folder = QORAPICore::GetDefaultFileDirectory();
    const int index = type >= HTTPDoc_MOTD && type <= HTTPDoc_Adverts ? type : HTTPDoc_MOTD;
    mStoredPath[HTTPDocOwner_System] = folder + "_qorsys" + kDocNames[index] + ".txt";
    mStoredPath[HTTPDocOwner_Game] =
        folder + "_qor" + mProductDirectory + kDocNames[index] + ".txt";
}

ConstSmartPtr<ByteBuffer> GetHTTPDocumentOp::GetDocument(HTTPDocOwner owner) const
{
    std::vector<uint8_t> bytes;
    if (mStoredPath[owner].empty() || !ReadWholeFile(mStoredPath[owner], bytes))
        return ConstSmartPtr<ByteBuffer>(new ByteBuffer(""));
    if (mDocType == HTTPDoc_MOTD && !bytes.empty() && bytes[0] != '<')
        bytes.erase(bytes.begin());
    bytes.push_back(0);
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(bytes.data(), bytes.size()));
}

void GetHTTPDocumentOp::RunHook()
{
    for (int owner = 0; owner < 2; ++owner) {
        mModified[owner] = false;
        mUnlocalisedTried[owner] = false;
        mOwnerStatus[owner] = QS_None;
        mHTTPStatus[owner] = 0;
        mLastModified[owner] = 0;
    }
    if (mDocType != HTTPDoc_Adverts)
        TryHTTPOp(HTTPDocOwner_System, false);
    TryHTTPOp(HTTPDocOwner_Game, false);
    if (GetMode() == RunMode_Blocking)
        DoFinish();
}

void GetHTTPDocumentOp::TryHTTPOp(HTTPDocOwner owner, bool unlocalised)
{
    const std::string language =
        StringToLowerCase(mLanguage) == "en" ? std::string() : StringToLowerCase(mLanguage);
    const std::string name =
        kDocNames[mDocType >= HTTPDoc_MOTD && mDocType <= HTTPDoc_Adverts ? mDocType
                                                                          : HTTPDoc_MOTD];
    std::string file;
    if (unlocalised || language.empty()) {
        mUnlocalisedTried[owner] = true;
        file = name + ".txt";
    } else {
        file = name + "_" + language + ".txt";
    }
    const std::string folder = owner == HTTPDocOwner_System
                                   ? std::string("/motd/sys/")
                                   : "/motd/" + StringToLowerCase(mProductDirectory) + "/";
    const SmartPtr<HTTPGetOp> op(new HTTPGetOp(GetDocumentHost(), folder + file));
    op->mResume = false;
    op->mLocalFile = mStoredPath[owner];
    if (GetMode() == RunMode_Blocking) {
        op->Run(RunMode_Blocking, TimeLeft());
        OpFinished(op.get(), owner);
        return;
    }
    Track(op.get(), owner);
    if (mSession)
        mSession->AddOp(op.get());
    else
        op->RunAsync();
}

void GetHTTPDocumentOp::CallbackHook(AsyncOp* child, int32_t owner)
{
    OpFinished(static_cast<HTTPGetOp*>(child), static_cast<HTTPDocOwner>(owner));
    if (GetStatus() == QS_Pending && GetTracker().GetCount() == 0)
        DoFinish();
}

void GetHTTPDocumentOp::OpFinished(HTTPGetOp* op, HTTPDocOwner owner)
{
    const QORStatus status = op->GetStatus();
    if (!mUnlocalisedTried[owner] &&
        (status == QS_HTTP_InvalidRedirect || op->mStatusCode == 404)) {
        TryHTTPOp(owner, true);
        return;
    }
    mOwnerStatus[owner] = status;
    mHTTPStatus[owner] = op->mStatusCode;
    mLastModified[owner] = op->GetLastModifiedTime();
    if (status != QS_Success)
        return;
    mModified[owner] = op->mModified;
    if (mDocType != HTTPDoc_MOTD)
        return;
    FILE* const file = PlatFOpen(mStoredPath[owner].c_str(), "rb");
    if (file == nullptr)
        return;
    const int first = std::fgetc(file);
    std::fclose(file);
    if (first == EOF)
        mModified[owner] = false;
    else if (first != '1')
        mModified[owner] = true;
}

void GetHTTPDocumentOp::DoFinish()
{
    if (mOwnerStatus[HTTPDocOwner_System] != QS_Success && mDocType != HTTPDoc_Adverts)
        Finish(QS_GetMOTD_SysNotFound);
    else if (mOwnerStatus[HTTPDocOwner_Game] != QS_Success)
        Finish(QS_GetMOTD_GameNotFound);
    else
        Finish(QS_Success);
}

} // namespace QORAPI
