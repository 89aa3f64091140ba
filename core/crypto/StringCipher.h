#pragma once
// StringCipher: encrypts a text under a pass phrase into printable text and back.
//
// Each encryption draws a fresh 32-byte salt and a 32-byte initialisation vector
// from the operating system's random source; the key is PBKDF2-HMAC-SHA1 over
// the pass phrase and the salt (1000 iterations), the cipher Rijndael with a
// 256-bit block and key in CBC mode with PKCS #7 padding. The result is the
// Base64 text of salt, iv and cipher bytes, in that order. No key is stored.
//
// Decrypt raises Engine::FormatException for text that is not Base64 and
// CryptographicException for a wrong pass phrase or damaged bytes (a wrong
// pass phrase can, rarely, pass the padding check and yield other bytes:
// callers that need certainty sign the text).
//
// Threading: any thread. Every call with a pass phrase runs the key derivation:
// small texts only. A StringCipher::Keys is used by one thread at a time.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/crypto/Crypto.h"

class StringCipher {
public:
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    // Encrypt with a given salt and iv (32 bytes each): the known-answer form.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase,
                               std::span<const uint8_t> salt, std::span<const uint8_t> iv);
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
    static Moorfield::Core::Bytes Generate256BitsOfRandomEntropy();

    // The keys of one pass phrase, derived once and kept by their holder: for
    // a holder that encrypts and decrypts many texts under one pass phrase
    // and may keep the derived keys in memory as long as it lives (a
    // long-running check over many files). The texts are the same as with the
    // pass phrase: what either form encrypts, both decrypt.
    class Keys;
    // Encrypts under the holder's salt, drawn once when the keys were made,
    // with a fresh iv each time.
    static std::string Encrypt(std::string_view plainText, Keys& keys);
    static std::string Decrypt(std::string_view cipherText, Keys& keys);
};

class StringCipher::Keys {
public:
    // Keeps the keys of the last `kept` salts it decrypted with (at least one),
    // besides its own.
    explicit Keys(std::string_view passPhrase, size_t kept = 8);
    ~Keys();
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;

private:
    friend class StringCipher;
    struct Kept;
    std::unique_ptr<Kept> kept_;
};
