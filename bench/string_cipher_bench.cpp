// The cost of the string cipher and of one encrypted cache round trip: every
// call runs the 1000-iteration key derivation, so these are for small caches.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/crypto/Crypto.h"
#include "core/crypto/Rijndael256.h"
#include "core/crypto/StringCipher.h"
#include "core/files/EncryptedSerializedFile.h"
#include "engine/testing/FrameDriver.h"

namespace {

struct Cache {
    std::string payload;
};
MOORFIELD_JSON_RECORD(Cache, payload)

void BM_Rijndael256CbcPerKilobyte(benchmark::State& state) {
    // The key object is built once outside the loop, so the figure leaves its construction out.
    // The key is 32 bytes of value 7, the IV 32 bytes of value 9.
    const Moorfield::Core::Rijndael256 cipher(Moorfield::Core::Bytes(32, 7));
    const Moorfield::Core::Bytes iv(32, 9);
    const Moorfield::Core::Bytes plain(1024, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.EncryptCbc(iv, plain));
    // Counts plaintext bytes: 1000 iterations report 1,024,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_Rijndael256CbcPerKilobyte);

void BM_StringCipherEncrypt(benchmark::State& state) {
    const std::string text(size_t(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(StringCipher::Encrypt(text, "0123456789abcdef0123456789abcdef"));
}
// Two text lengths, 32 and 4096 characters: what hardly changes between them is the fixed cost per
// call, the rest grows with the text.
BENCHMARK(BM_StringCipherEncrypt)->Arg(32)->Arg(4096);

void BM_StringCipherDecrypt(benchmark::State& state) {
    // The argument is the length of the plaintext, not of the cipher text. Encrypting happens
    // once, untimed, with the same pass phrase that the loop decrypts with.
    const std::string cipher = StringCipher::Encrypt(std::string(size_t(state.range(0)), 'x'), "pass");
    for (auto _ : state)
        benchmark::DoNotOptimize(StringCipher::Decrypt(cipher, "pass"));
}
BENCHMARK(BM_StringCipherDecrypt)->Arg(32)->Arg(4096);

void BM_EncryptedStoreSaveAndLoad4k(benchmark::State& state) {
    const std::string folder = Engine::Testing::MakeTempFolder("moorfield-bench-") + "/";
    Moorfield::Core::EncryptedSerializedFile<Cache> store(folder, "cache", "player", "key");
    const Cache cache{std::string(4096, 'y')};
    for (auto _ : state) {
        // Saving comes first, so there is an entry to load even in the first iteration; the time
        // reported is the sum of both.
        store.Save(cache, false);
        benchmark::DoNotOptimize(store.Load());
    }
    // The library may call this function several times while it settles the iteration count, so
    // each call removes its folder, after the timed loop.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EncryptedStoreSaveAndLoad4k);

}  // namespace
