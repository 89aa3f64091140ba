#pragma once
// Which addresses from design data, bundles or outside may go to the system's
// browser: a web page (http or https, any letter case, with a host) or, where
// a caller also takes them, a mail address (mailto:). No address holding a
// blank or a control character is one.
//
// Threading: pure functions; any thread.

#include <string_view>

namespace WebAddress {

bool IsWebPage(std::string_view address);
bool IsWebPageOrMail(std::string_view address);

}  // namespace WebAddress
