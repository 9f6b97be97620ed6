// One conversion behind the C interface.
#include "lib/qmLibStream.h"

#include "platform/qmCodePage.h"
#include "platform/qmIconv.h"
#include "rtf/qmRtfCodePage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>

namespace lc::lib {

namespace {

// Input goes to the reader in pieces of this size, so that no decoder copies a whole
// document held in memory.
constexpr size_t kPiece = 64 * 1024;

// The caller's callback asked to stop.
struct TqmStopped {};

// A field lies within what the caller's version of the structure holds.
bool Given(const lumetra_options* o, size_t end) {
    // A field counts only when it fits completely within the declared size. Null options hold no
    // field, so the defaults remain.
    return o != nullptr && o->size >= end;
}

// Offset just past the field's last byte, the smallest options.size that includes the field.
#define LC_FIELD_END(field) (offsetof(lumetra_options, field) + sizeof(lumetra_options::field))

// The character set of plain text without a mark: the code page asked for, or the locale's.
std::optional<std::string> PlainCharset(int codePage) {
    if (codePage == 0) {
        // The calling thread's locale, as the host program set it up; the C locale's ASCII
        // reads as UTF-8, of which it is a part.
        const char* cs = nl_langinfo(CODESET);
        // A locale that names no character set is treated as UTF-8 too.
        if (cs == nullptr || *cs == '\0' || IsUtf8Charset(cs))
            return std::string("UTF-8");
        // Copied into a string, because a later nl_langinfo or setlocale call may overwrite the
        // returned text.
        return std::string(cs);
    }
    const char* name = rtf::CodePageCharset(codePage);
    if (name == nullptr)
        return std::nullopt;
    // The converter is opened only to learn whether this system can decode the character set;
    // UTF-8 is accepted without that trial.
    if (!IsUtf8Charset(name) && !TqmIconv("UTF-8", name).Valid())
        return std::nullopt;
    return std::string(name);
}

} // namespace

// Returns the error it was given, so a caller can fill the result and leave in one statement. A
// message too long for the fixed array is cut to leave room for the terminator.
int Report(lumetra_result* result, int error, std::string_view message, int sysErrno) noexcept {
    if (result != nullptr) {
        result->error = error;
        result->sys_errno = sysErrno;
        const size_t n = std::min(message.size(), sizeof result->message - 1);
        // The default message is an empty view with a null data pointer, which must not be handed
        // to memcpy.
        if (n > 0)
            std::memcpy(result->message, message.data(), n);
        result->message[n] = '\0';
        result->outcome = 0;
    }
    return error;
}

void TqmCallbackSink::Write(std::string_view utf8) {
    // The callback is never called with an empty piece.
    if (utf8.empty())
        return;
    // The exception unwinds through the shaper and converter up to Guard, which closes the stream
    // and reports LUMETRA_ERROR_OUTPUT.
    if (FWrite(FUser, utf8.data(), utf8.size()) != 0)
        throw TqmStopped{};
}

// Starts from the defaults and overwrites only the fields the caller's structure holds, so a
// shorter structure keeps the defaults for the rest. The settings are written after all checks
// have passed, so a refused set of options leaves them untouched.
int TqmLibStream::ReadOptions(const lumetra_options* o, TSettings& s, lumetra_result* result) {
    lumetra_options given;
    lumetra_options_init(&given);
    if (o != nullptr && o->size < LC_FIELD_END(size))
        return Report(result, LUMETRA_ERROR_ARGUMENT,
                      "options.size is not set (lumetra_options_init)");
    if (Given(o, LC_FIELD_END(eol)))
        given.eol = o->eol;
    if (Given(o, LC_FIELD_END(final_eol)))
        given.final_eol = o->final_eol;
    if (Given(o, LC_FIELD_END(code_page)))
        given.code_page = o->code_page;
    if (Given(o, LC_FIELD_END(keep_notes)))
        given.keep_notes = o->keep_notes;

    if (given.eol != LUMETRA_EOL_LF && given.eol != LUMETRA_EOL_CRLF)
        return Report(result, LUMETRA_ERROR_ARGUMENT,
                      "options.eol is " + std::to_string(given.eol) +
                          ", neither LUMETRA_EOL_LF nor LUMETRA_EOL_CRLF");
    std::optional<std::string> charset = PlainCharset(given.code_page);
    if (!charset)
        return Report(result, LUMETRA_ERROR_CODE_PAGE,
                      "Code page " + std::to_string(given.code_page) +
                          " cannot be decoded on this system");
    s.Convert.PlainCharset = std::move(*charset);
    s.Convert.KeepNotes = given.keep_notes != 0;
    s.Format.LfOnly = given.eol == LUMETRA_EOL_LF;
    s.Format.FinalLineEnd = given.final_eol != 0;
    return Report(result, LUMETRA_OK);
}

// Text runs from FConverter through FShaped to out. FShaped has to be declared before FConverter,
// which takes a reference to it, and out must outlive this object.
TqmLibStream::TqmLibStream(const TSettings& settings, rtf::ITextSink& out)
    : FShaped(out, settings.Format), FConverter(FShaped, settings.Convert) {}

template <class F> int TqmLibStream::Guard(lumetra_result* result, F&& step) {
    // An exception may leave the converter halfway through a step, so a closed stream is refused
    // before the step runs.
    if (FClosed)
        return Report(result, LUMETRA_ERROR_STATE, "The stream was finished or failed before");
    try {
        step();
        return Report(result, LUMETRA_OK);
    } catch (const TqmStopped&) {
        FClosed = true;
        return Report(result, LUMETRA_ERROR_OUTPUT, "The write callback stopped the conversion");
    } catch (const rtf::ELoadError& e) {
        FClosed = true;
        return Report(result, LUMETRA_ERROR_READ, e.what());
    } catch (...) {
        FClosed = true;
        // Rethrows the exception being handled so that Shielded can sort it: std::bad_alloc, for
        // one, becomes LUMETRA_ERROR_MEMORY.
        return Shielded(result, []() -> int { throw; });
    }
}

int TqmLibStream::Feed(std::string_view bytes, lumetra_result* result) {
    return Guard(result, [&] {
        // 150000 bytes go in as 65536, 65536 and 18928, as substr clips the last piece. When the
        // converter wants no more, the remaining pieces and later calls are skipped, yet the
        // result is success.
        for (size_t at = 0; FWantsMore && at < bytes.size(); at += kPiece)
            FWantsMore = FConverter.Feed(bytes.substr(at, kPiece));
    });
}

int TqmLibStream::Finish(lumetra_result* result) {
    const int rc = Guard(result, [&] {
        // The converter finishes first because it writes into the shaper, which can close the text
        // only after the last of it has arrived.
        FConverter.Finish();
        FShaped.Finish();
    });
    // Closed after success as well, so a second Finish or a late Feed gets LUMETRA_ERROR_STATE.
    FClosed = true;
    // Has to follow Guard, whose Report sets outcome to 0. The flags are combined, so one
    // successful conversion can carry several of them.
    if (rc == LUMETRA_OK && result != nullptr) {
        const rtf::TqmConvertResult& r = FConverter.Result();
        unsigned outcome = 0;
        if (r.NotAllCarried)
            outcome |= LUMETRA_NOT_ALL_CARRIED;
        if (r.Unterminated)
            outcome |= LUMETRA_UNTERMINATED;
        if (r.TrailingContent)
            outcome |= LUMETRA_TRAILING_CONTENT;
        result->outcome = outcome;
    }
    return rc;
}

} // namespace lc::lib
