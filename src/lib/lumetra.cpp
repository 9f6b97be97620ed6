// The C interface: entry points that let no C++ type or exception out.
#include "lumetra/lumetra.h"

#include "lib/qmLibStream.h"
#include "platform/qmFdRead.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

using lc::lib::Report;
using lc::lib::Shielded;
using lc::lib::TqmLibStream;

namespace {

// Equal to the piece size Feed cuts its input into, so a full read of 65536 bytes reaches the
// converter as one piece.
constexpr size_t kReadSize = 64 * 1024;

// Collects the text in one block of the C heap, which the caller frees with lumetra_free:
// no second copy of a large text is made.
class TqmHeapSink : public lc::rtf::ITextSink {
public:
    // Frees a text that was never released, which covers each early return and exception in
    // lumetra_convert. After Release the pointer is null and free does nothing.
    ~TqmHeapSink() override { std::free(FData); }
    void Write(std::string_view utf8) override {
        // The extra byte keeps room for the terminator, so Release can write it without growing
        // the block. Even an empty first write allocates, since 0 + 0 + 1 exceeds a capacity of 0.
        if (FSize + utf8.size() + 1 > FCapacity) {
            // Doubling keeps the number of reallocations small for a long text. A first write of
            // 5000 bytes starts at 4096 and settles on 8192.
            size_t capacity = FCapacity < 4096 ? 4096 : FCapacity;
            while (capacity < FSize + utf8.size() + 1)
                capacity *= 2;
            // The result goes to a local first: when realloc fails the old block is still valid
            // and still in FData, so the destructor can free it.
            void* grown = std::realloc(FData, capacity);
            if (grown == nullptr)
                throw std::bad_alloc();
            FData = static_cast<char*>(grown);
            FCapacity = capacity;
        }
        std::memcpy(FData + FSize, utf8.data(), utf8.size());
        FSize += utf8.size();
    }
    // The text, NUL-terminated, now the caller's.
    char* Release(size_t& size) {
        // FData is null here when Write was never called. The caller still gets a block of its
        // own, holding an empty string, and not a null pointer.
        if (FData == nullptr) {
            FData = static_cast<char*>(std::malloc(1));
            if (FData == nullptr)
                throw std::bad_alloc();
        }
        FData[FSize] = '\0';
        size = FSize;
        char* out = FData;
        // Ownership passes to the caller here; without this line the destructor would free the
        // text just returned.
        FData = nullptr;
        return out;
    }

private:
    char* FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
};

} // namespace

struct lumetra_stream {
    lumetra_stream(const TqmLibStream::TSettings& settings, lumetra_write_fn write, void* user)
        : Sink(write, user), Stream(settings, Sink) {}
    // Sink must stay declared before Stream, which is constructed with a reference to it. Members
    // are destroyed in reverse order, so Sink also outlives Stream.
    lc::lib::TqmCallbackSink Sink;
    TqmLibStream Stream;
};

extern "C" {

const char* lumetra_version(void) {
    return LUMETRA_VERSION_STRING;
}

void lumetra_options_init(lumetra_options* options) {
    if (options == nullptr)
        return;
    std::memset(options, 0, sizeof *options);
    // ReadOptions uses this size to tell which fields the caller's structure holds, and refuses
    // one that does not cover even the size field.
    options->size = sizeof *options;
    options->eol = LUMETRA_EOL_LF;
    options->final_eol = 1;
    options->code_page = 0;
    options->keep_notes = 1;
}

int lumetra_convert(const void* data, size_t size, const lumetra_options* options, char** text,
                    size_t* text_size, lumetra_result* result) {
    // Cleared before any check, so after a failure the caller finds null, which lumetra_free
    // accepts.
    if (text != nullptr)
        *text = nullptr;
    // Null data with a size of 0 is accepted as an empty document.
    if (text == nullptr || (data == nullptr && size > 0))
        return Report(result, LUMETRA_ERROR_ARGUMENT,
                      text == nullptr ? "text is NULL" : "data is NULL");
    return Shielded(result, [&] {
        TqmLibStream::TSettings settings;
        int rc = TqmLibStream::ReadOptions(options, settings, result);
        if (rc != LUMETRA_OK)
            return rc;
        // Declared before the stream that writes into it, so it is destroyed after it.
        TqmHeapSink sink;
        TqmLibStream stream(settings, sink);
        rc = stream.Feed({static_cast<const char*>(data), size}, result);
        if (rc == LUMETRA_OK)
            rc = stream.Finish(result);
        if (rc != LUMETRA_OK)
            return rc;
        // The text is taken only once Finish has succeeded. If Release throws, *text has not been
        // assigned yet and stays null.
        size_t n = 0;
        *text = sink.Release(n);
        if (text_size != nullptr)
            *text_size = n;
        return rc;
    });
}

void lumetra_free(void* text) {
    std::free(text);
}

int lumetra_convert_fd(int fd, const lumetra_options* options, lumetra_write_fn write, void* user,
                       lumetra_result* result) {
    if (write == nullptr)
        return Report(result, LUMETRA_ERROR_ARGUMENT, "write is NULL");
    return Shielded(result, [&] {
        TqmLibStream::TSettings settings;
        int rc = TqmLibStream::ReadOptions(options, settings, result);
        if (rc != LUMETRA_OK)
            return rc;
        lumetra_stream s(settings, write, user);
        // The buffer is left uninitialised; only the n bytes just read are passed on.
        const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
        for (;;) {
            // A negative result carries the negated errno value, zero means end of input. The
            // descriptor is not closed here and stays the caller's.
            const long n = lc::ReadDescriptor(fd, buffer.get(), kReadSize);
            if (n < 0) {
                const int err = static_cast<int>(-n);
                return Report(result, LUMETRA_ERROR_READ,
                              "Failed to Load Stream. " + std::generic_category().message(err),
                              err);
            }
            if (n == 0)
                break;
            // Once the converter wants no more input, Feed ignores the bytes and still reports
            // success, so the descriptor is read to its end.
            rc = s.Stream.Feed({buffer.get(), static_cast<size_t>(n)}, result);
            if (rc != LUMETRA_OK)
                return rc;
        }
        return s.Stream.Finish(result);
    });
}

lumetra_stream* lumetra_stream_new(const lumetra_options* options, lumetra_write_fn write,
                                   void* user, lumetra_result* result) {
    if (write == nullptr) {
        Report(result, LUMETRA_ERROR_ARGUMENT, "write is NULL");
        return nullptr;
    }
    // Stays null when the options are refused or construction throws; result then holds the
    // reason.
    lumetra_stream* made = nullptr;
    Shielded(result, [&] {
        TqmLibStream::TSettings settings;
        const int rc = TqmLibStream::ReadOptions(options, settings, result);
        if (rc == LUMETRA_OK)
            made = new lumetra_stream(settings, write, user);
        return rc;
    });
    return made;
}

int lumetra_stream_feed(lumetra_stream* stream, const void* data, size_t size,
                        lumetra_result* result) {
    if (stream == nullptr || (data == nullptr && size > 0))
        return Report(result, LUMETRA_ERROR_ARGUMENT,
                      stream == nullptr ? "stream is NULL" : "data is NULL");
    // Needs no Shielded around it, because Feed turns exceptions into codes itself. After a
    // failure, further calls return LUMETRA_ERROR_STATE.
    return stream->Stream.Feed({static_cast<const char*>(data), size}, result);
}

// Finishing does not release the stream: lumetra_stream_free is still needed, whether this
// succeeds or fails.
int lumetra_stream_finish(lumetra_stream* stream, lumetra_result* result) {
    if (stream == nullptr)
        return Report(result, LUMETRA_ERROR_ARGUMENT, "stream is NULL");
    return stream->Stream.Finish(result);
}

// Does not call Finish, so a caller who wants the end of the text must finish first. Null is
// accepted.
void lumetra_stream_free(lumetra_stream* stream) {
    delete stream;
}

} // extern "C"
