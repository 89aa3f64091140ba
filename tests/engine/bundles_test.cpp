/*
 * Exercises asset bundles from packing to loading and caching. A bundle is a zip archive with an
 * index that lists asset paths and types. BundlePacker makes one from a list or a folder,
 * AssetBundle checks the bytes and builds objects when they are asked for, and BundleCache files
 * bundles by name and hash. Tests that need malformed archives write them by hand with StoredZip.
 * The asset types must be registered before a bundle is loaded, which the fixture does before each
 * test.
 */
#include "engine/Bundles.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "support/TempFolder.h"

namespace bundles_test {

namespace {

struct ShopSettings : Engine::Asset {
    int32_t slots = 0;
    std::string headline;
};

// The registered default for slots is 3 while the constructor leaves 0, so the two can be told
// apart. This runs before each test and so registers the same types repeatedly.
void RegisterTypes() {
    Engine::RegisterBuiltInAssetTypes();
    Engine::Fields::Register<ShopSettings, Engine::Asset>(
        "ShopSettings", {Engine::Fields::Field("slots", &ShopSettings::slots, 3),
                         Engine::Fields::Field("headline", &ShopSettings::headline)});
}

// The second path begins with the file name of the first, so a look-up for "ShopSettings" has to
// choose the asset and not its .diff. The assets are given out of path order to show that the
// listing sorts them.
std::string MakeBundle() {
    return Engine::BundlePacker::PackBundle(
        "settings",
        {{"Data/Settings/ShopSettings.asset", "ShopSettings", R"({"slots":8,"headline":"Deals"})"},
         {"Data/ShopSettings.asset.diff", "TextAsset", R"({"slots":9})"},
         {"Art/Logo.png", "Sprite", R"({"width":64})"}});
}

class BundlesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
};

TEST_F(BundlesTest, LooksUpByFullPathFileNameAndBareNameWithoutCase) {
    std::string error;
    auto bundle = Engine::AssetBundle::LoadFromMemory(MakeBundle(), &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->name(), "settings");
    // The same asset is asked for by full path, by file name in another case and by bare name. Its
    // name is the full path as packed, however it was found.
    for (const char* name : {"Data/Settings/ShopSettings.asset", "shopsettings.asset", "ShopSettings"}) {
        auto s = bundle->LoadAsset<ShopSettings>(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->slots, 8);
        EXPECT_EQ(s->name, "Data/Settings/ShopSettings.asset");
    }
    // One object per asset: a change made through one look-up shows in the next.
    bundle->LoadAsset<ShopSettings>("ShopSettings")->slots = 12;
    EXPECT_EQ(bundle->LoadAsset<ShopSettings>("ShopSettings")->slots, 12);
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("ShopSettings"), nullptr);  // another type
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("shopsettings.asset.diff")->text, R"({"slots":9})");
    EXPECT_EQ(bundle->LoadAsset<Engine::Sprite>("logo")->metadata["width"], 64);
    EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Art/Logo.png", "Data/Settings/ShopSettings.asset",
                                        "Data/ShopSettings.asset.diff"}));
    EXPECT_EQ(bundle->LoadAllAssets<Engine::AssetStub>().size(), 1u);
    EXPECT_EQ(bundle->LoadAllAssets().size(), 3u);
}

// Names are folded a word at a time: every length around a word's edge, a
// capital at every place, and the bytes next to 'A' and 'Z' (and those with
// the top bit set, whose low bits spell a letter) that fold to nothing.
TEST_F(BundlesTest, NamesMatchWithoutCaseAtEveryLengthAndNothingElseFolds) {
    std::vector<Engine::PackedAsset> assets;
    std::vector<std::string> names;
    // Letters advance by 7 within a name, and 7 shares no factor with 26, so no letter repeats in
    // up to 26 places. The length shifts the start: length 3 gives offsets 3, 10 and 17, which is
    // "dkr".
    for (size_t length = 1; length <= 26; ++length) {
        std::string name;
        for (size_t i = 0; i < length; ++i)
            name += char('a' + (i * 7 + length) % 26);
        names.push_back(name);
        assets.push_back({"Data/" + name + ".asset", "TextAsset", name});
    }
    // Bytes that fold to nothing: the neighbours of the capitals, and a byte
    // above 0x7F whose low bits spell one (0xC3, "C" plus 0x80).
    const std::string others[] = {"Data/@old.asset", "Data/[old.asset", "Data/\xC3\x80old.asset",
                                  "Data/Fol^.asset"};
    assets.push_back({"Data/Fold.asset", "TextAsset", "fold"});
    for (const std::string& other : others)
        assets.push_back({other, "TextAsset", other});
    std::string error;
    auto bundle =
        Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("names", assets), &error);
    ASSERT_NE(bundle, nullptr) << error;
    for (const std::string& name : names)
        for (size_t capital = 0; capital <= name.size(); ++capital) {
            // The folder and the extension have their case swapped in each request. The name then
            // gets one capital at a time, as in "dATA/dKr.ASSET" for place 1, and the last round,
            // where capital equals the length, leaves it in lower case.
            std::string asked = "dATA/" + name + ".ASSET";
            // The name starts at index 5, right after "dATA/".
            if (capital < name.size())
                asked[5 + capital] = char(asked[5 + capital] - 'a' + 'A');
            const auto* entry = bundle->Find(asked);
            ASSERT_NE(entry, nullptr) << asked;
            EXPECT_EQ(entry->path, "Data/" + name + ".asset");
            // A request one byte short must not find the entry, so the comparison has to cover the
            // tail left over after the last full word.
            EXPECT_NE(bundle->Find(asked.substr(0, asked.size() - 1)), entry) << asked;
        }
    EXPECT_EQ(bundle->Find("DATA/FOLD.ASSET")->path, "Data/Fold.asset");
    for (const std::string& other : others) {
        const auto* entry = bundle->Find(other);
        ASSERT_NE(entry, nullptr) << other;
        EXPECT_EQ(entry->path, other);
    }
    // These requests are the packed names with 0x20 added to one byte, which is what lowering does
    // to a capital: '@' is 0x40 and '`' is 0x60. Folding by that bit alone, without checking for a
    // letter, would wrongly match them.
    EXPECT_EQ(bundle->Find("Data/`old.asset"), nullptr);
    EXPECT_EQ(bundle->Find("Data/{old.asset"), nullptr);
    EXPECT_EQ(bundle->Find("Data/FOL~.asset"), nullptr);
    EXPECT_EQ(bundle->Find("Data/\xE3\x80old.asset"), nullptr);
}

// A new data asset skips the defaults its constructor already holds; one it
// does not hold, or holds only by chance of one record, is still read.
struct Counted : Engine::Record {
    int32_t amount = 0;
};
struct DefaultsAsset : Engine::Asset {
    // Counts constructions, so that serial differs from one object to the next.
    static inline int made = 0;
    int32_t same = 5;         // registered default 5
    int32_t other = 1;        // registered default 9
    int32_t serial = made++;  // registered default 0: only the first one made holds it
    std::string label = "x";  // registered default "x"
    Counted nested;           // nested default 4, constructor 0
};

// Builds the asset by three routes in three rounds, with no field given in the JSON, so what the
// checks see can come only from the constructor or the registered defaults.
TEST_F(BundlesTest, ANewAssetHoldsEveryDefaultWhateverItsConstructorHolds) {
    using Engine::Fields;
    Fields::Register<Counted>("DefaultsCounted", {Fields::Field("amount", &Counted::amount, 4)});
    Fields::Register<DefaultsAsset, Engine::Asset>(
        "DefaultsAsset",
        {Fields::Field("same", &DefaultsAsset::same, 5), Fields::Field("other", &DefaultsAsset::other, 9),
         Fields::Field("serial", &DefaultsAsset::serial, 0),
         Fields::Field("label", &DefaultsAsset::label, std::string("x")),
         Fields::Field("nested", &DefaultsAsset::nested)});
    // Reset after registering, so objects built during registration do not count. The next one
    // constructed gets serial 0, which equals the default by chance. Later ones get 1, 2 and so
    // on, and must still be set back to 0.
    DefaultsAsset::made = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        bool handled = false;
        std::vector<std::unique_ptr<Engine::Record>> records;
        records.push_back(Fields::Create("DefaultsAsset"));
        records.push_back(Fields::FromJsonText("DefaultsAsset", "{}", handled));
        records.push_back(Fields::FromJson("DefaultsAsset", Engine::Json::object()));
        for (const auto& record : records) {
            auto* asset = dynamic_cast<DefaultsAsset*>(record.get());
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->same, 5);
            EXPECT_EQ(asset->other, 9);
            EXPECT_EQ(asset->serial, 0);
            EXPECT_EQ(asset->label, "x");
            EXPECT_EQ(asset->nested.amount, 4);
        }
        EXPECT_TRUE(handled);
    }
}

TEST_F(BundlesTest, UnloadKeepsOrDropsLoadedObjects) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(MakeBundle());
    auto kept = bundle->LoadAsset<ShopSettings>("ShopSettings");
    // Unload(false) gives up the archive but keeps the objects already built, so the same pointer
    // comes back while the logo, not yet asked for, can no longer be made. Unload(true) also drops
    // the bundle's own references, and the caller's shared pointer keeps its object alive.
    bundle->Unload(false);
    EXPECT_EQ(bundle->LoadAsset<ShopSettings>("ShopSettings"), kept);
    EXPECT_EQ(bundle->LoadAsset("logo"), nullptr);  // never built, archive gone
    bundle->Unload(true);
    EXPECT_EQ(bundle->LoadAsset<ShopSettings>("ShopSettings"), nullptr);
    EXPECT_EQ(kept->slots, 8);  // the holder's object lives on
}

TEST_F(BundlesTest, BrokenOrHostileBytesAreErrorsNotCrashes) {
    const std::string good = MakeBundle();
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // A zip keeps its directory at the end, so half of a good bundle has lost it. The last two
    // cases pack without complaint: the type is judged when the bundle is loaded, not when it is
    // packed.
    const std::vector<Case> cases = {
        {"empty", "", "bundle has no index"},
        {"not a zip", "PK\x03\x04 but nothing after", "not a bundle archive"},
        {"truncated", good.substr(0, good.size() / 2), "not a bundle archive"},
        {"record that is no asset",
         Engine::BundlePacker::PackBundle("x", {{"a", "BundleManifestEntry", "{}"}}), "no bundle may build"},
        {"unknown type", Engine::BundlePacker::PackBundle("x", {{"a", "system", "{}"}}),
         "no bundle may build"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto bundle = Engine::AssetBundle::LoadFromMemory(c.bytes, &error);
        EXPECT_EQ(bundle, nullptr) << c.what;
        // The message is checked too, so a case cannot pass by being refused for some other
        // reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// A zip archive of stored (uncompressed) entries, written by hand as other
// tools would; `tamper` may change the bytes of one entry's fields.
struct StoredEntry {
    std::string name, data;
    // Zip general purpose flags, written to both headers. Bit 0 marks the entry as encrypted.
    uint16_t flags = 0;
    // Added to the correct CRC, so any value but 0 makes the recorded checksum wrong.
    int32_t crcDelta = 0;
    // Added to the offset in the directory only. The local header stays where it was written.
    uint32_t localOffsetDelta = 0;
};
// Writes a local header and the data for each entry while collecting the directory records in a
// second string, then appends the directory and the end record. Sizes and offsets are computed
// from the strings, so the archive is well formed unless an entry's flags or deltas say otherwise.
std::string StoredZip(const std::vector<StoredEntry>& entries) {
    // Zip numbers are little-endian, so the low byte goes first whatever the machine's own order.
    // The 32-bit writer builds on this one, low half first.
    auto u16 = [](std::string& out, uint16_t v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    auto u32 = [&](std::string& out, uint32_t v) {
        u16(out, uint16_t(v & 0xFFFF));
        u16(out, uint16_t(v >> 16));
    };
    std::string zip, directory;
    for (const StoredEntry& e : entries) {
        const uint32_t crc = uint32_t(
            crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())) + e.crcDelta);
        // Taken before the header is written, since the directory must point at the start of the
        // local header.
        const uint32_t offset = uint32_t(zip.size());
        u32(zip, 0x04034b50);
        // Version needed, flags, method 0 for stored, then time and date left at zero.
        for (uint16_t v : {uint16_t(20), e.flags, uint16_t(0), uint16_t(0), uint16_t(0)})
            u16(zip, v);
        u32(zip, crc);
        // Compressed and uncompressed size are the same number, because stored data is not packed.
        u32(zip, uint32_t(e.data.size()));
        u32(zip, uint32_t(e.data.size()));
        u16(zip, uint16_t(e.name.size()));
        u16(zip, 0);
        zip += e.name + e.data;
        u32(directory, 0x02014b50);
        for (uint16_t v : {uint16_t(20), uint16_t(20), e.flags, uint16_t(0), uint16_t(0), uint16_t(0)})
            u16(directory, v);
        u32(directory, crc);
        u32(directory, uint32_t(e.data.size()));
        u32(directory, uint32_t(e.data.size()));
        // Name length, then extra field length, comment length, disk number and internal
        // attributes, which are zero.
        for (uint16_t v : {uint16_t(e.name.size()), uint16_t(0), uint16_t(0), uint16_t(0), uint16_t(0)})
            u16(directory, v);
        u32(directory, 0);
        u32(directory, offset + e.localOffsetDelta);
        directory += e.name;
    }
    // Must be read before the directory is appended, as the end record needs the place where the
    // directory starts.
    const uint32_t cdOffset = uint32_t(zip.size());
    zip += directory;
    u32(zip, 0x06054b50);
    // Two disk numbers, then the entry count twice: for this disk and for the whole archive.
    for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(entries.size()), uint16_t(entries.size())})
        u16(zip, v);
    u32(zip, uint32_t(directory.size()));
    u32(zip, cdOffset);
    u16(zip, 0);
    return zip;
}

TEST_F(BundlesTest, StoredEntriesReadAndEveryEntryIsCheckedAgainstItsCrc) {
    const std::string index =
        R"({"name":"hand","version":1,"assets":[{"path":"Data/Note.txt","type":"TextAsset"}]})";
    std::string error;
    // The folder entry "Data/" has no data and is not in the index, yet the bundle loads. Other
    // zip tools write such entries.
    auto bundle = Engine::AssetBundle::LoadFromMemory(
        StoredZip({{"index.json", index}, {"Data/", ""}, {"Data/Note.txt", "hello"}}), &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("Note")->text, "hello");

    struct Case {
        const char* what;
        StoredEntry note;
        const char* error;
    };
    // The numbers after the data fill flags, crcDelta and localOffsetDelta in that order. The
    // first case adds 1 to the CRC, the second sets the encrypted flag, and the third moves the
    // offset 1 GiB on, far past the end. The last case adds a second index.json.
    const std::vector<Case> cases = {
        {"wrong CRC", {"Data/Note.txt", "hello", 0, 1}, "fails its check"},
        {"encrypted", {"Data/Note.txt", "hello", 1}, "encrypted bundle entry"},
        {"data outside the archive", {"Data/Note.txt", "hello", 0, 0, 1u << 30}, "unreadable bundle entry"},
        {"twice", {"index.json", index}, "bundle entry twice"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::AssetBundle::LoadFromMemory(StoredZip({{"index.json", index}, c.note}), &error),
                  nullptr)
            << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// A directory that names one entry's bytes again under another name would
// inflate them once per name (a few kilobytes posing as gigabytes).
TEST_F(BundlesTest, EntriesThatShareTheirBytesAreRefused) {
    const std::string index =
        R"({"name":"hand","version":1,"assets":[{"path":"Data/Note.txt","type":"TextAsset"}]})";
    const StoredEntry note{"Data/Note.txt", "hello"};
    std::string error;
    // The same three names with separate bytes load, so the refusal below comes from the sharing
    // and not from an entry that the index does not list.
    ASSERT_NE(Engine::AssetBundle::LoadFromMemory(
                  StoredZip({{"index.json", index}, note, {"Data/Copy.txt", "hello"}}), &error),
              nullptr)
        << error;
    // The copy's directory entry points at the note's local header.
    const uint32_t noteRecord = uint32_t(30 + note.name.size() + note.data.size());
    StoredEntry copy{"Data/Copy.txt", "hello"};
    // The offset is unsigned, so the step back is written as a value that wraps around. If the
    // note starts at n, the copy starts at n + 48, and adding this modulo 2^32 gives n again.
    copy.localOffsetDelta = uint32_t(0) - noteRecord;
    EXPECT_EQ(Engine::AssetBundle::LoadFromMemory(StoredZip({{"index.json", index}, note, copy}), &error),
              nullptr);
    EXPECT_NE(error.find("bundle entries overlap"), std::string::npos) << error;
}

TEST_F(BundlesTest, PackerIsDeterministicAndWritesAReadableManifest) {
    Testing::TempFolder in, out1, out2;
    Engine::Files::WriteAtomic(in.path + "/Settings/Data/Shop.asset",
                               R"({"$type":"ShopSettings","slots":2})");
    Engine::Files::WriteAtomic(in.path + "/Settings/Data/Other.asset.diff", R"({"slots":4})");
    Engine::Files::WriteAtomic(in.path + "/intro/Clip.json", R"({"$type":"AudioClip","seconds":3})");
    // Packs one input into two output folders, so a difference could come only from the output
    // path or from the packing itself. The third argument names the manifest bundle, loaded below
    // as "/Remote".
    auto r1 = Engine::BundlePacker::PackFolder(in.path, out1.path, "Remote", "1.2.3.4");
    auto r2 = Engine::BundlePacker::PackFolder(in.path, out2.path, "Remote", "1.2.3.4");
    ASSERT_TRUE(r1.ok) << r1.error;
    // Bundle names are the top folder names in lower case, in sorted order. The hashes run
    // parallel to them, which is why hashes[1] further down belongs to settings.
    EXPECT_EQ(r1.bundles, (std::vector<std::string>{"intro", "settings"}));
    EXPECT_EQ(r1.hashes, r2.hashes);
    EXPECT_EQ(r1.manifestHash, r2.manifestHash);
    EXPECT_EQ(*Engine::Files::ReadAll(out1.path + "/settings"),
              *Engine::Files::ReadAll(out2.path + "/settings"));

    auto manifestBundle = Engine::AssetBundle::LoadFromFile(out1.path + "/Remote");
    ASSERT_NE(manifestBundle, nullptr);
    auto manifest =
        manifestBundle->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName);
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->version, "1.2.3.4");
    EXPECT_EQ(manifest->GetAllAssetBundles(), r1.bundles);
    // The manifest's hash is that of the bundle file's bytes as written to disk.
    EXPECT_EQ(manifest->GetAssetBundleHash("settings"),
              Engine::BundleHash(*Engine::Files::ReadAll(out1.path + "/settings")));
    auto settings = Engine::AssetBundle::LoadFromFile(out1.path + "/settings");
    EXPECT_EQ(settings->LoadAsset<ShopSettings>("shop")->slots, 2);
    const auto text = *Engine::Files::ReadAll(out1.path + "/settings.manifest");
    EXPECT_NE(text.find("Hash: " + r1.hashes[1]), std::string::npos);
}

// The packed bytes decide what every player downloads: packing the same input
// on a machine in another time zone must not make new bundles.
TEST_F(BundlesTest, PackedBytesAreTheSameInEveryTimeZone) {
    const char* const before = std::getenv("TZ");
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string saved = before != nullptr ? before : "";
    std::vector<std::string> packed;
    // POSIX zone strings count hours west of UTC, so HST10 is ten hours behind and JST-9 nine
    // ahead. NPT-5:45 adds an offset that is not a whole number of hours.
    for (const char* zone : {"UTC0", "HST10", "JST-9", "NPT-5:45"}) {
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, so that local time conversions use the new zone.
        tzset();
        packed.push_back(MakeBundle());
    }
    // The zone belongs to the whole process, so it is put back before the checks. An unset
    // variable is removed again, not set to an empty value.
    if (before != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    for (size_t i = 1; i < packed.size(); ++i)
        EXPECT_EQ(Engine::BundleHash(packed[i]), Engine::BundleHash(packed[0])) << i;
}

// Bundle names are folder names in lower case and asset look-ups ignore case,
// so names that differ only in case would lose a bundle or an asset.
TEST_F(BundlesTest, PackerRefusesFoldersOrAssetsThatDifferOnlyInCase) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* error;  // empty: packs
    };
    // The second case has two top folders that lower to one bundle name. The third has a single
    // folder whose two paths become equal once case is ignored. Both need a file system that tells
    // case apart, or the files would not stay separate.
    const std::vector<Case> cases = {
        {"distinct", {"Shop/Data/A.txt", "Intro/Data/A.txt"}, ""},
        {"folders", {"Shop/Data/A.txt", "shop/Data/B.txt"}, "are both the bundle shop"},
        {"assets", {"Shop/Data/A.txt", "Shop/data/a.txt"}, "holds both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::TempFolder in, out;
        // Writes the file's own path as its content, so the files in a case differ.
        for (const std::string& file : c.files)
            Engine::Files::WriteAtomic(in.path + "/" + file, file);
        const auto result = Engine::BundlePacker::PackFolder(in.path, out.path, "Local");
        if (*c.error == '\0') {
            EXPECT_TRUE(result.ok) << result.error;
            continue;
        }
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_FALSE(std::filesystem::exists(out.path + "/Local")) << "no manifest for a refused input";
    }
}

TEST_F(BundlesTest, CacheStoresOnlyVerifiedBytesUnderValidNames) {
    Testing::TempFolder folder;
    Engine::BundleCache cache(folder.path + "/cache");
    const std::string bytes = MakeBundle();
    const std::string hash = Engine::BundleHash(bytes);
    std::string error;
    EXPECT_FALSE(cache.Store("settings", std::string(32, '0'), bytes, &error));
    EXPECT_NE(error.find("expected"), std::string::npos);
    EXPECT_FALSE(cache.IsCached("settings", hash));
    // The hash and bytes are a matching pair here, so the name is the sole reason to refuse.
    // "Settings" fails because of its capital.
    for (const char* name : {"../settings", "Settings", "a/b", "", "..", ".hidden"})
        EXPECT_FALSE(cache.Store(name, hash, bytes)) << name;
    // The cache lives in a subfolder, so "../settings" would have landed here, beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/settings"));

    ASSERT_TRUE(cache.Store("settings", hash, bytes, &error)) << error;
    ASSERT_TRUE(cache.IsCached("settings", hash));
    EXPECT_NE(cache.Load("settings", hash), nullptr);

    // A file changed on disk is not used.
    Engine::Files::WriteAtomic(folder.path + "/cache/settings/" + hash, bytes.substr(1));
    EXPECT_EQ(cache.Load("settings", hash, &error), nullptr);
    EXPECT_FALSE(cache.IsCached("settings", hash));

    // The same bundle name with no assets gives other bytes and so another hash, which puts two
    // versions next to each other in the cache.
    const std::string other = Engine::BundlePacker::PackBundle("settings", {});
    ASSERT_TRUE(cache.Store("settings", hash, bytes));
    ASSERT_TRUE(cache.Store("settings", Engine::BundleHash(other), other));
    // The hash passed in is the one to keep. The other version of this bundle is removed.
    cache.ClearOtherVersions("settings", hash);
    EXPECT_TRUE(cache.IsCached("settings", hash));
    EXPECT_FALSE(cache.IsCached("settings", Engine::BundleHash(other)));
}

}  // namespace

}  // namespace bundles_test
