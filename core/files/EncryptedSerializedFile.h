#pragma once
// Moorfield::Core::EncryptedSerializedFile<T>: the JSON file store with an
// envelope, for caches the player must not read or edit. The record's JSON text
// is encrypted with StringCipher under a pass phrase and the cipher text signed
// with HMAC-SHA1 under a secret key; the file holds {"data", "signature"}.
//
// Loading checks the signature before it decrypts; a tampered file, a file of
// another player or key, an empty file or one that is not JSON is logged and
// loads as the default record (see SerializedFile for the load procedure).
//
// Threading: one thread at a time per instance (the main thread in the game).

#include <memory>
#include <string>
#include <string_view>

#include "core/SystemExceptions.h"
#include "core/crypto/Crypto.h"
#include "core/crypto/StringCipher.h"
#include "core/files/SerializedFile.h"
#include "core/json/JsonRecord.h"
#include "engine/Json.h"

namespace Moorfield::Core {

// The file's envelope.
struct EncryptedJson {
    std::string data;
    std::string signature;
};
MOORFIELD_JSON_RECORD(EncryptedJson, data, signature)

// A parser that replaces the record's own JSON reading.
template <class T>
class ICustomParser {
public:
    virtual ~ICustomParser() = default;
    virtual std::shared_ptr<T> Parse(const std::string& json) = 0;
    virtual std::shared_ptr<T> Parse(const Engine::Json& json) = 0;
};

// The signature of the envelope: Base64 of HMAC-SHA1 over the ASCII bytes of
// value, keyed with the ASCII bytes of key. Throws CryptographicException for an
// empty value ("Value to be hashed is null or empty") or key ("Hash secret key
// is null or empty").
std::string ComputeEnvelopeHash(std::string_view value, std::string_view key);

template <class T>
class EncryptedSerializedFile : public SerializedFile<T> {
    using Base = SerializedFile<T>;

public:
    using typename Base::Maker;
    using typename Base::Record;

    EncryptedSerializedFile(const std::string& directory, const std::string& baseName, std::string passphrase,
                            std::string hashSecretKey,
                            std::shared_ptr<ICustomParser<T>> customParser = nullptr)
        : Base(directory, baseName),
          _passphrase(std::move(passphrase)),
          _hashSecretKey(std::move(hashSecretKey)),
          _customParser(std::move(customParser)) {}

    using Base::Save;

    void Save(const T& record, bool prettyPrint) override {
        try {
            const std::string inner = Engine::WriteJson(
                RecordToJson(record), prettyPrint ? Engine::JsonStyle::Indented : Engine::JsonStyle::Compact);
            this->WriteData(Encrypt(inner));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }

    void SaveWithJsonMapper(const T& record) override {
        try {
            this->ValidateDirectory();
            this->WriteData(EncryptWithJsonMapper(Engine::WriteJson(RecordToJson(record))));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }

    static std::string ComputeHash(std::string_view value, std::string_view key) {
        return ComputeEnvelopeHash(value, key);
    }

    // From here on the keys derived from the pass phrase are kept in memory
    // for this store's life (StringCipher::Keys): each save encrypts under one
    // salt drawn now, and a load derives only for a salt it has not seen
    // lately. For a holder that loads and saves one store very many times;
    // files stay readable both ways.
    void KeepDerivedKeys() { _keys = std::make_shared<StringCipher::Keys>(_passphrase); }

protected:
    std::string Deserialize(const std::string& path) override { return Open(path); }
    std::string DeserializeWithJsonMapper(const std::string& path) override { return Open(path); }

    // The decrypted text is cleaned as a plain file's is: parsed, then its
    // string values. A custom parser reads that cleaned document.
    Record BuildData(const std::string& text) override {
        const Engine::Json document = Base::ParseCleaned(text);
        if (_customParser)
            return _customParser->Parse(document);
        return RecordFromJson<T>(document);
    }

    std::string Encrypt(const std::string& json) const {
        return Engine::WriteJson(RecordToJson(EncryptedJsonObject(json)));
    }
    std::string EncryptWithJsonMapper(const std::string& json) const { return Encrypt(json); }

    EncryptedJson EncryptedJsonObject(const std::string& json) const {
        EncryptedJson envelope;
        envelope.data =
            _keys ? StringCipher::Encrypt(json, *_keys) : StringCipher::Encrypt(json, _passphrase);
        envelope.signature = ComputeHash(envelope.data, _hashSecretKey);
        return envelope;
    }

    std::string Decrypt(const EncryptedJson& envelope) const {
        if (ComputeHash(envelope.data, _hashSecretKey) != envelope.signature)
            throw CryptographicException("Invalid signature in encrypted file");
        return _keys ? StringCipher::Decrypt(envelope.data, *_keys)
                     : StringCipher::Decrypt(envelope.data, _passphrase);
    }

private:
    std::string Open(const std::string& path) const {
        const std::optional<std::string> text = Engine::Files::ReadAll(path);
        if (!text || text->empty())
            throw IOException("File is null or empty in " + path);
        const std::shared_ptr<EncryptedJson> envelope =
            RecordFromJson<EncryptedJson>(Engine::ParseJson(*text));
        return Decrypt(envelope ? *envelope : EncryptedJson{});
    }

    std::string _passphrase;
    std::string _hashSecretKey;
    std::shared_ptr<ICustomParser<T>> _customParser;
    std::shared_ptr<StringCipher::Keys> _keys;  // null: derived for every load and save
};

}  // namespace Moorfield::Core
