/*
 * Checks a store that keeps one record in one JSON file. Load reads the file or, if there is none,
 * creates it from the maker's record or as an empty object; Save replaces it whole. Content that
 * cannot be read is logged and answered with the maker's record, while the file stays as it is.
 * Load and Save each have a second form that goes through a JSON mapper, and the two forms differ
 * in layout and in how they treat a null record. The path belongs to the store, and the overloads
 * that take a folder and a name point it at another file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "core/files/SerializedFile.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestRecords.h"

namespace serialized_file_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Moorfield::Core::SerializedFile;
using Testing::CacheRecord;
using Testing::TempFolder;

namespace {

using Store = SerializedFile<CacheRecord>;

// Name and score both differ from a default-built record, so a test can tell which of the two it
// was given.
std::shared_ptr<CacheRecord> Maker() {
    auto r = std::make_shared<CacheRecord>();
    r->name = "made";
    r->score = 7;
    return r;
}

std::string Read(const std::string& path) {
    return Engine::Files::ReadAll(path).value_or("<missing>");
}

// Binary mode keeps the bytes as given, and the temporary stream closes before the function
// returns, so the file is complete for the next reader.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts whatever lies directly in the folder, so a leftover temporary file would show up.
size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

}  // namespace

TEST(SerializedFileTest, MissingFolderAndFileWithAMakerAreCreatedAndTheRecordWritten) {
    TempFolder tmp;
    // Two missing levels, so creating only the last folder would not be enough.
    const std::string dir = tmp.dir() + "nested/deeper/";
    Store store(dir, "state");
    EXPECT_EQ(store.Path(), dir + "state.json");
    EXPECT_EQ(store.FileName(), "state.json");
    EXPECT_EQ(store.Directory(), dir);

    const auto record = store.Load(Maker);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, *Maker());
    EXPECT_EQ(Read(store.Path()),
              Engine::WriteJson(Moorfield::Core::RecordToJson(*Maker()), Engine::JsonStyle::Indented));

    Store mapped(tmp.dir() + "other/", "state");
    mapped.LoadWithJsonMapper(Maker);
    // The mapper form writes the compact layout, where Load above writes the indented one.
    EXPECT_EQ(Read(mapped.Path()), R"({"name":"made","score":7,"tags":[]})");
}

TEST(SerializedFileTest, MissingFileWithoutAMakerReadsAsDefaultsAndKeepsTheEmptyObject) {
    TempFolder tmp;
    Store store(tmp.dir(), "state");
    const auto record = store.Load();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, CacheRecord{});
    // The defaults are in the returned record only. The file gets an empty object, so a later load
    // fills the members from the defaults again.
    EXPECT_EQ(Read(store.Path()), "{}\n");
}

TEST(SerializedFileTest, BadContentIsLoggedAndLoadsAsTheMakersRecordWithoutWriting) {
    const struct {
        const char* content;
        const char* why;
    } cases[] = {
        {"{\"name\": ", "truncated"},
        {"[1, 2]", "not an object"},
        {"{\"score\": \"high\"}", "member of the wrong kind"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        Store store(tmp.dir(), "state");
        Write(store.Path(), c.content);
        LogCapture log;
        const auto record = store.Load(Maker);
        ASSERT_TRUE(record) << c.why;
        EXPECT_EQ(*record, *Maker()) << c.why;
        // Exactly one entry per bad file, so a failed load is neither silent nor reported twice.
        EXPECT_EQ(log.Count(LogType::Exception), 1u) << c.why;
        EXPECT_EQ(Read(store.Path()), c.content) << c.why;

        // Without a maker: no record.
        EXPECT_FALSE(store.Load()) << c.why;
    }
}

TEST(SerializedFileTest, ANullRecordIsReplacedByTheMakersOnlyTheEngineFormWritesIt) {
    TempFolder tmp;
    Store store(tmp.dir(), "state");
    Write(store.Path(), "null");
    // The order matters: this form leaves the null in the file, and Load on the next lines then
    // replaces it.
    EXPECT_EQ(*store.LoadWithJsonMapper(Maker), *Maker());
    EXPECT_EQ(Read(store.Path()), "null");
    EXPECT_EQ(*store.Load(Maker), *Maker());
    // A new store without a maker can return this record only if the call before it wrote the
    // file.
    EXPECT_EQ(*Store(tmp.dir(), "state").Load(), *Maker());
}

TEST(SerializedFileTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    TempFolder tmp;
    Store store(tmp.dir(), "state");
    // A null member counts as missing, so name keeps its default, and the unknown "future" does
    // not make the load fail.
    Write(store.Path(), R"({"score": 12, "future": {"x": 1}, "name": null})");
    const auto record = store.Load();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->score, 12);
    EXPECT_EQ(record->name, "default");
}

TEST(SerializedFileTest, TypographicQuotesInTextsComeBackPlainAndTheFileStillParses) {
    TempFolder tmp;
    Store store(tmp.dir(), "state");
    CacheRecord r;
    // Curly double quotes would break the file if they were made plain before parsing, since they
    // would end the JSON string early. The replacement therefore has to work on the parsed values.
    r.name = "it\xE2\x80\x99s \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x98too\xE2\x80\x99";
    r.score = 41;
    store.Save(r, true);
    LogCapture log;
    for (const auto& back : {store.Load(Maker), store.LoadWithJsonMapper(Maker)}) {
        ASSERT_TRUE(back);
        // The left single quotation mark (E2 80 98) is left alone.
        EXPECT_EQ(back->name, "it's \"quoted\" \xE2\x80\x98too'");
        // A failed parse would return the maker's record with score 7, so 41 proves that the
        // stored one was read.
        EXPECT_EQ(back->score, 41) << "the stored record, not the maker's";
    }
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

// In the text below, the literal is split before the letter a because that is also a hex digit and
// would otherwise be taken into the \x9C escape.
TEST(SerializedFileTest, QuotesInMemberNamesAndNestedTextsAreLeftToTheRecord) {
    TempFolder tmp;
    Store store(tmp.dir(), "state");
    // A member name is not a string value: it is matched as written.
    Write(store.Path(),
          "{\"name\": \"\xE2\x80\x9C"
          "a\xE2\x80\x9D\", \"na\xE2\x80\x99me\": \"x\", \"score\": 3}");
    const auto back = store.Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "\"a\"");
    EXPECT_EQ(back->score, 3);
}

TEST(SerializedFileTest, TheDirectoryIsJoinedToTheNameAsGiven) {
    TempFolder tmp;
    // Folder and name are joined without a separator: "/cache" and "state" give
    // "/cachestate.json". A caller who means a folder must end it with a slash.
    Store store(tmp.path + "/cache", "state");
    EXPECT_EQ(store.Path(), tmp.path + "/cachestate.json");
    store.Load(Maker);
    EXPECT_TRUE(Engine::Files::Exists(tmp.path + "/cachestate.json"));
}

TEST(SerializedFileTest, SavingIntoAMissingFolderLogsAndWritesNothing) {
    TempFolder tmp;
    Store store(tmp.dir() + "absent/", "state");
    LogCapture log;
    // Saving does not create folders, unlike loading with a maker. The failure goes to the log and
    // not to the caller, once for each form.
    store.Save(*Maker(), true);
    store.SaveWithJsonMapper(*Maker());
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    EXPECT_FALSE(std::filesystem::exists(tmp.dir() + "absent"));
}

TEST(SerializedFileTest, SavesReplaceTheWholeFileAndLeaveNoTemporaryFiles) {
    TempFolder tmp;
    Store store(tmp.dir(), "state");
    CacheRecord big;
    // About 10000 characters of tags, so the short record saved next would leave old text behind
    // if the file were overwritten in place without being cut.
    big.tags.assign(200, std::string(50, 'x'));
    store.Save(big, true);
    CacheRecord small;
    small.name = "short";
    store.Save(small, false);
    EXPECT_EQ(Read(store.Path()), R"({"name":"short","score":0,"tags":[]})");
    // The one entry is state.json itself, so neither save left a temporary file beside it.
    EXPECT_EQ(EntriesIn(tmp.path), 1u);
}

TEST(SerializedFileTest, DeleteAndRepointing) {
    TempFolder tmp;
    Store store(tmp.dir(), "first");
    EXPECT_NO_THROW(store.Delete());  // nothing there: nothing happens

    // Points the store at second.json for the calls that follow, so the save below goes there and
    // first.json is never created.
    store.Load(tmp.dir(), "second", Maker);
    CacheRecord r;
    r.score = 99;
    store.Save(r, false);
    EXPECT_FALSE(Engine::Files::Exists(tmp.dir() + "first.json"));
    EXPECT_EQ(Store(tmp.dir(), "second").Load()->score, 99);

    // This overload moves the store as well: its path is third.json afterwards.
    store.Save(r, tmp.dir(), "third");
    EXPECT_EQ(store.Path(), tmp.dir() + "third.json");
    store.Delete(tmp.dir(), "second");
    EXPECT_FALSE(Engine::Files::Exists(tmp.dir() + "second.json"));
    EXPECT_TRUE(Engine::Files::Exists(tmp.dir() + "third.json"));
}

namespace {

// A record that acts around its serialisation: the total is computed just
// before writing, and the parts are checked just after reading.
struct Totals : Moorfield::Core::ISerializationCallbackReceiver {
    std::vector<int32_t> parts;
    int32_t total = 0;
    // Not listed in the record macro below, so it never reaches the file, and after a load it can
    // be true only if the callback ran.
    bool checked = false;
    void OnBeforeSerialize() override {
        // Starting from zero keeps repeated writes from adding to an earlier total.
        total = 0;
        for (const int32_t p : parts)
            total += p;
    }
    void OnAfterDeserialize() override {
        int32_t sum = 0;
        for (const int32_t p : parts)
            sum += p;
        // For parts 2, 3 and 5 the stored total must be 10, which also shows that both members
        // were filled before this call.
        checked = sum == total;
    }
};
MOORFIELD_JSON_RECORD(Totals, parts, total)

}  // namespace

TEST(SerializedFileTest, SerialisationCallbacksRunAroundWritesAndReads) {
    TempFolder tmp;
    SerializedFile<Totals> store(tmp.dir(), "totals");
    Totals totals;
    totals.parts = {2, 3, 5};
    store.Save(totals, false);
    // The file holds 10 while this record still holds 0, so the callback did not act on the
    // caller's object.
    EXPECT_EQ(totals.total, 0);  // the caller's record is left as it was
    EXPECT_EQ(Read(store.Path()), R"({"parts":[2,3,5],"total":10})");
    const auto back = store.Load();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->checked);
}

TEST(SerializedFileTest, FilesTakeTheModeTheUmaskGivesAndPrivateOnesStayWithTheOwner) {
    TempFolder tmp;
    struct Case {
        mode_t umask;
        bool isPrivate;
        mode_t mode;
    };
    // A new file gets 0666 without the bits of the umask: 002 gives 0664, 077 gives 0600 and 022
    // gives 0644. The private case ends at 0600 under umask 002, which would otherwise allow 0664.
    const Case cases[] = {{002, false, 0664}, {077, false, 0600}, {022, false, 0644}, {002, true, 0600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The umask belongs to the whole process, so it is put back right after the save, before
        // an assertion can leave the test.
        const mode_t before = ::umask(c.umask);
        // The same file is saved in every round, so the mode must follow the current case and not
        // the file being replaced.
        Store store(tmp.dir(), "moded");
        store.SetPrivate(c.isPrivate);
        store.Save(CacheRecord{}, false);
        ::umask(before);
        struct stat info {};
        ASSERT_EQ(::stat(store.Path().c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also contains.
        EXPECT_EQ(info.st_mode & 0777, c.mode);
    }
}

TEST(SerializedFileTest, DeleteReportsAFailureToItsCaller) {
    TempFolder tmp;
    // A non-empty folder where the file should be cannot be removed as a file.
    std::filesystem::create_directories(tmp.dir() + "held.json/inside");
    Store store(tmp.dir(), "held");
    // Unlike a failed save, a failed delete is thrown to the caller. A file that is already absent
    // does not count as a failure.
    EXPECT_THROW(store.Delete(), Engine::FileError);
    EXPECT_NO_THROW(Store(tmp.dir(), "absent").Delete());
}

TEST(SerializedFileTest, OpeningTheStoreRemovesTemporariesLeftByKilledWriters) {
    TempFolder tmp;
    Write(tmp.dir() + "state.json", R"({"score":5})");
    // A half-written record under the store's own file name plus a temporary suffix, as a writer
    // stopped midway would leave it.
    Write(tmp.dir() + "state.json.tmp-a1B2c3", "{\"sc");
    Write(tmp.dir() + "other.json.tmp-a1B2c3", "kept: another store's");
    // Shares the prefix of the temporary name above but ends in seven characters instead of six,
    // and must survive.
    Write(tmp.dir() + "state.json.tmp-notours", "kept: not a temporary name");
    Store store(tmp.dir(), "state");
    // The finished file beside the leftovers is neither removed nor replaced by the partial text.
    EXPECT_EQ(store.Load()->score, 5);
    EXPECT_FALSE(Engine::Files::Exists(tmp.dir() + "state.json.tmp-a1B2c3"));
    EXPECT_TRUE(Engine::Files::Exists(tmp.dir() + "other.json.tmp-a1B2c3"));
    EXPECT_TRUE(Engine::Files::Exists(tmp.dir() + "state.json.tmp-notours"));
}

}  // namespace serialized_file_test
