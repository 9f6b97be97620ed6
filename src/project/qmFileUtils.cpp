// MS-DOS file times, and raw UTF-16 file reading and writing.
#include "project/qmFileUtils.h"

#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"

#include <ctime>

namespace lc {

std::int32_t TqmFileUtils::GetFileDosTime(const std::string& fileName, bool useCreation,
                                          bool keepUtc) {
    std::time_t seconds = 0;
    if (fileName.empty() || !EntryTime(fileName, useCreation, seconds))
        return -1;
    std::tm t{};
    if ((keepUtc ? ::gmtime_r(&seconds, &t) : ::localtime_r(&seconds, &t)) == nullptr)
        return -1;
    const int year = t.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return -1;
    const auto dos =
        static_cast<std::uint32_t>(year - 1980) << 25 |
        static_cast<std::uint32_t>(t.tm_mon + 1) << 21 |
        static_cast<std::uint32_t>(t.tm_mday) << 16 | static_cast<std::uint32_t>(t.tm_hour) << 11 |
        static_cast<std::uint32_t>(t.tm_min) << 5 | static_cast<std::uint32_t>(t.tm_sec / 2);
    // Years from 2044 on set the top bit; the value is a bit pattern, so the wrap is wanted.
    return static_cast<std::int32_t>(dos);
}

std::u16string TqmFileUtils::ReadText(const std::string& fileName, int charSize, size_t limit,
                                      bool followLinks) {
    const std::string bytes = limit == SIZE_MAX && followLinks
                                  ? ReadFileBytes(fileName)
                                  : ReadFileBytes(fileName, limit, followLinks);
    std::u16string text;
    if (charSize == 1) {
        text.reserve(bytes.size());
        for (const char b : bytes)
            text.push_back(static_cast<unsigned char>(b));
        return text;
    }
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

void TqmFileUtils::WriteText(const std::string& fileName, const std::u16string& text, int charSize,
                             bool append) {
    if (const std::string folder = ExtractFilePath(fileName);
        !folder.empty() && !DirectoryExists(folder))
        ForceDirectories(folder);
    std::string bytes;
    bytes.reserve(text.size() * (charSize == 1 ? 1 : 2));
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        if (charSize != 1)
            bytes.push_back(static_cast<char>(unit >> 8));
    }
    if (!append) {
        // A new file put in place whole: a reader never sees half of it, and a link at the
        // path is replaced, never written through.
        ReplaceFileWhole(fileName, bytes);
        return;
    }
    AppendFileBytes(fileName, bytes);
}

} // namespace lc
