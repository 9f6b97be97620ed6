// Code page tables built through iconv, one byte (or byte pair) at a time, and cached; the
// common Western page is built in.
#include "rtf/qmRtfCodePage.h"

#include "platform/qmIconv.h"
#include "platform/qmText.h"
#include "rtf/qmRtfSymbol.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace lc::rtf {

namespace {

// The iconv name of a Windows code page number, or nullptr when there is none.
const char* IconvName(int cp) {
    switch (cp) {
    case 437:
        return "CP437";
    case 708:
        return "ISO-8859-6";
    case 737:
        return "CP737";
    case 775:
        return "CP775";
    case 850:
        return "CP850";
    case 852:
        return "CP852";
    case 855:
        return "CP855";
    case 857:
        return "CP857";
    case 860:
        return "CP860";
    case 861:
        return "CP861";
    case 862:
        return "CP862";
    case 863:
        return "CP863";
    case 864:
        return "CP864";
    case 865:
        return "CP865";
    case 866:
        return "CP866";
    case 869:
        return "CP869";
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    // iconv has no Mac Japanese; its repertoire is Shift-JIS with a few Apple additions.
    case 10001:
        return "CP932";
    case 10006:
        return "MAC-GREEK";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 10079:
        return "MAC-IS";
    case 10081:
        return "MAC-TURKISH";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 28595:
        return "ISO-8859-5";
    case 28597:
        return "ISO-8859-7";
    case 28605:
        return "ISO-8859-15";
    default:
        return nullptr;
    }
}

// Decodes `in` as one complete character. Returns 0 with `incomplete` set when the bytes
// are a valid prefix only, 0 when they are invalid.
char32_t DecodeOne(TqmIconv& cd, const uint8_t* in, size_t size, bool& incomplete) {
    char32_t out[4] = {};
    const char* src = reinterpret_cast<const char*>(in);
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = size;
    size_t dstLeft = sizeof out;
    const TqmIconv::TResult rc = cd.Convert(src, srcLeft, dst, dstLeft);
    incomplete = rc == TqmIconv::TResult::Incomplete;
    if (rc != TqmIconv::TResult::Done) {
        // A failed call may leave a partial character behind; the next one starts clean.
        cd.Reset();
        return 0;
    }
    // Stateful code pages (1258 combines accents) hold the last character back until flushed.
    cd.Flush(dst, dstLeft);
    const size_t produced = (sizeof out - dstLeft) / sizeof(char32_t);
    return produced == 1 ? out[0] : 0;
}

// Records a byte's character and its UTF-8 form (none for an invalid byte).
void SetSingle(std::array<char32_t, 256>& single, std::array<std::array<char, 4>, 256>& utf8,
               std::array<uint8_t, 256>& size, uint8_t b, char32_t cp) {
    single[b] = cp;
    std::string u;
    if (cp != TqmCodePage::kInvalid)
        AppendUtf8(u, cp);
    std::copy(u.begin(), u.end(), utf8[b].begin());
    size[b] = static_cast<uint8_t>(u.size());
}

} // namespace

// Fills a TqmCodePage; a friend so that the page itself stays immutable to everyone else.
class TqmCodePageBuilder {
public:
    static std::unique_ptr<TqmCodePage> Build(int number) {
        auto page = std::make_unique<TqmCodePage>();
        page->FNumber = number;
        if (const EqmSymbolFont font = page->SymbolFont(); font != EqmSymbolFont::None) {
            for (unsigned b = 0; b < 256; ++b)
                Set(*page, static_cast<uint8_t>(b), SymbolToUnicode(font, static_cast<uint8_t>(b)));
            return page;
        }
        if (number == kCodePageUtf8) {
            BuildUtf8(*page);
            return page;
        }
        if (number == kCodePageAnsi) {
            BuildWindows1252(*page);
            return page;
        }
        const char* name = IconvName(number);
        if (!name)
            return nullptr;
        TqmIconv cd("UTF-32LE", name);
        if (!cd.Valid())
            return nullptr;
        for (unsigned b = 0; b < 256; ++b) {
            const uint8_t byte = static_cast<uint8_t>(b);
            bool incomplete = false;
            const char32_t cp = DecodeOne(cd, &byte, 1, incomplete);
            if (incomplete) {
                page->FMultiByte = true;
                page->FLength[b] = 2;
                BuildPairs(*page, cd, byte);
                Set(*page, byte, TqmCodePage::kInvalid);
            } else {
                // NUL decodes to 0, which is a real character here.
                Set(*page, byte, cp || b == 0 ? cp : TqmCodePage::kInvalid);
            }
        }
        return page;
    }

private:
    // Records a single byte's character; a valid one stands alone.
    static void Set(TqmCodePage& page, uint8_t b, char32_t cp) {
        SetSingle(page.FSingle, page.FUtf8, page.FUtf8Size, b, cp);
        if (cp != TqmCodePage::kInvalid)
            page.FLength[b] = 1;
    }

    static void BuildPairs(TqmCodePage& page, TqmIconv& cd, uint8_t lead) {
        auto row = std::make_unique<std::array<char32_t, 256>>();
        for (unsigned t = 0; t < 256; ++t) {
            const uint8_t pair[2] = {lead, static_cast<uint8_t>(t)};
            bool incomplete = false;
            const char32_t cp = DecodeOne(cd, pair, 2, incomplete);
            (*row)[t] = cp ? cp : TqmCodePage::kInvalid;
        }
        page.FPairs[lead] = std::move(row);
    }

    // Most documents name this page. Built in, it spares a one-document run loading two iconv
    // modules and decoding 256 bytes through them, a tenth of such a run's time.
    static void BuildWindows1252(TqmCodePage& page) {
        // 0x80 to 0x9F; 0 for the five bytes the page leaves undefined.
        static constexpr char16_t kHigh[32] = {
            0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
        for (unsigned b = 0; b < 256; ++b) {
            const char32_t high = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b);
            Set(page, static_cast<uint8_t>(b), high ? high : TqmCodePage::kInvalid);
        }
        // NUL is a character here, as iconv decodes it.
        Set(page, 0, 0);
    }

    static void BuildUtf8(TqmCodePage& page) {
        page.FMultiByte = true;
        for (unsigned b = 0; b < 256; ++b) {
            const uint8_t byte = static_cast<uint8_t>(b);
            if (b < 0x80) {
                Set(page, byte, b);
            } else {
                page.FLength[b] = b >= 0xC2 && b <= 0xDF   ? 2
                                  : b >= 0xE0 && b <= 0xEF ? 3
                                  : b >= 0xF0 && b <= 0xF4 ? 4
                                                           : 0;
                Set(page, byte, TqmCodePage::kInvalid);
            }
        }
    }
};

char32_t TqmCodePage::Sequence(const uint8_t* bytes, unsigned length) const {
    if (length == 1)
        return FSingle[bytes[0]];
    if (FNumber != kCodePageUtf8) {
        const auto& row = FPairs[bytes[0]];
        return row && length == 2 ? (*row)[bytes[1]] : kInvalid;
    }
    char32_t cp = bytes[0] & (0x7F >> length);
    for (unsigned i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return kInvalid;
        cp = (cp << 6) | (bytes[i] & 0x3F);
    }
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalid;
    return cp;
}

bool TqmCodePage::IsTrail(uint8_t lead, uint8_t b) const {
    if (FNumber == kCodePageUtf8)
        return (b & 0xC0) == 0x80;
    const auto& row = FPairs[lead];
    return row && (*row)[b] != kInvalid;
}

namespace {

struct TqmCache {
    std::mutex Lock;
    std::map<int, std::unique_ptr<TqmCodePage>> Pages;
};

TqmCache& Cache() {
    static TqmCache cache;
    return cache;
}

const TqmCodePage* Find(int number) {
    auto& cache = Cache();
    std::lock_guard lock(cache.Lock);
    auto it = cache.Pages.find(number);
    if (it == cache.Pages.end())
        it = cache.Pages.emplace(number, TqmCodePageBuilder::Build(number)).first;
    return it->second.get();
}

} // namespace

const char* CodePageCharset(int number) {
    return number == kCodePageUtf8 ? "UTF-8" : IconvName(number);
}

bool IsKnownCodePage(int number) {
    return Find(number) != nullptr;
}

const TqmCodePage& CodePage(int number) {
    if (const TqmCodePage* page = Find(number))
        return *page;
    return *Find(kCodePageAnsi);
}

int CharsetToCodePage(int charset, int documentCodePage) {
    switch (charset) {
    case 0:
        return kCodePageAnsi;
    case 2:
        return kCodePageSymbol;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return documentCodePage;
    }
}

} // namespace lc::rtf
