#pragma once
// RC4 as the e-mail sign-up page reads the game's payload: the key's and the
// text's characters taken as ASCII (anything else as '?'), the text enciphered
// with the RC4 stream keyed with the key (no keystream bytes dropped), written
// as upper-case hexadecimal, two digits a byte. It hides the payload from a
// casual look; it is no protection and nothing secret is put in it.
//
// Threading: pure functions; any thread.

#include <string>
#include <string_view>

namespace RC4 {

// An empty key gives the empty text.
std::string Encrypt(std::string_view key, std::string_view data);

}  // namespace RC4
