#pragma once
// The signed form of the analytics service: the query text that is signed
// (QueryWriter) and its HMAC-SHA1 signature (HMACAuthenticator), plus the rule
// that turns a map's values into the texts that are posted.
//
// Query text: every key of the map with its value, sorted by the keys' 16-bit
// character codes (upper case before lower case), as key=value joined by "&";
// keys are not encoded; a value is its text encoded as PHP's urlencode does
// (letters, digits, "-", "." and "_" kept, space as "+", every other byte as
// "%XX" with upper-case hex), except a boolean, which is the bare digit 1 or 0.
//
// Signature: Base64 of HMAC-SHA1 keyed with the secret over the query text
// followed by the secret, both taken as 7-bit ASCII ("?" for anything else).
//
// Threading: any thread (pure functions).

#include <string>

#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

class QueryWriter {
public:
    static std::string WriteData(const Engine::Json& map);
    static std::string EncodeForPHP(const std::string& text);
};

class HMACAuthenticator {
public:
    // Writes "signature" = CreateSignature of the map into the map.
    static void SignData(Engine::Json& map, const std::string& secret);
    static std::string CreateSignature(const Engine::Json& map, const std::string& secret);
};

// How a value becomes posted text: a map or list its JSON text, a boolean "1"
// or "0", a number its decimal text ("." as separator), a text itself.
std::string TelvarValueText(const Engine::Json& value);
// JSON text that never throws on bytes that are not UTF-8 (they are replaced).
std::string TelvarJsonText(const Engine::Json& value);

}  // namespace Moorfield::Services::Telvar
