#include "FTPGetOp.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace QORAPI {

namespace {

constexpr unsigned short kDefaultPort = 21;

// Three decimal digits, then nothing, a blank or a hyphen.
bool HasCode(const std::string& line)
{
    if (line.size() < 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    return line.size() == 3 || line[3] == ' ' || line[3] == '-';
}

} // namespace

FTPGetOp::FTPGetOp(const std::string& host, const std::string& remotePath) : mHost(host)
{
    SetRemotePath(remotePath);
}

FTPGetOp::FTPGetOp(const std::string& url, bool takeCredentials)
{
    std::string rest = url;
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos)
        rest.erase(0, scheme + 3);
    if (takeCredentials)
        ExtractUserNameAndPasswordFromURL(rest);
    const size_t slash = rest.find('/');
    mHost = rest.substr(0, slash);
    if (slash != std::string::npos)
        SetRemotePath(rest.substr(slash + 1));
}

void FTPGetOp::ExtractUserNameAndPasswordFromURL(std::string& text)
{
    // Only the authority (before the path) holds credentials, and only before its last '@'.
    const size_t slash = text.find('/');
    const std::string authority = text.substr(0, slash);
    const size_t at = authority.rfind('@');
    if (at == std::string::npos)
        return;
    const std::string credentials = authority.substr(0, at);
    const size_t colon = credentials.find(':');
    mUserName = credentials.substr(0, colon);
    if (colon != std::string::npos)
        mPassword = credentials.substr(colon + 1);
    text.erase(0, at + 1);
}

void FTPGetOp::SetRemotePath(const std::string& path)
{
    mRemotePath = path;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        mRemoteDir.clear();
        mRemoteFile = path;
    } else {
        mRemoteDir = path.substr(0, slash);
        mRemoteFile = path.substr(slash + 1);
    }
}

void FTPGetOp::SetRecvChunkCompletion(AsyncOpCompletion* completion, uint32_t chunkSize)
{
    mProgress = completion;
    mChunkSize = chunkSize;
}

int32_t FTPGetOp::ReplyCode(const std::string& line)
{
    if (!HasCode(line))
        return -1;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

bool FTPGetOp::IsAcceptedCode(int32_t code)
{
    return code == 125 || code == 150 || (code >= 200 && code <= 299) || code == 331 ||
           code == 350 || code == 504;
}

bool FTPGetOp::ParsePasvPort(const std::string& line, unsigned short& port)
{
    const size_t open = line.find('(');
    if (open == std::string::npos)
        return false;
    unsigned numbers[6] = {};
    size_t at = open + 1;
    for (int i = 0; i < 6; ++i) {
        size_t digits = 0;
        unsigned value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(line[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || value > 255)
            return false;
        numbers[i] = value;
        const char separator = i < 5 ? ',' : ')';
        if (at >= line.size() || line[at] != separator)
            return false;
        ++at;
    }
    port = static_cast<unsigned short>(numbers[4] * 256 + numbers[5]);
    return port != 0;
}

void FTPGetOp::RunHook()
{
    mContent = nullptr;
    mLastReplyCode = 0;
    mMultiLineCode = -1;
    mContentDone = false;
    mContentStatus = QS_Success;
    mFinalReply = false;
    mSteps.Clear();
    mRestartOffset = 0;
    if (mResume) {
        std::error_code error;
        const auto size = std::filesystem::file_size(mLocalPath, error);
        if (error || mLocalPath.empty())
            mResume = false;
        else
            mRestartOffset = static_cast<int64_t>(size);
    }
    // host[:port], the port 1 to 65535.
    std::string host = mHost;
    unsigned long port = kDefaultPort;
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
        const std::string digits = host.substr(colon + 1);
        char* end = nullptr;
        port = std::strtoul(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || port == 0 || port > 0xFFFF) {
            Finish(QS_InvalidAddress);
            return;
        }
        host.erase(colon);
    }
    mServer = IPAddr(host, static_cast<unsigned short>(port));
    if (!mServer.IsValid()) {
        Finish(QS_InvalidAddress);
        return;
    }
    mControl = new AsyncSocket(SocketType_TCP);
    mData = new AsyncSocket(SocketType_TCP);
    mState = State_Greeting;
    Launch(new ConnectOp(mServer, mControl.get()), Kind_ControlConnected);
    if (GetMode() == RunMode_Blocking)
        mSteps.Drain(*this,
                     [this](AsyncOp* op, int32_t kind) { Handle(op, static_cast<Kind>(kind)); });
}

void FTPGetOp::CleanupHook()
{
    AsyncOpWithTracker::CleanupHook();
    if (mControl)
        mControl->Close();
    if (mData)
        mData->Close();
    mControl = nullptr;
    mData = nullptr;
    mSteps.Clear();
}

void FTPGetOp::Launch(SocketOp* op, Kind kind)
{
    mSteps.Launch(*this, op, kind, kQORNoTimeout);
}

void FTPGetOp::CallbackHook(AsyncOp* child, int32_t identifier)
{
    const SmartPtr<AsyncOp> hold(child);
    if (GetStatus() != QS_Pending)
        return;
    Handle(child, static_cast<Kind>(identifier));
}

void FTPGetOp::Handle(AsyncOp* op, Kind kind)
{
    if (ChildSteps::EndsOwner(*this, *op))
        return;
    switch (kind) {
    case Kind_Send: return;
    case Kind_ControlConnected: RecvLine(); return;
    case Kind_Line: {
        const ConstSmartPtr<ByteBuffer>& bytes = static_cast<RecvCRMsgOp*>(op)->GetBytes();
        // The result is the text and a NUL.
        std::string line;
        if (bytes && bytes->length() > 0)
            line.assign(reinterpret_cast<const char*>(bytes->data()), bytes->length() - 1);
        HandleLine(line);
        return;
    }
    case Kind_DataConnected:
        if (mResume)
            Send(State_Rest, "REST " + std::to_string(mRestartOffset));
        else
            Send(State_Retr, "RETR " + mRemoteFile);
        return;
    case Kind_Content: {
        auto* const receive = static_cast<RecvBytesOp*>(op);
        if (mLocalPath.empty())
            mContent = receive->GetBytes() ? receive->GetBytes()
                                           : ConstSmartPtr<ByteBuffer>(new ByteBuffer("", 0));
        mContentDone = true;
        if (mFinalReply)
            Finish(QS_Success);
        return;
    }
    }
}

void FTPGetOp::RecvLine()
{
    Launch(new RecvCRMsgOp(mControl.get()), Kind_Line);
}

void FTPGetOp::Send(State state, const std::string& command)
{
    mState = state;
    const std::string line = command + "\r\n";
    const SmartPtr<ByteBuffer> bytes(new ByteBuffer(line.data(), line.size()));
    Launch(new SendBytesOp(bytes.get(), mControl.get()), Kind_Send);
    RecvLine();
}

void FTPGetOp::HandleLine(const std::string& line)
{
    const int32_t code = ReplyCode(line);
    if (mMultiLineCode >= 0) {
        // The reply ends with the line of its own code and a blank; the others are its text.
        if (code != mMultiLineCode || line.size() < 4 || line[3] != ' ') {
            RecvLine();
            return;
        }
        mMultiLineCode = -1;
    } else if (code < 0) {
        Finish(QS_FTP_InvalidResponse);
        return;
    } else if (line.size() > 3 && line[3] == '-') {
        mMultiLineCode = code;
        RecvLine();
        return;
    }
    mLastReplyCode = code;
    if (mState == State_Done) {
        // The transfer's end: only "complete" answers mean the file arrived whole.
        if (code != 226 && code != 250) {
            Finish(QS_FTP_StatusError);
            return;
        }
        mFinalReply = true;
        if (mContentDone)
            Finish(QS_Success);
        return;
    }
    if (!IsAcceptedCode(code)) {
        Finish(QS_FTP_StatusError);
        return;
    }
    switch (mState) {
    case State_Greeting: Send(State_User, "USER " + mUserName); return;
    case State_User:
        if (code == 331) {
            Send(State_Pass, "PASS " + mPassword);
            return;
        }
        Next(State_Pass);
        return;
    case State_Pass:
    case State_Cwd:
    case State_Type: Next(mState); return;
    case State_Pasv: {
        unsigned short port = 0;
        if (!ParsePasvPort(line, port)) {
            Finish(QS_FTP_InvalidPasvResponse);
            return;
        }
        mDataAddress = mServer;
        mDataAddress.SetPort(port);
        Launch(new ConnectOp(mDataAddress, mData.get()), Kind_DataConnected);
        return;
    }
    case State_Rest:
        if (code == 504) {
            // No restart: the whole file again, into a truncated local file.
            mResume = false;
            mRestartOffset = 0;
        }
        Send(State_Retr, "RETR " + mRemoteFile);
        return;
    case State_Retr:
        if (code == 125 || code == 150) {
            StartContent();
            return;
        }
        Finish(QS_FTP_StatusError);
        return;
    case State_Done: return;
    }
}

void FTPGetOp::Next(State after)
{
    if (after == State_Pass && !mRemoteDir.empty()) {
        Send(State_Cwd, "CWD " + mRemoteDir);
        return;
    }
    if (after == State_Pass || after == State_Cwd) {
        Send(State_Type, std::string("TYPE ") + (mImageMode ? "I" : "A"));
        return;
    }
    Send(State_Pasv, "PASV");
}

void FTPGetOp::StartContent()
{
    mState = State_Done;
    auto* const receive = new RecvBytesOp(0, mData.get());
    receive->mFilePath = mLocalPath;
    receive->mAppend = mResume;
    if (mProgress)
        receive->SetProgressCompletion(mProgress.get(), static_cast<long>(mChunkSize));
    Launch(receive, Kind_Content);
    RecvLine();
}

} // namespace QORAPI
