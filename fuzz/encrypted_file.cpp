// Signed and encrypted files as found on disk. The first byte picks what the
// rest is:
//   0  the whole file, as written by anyone (the envelope, its signature and
//      cipher text as they come);
//   1  the plain record text, which this target encrypts and signs with the
//      file's own keys, so the decrypted text reaches the record reading;
//   2  the cipher text, signed with the file's key, so decryption itself sees
//      any input that got past the signature.
// Loading must give a record (the read one or the default) and never crash,
// leak or hang; a record that loads must save and load back the same.
//
// The store and this target keep their derived keys for the run (the key
// derivation, a thousand rounds, would otherwise be most of every input), so
// only a cipher text with a salt not seen lately derives a key.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/files/EncryptedSerializedFile.h"
#include "core/json/JsonRecord.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

namespace FuzzRecords {

struct FuzzRecord {
    std::string name = "default";
    int32_t score = 0;
    int64_t total = 0;
    double ratio = 0;
    bool flag = false;
    std::vector<std::string> tags;
    std::vector<int32_t> levels;

    bool operator==(const FuzzRecord&) const = default;
};
MOORFIELD_JSON_RECORD(FuzzRecord, name, score, total, ratio, flag, tags, levels)

}  // namespace FuzzRecords

namespace {

constexpr const char* kPass = "0123456789abcdef0123456789abcdef";
constexpr const char* kKey = "file-signing-key";
using FuzzRecords::FuzzRecord;
using Store = Moorfield::Core::EncryptedSerializedFile<FuzzRecord>;

std::shared_ptr<FuzzRecord> Default() {
    return std::make_shared<FuzzRecord>();
}

std::string Envelope(const std::string& cipherText) {
    Moorfield::Core::EncryptedJson envelope;
    envelope.data = cipherText;
    envelope.signature = cipherText.empty() ? "" : Store::ComputeHash(cipherText, kKey);
    return Engine::WriteJson(Moorfield::Core::RecordToJson(envelope));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    static Store& store = []() -> Store& {
        static Store kept(FuzzScratch::Folder() + "/encrypted_file", "cache", kPass, kKey);
        kept.KeepDerivedKeys();
        return kept;
    }();
    static StringCipher::Keys keys(kPass);
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string file;
    try {
        switch (data[0] % 3) {
            case 0:
                file = rest;
                break;
            case 1:
                file = Envelope(StringCipher::Encrypt(rest, keys));
                break;
            default:
                file = Envelope(rest);
                break;
        }
    } catch (const std::exception&) {
        return 0;  // text the cipher or the signature refuses to take
    }
    Engine::Files::WriteAtomic(store.Path(), file);
    const auto loaded = store.Load(Default);
    if (!loaded)
        __builtin_trap();  // loading always gives a record
    store.Save(*loaded, false);
    const auto again = store.Load(Default);
    if (!again || !(*again == *loaded))
        __builtin_trap();  // a loaded record saves and loads back the same
    return 0;
}
