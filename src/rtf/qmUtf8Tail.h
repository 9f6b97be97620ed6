// Finding a UTF-8 sequence cut by the end of a chunk.
#pragma once

#include <cstddef>
#include <string_view>

namespace lc::rtf {

// Length of the incomplete UTF-8 sequence at the end of `s` (0 when `s` ends with a whole
// character or with bytes that cannot start one).
inline size_t IncompleteUtf8Tail(std::string_view s) {
    const size_t n = s.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(s[n - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

} // namespace lc::rtf
