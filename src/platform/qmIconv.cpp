// The C library's character-set converter behind one small class.
#include "platform/qmIconv.h"

#include <cerrno>
#include <iconv.h>

namespace lc {

namespace {

// Keeps one iconv descriptor from construction to destruction, with FValid set once at opening and
// tested before each use. Convert leaves the descriptor's shift state in place for the next call;
// Flush writes out what is held back, and Reset drops it.
iconv_t Cd(void* cd) {
    return static_cast<iconv_t>(cd);
}

// iconv's own "no descriptor" value, which it defines as this cast.
const iconv_t kNone = reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)

} // namespace

TqmIconv::TqmIconv(const char* to, const char* from)
    : FCd(iconv_open(to, from)), FValid(Cd(FCd) != kNone) {}

TqmIconv::~TqmIconv() {
    if (FValid)
        iconv_close(Cd(FCd));
}

TqmIconv::TResult TqmIconv::Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    if (!FValid)
        return TResult::Invalid;
    // iconv's prototype is not const-correct; it never writes the input.
    char* src = const_cast<char*>(in);
    const size_t rc = iconv(Cd(FCd), &src, &inLeft, &out, &outLeft);
    in = src;
    if (rc != static_cast<size_t>(-1))
        return TResult::Done;
    switch (errno) {
    case E2BIG:
        return TResult::Full;
    case EINVAL:
        return TResult::Incomplete;
    default:
        return TResult::Invalid;
    }
}

void TqmIconv::Flush(char*& out, size_t& outLeft) {
    if (FValid)
        iconv(Cd(FCd), nullptr, nullptr, &out, &outLeft);
}

void TqmIconv::Reset() {
    if (FValid)
        iconv(Cd(FCd), nullptr, nullptr, nullptr, nullptr);
}

} // namespace lc
