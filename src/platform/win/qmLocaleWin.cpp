// The ANSI code page of Windows, which its programs' texts are in.
#include "platform/qmLocale.h"

#include <clocale>
#include <windows.h>

namespace lc {

std::string LocaleCharset() {
    // The C runtime's character classes and case mappings (SameText's folding beyond ASCII)
    // follow the user's locale, as on Linux.
    std::setlocale(LC_CTYPE, "");
    const UINT acp = ::GetACP();
    return acp == CP_UTF8 ? std::string("UTF-8") : "CP" + std::to_string(acp);
}

} // namespace lc
