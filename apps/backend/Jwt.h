#pragma once
// The web shop's access tokens: compact JSON Web Tokens signed with HMAC-SHA256
// ("HS256") under a key of the server's own. A token names one player ("sub",
// the player's uid as decimal text) and carries its issue time ("iat") and its
// expiry ("exp"), in Unix seconds. The reader is strict: three base64url parts
// without padding, a header of exactly {"alg": "HS256", "typ": "JWT"}, the
// signature checked (in constant time) before the claims are read, whole
// numbers for the times, a token no longer than kMaxTokenBytes. Pure
// functions: any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Backend::Jwt {

// The longest token read, in bytes (ours are about 200).
inline constexpr std::size_t kMaxTokenBytes = 4096;
// How far ahead of the server's clock an issue time may be (clocks of two servers drift).
inline constexpr std::int64_t kIssueSkewSeconds = 60;

struct Claims {
    std::int64_t uid = 0;
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;
};

// A token read: its claims, or why it was refused.
struct Reading {
    std::optional<Claims> claims;
    std::string refusal;
};

// The token of the claims, signed with the key.
std::string Sign(const Claims& claims, const std::string& key);

// Reads and checks a token at the time `now`: its form, its signature, then its
// claims (a uid above 0, an issue time not in the future beyond the skew, an
// expiry after the issue time and after `now`). Never throws.
Reading Read(const std::string& token, const std::string& key, std::int64_t now);

// Base64url without padding (RFC 7515's form); the reader refuses padding, other
// alphabets and stray bits in the last character.
std::string EncodeBase64Url(const std::string& bytes);
std::optional<std::string> DecodeBase64Url(const std::string& text);

// HMAC-SHA256 of the message under the key, as raw bytes.
std::string HmacSha256(const std::string& key, const std::string& message);

}  // namespace Backend::Jwt
