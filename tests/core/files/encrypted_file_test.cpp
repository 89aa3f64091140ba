/*
 * Tests a store that encrypts a record's JSON with a passphrase and wraps it in an envelope with
 * the members data and signature. Saving goes from record to JSON to encrypted text to signature;
 * loading checks the signature first, then decrypts and parses. A load that fails logs an
 * exception and returns what the given maker function builds, so the tests look at both the record
 * and the captured log. Several tests read through a second store on the same folder and name, so
 * nothing held in the writing store can help the read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/crypto/Base64.h"
#include "core/crypto/StringCipher.h"
#include "core/files/EncryptedSerializedFile.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestRecords.h"

namespace encrypted_file_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Moorfield::Core::EncryptedSerializedFile;
using Moorfield::Core::ICustomParser;
using Testing::CacheRecord;
using Testing::TempFolder;

namespace {

using Store = EncryptedSerializedFile<CacheRecord>;
constexpr const char* kPass = "0123456789abcdef0123456789abcdef";
constexpr const char* kKey = "file-signing-key";

// The name marks the fallback: a load that returns it did not deliver the saved Sample.
std::shared_ptr<CacheRecord> Maker() {
    auto r = std::make_shared<CacheRecord>();
    r->name = "made";
    return r;
}

CacheRecord Sample() {
    CacheRecord r;
    // The name has characters of more than one byte in UTF-8, so the round trip covers more than
    // plain ASCII.
    r.name = "leaderboard \xC3\xA9t\xC3\xA9";
    r.score = 4321;
    r.tags = {"a", "b"};
    return r;
}

std::string Read(const std::string& path) {
    // A missing file turns into a marker text, so a comparison fails with a readable value and no
    // empty optional is dereferenced.
    return Engine::Files::ReadAll(path).value_or("<missing>");
}
void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the file is complete before the next load.
    std::ofstream(path, std::ios::binary) << text;
}

// Replaces one character of a member of the envelope by another one of the Base64 alphabet.
std::string Flip(const std::string& fileText, const char* member) {
    Engine::Json envelope = Engine::ParseJson(fileText);
    std::string value = envelope[member];
    // A becomes B and anything else becomes A, so the character really changes while the length
    // stays the same. The member must have at least six characters.
    value[5] = value[5] == 'A' ? 'B' : 'A';
    envelope[member] = value;
    return Engine::WriteJson(envelope);
}

}  // namespace

TEST(EncryptedSerializedFileTest, SaveThenLoadGivesTheRecordBackInASignedEnvelope) {
    TempFolder tmp;
    Store store(tmp.dir(), "cache", kPass, kKey);
    store.Save(Sample(), false);

    const Engine::Json envelope = Engine::ParseJson(Read(store.Path()));
    ASSERT_TRUE(envelope.is_object());
    ASSERT_EQ(envelope.size(), 2u);
    EXPECT_EQ(envelope.begin().key(), "data");
    EXPECT_EQ(std::next(envelope.begin()).key(), "signature");
    // An HMAC-SHA1 has 20 bytes. Base64 turns the first 18 into 24 characters and the last 2 into
    // 4 with padding, 28 in all.
    EXPECT_EQ(envelope["signature"].get<std::string>().size(), 28u);
    EXPECT_EQ(envelope["signature"], Store::ComputeHash(envelope["data"].get<std::string>(), kKey));
    // The plain text inside is the record's compact JSON.
    EXPECT_EQ(StringCipher::Decrypt(envelope["data"].get<std::string>(), kPass),
              Engine::WriteJson(Moorfield::Core::RecordToJson(Sample())));

    LogCapture log;
    const auto back = store.Load(Maker);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Sample());
    // A normal load is silent, so the check covers log entries of whatever type and not just
    // errors.
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST(EncryptedSerializedFileTest, ComputeHashIsHmacSha1InBase64AndRefusesEmptyInput) {
    // RFC 2202 case 2, in Base64.
    EXPECT_EQ(Store::ComputeHash("what do ya want for nothing?", "Jefe"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    // Both refusals throw the same type, so the message is compared to tell which argument was
    // refused.
    try {
        Store::ComputeHash("", kKey);
        FAIL();
    } catch (const Moorfield::Core::CryptographicException& e) {
        EXPECT_STREQ(e.what(), "Value to be hashed is null or empty");
    }
    try {
        Store::ComputeHash("data", "");
        FAIL();
    } catch (const Moorfield::Core::CryptographicException& e) {
        EXPECT_STREQ(e.what(), "Hash secret key is null or empty");
    }
}

TEST(EncryptedSerializedFileTest, BadFilesLoadAsTheDefaultWithTheirError) {
    TempFolder tmp;
    Store writer(tmp.dir(), "cache", kPass, kKey);
    writer.Save(Sample(), false);
    const std::string good = Read(writer.Path());

    // Each row gives a whole file content and a part of the message its load must log. Altering
    // data or signature breaks the match between them. An empty object parses but has no data to
    // hash, and an empty file is reported as such before parsing.
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {Flip(good, "data"), "Invalid signature in encrypted file"},
        {Flip(good, "signature"), "Invalid signature in encrypted file"},
        {"{}", "Value to be hashed is null or empty"},
        {"", "File is null or empty in " + writer.Path()},
        {"not json", "parse error"},
    };
    for (const auto& c : cases) {
        Write(writer.Path(), c.content);
        LogCapture log;
        // A new store per case, so nothing the writer may hold in memory can stand in for the
        // file.
        const auto record = Store(tmp.dir(), "cache", kPass, kKey).Load(Maker);
        ASSERT_TRUE(record) << c.message;
        EXPECT_EQ(*record, *Maker()) << c.message;
        EXPECT_TRUE(log.Contains(LogType::Exception, c.message)) << c.message;
        // The bad file stays until the next save.
        EXPECT_EQ(Read(writer.Path()), c.content);
    }
}

TEST(EncryptedSerializedFileTest, AnotherPassPhraseOrKeyCannotReadTheFile) {
    TempFolder tmp;
    Store(tmp.dir(), "cache", kPass, kKey).Save(Sample(), false);
    {
        LogCapture log;
        EXPECT_EQ(*Store(tmp.dir(), "cache", "another player", kKey).Load(Maker), *Maker());
        // The signing key is right, so the signature passes and the load fails later, once the
        // wrong passphrase is used. Only the number of exceptions is checked, not their text.
        EXPECT_EQ(log.Count(LogType::Exception), 1u);
    }
    {
        LogCapture log;
        EXPECT_EQ(*Store(tmp.dir(), "cache", kPass, "another key").Load(Maker), *Maker());
        EXPECT_TRUE(log.Contains(LogType::Exception, "Invalid signature in encrypted file"));
    }
    {
        LogCapture log;
        // The empty key is accepted by the constructor and refused when the load computes the
        // hash.
        EXPECT_EQ(*Store(tmp.dir(), "cache", kPass, "").Load(Maker), *Maker());
        EXPECT_TRUE(log.Contains(LogType::Exception, "Hash secret key is null or empty"));
    }
}

TEST(EncryptedSerializedFileTest, AMissingFileIsCreatedWithTheDefaultInItsEnvelope) {
    TempFolder tmp;
    const std::string dir = tmp.dir() + "ChallengeSettings/";
    Store store(dir, "settings", kPass, kKey);
    // Neither folder nor file exists yet. The load creates both, and the envelope read below is
    // the one it wrote.
    EXPECT_EQ(*store.Load(Maker), *Maker());
    const Engine::Json envelope = Engine::ParseJson(Read(store.Path()));
    // Compares parsed JSON, so the layout of the default's text does not matter here, unlike in
    // the check on a saved record above.
    EXPECT_EQ(Engine::ParseJson(StringCipher::Decrypt(envelope["data"].get<std::string>(), kPass)),
              Moorfield::Core::RecordToJson(*Maker()));

    Store mapped(tmp.dir() + "mapped/", "settings", kPass, kKey);
    EXPECT_EQ(*mapped.LoadWithJsonMapper(Maker), *Maker());
    // No maker is passed this time, so the record can only come from the file the previous call
    // wrote.
    EXPECT_EQ(*mapped.LoadWithJsonMapper(), *Maker());
}

TEST(EncryptedSerializedFileTest, PlainSaveNeedsTheFolderButTheMapperSaveMakesIt) {
    TempFolder tmp;
    LogCapture log;
    // This save does not create the missing folder: the failure is logged once, nothing is thrown
    // and no file appears.
    Store(tmp.dir() + "a/", "cache", kPass, kKey).Save(Sample(), false);
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_FALSE(Engine::Files::Exists(tmp.dir() + "a/cache.json"));

    Store mapped(tmp.dir() + "b/", "cache", kPass, kKey);
    mapped.SaveWithJsonMapper(Sample());
    // Written by the mapper save and read by the plain load, so the two forms must share one file
    // format.
    EXPECT_EQ(*mapped.Load(), Sample());
}

namespace {
class UpperCaseNameParser : public ICustomParser<CacheRecord> {
public:
    // Hands over to the other overload, so text and parsed JSON give the same record whichever one
    // the store calls.
    std::shared_ptr<CacheRecord> Parse(const std::string& json) override {
        return Parse(Engine::ParseJson(json));
    }
    std::shared_ptr<CacheRecord> Parse(const Engine::Json& json) override {
        auto r = std::make_shared<CacheRecord>();
        // The prefix proves that this parser ran. An absent name becomes an empty string, and
        // score and tags keep their defaults.
        r->name = "PARSED:" + json.value("name", std::string());
        return r;
    }
};
}  // namespace

TEST(EncryptedSerializedFileTest, ACustomParserReadsTheDecryptedText) {
    TempFolder tmp;
    Store(tmp.dir(), "cache", kPass, kKey).Save(Sample(), false);
    Store parsed(tmp.dir(), "cache", kPass, kKey, std::make_shared<UpperCaseNameParser>());
    // The file was saved by a store without a parser, so the prefix can only have been added while
    // loading.
    EXPECT_EQ(parsed.Load()->name, "PARSED:" + Sample().name);
    EXPECT_EQ(parsed.LoadWithJsonMapper()->name, "PARSED:" + Sample().name);
}

// A leaderboard name with typographic quotes: the decrypted text still parses,
// and the quotes come back plain, through a custom parser too.
TEST(EncryptedSerializedFileTest, TypographicQuotesInTheDecryptedTextComeBackPlain) {
    TempFolder tmp;
    CacheRecord r = Sample();
    // A \x escape takes in each hex digit that follows it, so the literal is split before Ace,
    // whose letters are all hex digits.
    r.name =
        "\xE2\x80\x9C"
        "Ace\xE2\x80\x9D O\xE2\x80\x99"
        "Neil";
    Store(tmp.dir(), "cache", kPass, kKey).Save(r, true);
    LogCapture log;
    // Without a maker, a failed load cannot pass as a default record.
    const auto back = Store(tmp.dir(), "cache", kPass, kKey).Load(nullptr);
    ASSERT_TRUE(back);
    // Each typographic quote takes three bytes and each plain one a single byte, so the name
    // differs from the saved one and whole records cannot be compared here.
    EXPECT_EQ(back->name, "\"Ace\" O'Neil");
    EXPECT_EQ(back->score, r.score);
    Store parsed(tmp.dir(), "cache", kPass, kKey, std::make_shared<UpperCaseNameParser>());
    EXPECT_EQ(parsed.Load()->name, "PARSED:\"Ace\" O'Neil");
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

TEST(EncryptedSerializedFileTest, AStoreThatKeepsItsKeysReadsAndWritesTheSameFiles) {
    TempFolder tmp;
    Store plain(tmp.dir(), "cache", kPass, kKey);
    Store keeping(tmp.dir(), "cache", kPass, kKey);
    // Only this store keeps its derived keys. Each of the two then reads a file the other saved,
    // so keeping keys must not alter the file format.
    keeping.KeepDerivedKeys();
    plain.Save(Sample(), false);
    const auto first = keeping.Load(Maker);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, Sample());

    CacheRecord changed = Sample();
    changed.score = 7;
    keeping.Save(changed, false);
    const auto second = plain.Load(Maker);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, changed);

    // The signature is still checked first.
    Write(keeping.Path(), Flip(Read(keeping.Path()), "data"));
    LogCapture log;
    // This store has already read and written good files, so the fallback shows that kept keys do
    // not let changed data through.
    const auto tampered = keeping.Load(Maker);
    ASSERT_TRUE(tampered);
    EXPECT_EQ(tampered->name, "made");
    EXPECT_TRUE(log.Contains(LogType::Exception, "Invalid signature in encrypted file"));
}

}  // namespace encrypted_file_test
