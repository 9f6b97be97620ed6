// Writing converted text to standard output, encoded chunk by chunk.
#include "cli/qmStdoutSink.h"

#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "rtf/qmUtf8Tail.h"

#include <cerrno>
#include <stdexcept>

namespace lc::cli {

namespace {

[[noreturn]] void CannotEncode(const std::string& charset) {
    throw std::runtime_error("Cannot write the text to standard output. The character set \"" +
                             charset + "\" is not known");
}

} // namespace

TqmFdTextSink::TqmFdTextSink(TqmHandle file, std::string charset)
    : FFd(file), FCharset(charset == "UTF-8" ? std::string() : std::move(charset)) {}

void TqmFdTextSink::Write(std::string_view utf8) {
    if (FCharset.empty()) {
        WriteBytes(utf8);
        return;
    }
    // A sequence cut by the chunk end waits for its rest, or it would become two "?".
    FCarry.append(utf8);
    // If a chunk ends in E2 82, the first two bytes of a three-byte character, keep is 2 and both
    // wait in FCarry for the next call.
    const size_t keep = rtf::IncompleteUtf8Tail(FCarry);
    const std::string_view whole = std::string_view(FCarry).substr(0, FCarry.size() - keep);
    if (!EncodeCharset(FCharset, whole, FEncoded))
        CannotEncode(FCharset);
    WriteBytes(FEncoded);
    // The view `whole` points into FCarry, so the erase has to come after the encoding.
    FCarry.erase(0, FCarry.size() - keep);
}

// Call after the last Write, or a held tail is lost. Unconverted output never fills FCarry, so it
// returns at once.
void TqmFdTextSink::Finish() {
    if (FCarry.empty())
        return;
    if (!EncodeCharset(FCharset, FCarry, FEncoded))
        CannotEncode(FCharset);
    // Cleared before writing, so a repeated call writes nothing even if this write throws.
    FCarry.clear();
    WriteBytes(FEncoded);
}

void TqmFdTextSink::WriteBytes(std::string_view bytes) {
    if (const int err = WriteAll(FFd, bytes); err != 0)
        throw std::runtime_error("Cannot write the text to standard output. " + SystemReason(err));
}

} // namespace lc::cli
