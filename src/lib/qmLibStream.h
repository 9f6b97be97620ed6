// One conversion behind the C interface: its options read, its sinks, its errors as codes.
#pragma once

#include "lumetra/lumetra.h"
#include "rtf/qmRtfConvert.h"
#include "rtf/qmTextShape.h"

#include <exception>
#include <new>
#include <string_view>

namespace lc::lib {

// Fills `result` (when given) and returns `error`: every entry point ends through here.
int Report(lumetra_result* result, int error, std::string_view message = {},
           int sysErrno = 0) noexcept;

// Runs `body` (which returns a lumetra_error), turning anything it throws into one: nothing of
// C++ leaves an entry point.
template <class F> int Shielded(lumetra_result* result, F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Report(result, LUMETRA_ERROR_MEMORY, "Out of memory");
    } catch (const std::exception& e) {
        return Report(result, LUMETRA_ERROR_INTERNAL, e.what());
    } catch (...) {
        return Report(result, LUMETRA_ERROR_INTERNAL, "Unknown failure");
    }
}

// Hands the text to the caller's callback; a non-zero answer stops the conversion.
class TqmCallbackSink : public rtf::ITextSink {
public:
    TqmCallbackSink(lumetra_write_fn write, void* user) : FWrite(write), FUser(user) {}
    void Write(std::string_view utf8) override;

private:
    lumetra_write_fn FWrite;
    void* FUser;
};

// A document converted chunk by chunk into a sink. Feed and Finish report every failure,
// exceptions included, as a lumetra_error in `result`; after one, the stream takes no more.
class TqmLibStream {
public:
    struct TSettings {
        rtf::TqmConvertOptions Convert;
        rtf::TqmTextFormat Format;
    };
    // The options as the caller gave them (null: the defaults), checked: an error (with
    // `result` filled) when one is unknown or names a code page this system cannot decode.
    static int ReadOptions(const lumetra_options* options, TSettings& settings,
                           lumetra_result* result);

    TqmLibStream(const TSettings& settings, rtf::ITextSink& out);

    int Feed(std::string_view bytes, lumetra_result* result);
    int Finish(lumetra_result* result);

private:
    // Runs `step`, turning what it throws into an error code.
    template <class F> int Guard(lumetra_result* result, F&& step);

    rtf::TqmShapedSink FShaped;
    rtf::TqmDocumentConverter FConverter;
    bool FWantsMore = true; // false once the rest of the input cannot change the text
    bool FClosed = false;   // finished, or failed
};

} // namespace lc::lib
