// The ANSI code page of Windows, which its programs' texts are in.
#include "platform/qmLocale.h"

#include <windows.h>

namespace lc {

std::string LocaleCharset() {
    const UINT acp = ::GetACP();
    return acp == CP_UTF8 ? std::string("UTF-8") : "CP" + std::to_string(acp);
}

} // namespace lc
