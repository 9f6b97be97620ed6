// A text sink that writes to an open file descriptor (standard output), encoded.
#pragma once

#include "platform/qmFileOps.h"
#include "rtf/qmRtfConvert.h"

#include <string>
#include <string_view>

namespace lc::cli {

// Encodes UTF-8 text into `charset` (empty: UTF-8 as it comes) and writes it to `fd`, which
// stays open. Throws std::runtime_error with the system's reason when writing fails.
class TqmFdTextSink : public rtf::ITextSink {
public:
    TqmFdTextSink(TqmHandle file, std::string charset);
    void Write(std::string_view utf8) override;
    // Writes a sequence left incomplete at the end (as "?").
    void Finish();

private:
    void WriteBytes(std::string_view bytes);

    TqmHandle FFd;
    std::string FCharset;
    std::string FCarry;
    std::string FEncoded;
};

} // namespace lc::cli
