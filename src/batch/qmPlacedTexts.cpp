// The texts a run placed, remembered by identity with the source each was placed for.
#include "batch/qmPlacedTexts.h"

#include <functional>

namespace lc {

void TqmPlacedTexts::Note(const TqmFileId& text, const std::string& source, size_t most) {
    const std::uint64_t key = std::hash<std::string>{}(source);
    const std::lock_guard guard(FLock);
    if (const auto [at, added] = FSources.try_emplace(text, key); !added) {
        at->second = key; // a reused identity: the file there now is this source's
        return;
    }
    if (most == 0)
        return;
    FOrder.push_back(text);
    if (FOrder.size() > most) {
        FSources.erase(FOrder.front());
        FOrder.pop_front();
    }
}

bool TqmPlacedTexts::PlacedForAnother(const TqmFileId& text, const std::string& source) const {
    const std::uint64_t key = std::hash<std::string>{}(source);
    const std::lock_guard guard(FLock);
    const auto found = FSources.find(text);
    return found != FSources.end() && found->second != key;
}

void TqmPlacedTexts::Clear() {
    const std::lock_guard guard(FLock);
    FSources.clear();
    FOrder.clear();
}

} // namespace lc
