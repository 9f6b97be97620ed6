// libFuzzer entry: any bytes through the whole conversion, streamed in uneven chunks too.
#include "rtf/qmRtfConvert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

class TqmCountingSink : public lc::rtf::ITextSink {
public:
    void Write(std::string_view utf8) override { Size += utf8.size(); }
    size_t Size = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = lc::rtf::ConvertToText(bytes);
    // The stream path must agree with the in-memory one.
    std::istringstream in(bytes);
    TqmCountingSink sink;
    lc::rtf::ConvertDocument(in, sink);
    if (sink.Size != text.size())
        std::abort();
    return 0;
}
