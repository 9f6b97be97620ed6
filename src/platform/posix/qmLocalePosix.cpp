// The locale's character set, as the C library tells it.
#include "platform/qmLocale.h"

#include <clocale>
#include <langinfo.h>

namespace lc {

std::string LocaleCharset() {
    // Loading every category costs a one-document run a tenth of its start-up; the window's
    // toolkit takes the whole locale itself.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_NUMERIC, "");
    // Number parsing stays in the "C" form internally; the user's decimal separator is read
    // explicitly where the product shows numbers in the user's format.
    const char* cs = nl_langinfo(CODESET);
    return cs ? std::string(cs) : std::string();
}

} // namespace lc
