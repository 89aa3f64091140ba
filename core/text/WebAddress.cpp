/*
 * Judges an address by its scheme, the first character after it and a scan of its bytes, without
 * parsing it further.
 */
#include "core/text/WebAddress.h"

#include <cctype>

namespace WebAddress {

namespace {

// The rest of the address after a scheme and its separator, compared without case; none without it.
bool After(std::string_view address, std::string_view prefix, std::string_view& rest) {
    // The prefix must be in lower case, since only the address is folded; rest is left untouched
    // on failure.
    if (address.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
            return false;
    rest = address.substr(prefix.size());
    return true;
}

bool Printable(std::string_view address) {
    // Read as unsigned, so bytes of 0x80 and up pass.
    for (const unsigned char c : address)
        if (c < 0x21 || c == 0x7f)
            return false;
    return true;
}

}  // namespace

bool IsWebPage(std::string_view address) {
    std::string_view rest;
    if (!After(address, "https://", rest) && !After(address, "http://", rest))
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    return Printable(address);
}

bool IsWebPageOrMail(std::string_view address) {
    std::string_view rest;
    if (After(address, "mailto:", rest))
        return !rest.empty() && Printable(address);
    return IsWebPage(address);
}

}  // namespace WebAddress
