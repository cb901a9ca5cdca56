// glTF documents of any bytes (binary or text; any external buffer reads as the input's own
// bytes): a conversion either gives a model file or a message; nothing is read outside the
// buffers, nothing leaks and a failure leaves the output as it was. A converted model goes through
// the engine's own reader, which may refuse it but must not fault.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "GEModel.h"
#include "GEOpenFormats.h"

namespace {

struct Input
{
    const uint8_t* mData;
    size_t mSize;
};

bool OwnBytes(void* const context, const std::string&, std::vector<uint8_t>& bytes)
{
    const Input& input = *static_cast<const Input*>(context);
    bytes.assign(input.mData, input.mData + input.mSize);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input{data, size};
    std::vector<uint8_t> output = {7};
    std::string error;
    if (!GEOpenFormats::GltfToCem(data, size, &OwnBytes, &input, output, error)) {
        if (output != std::vector<uint8_t>{7} || error.empty())
            std::abort();
        return 0;
    }
    unsigned char* const buffer = new unsigned char[output.size() + 1];
    std::memcpy(buffer, output.data(), output.size());
    FSMemoryFile file(buffer, static_cast<unsigned long>(output.size()), 1000, false);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap shared;
    (void)model->Load(file, shared, false);
    model->Dereference();
    return 0;
}
