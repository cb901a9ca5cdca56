#include "GEOpenFormatsFile.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "GEModelManager.h"
#include "GEOpenFormats.h"
#include "GETargaFile.h"
#include "GETextureManager.h"
#include "PlatMessage.h"
#include "ESVerify.h"

namespace {

constexpr const char* kExtensions[2] = {".glb", ".gltf"};
// The bytes of a single-frame texture file in front of its Targa image.
constexpr size_t kTextureFileHeader = 15;

// A plain search of the path: the requested engine file itself.
ESResult PlainSearch(FSPath* const path, const UString& name, FSFileSpec*& file)
{
    file = nullptr;
    if (path == nullptr)
        return keseNotFound;
    const ESResult result = path->FindFile(name, file);
    if (result != keseOK && file != nullptr) {
        delete file;
        file = nullptr;
    }
    return result == keseOK && file == nullptr ? keseNotFound : result;
}

// Whether the text is reported for the first time in the process: a replacement asked for again
// (a model loaded anew by another manager, a texture refreshed) is not reported again.
bool FirstReport(const std::string& text)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> hold(lock);
    return reported.insert(text).second;
}

// A line on the debug output, which on this platform is standard error (written there once, not
// once for each name of the stream), and in the error log.
void ReportLine(const std::string& line)
{
    PlatDebugOutput(line.c_str());
    std::fflush(stderr);
    ESReportMessage("%s", line.c_str());
}

// A replacement that cannot be used, in the verification-failure form, once; the program goes on.
void ReportFailure(const char* const file, const unsigned long line, const std::string& text)
{
    if (!FirstReport(text))
        return;
    char report[1100];
    std::snprintf(report, sizeof report, "%s (%lu) : Verification failure (%s)\n", file, line,
                  text.c_str());
    ReportLine(report);
}

bool SafeRelativeName(const std::string& uri)
{
    if (uri.empty() || uri[0] == '/' || uri[0] == '\\')
        return false;
    if (uri.find_first_of(":*?") != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = uri.find_first_of("/\\", start);
        const std::string part = uri.substr(start, end == std::string::npos ? end : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

void GESplitName(const UString& name, std::string& directory, std::string& base)
{
    const std::string text = name.GetText();
    const size_t slash = text.find_last_of("/\\");
    directory = slash != std::string::npos ? text.substr(0, slash + 1) : std::string();
    base = slash != std::string::npos ? text.substr(slash + 1) : text;
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
}

bool GEReadFromPath(FSPath* const path, const std::string& name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FSFileSpec* file = nullptr;
    if (PlainSearch(path, UString(name.c_str()), file) != keseOK)
        return false;
    bool read = false;
    if (file->Open(kfsaRead) == keseOK) {
        unsigned long length = 0;
        if (file->GetLength(length) == keseOK) {
            bytes.resize(length);
            unsigned long count = 0;
            read = length == 0 ||
                   (file->Read(bytes.data(), length, count) == keseOK && count == length);
        }
        file->Close();
    }
    delete file;
    if (!read)
        bytes.clear();
    return read;
}

bool GEResolveBuffer(void* const context, const std::string& uri, std::vector<uint8_t>& bytes)
{
    const GEBufferContext* const buffer = static_cast<const GEBufferContext*>(context);
    if (buffer == nullptr || !SafeRelativeName(uri))
        return false;
    std::string name = buffer->mDirectory + uri;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return GEReadFromPath(buffer->mPath, name, bytes);
}

FSFileSpec* GEMemoryFile(const std::vector<uint8_t>& bytes, const std::string& name)
{
    unsigned char* const block = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    FSMemoryFile* const file =
        new FSMemoryFile(block, static_cast<unsigned long>(bytes.size()), 1000, false);
    file->SetFile(UString(name.c_str()));
    file->Open(kfsaRead);
    return file;
}

void GEReportRefusedReplacement(const std::string& text)
{
    ReportFailure(__FILE__, __LINE__, text + "; the engine's own file is tried instead");
}

ESResult GEFindEngineFile(FSPath* const path, const UString& name, FSFileSpec*& file)
{
    return PlainSearch(path, name, file);
}

ESResult GEFindModelFile(FSPath* const path, const UString& key, FSFileSpec*& file,
                         std::string* const replacement)
{
    file = nullptr;
    if (replacement != nullptr)
        replacement->clear();
    std::string directory;
    std::string base;
    GESplitName(key, directory, base);
    std::vector<uint8_t> bytes;
    for (const char* const extension : kExtensions) {
        const std::string candidate = directory + base + extension;
        if (!GEReadFromPath(path, candidate, bytes))
            continue;
        GEBufferContext context{path, directory};
        std::vector<uint8_t> converted;
        std::string error;
        std::string report;
        if (!GEOpenFormats::GltfToCem(bytes.data(), bytes.size(), &GEResolveBuffer, &context,
                                      converted, error, &report)) {
            // A refused replacement changes nothing: the game sees the engine's own model.
            GEReportRefusedReplacement(candidate + ": " + error);
            return PlainSearch(path, key, file);
        }
        if (!report.empty() && FirstReport(candidate + ": " + report))
            ReportLine(candidate + ": " + report + "\n");
        file = GEMemoryFile(converted, base + ".cem");
        if (replacement != nullptr)
            *replacement = candidate;
        return keseOK;
    }
    return PlainSearch(path, key, file);
}

namespace {

// The PNG replacement of a texture or Targa name: false when there is none; otherwise true with
// the result, the converted texture file in texture and, on failure, the report made. With frames,
// the numbered frames "@1.png", "@2.png"... up to the first missing one come after the first.
bool ConvertPng(FSPath* const path, const UString& name, const bool numbered, std::string& base,
                std::vector<uint8_t>& texture, ESResult& result)
{
    std::string directory;
    GESplitName(name, directory, base);
    std::vector<std::vector<uint8_t>> frames(1);
    if (!GEReadFromPath(path, directory + base + ".png", frames[0]))
        return false;
    for (unsigned long n = 1; numbered; ++n) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "@%lu.png", n);
        std::vector<uint8_t> frame;
        if (!GEReadFromPath(path, directory + base + suffix, frame))
            break;
        frames.push_back(std::move(frame));
    }
    std::string error;
    result = keseOK;
    if (!GEOpenFormats::PngToKxt(frames, texture, error)) {
        GEReportRefusedReplacement(directory + base + ".png: " + error);
        result = keseBadData;
    }
    return true;
}

} // namespace

ESResult GEFindTextureFile(FSPath* const path, const UString& name, FSFileSpec*& file,
                           bool& converted)
{
    file = nullptr;
    converted = false;
    std::string base;
    std::vector<uint8_t> texture;
    ESResult result = keseOK;
    if (!ConvertPng(path, name, true, base, texture, result) || result != keseOK)
        return PlainSearch(path, name, file);
    file = GEMemoryFile(texture, base + ".kxt");
    converted = true;
    return keseOK;
}

ESResult GEFindTargaFile(FSPath* const path, const UString& name, FSFileSpec*& file)
{
    file = nullptr;
    std::string base;
    std::vector<uint8_t> texture;
    ESResult result = keseOK;
    if (!ConvertPng(path, name, false, base, texture, result) || result != keseOK)
        return PlainSearch(path, name, file);
    texture.erase(texture.begin(), texture.begin() + kTextureFileHeader);
    file = GEMemoryFile(texture, base + ".tga");
    return keseOK;
}
