// The texts a run placed, so that it never replaces one of them with another source's text.
#pragma once

#include "platform/qmFileOps.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lc {

// Texts by identity, each with the source it was placed for. Safe from any thread.
class TqmPlacedTexts {
public:
    // `text` was placed for the document at `source`. With `most` above 0 no more than that
    // many are remembered, the oldest forgotten first.
    void Note(const TqmFileId& text, const std::string& source, size_t most);
    // Whether `text` is remembered as placed for a source other than `source`: the source
    // itself, converted again, replaces its own text.
    bool PlacedForAnother(const TqmFileId& text, const std::string& source) const;
    void Clear();

private:
    mutable std::mutex FLock;
    // A 64-bit hash of the source's path: a clash only lets one text be replaced as before.
    std::unordered_map<TqmFileId, std::uint64_t, TqmFileIdHash> FSources;
    std::deque<TqmFileId> FOrder; // oldest first, where only `most` are kept
};

} // namespace lc
