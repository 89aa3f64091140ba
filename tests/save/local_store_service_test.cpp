/*
 * Runs LocalStoreService against real files in a temporary folder. A root object is serialised to
 * text, a save splits that text into one file per category with a signature beside the subtree,
 * and a load checks the signatures and joins the subtrees into one root again. The signing key is
 * static state of the service, so tests set it first and clear it at the end, and categories must
 * be activated with a folder before they have a path. The signature tests compare the fast and
 * threaded signing with a plain reference: collect the leaves, sort them, join them and hash.
 */
#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "save/JSONParser.h"
#include "save/LeafSignature.h"
#include "save/LocalStoreService.h"
#include "save/SaveJsonWriter.h"
#include "support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator counts what is allocated (glibc's does not see it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace local_store_service_test {

using namespace Moorfield::GenericStore;

namespace {

// Saving and loading within a test must use the same key, as an HMAC made under another key does
// not match.
constexpr const char* kKey = "Q7b2Xk9LmP4rT8vW1zN6cY3hJ5dF0gS2aE7uI9oK4lM8nB1vC6xZ3qR5tY0pA2w";

// What the load callback delivered. The defaults differ from the UNKNOWN and GAME_SERVICE that a
// fresh install reports, so those checks cannot pass on values the callback did not write.
struct Loaded {
    GSSelectionType selection = GSSelectionType::LOCAL;
    LoadMethod method = LoadMethod::DEVICE;
    GSObjectPtr root;
    GSErrorOpt error;
    int calls = 0;
};

class LocalStoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before a save or load, both of which fail without a key.
        LocalStoreService::SetFileSigningKey(kKey);
        // No file name is given, so the service picks its default name for the category inside
        // this test's own folder.
        for (Category category : kAllCategories)
            service.ActivateCategory(category, std::nullopt, folder.path);
    }
    // The key belongs to the class, not to the service object, and would otherwise carry over into
    // the next test.
    void TearDown() override { LocalStoreService::SetFileSigningKey(""); }

    // The serialised text of a root holding a user with coins and a season-2
    // progress record.
    static std::string RootText(bool withEvent = true) {  // false: the event record is absent
        auto root = std::make_shared<GSObject>();
        auto user = std::make_shared<User>();
        user->userData()->SetZoltCoins(12.5);
        user->SetProperty(true, "tosAccepted");
        auto progress = std::make_shared<UserProgressData>();
        progress->SetSeasonIndex(2);
        // The letters outside ASCII matter to the edit cases, where one of them is swapped for
        // another.
        progress->SetProperty(std::string("Ünïcode"), "name");
        root->SetProperty(GSObjectPtr(user), "user");
        root->SetProperty(GSObjectPtr(progress), "progress");
        // Without the event the key is still set, but to a null object. It is then serialised as a
        // null marker and not left out.
        root->SetProperty(withEvent ? GSObjectPtr(std::make_shared<UserProgressData>()) : GSObjectPtr(),
                          "event");
        JSONParser parser;
        return WriteSaveJson(parser.RootSerialize(*root));
    }

    // Hands the whole root text to Save once per category, and Save picks out the category's own
    // subtree. The count is read right after the call, so the callback has to run before Save
    // returns, and just once.
    void SaveAll(const std::string& text) {
        for (Category category : kAllCategories) {
            int calls = 0;
            service.Save(category, text, [&](GSErrorOpt error) {
                ++calls;
                EXPECT_FALSE(error) << error->message;
            });
            EXPECT_EQ(calls, 1);
        }
    }

    Loaded LoadNow() {
        Loaded result;
        service.Load([&](GSSelectionType selection, LoadMethod method, GSObjectPtr root, GSErrorOpt error) {
            // The right side is built in full before the assignment, so the old count is read
            // first and a second callback would show as 2.
            result = {selection, method, std::move(root), std::move(error), result.calls + 1};
        });
        EXPECT_EQ(result.calls, 1);
        return result;
    }

    // Dereferences the result unchecked, so the category must have been activated.
    std::string PathOf(Category category) { return *service.GetLocalFileFullPath(category); }

    // Declared before the service: members are destroyed in reverse order, so the folder outlives
    // the service that works in it.
    Testing::TempFolder folder;
    LocalStoreService service;
};

// No files at all is reported as an error, yet the callback still gets a root, which is empty and
// not null.
TEST_F(LocalStoreServiceTest, AFreshInstallReportsEmptyMissingFiles) {
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->type, GSErrorType::LoadFailed);
    EXPECT_EQ(loaded.error->message, "Empty/missing local save files");
    EXPECT_EQ(loaded.selection, GSSelectionType::UNKNOWN);
    EXPECT_EQ(loaded.method, LoadMethod::GAME_SERVICE);
    ASSERT_TRUE(loaded.root);
    EXPECT_EQ(loaded.root->data().Count(), 0u);
}

TEST_F(LocalStoreServiceTest, DefaultFilesHoldTheSubtreeAndItsSignatureAndReadBack) {
    EXPECT_EQ(PathOf(Category::User), folder.path + "/localUserDataStore.json");
    EXPECT_EQ(PathOf(Category::PermanentProgression), folder.path + "/localPermanentProgressionStore.json");
    EXPECT_EQ(PathOf(Category::EventProgression), folder.path + "/localEventProgressionStore.json");

    const std::string text = RootText();
    SaveAll(text);
    const Engine::Json saved = Engine::ParseJson(text);
    const Engine::Json file = Engine::ParseJson(*Engine::Files::ReadAll(PathOf(Category::User)));
    ASSERT_EQ(file.size(), 2u);
    // "signature" sorts before "user", so finding "user" first shows that the file and the parsed
    // object keep the order of writing.
    EXPECT_EQ(file.begin().key(), "user");
    EXPECT_EQ(file["user"], saved["user"]);
    // HMAC-SHA1 gives 20 bytes, and Base64 turns them into 7 groups of 4 characters, padding
    // included: 28.
    EXPECT_EQ(file["signature"].get<std::string>().size(), 28u);
    // The signature covers the subtree's value alone, without the name it is stored under.
    EXPECT_EQ(file["signature"], LocalStoreService::GenerateUserHash(saved["user"]));

    const Loaded loaded = LoadNow();
    // The streamed message is evaluated only when the check fails, so the error is not
    // dereferenced when it is empty.
    EXPECT_FALSE(loaded.error) << loaded.error->message;
    auto user = loaded.root->GetProperty<std::shared_ptr<User>>("user");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userData()->zoltCoins(), 12.5);
    auto progress = loaded.root->GetProperty<std::shared_ptr<UserProgressData>>("progress");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->seasonIndex(), 2);
    EXPECT_TRUE(loaded.root->GetProperty<std::shared_ptr<UserProgressData>>("event"));
}

TEST_F(LocalStoreServiceTest, EditsOfValuesAreRefusedWhileOrderAndFormattingAreNot) {
    struct Case {
        const char* name;
        std::function<void(Engine::Json&)> edit;
        bool tampered;
    };
    // The accepted edits follow from what is signed. Characters outside ASCII are signed as '?',
    // so "Ünïcode" and "Önïcode" both become "?n?code". The "~guid" tag is not among the leaves,
    // and the leaves are sorted before hashing, so key order has no effect.
    const std::vector<Case> cases = {
        {"number", [](Engine::Json& p) { p["season"] = 3; }, true},
        {"string", [](Engine::Json& p) { p["name"] = "Other"; }, true},
        {"added leaf", [](Engine::Json& p) { p["extra"] = 1; }, true},
        {"removed leaf", [](Engine::Json& p) { p.erase("season"); }, true},
        {"non-ASCII character swapped", [](Engine::Json& p) { p["name"] = "Önïcode"; }, false},
        {"identity changed", [](Engine::Json& p) { p["~guid"] = "00000000-0000-0000-0000-000000000000"; },
         false},
        {"keys reordered",
         [](Engine::Json& p) {
             // Inserting from the last key to the first really reverses the file, because the
             // object keeps insertion order.
             Engine::Json reordered = Engine::Json::object();
             for (auto it = p.rbegin(); it != p.rend(); ++it)
                 reordered[it.key()] = it.value();
             p = reordered;
         },
         false},
    };
    const std::string text = RootText();
    for (const Case& c : cases) {
        // Saved afresh for each case, so an edit does not carry over into the next one.
        SaveAll(text);
        Engine::Json file =
            Engine::ParseJson(*Engine::Files::ReadAll(PathOf(Category::PermanentProgression)));
        c.edit(file["progress"]);
        Engine::Files::WriteAtomic(PathOf(Category::PermanentProgression),
                                   Engine::WriteJson(file, Engine::JsonStyle::Indented));
        const Loaded loaded = LoadNow();
        if (c.tampered) {
            ASSERT_TRUE(loaded.error) << c.name;
            EXPECT_EQ(loaded.error->type, GSErrorType::SaveTampered) << c.name;
            EXPECT_EQ(loaded.error->message, "Local file for [PermanentProgression] has been tampered with.");
            // A refused category is left out of the root altogether, while the error is reported
            // beside whatever else could be read.
            EXPECT_FALSE(loaded.root->data().ContainsKey("progress")) << c.name;
            EXPECT_TRUE(loaded.root->data().ContainsKey("user")) << "the other categories still read";
        } else {
            EXPECT_FALSE(loaded.error) << c.name << ": " << loaded.error->message;
        }
    }
}

TEST_F(LocalStoreServiceTest, OnlyTheUserFileReportsTheLastFailingCategory) {
    SaveAll(RootText());
    Engine::Files::Remove(PathOf(Category::PermanentProgression));
    Engine::Files::Remove(PathOf(Category::EventProgression));
    // Two categories fail here, but the callback carries one error: the event file's, not the
    // permanent progression file's.
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->type, GSErrorType::LoadFailed);
    // rfind with position 0 tests for a prefix. The part after the colon is left open.
    EXPECT_EQ(loaded.error->message.rfind("Could not load from local storage for [EventProgression]: ", 0),
              0u)
        << loaded.error->message;
    EXPECT_TRUE(loaded.root->data().ContainsKey("user"));
}

TEST_F(LocalStoreServiceTest, TamperedUserAndMissingEventReportsTheEventError) {
    SaveAll(RootText());
    Engine::Json file = Engine::ParseJson(*Engine::Files::ReadAll(PathOf(Category::User)));
    // The subtree stays as saved, so the comparison of signatures is the check that fails. The
    // user error alone would be SaveTampered, but the missing event file comes later and its
    // LoadFailed is the one reported.
    file["signature"] = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    Engine::Files::WriteAtomic(PathOf(Category::User), Engine::WriteJson(file));
    Engine::Files::Remove(PathOf(Category::EventProgression));
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->type, GSErrorType::LoadFailed);
}

// A file that is there but does not read as a save loads as missing, and the
// next save makes a fresh one: its bytes must be kept beside it first.
TEST_F(LocalStoreServiceTest, AFileThatDoesNotReadIsMovedAsideBeforeAFreshOneIsSaved) {
    struct Case {
        const char* name;
        // A std::string with its length, because one case begins with a zero byte and would be
        // empty as a C string.
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"torn JSON", R"({"user":{"~type":"User","zolt)"},
        {"binary", std::string("\x00\xff\x13 not a save", 15)},
        {"no signature", R"({"user":{"~type":"User"}})"},
        {"not an object", "[1,2,3]"},
    };
    const std::string text = RootText();
    const std::string path = PathOf(Category::User);
    for (const Case& c : cases) {
        // Gives the other categories good files, so that the error and the missing key come from
        // the user file alone.
        SaveAll(text);
        Engine::Files::WriteAtomic(path, c.bytes);
        const Loaded loaded = LoadNow();
        ASSERT_TRUE(loaded.error) << c.name;
        EXPECT_EQ(loaded.error->type, GSErrorType::LoadFailed) << c.name;
        EXPECT_FALSE(loaded.root->data().ContainsKey("user")) << c.name;
        // The move happens during the load itself, not at the next save, so the path is already
        // free here.
        EXPECT_FALSE(Engine::Files::Exists(path)) << c.name;
        // ReadAll gives an optional, and an empty one does not equal the bytes: a missing copy
        // fails here as well.
        EXPECT_EQ(Engine::Files::ReadAll(path + ".unreadable"), c.bytes) << c.name;

        SaveAll(text);
        EXPECT_EQ(Engine::Files::ReadAll(path + ".unreadable"), c.bytes) << c.name << ": the save kept it";
        EXPECT_FALSE(LoadNow().error) << c.name << ": the fresh file reads";
        // Frees the name for the next case, whose file would otherwise be set aside under a
        // numbered one.
        Engine::Files::Remove(path + ".unreadable");
    }
}

TEST_F(LocalStoreServiceTest, ASecondFileSetAsideDoesNotReplaceTheFirst) {
    const std::string path = PathOf(Category::User);
    Engine::Files::WriteAtomic(path, "first");
    // Loaded between the two writes, because it is the load that moves the unreadable file away.
    LoadNow();
    Engine::Files::WriteAtomic(path, "second");
    LoadNow();
    EXPECT_EQ(Engine::Files::ReadAll(path + ".unreadable"), "first");
    EXPECT_EQ(Engine::Files::ReadAll(path + ".unreadable-1"), "second");
}

TEST_F(LocalStoreServiceTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    const std::string path = PathOf(Category::User);
    // Every name it could go to is taken.
    std::filesystem::create_directory(path + ".unreadable");
    // Takes "-1" to "-99" as well as the plain name, a hundred names in all. Directories serve as
    // well as files here, since a name in use is not a free target.
    for (int n = 1; n < 100; ++n)
        std::filesystem::create_directory(path + ".unreadable-" + std::to_string(n));
    Engine::Files::WriteAtomic(path, "the player's bytes");
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    // The load remembers that the file could not be moved. This is what makes the following save
    // of the category fail rather than replace the bytes.
    EXPECT_TRUE(service.isKept(Category::User));

    GSErrorOpt got;
    service.Save(Category::User, RootText(), [&](GSErrorOpt error) { got = error; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, GSErrorType::SaveFailed);
    EXPECT_EQ(Engine::Files::ReadAll(path), "the player's bytes");
    got.reset();
    // The hold is per category: the user file is kept, while the permanent progression file is
    // written as usual.
    service.Save(Category::PermanentProgression, RootText(), [&](GSErrorOpt error) { got = error; });
    EXPECT_FALSE(got) << "the other categories still save";
}

TEST_F(LocalStoreServiceTest, SetAsideMovesTheFileBesideItself) {
    SaveAll(RootText());
    const std::string path = PathOf(Category::EventProgression);
    // Read before the move, to compare with the file under its new name.
    const auto bytes = Engine::Files::ReadAll(path);
    // The result says whether a file was moved. The second call returns false because the first
    // one left nothing at the path.
    EXPECT_TRUE(service.SetAside(Category::EventProgression, ".tampered", "failed its signature"));
    EXPECT_FALSE(Engine::Files::Exists(path));
    EXPECT_EQ(Engine::Files::ReadAll(path + ".tampered"), bytes);
    EXPECT_FALSE(service.SetAside(Category::EventProgression, ".tampered", "again"))
        << "nothing left to move";
}

TEST_F(LocalStoreServiceTest, AnAbsentCategoryIsWrittenAsNullObjectAndReadsAsNotDeserialized) {
    // The event file does get written, with a null marker as its subtree. The load can read and
    // verify it, but gets no object from it and reports that as its own error.
    SaveAll(RootText(false));
    const Engine::Json file = Engine::ParseJson(*Engine::Files::ReadAll(PathOf(Category::EventProgression)));
    EXPECT_EQ(file["event"], Engine::Json::parse(R"({"~null":true})"));
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->message, "Failed to deserialize data [event].");
}

TEST_F(LocalStoreServiceTest, SaveErrors) {
    struct Case {
        const char* name;
        Category category;
        std::string text;
        // Left empty where just the error type is checked, as for text that is not JSON.
        std::string message;
    };
    // No category is activated on this one, so it has no file name to save under.
    LocalStoreService unregistered;
    // A key that is absent and a key that holds null are told apart: the two give different
    // messages.
    const std::vector<Case> cases = {
        {"missing category", Category::User, R"({"progress":{"~null":true}})",
         "Failed to get data for [User]."},
        {"null category", Category::User, R"({"user":null})",
         "Failed to extract data subset using key [user]."},
        {"not JSON", Category::User, "{", ""},
    };
    for (const Case& c : cases) {
        GSErrorOpt got;
        service.Save(c.category, c.text, [&](GSErrorOpt error) { got = error; });
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->type, GSErrorType::SaveFailed) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(got->message, c.message) << c.name;
        }
        // A failed save must not leave a file behind, neither empty nor partial.
        EXPECT_FALSE(Engine::Files::Exists(PathOf(c.category))) << c.name;
    }
    GSErrorOpt got;
    unregistered.Save(Category::User, RootText(), [&](GSErrorOpt error) { got = error; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->message, "Failed to get file name for [User].");
}

TEST_F(LocalStoreServiceTest, WithoutASigningKeyNothingIsWrittenOrRead) {
    SaveAll(RootText());
    // The files on disk were signed properly a moment ago. With the key gone they cannot be
    // verified, so the load leaves the user out, and a new save is refused.
    LocalStoreService::SetFileSigningKey("");
    GSErrorOpt got;
    service.Save(Category::User, RootText(), [&](GSErrorOpt error) { got = error; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, GSErrorType::SaveFailed);
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    EXPECT_FALSE(loaded.root->data().ContainsKey("user"));
}

TEST_F(LocalStoreServiceTest, BlockedSavingWritesNothingAndSucceeds) {
    bool blocked = true;
    // The predicate holds a reference to the local flag, so changing the flag below takes effect
    // without setting the predicate again.
    service.SetSavingBlocked([&] { return blocked; });
    int calls = 0;
    service.Save(Category::User, RootText(), [&](GSErrorOpt error) {
        // The caller is told of success although nothing was written, so a blocked save does not
        // look like a failed one.
        ++calls;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(service.isLocalFileAvailable(Category::User));
    // Asked at each write: lifted, the next write goes to disk.
    blocked = false;
    service.Save(Category::User, RootText(), [&](GSErrorOpt error) { EXPECT_FALSE(error); });
    EXPECT_TRUE(service.isLocalFileAvailable(Category::User));
    // The predicate refers to a local of this function, while the service is a fixture member that
    // lives longer, so it is taken away before the flag goes.
    service.SetSavingBlocked(nullptr);
}

// The saves the files go through together: a save's commit names its files;
// a stop between the commit and the moves into place leaves some files moved
// and the rest beside them as ".next". A file whose name never reached the disk
// (its ".next" is gone and the file in place is the older one) keeps the whole
// older save.
TEST_F(LocalStoreServiceTest, AStoppedSaveIsFinishedWholeOrNotAtAll) {
    // The event's season is 10 above the progress one, so a save made with season 2 holds 2 and
    // 12. A mix of two saves, or of two files, shows in the numbers.
    const auto textWith = [](double coins, int season) {
        auto root = std::make_shared<GSObject>();
        auto user = std::make_shared<User>();
        user->userData()->SetZoltCoins(coins);
        auto progress = std::make_shared<UserProgressData>();
        progress->SetSeasonIndex(season);
        root->SetProperty(GSObjectPtr(user), "user");
        root->SetProperty(GSObjectPtr(progress), "progress");
        auto event = std::make_shared<UserProgressData>();
        event->SetSeasonIndex(season + 10);
        root->SetProperty(GSObjectPtr(event), "event");
        return JSONParser().RootSerializeToText(*root);
    };
    struct Case {
        const char* name;
        std::vector<Category> moved;  // in place before the stop
        std::vector<Category> lost;   // whose ".next" never reached the disk
        // Which save must come back: the newer one when true, the older one as a whole when false.
        bool finished;
        // Moved, with the older file beside it as ".next" (a move that trades
        // the two names leaves it so).
        bool olderBeside = false;
    };
    const std::vector<Case> cases = {
        {"stopped before any move", {}, {}, true},
        {"stopped after the user file", {Category::User}, {}, true},
        {"stopped before the last move", {Category::User, Category::PermanentProgression}, {}, true},
        {"every file moved",
         {Category::User, Category::PermanentProgression, Category::EventProgression},
         {},
         true},
        {"every file moved, the older ones beside them",
         {Category::User, Category::PermanentProgression, Category::EventProgression},
         {},
         true,
         true},
        {"the event file lost", {}, {Category::EventProgression}, false},
        {"two files lost", {}, {Category::User, Category::EventProgression}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and its own services, so the fixture's are not used here.
        Testing::TempFolder caseFolder;
        LocalStoreService files;
        for (Category category : kAllCategories)
            files.ActivateCategory(category, std::nullopt, caseFolder.path);
        // The older save has coins and season 1 and save time 100. The newer one below has 2, 2
        // and 200.
        ASSERT_FALSE(files.SaveTogether(textWith(1, 1), 100));
        // The older files' bytes are kept before the second save replaces them, since the stop is
        // staged from both generations.
        std::map<Category, std::string> older;
        for (Category category : kAllCategories)
            older[category] = *Engine::Files::ReadAll(*files.GetLocalFileFullPath(category));
        ASSERT_FALSE(files.SaveTogether(textWith(2, 2), 200));
        // The staging depends on this: the commit that names the newer files is already on disk,
        // and just the files are moved back to where a stop would have left them.
        ASSERT_TRUE(std::filesystem::exists(*files.CommitFilePath())) << "the commit stays after a save";
        // What the stop left: the newer files not yet moved go back beside the older ones.
        for (Category category : kAllCategories) {
            const std::string path = *files.GetLocalFileFullPath(category);
            // A moved file is already the newer one at its final path, so it stays. It gets the
            // older bytes beside it in the one case that asks for that.
            if (std::find(c.moved.begin(), c.moved.end(), category) != c.moved.end()) {
                if (c.olderBeside)
                    Engine::Files::WriteAtomic(path + ".next", older[category]);
                continue;
            }
            // The newer file has to step aside before the older bytes are written, or it would be
            // overwritten and lost.
            std::filesystem::rename(path, path + ".next");
            Engine::Files::WriteAtomic(path, older[category]);
            // With its ".next" gone, the older file is all that remains of this category. The
            // commit cannot be completed, and the other categories must fall back too.
            if (std::find(c.lost.begin(), c.lost.end(), category) != c.lost.end())
                std::filesystem::remove(path + ".next");
        }

        // A new service stands for the next start of the program: it knows nothing but what lies
        // in the folder.
        LocalStoreService reopened;
        for (Category category : kAllCategories)
            reopened.ActivateCategory(category, std::nullopt, caseFolder.path);
        GSObjectPtr root;
        GSErrorOpt error;
        reopened.Load([&](GSSelectionType, LoadMethod, GSObjectPtr loaded, GSErrorOpt e) {
            root = std::move(loaded);
            error = std::move(e);
        });
        ASSERT_FALSE(error) << error->message;
        const auto user = root->GetProperty<std::shared_ptr<User>>("user");
        const auto progress = root->GetProperty<std::shared_ptr<UserProgressData>>("progress");
        ASSERT_TRUE(user && progress);
        EXPECT_EQ(user->userData()->zoltCoins(), c.finished ? 2 : 1);
        EXPECT_EQ(progress->seasonIndex(), c.finished ? 2 : 1) << "every category from the same save";
        const auto event = root->GetProperty<std::shared_ptr<UserProgressData>>("event");
        ASSERT_TRUE(event);
        // Season plus 10: 12 from the newer save or 11 from the older one.
        EXPECT_EQ(event->seasonIndex(), c.finished ? 12 : 11);
        // The save time comes from the commit and is handed over when the load finishes that save.
        // A save that was given up yields none.
        EXPECT_EQ(reopened.TakeFinishedSaveTime(), c.finished ? std::optional<int64_t>(200) : std::nullopt);
        EXPECT_FALSE(reopened.TakeFinishedSaveTime()) << "handed over once";
        // The load settles the commit either way and removes it, along with the leftover ".next"
        // files checked below.
        EXPECT_FALSE(std::filesystem::exists(*reopened.CommitFilePath()));
        for (const auto& entry : std::filesystem::directory_iterator(caseFolder.path))
            EXPECT_NE(entry.path().extension(), ".next") << entry.path();
    }
}

// The commit a save leaves is replaced by the next save and taken off the disk
// by anything else that changes the files.
TEST_F(LocalStoreServiceTest, TheLastCommitGoesWithTheNextChangeOfTheFiles) {
    ASSERT_FALSE(service.SaveTogether(RootText(), 300));
    // Saved twice, so that the commit read below must be the second one, with 301 and not 300.
    ASSERT_FALSE(service.SaveTogether(RootText(), 301));
    const Engine::Json commit = Engine::ParseJson(*Engine::Files::ReadAll(*service.CommitFilePath()));
    EXPECT_EQ(commit["saved"], 301);
    // The commit records the size of each file it names. Here it must match the user file as it
    // lies on disk.
    EXPECT_EQ(commit["files"]["User"]["size"],
              int64_t(Engine::Files::ReadAll(PathOf(Category::User))->size()));
    EXPECT_FALSE(service.TakeFinishedSaveTime()) << "a save finishes its own commit without handing it over";

    // The load takes the commit off the disk, and the save time that was held back after the save
    // is now handed over.
    const Loaded loaded = LoadNow();
    EXPECT_FALSE(loaded.error) << loaded.error->message;
    EXPECT_FALSE(std::filesystem::exists(*service.CommitFilePath()));
    EXPECT_EQ(service.TakeFinishedSaveTime(), std::optional<int64_t>(301));
    // The temporary files used for writing must be gone as well once saves and loads are done.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(LocalStoreServiceSignature, LeavesCarryTheNearestKeyAndSkipIdentityTags) {
    const Engine::Json node = Engine::Json::parse(R"({
        "~type": "T", "~guid": "g", "flag": true, "off": false, "n": 42, "r": 1.5, "s": "x",
        "inner": {"~refGuid": "r", "n": 7, "~dateTicks": 99}, "list": [1, "a", null], "nothing": null})");
    std::vector<std::string> leaves;
    // The leaves come out in document order; sorting is a later step of the hash. The inner 7 is
    // "n=7" without its parent's name, list items repeat the list's name, booleans are written
    // True and False, and nulls add no leaf. "~type", "~guid" and "~refGuid" are skipped, while
    // "~dateTicks" is kept.
    LocalStoreService::StringifyJsonValues(std::nullopt, node, leaves);
    EXPECT_EQ(leaves, (std::vector<std::string>{"flag=True", "off=False", "n=42", "r=1.5", "s=x", "n=7",
                                                "~dateTicks=99", "list=1", "list=a"}));
    std::vector<std::string> bare;
    // With no key around it, a plain value is signed as its text alone, without an equals sign.
    LocalStoreService::StringifyJsonValues(std::nullopt, Engine::Json("alone"), bare);
    EXPECT_EQ(bare, (std::vector<std::string>{"alone"}));
}

TEST(LocalStoreServiceSignature, TheSameValueUnderAnotherKeySignsDifferently) {
    LocalStoreService::SetFileSigningKey(kKey);
    // The name is part of the leaf text, so "a=1" and "b=1" are different inputs and a value
    // cannot move to another name unnoticed.
    EXPECT_NE(LocalStoreService::GenerateUserHash(Engine::Json::parse(R"({"a":1})")),
              LocalStoreService::GenerateUserHash(Engine::Json::parse(R"({"b":1})")));
    // HMAC-SHA1 of "" under the key, Base64: a known answer keeps the format
    // fixed.
    EXPECT_EQ(LocalStoreService::GenerateUserHash(Engine::Json(nullptr)), LocalStoreService::ComputeHash(""));
    // The two-byte letter becomes a single question mark before hashing, so both texts give the
    // same hash.
    EXPECT_EQ(LocalStoreService::ComputeHash("é|"), LocalStoreService::ComputeHash("?|"));
    LocalStoreService::SetFileSigningKey("");
}

}  // namespace

// A file made by hand and signed outside the game: a change of the leaf text,
// its order, the HMAC or the Base64 fails here.
TEST(LocalStoreServiceSignature, MatchesAKnownAnswer) {
    const std::string path = std::string(MOORFIELD_FIXTURES_DIR) + "/save/known-signature.json";
    const std::optional<std::string> text = Engine::Files::ReadAll(path);
    ASSERT_TRUE(text) << path;
    const Engine::Json file = Engine::ParseJson(*text);
    LocalStoreService::SetFileSigningKey("Kn0wnAnsw3rT3stK3yF0rTh3S1gn4tur3OfS4v3F1l3sAbcdefghijklmnopq12");
    // Signed in the order files had before ("~" after the letters).
    EXPECT_EQ(LocalStoreService::GenerateFoldedUserHash(file.at("progress")),
              file.at("signature").get<std::string>());
    std::vector<std::string> leaves;
    LocalStoreService::StringifyJsonValues(std::nullopt, file.at("progress"), leaves);
    // Nine leaves, the same number as in the literal text below, which checks the hash without
    // depending on the sort.
    EXPECT_EQ(leaves.size(), 9u);
    // Spells out the joined form: the leaves in order, with a "|" after each, including the last.
    EXPECT_EQ(LocalStoreService::ComputeHash("coins=77|flag=True|list=a|list=A|list=b|"
                                             "name=Bob|ratio=0.5|Zeta=\xc3\xa9|"
                                             "~dateTicks=638000000000000000|"),
              "mEsDRZp5A2ivJPu0gEQoDDz/8ZU=")
        << "a character outside ASCII is signed as '?'";
    LocalStoreService::SetFileSigningKey("");
}

// The signature sorts its leaves its own fast way; it must give the order of
// the plain rule: the en-US collator's, texts it holds equal in byte order.
TEST(LocalStoreServiceSignature, TheFastOrderIsThePlainOrder) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("en_US", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Falls back to byte order when the collator finds two texts equal. Different leaves therefore
    // never tie, and sorting them has just one possible result to compare with.
    const auto plainLess = [collator](const std::string& a, const std::string& b) {
        UErrorCode error = U_ZERO_ERROR;
        const UCollationResult order =
            ucol_strcollUTF8(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &error);
        return order != UCOL_EQUAL ? order == UCOL_LESS : a < b;
    };
    LocalStoreService::SetFileSigningKey("Kn0wnAnsw3rT3stK3yF0rTh3S1gn4tur3OfS4v3F1l3sAbcdefghijklmnopq12");
    // A fixed seed gives the same documents on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    // Chosen to collide: pairs that differ in case, an accented letter, the separator "=" itself,
    // and a control character that carries no weight in the collation, so that "a" with and
    // without it falls to byte order.
    const std::vector<std::string> pieces = {"a",       "A",       "b",        "B",         "z", "~",
                                             "=",       "0",       "9",        "\xc3\xa9",  " ", "\x7f",
                                             "counter", "Counter", "upgrades", "~dateTicks"};
    const auto text = [&](size_t most) {
        std::string out;
        // The number of pieces is drawn once and is below the limit, so text(6) gives between 0
        // and 5 pieces, possibly the empty text.
        for (size_t i = 0, n = random() % most; i < n; ++i)
            out += pieces[random() % pieces.size()];
        return out;
    };
    // Property names as saves have them (no "="), some equal but for case or
    // one the start of another, so that leaves are grouped by name.
    const std::vector<std::string> names = {"a",        "A",      "ab",         "aB", "counter", "Counter",
                                            "counter0", "counte", "~dateTicks", "",   "z",       "\xc3\xa9",
                                            "level",    "Level",  "levels",     "le", " ",       "\x7f"};
    for (int round = 0; round < 400; ++round) {
        // Even rounds use the realistic names, and odd rounds use arbitrary texts that may hold
        // "=", where the name's end in a leaf is ambiguous.
        const bool savedNames = round % 2 == 0;
        const auto key = [&] { return savedNames ? names[random() % names.size()] : text(6); };
        Engine::Json document = Engine::Json::object();
        for (int entry = 0, n = int(random() % 60); entry < n; ++entry) {
            // The same name may be drawn twice. The later value then replaces the earlier one,
            // which is harmless because both signatures are made from the finished document.
            Engine::Json& slot = document[key()];
            switch (random() % 4) {
                case 0:
                    slot = text(30);
                    break;
                case 1:
                    slot = int64_t(random() % 7);
                    break;
                case 2: {
                    slot = Engine::Json::array();
                    // About two thirds of the items are this one text, so long runs of equal
                    // leaves have to be sorted too.
                    const std::string repeated = text(3);
                    for (int i = 0, m = int(random() % 80); i < m; ++i)
                        slot.push_back(random() % 3 ? repeated : text(20));
                    break;
                }
                default:
                    // A list of records that share their names.
                    slot = Engine::Json::array();
                    for (int i = 0, m = int(random() % 5); i < m; ++i)
                        slot.push_back(Engine::Json::object({{key(), random() % 2 == 0},
                                                             {key(), 0.5 * double(random() % 9)},
                                                             {key(), text(18)}}));
            }
        }
        std::vector<std::string> leaves;
        LocalStoreService::StringifyJsonValues(std::nullopt, document, leaves);
        // The reference: the same leaves, sorted by the slow rule and joined with a "|" after each
        // one. Its hash must equal the service's own.
        std::sort(leaves.begin(), leaves.end(), plainLess);
        std::string joined;
        for (const std::string& leaf : leaves)
            joined += leaf + "|";
        ASSERT_EQ(LocalStoreService::GenerateUserHash(document), LocalStoreService::ComputeHash(joined))
            << round;
    }
    ucol_close(collator);
    LocalStoreService::SetFileSigningKey("");
}

namespace {

// The fixture files were signed under this key, so a test that reads them has to set it in place
// of the one the test class sets up.
constexpr const char* kFixtureKey = "Kn0wnAnsw3rT3stK3yF0rTh3S1gn4tur3OfS4v3F1l3sAbcdefghijklmnopq12";

std::string Fixture(const std::string& name) {
    const std::string path = std::string(MOORFIELD_FIXTURES_DIR) + "/save/" + name;
    const std::optional<std::string> text = Engine::Files::ReadAll(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string. A missing file yields an empty text after the failure is
    // recorded.
    EXPECT_TRUE(text) << path;
    return text.value_or("");
}

}  // namespace

// A file made by hand and signed outside the game in the collator's order
// (symbols, then digits, then letters) and with a real's round-trip digits.
TEST(LocalStoreServiceSignature, SignsInTheCollatorsOrderWithRoundTripDigits) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    const Engine::Json file = Engine::ParseJson(Fixture("collated-signature.json"));
    // Checked twice against the file: here through the service's own leaves and sorting, below
    // through the written-out text. If just the first fails, the fault lies in the leaves or their
    // order.
    EXPECT_EQ(LocalStoreService::GenerateUserHash(file.at("progress")),
              file.at("signature").get<std::string>());
    // The order shows the collator's rules: "_id" and "~dateTicks" come before the letters,
    // "item_a" comes before "item1" because a symbol sorts before a digit, and "Zeta" comes last
    // although its capital has a low byte value.
    EXPECT_EQ(LocalStoreService::ComputeHash("_id=x|~dateTicks=638000000000000000|cash=1000.0000000000001|"
                                             "item_a=2|item1=1|list=a|list=A|list=b|n=15|name:1=y|Zeta=b|"),
              file.at("signature").get<std::string>());
    LocalStoreService::SetFileSigningKey("");
}

TEST(LocalStoreServiceSignature, ARealIsSignedWithTheDigitsThatReadBack) {
    // Plain digits are used up to 15 places before the point, and 1e15 is the first to get an
    // exponent. On the small side 0.0001 is still plain and 0.00001 becomes 1E-05, with at least
    // two exponent digits. Doubles near 1.23e16 are 2 apart, so 12345678901234567 is stored as the
    // even 12345678901234568, and that is what is signed.
    const std::pair<double, const char*> cases[] = {
        {1000.0000000000001, "1000.0000000000001"},
        {1000.0, "1000"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.2345678901234567e16, "1.2345678901234568E+16"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
    };
    for (const auto& [value, text] : cases) {
        std::vector<std::string> leaves;
        LocalStoreService::StringifyJsonValues(std::nullopt, Engine::Json::object({{"r", value}}), leaves);
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0], std::string("r=") + text);
    }
}

// A number changed in its last digits changes the signature.
TEST_F(LocalStoreServiceTest, ARealChangedInItsLastDigitsIsRefused) {
    auto root = std::make_shared<GSObject>();
    auto progress = std::make_shared<UserProgressData>();
    progress->SetProperty(1000.0000000000001, "cash");
    root->SetProperty(GSObjectPtr(std::make_shared<User>()), "user");
    root->SetProperty(GSObjectPtr(progress), "progress");
    root->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    SaveAll(JSONParser().RootSerializeToText(*root));
    const std::string path = PathOf(Category::PermanentProgression);
    std::string text = *Engine::Files::ReadAll(path);
    // Finding the digits in full also shows that the file's writer does not shorten them.
    const size_t at = text.find("1000.0000000000001");
    ASSERT_NE(at, std::string::npos) << text;
    // Edited as text, so that nothing else in the file changes. The two numbers differ by about
    // 1e-13 and would sign alike if reals were rounded to 15 digits.
    text.replace(at, std::string("1000.0000000000001").size(), "1000.0");
    Engine::Files::WriteAtomic(path, text);
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->type, GSErrorType::SaveTampered);
    EXPECT_FALSE(loaded.root->data().ContainsKey("progress"));
}

TEST_F(LocalStoreServiceTest, AFileSignedInTheCollatorsOrderLoads) {
    // Replaces the key from SetUp; TearDown clears it afterwards.
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    Engine::Files::WriteAtomic(PathOf(Category::PermanentProgression), Fixture("collated-signature.json"));
    const Loaded loaded = LoadNow();
    ASSERT_TRUE(loaded.error);
    // A signature that did not match would also leave "progress" out of the root, which is checked
    // next.
    EXPECT_EQ(loaded.error->type, GSErrorType::LoadFailed) << "only the other two files are missing";
    const GSObjectPtr progress = loaded.root->GetProperty<GSObjectPtr>(GSObjectPtr(), "progress");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->GetProperty<double>("cash"), 1000.0000000000001);
}

// Files signed the older way are no lost saves: read once and signed again.
TEST_F(LocalStoreServiceTest, AFileSignedTheOlderWayIsReadAndSignedAgain) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    const std::string path = PathOf(Category::PermanentProgression);
    Engine::Files::WriteAtomic(path, Fixture("folded-signature.json"));
    // The first load meets the older signature and writes the current one. The second must then
    // accept the file that the first one wrote.
    for (int load = 0; load < 2; ++load) {
        const Loaded loaded = LoadNow();
        ASSERT_TRUE(loaded.error);
        EXPECT_EQ(loaded.error->type, GSErrorType::LoadFailed) << load;
        const GSObjectPtr progress = loaded.root->GetProperty<GSObjectPtr>(GSObjectPtr(), "progress");
        ASSERT_TRUE(progress) << load;
        EXPECT_EQ(progress->GetProperty<double>("cash"), 1000.0000000000001);
        const Engine::Json file = Engine::ParseJson(*Engine::Files::ReadAll(path));
        // The freshly signed file must carry the signature of the other fixture, so both fixtures
        // hold the same leaves and differ in how they were signed.
        EXPECT_EQ(file.at("signature").get<std::string>(),
                  Engine::ParseJson(Fixture("collated-signature.json")).at("signature").get<std::string>())
            << "signed again the current way";
    }
}

// Saves and loads sign the files' texts where they lie, with a reader of their
// own: that must give the signature of the tree the engine's parse makes of the
// text, however the text is laid out.
TEST(LocalStoreServiceSignature, SigningTheTextGivesTheSignatureOfTheTree) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    std::mt19937 random(11);
    // The last name is not plain ASCII: a document holding it is signed as
    // whole leaf texts.
    const std::vector<std::string> names = {"a",          "A",     "level", "Level",      "cash",
                                            "~dateTicks", "title", "x_1",   "x1",         "tab\there",
                                            "~enum",      "list",  "",      "caf\xc3\xa9"};
    // Decides whether the name outside ASCII can be drawn. The lambda below holds a reference to
    // it, so setting it per round is enough.
    bool plainNames = true;
    // Covers what a text reader has to decode by itself: escapes, control characters, characters
    // of two and four bytes, and the limits of both integer types. The smallest int64_t is written
    // as a subtraction because its digits alone do not fit a signed literal.
    const std::vector<Engine::Json> scalars = {"plain",
                                               "with \"quotes\" and \\",
                                               "line\nfeed",
                                               "caf\xc3\xa9",
                                               "\x01 control",
                                               "\xf0\x9f\x98\x80",
                                               0,
                                               -17,
                                               int64_t(-9223372036854775807LL - 1),
                                               uint64_t(18446744073709551615ULL),
                                               0.1,
                                               -2.5e-8,
                                               1e300,
                                               1000.0000000000001,
                                               12.0,
                                               true,
                                               false,
                                               nullptr,
                                               ""};
    const auto scalar = [&] { return scalars[random() % scalars.size()]; };
    const auto name = [&] { return names[random() % (names.size() - (plainNames ? 1 : 0))]; };
    // A lambda cannot name itself, so it is passed in as its own last argument in order to
    // recurse.
    const auto record = [&](int depth, auto&& self) -> Engine::Json {
        Engine::Json out = Engine::Json::object();
        out["~type"] = "Some.Type";
        out["~guid"] = "g" + std::to_string(random());
        for (int i = 0, n = int(random() % 6); i < n; ++i) {
            switch (random() % 5) {
                case 0:
                    // Limits the nesting: from depth 4 on, the draw falls through to a list, which
                    // then holds plain values alone.
                    if (depth < 4) {
                        out[name()] = self(depth + 1, self);
                        break;
                    }
                    [[fallthrough]];
                case 1: {
                    Engine::Json list = Engine::Json::array();
                    for (int k = 0, m = int(random() % 5); k < m; ++k)
                        list.push_back(random() % 4 == 0 && depth < 4 ? self(depth + 1, self) : scalar());
                    out[name()] = list;
                    break;
                }
                case 2:
                    // A reference tag does not hide what lies beside it: just "~refGuid" is
                    // skipped, and "hidden=5" is still a leaf.
                    out[name()] = Engine::Json::object({{"~refGuid", "r"}, {"hidden", 5}});
                    break;
                default:
                    out[name()] = scalar();
            }
        }
        return out;
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Rounds 3, 7 and 11 may use the name outside ASCII. The others stay with plain names and
        // so exercise the other way of signing.
        plainNames = round % 4 != 3;
        std::vector<Engine::Json> documents;
        // From an empty list up to 3000 records in every third round, so that both small and large
        // texts are signed in one call.
        for (const int records : {0, 3, 40, round % 3 == 0 ? 3000 : 300}) {
            Engine::Json document = record(1, record);
            // The reference points into the document and is not used after the loop, as the
            // document is then moved away.
            Engine::Json& list = document["records"] = Engine::Json::array();
            for (int i = 0; i < records; ++i)
                list.push_back(record(2, record));
            documents.push_back(std::move(document));
        }
        std::vector<std::string> texts;
        std::vector<std::string> expected;
        for (const Engine::Json& document : documents) {
            texts.push_back(WriteSaveJson(document));
            // Indented, with the same content: the line breaks and spaces between values must not
            // reach the signature, so the same hash is expected twice.
            texts.push_back(document.dump(2));  // laid out otherwise
            expected.push_back(LocalStoreService::GenerateUserHash(document));
            expected.push_back(expected.back());
        }
        // Made once the texts are complete. Adding another text could move the strings and leave
        // the views pointing at freed memory.
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        EXPECT_EQ(LocalStoreService::GenerateUserHashesOfTexts(views), expected);
    }
    LocalStoreService::SetFileSigningKey("");
}

// A large text is read by several threads at once, each from a guessed record
// start: whatever the guesses hit (a record, a string holding "},{", a list of
// plain values, a list inside a record), the signatures are those of one thread.
TEST(LocalStoreServiceSignature, SigningOnSeveralThreadsGivesTheSignatureOfOne) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    std::mt19937 random(23);
    const std::vector<std::string> names = {"id",         "Id",    "level", "cash",
                                            "~dateTicks", "title", "cards", "x_1"};
    // Several strings contain "},{", the very sequence that separates two records in a list, so a
    // reader that starts in the middle of a text can take them for a boundary.
    const std::vector<Engine::Json> scalars = {
        "plain", "},{", "a},{\"b\":[1]}", "caf\xc3\xa9", "\x01 c", "},{\"~type\":\"T\"}", 7, -3, 0.1, 1e300,
        12.0,    true,  nullptr};
    // An empty value under names that differ only in case ("id", "Id").
    const auto scalar = [&] {
        return random() % 40 == 0 ? Engine::Json("") : scalars[random() % scalars.size()];
    };
    const auto record = [&](int depth, auto&& self) -> Engine::Json {
        Engine::Json out = Engine::Json::object();
        out["~type"] = "Some.Type";
        out["~guid"] = "g" + std::to_string(random() % 1000);
        for (int i = 0, n = int(random() % 6); i < n; ++i) {
            const std::string& name = names[random() % names.size()];
            if (random() % 4 == 0 && depth < 4) {
                Engine::Json list = Engine::Json::array();
                for (int k = 0, m = int(random() % 4); k < m; ++k)
                    list.push_back(random() % 2 == 0 ? self(depth + 1, self) : scalar());
                out[name] = list;
            } else {
                out[name] = scalar();
            }
        }
        return out;
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> texts;
        // Large and small texts share one call, so the threads have to divide the work across
        // texts of very uneven size.
        for (const int records : {round % 2 == 0 ? 4000 : 1500, 1200, 30, 800}) {
            Engine::Json document = record(1, record);
            Engine::Json& list = document["records"] = Engine::Json::array();
            // In round 5 every third item is a plain value, so the list is no longer an unbroken
            // row of records.
            for (int i = 0; i < records; ++i)
                list.push_back(round == 5 && i % 3 == 0 ? scalar() : record(2, record));
            // Adds 30000 plain numbers in a row, a long stretch without a single record start for
            // a thread to find.
            if (round == 6)
                document["values"] = std::vector<int>(30000, round);
            texts.push_back(WriteSaveJson(document));
        }
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        const std::vector<std::string> one = LocalStoreService::GenerateUserHashesOfTexts(views, 1);
        // The one-thread result is first checked against the parsed tree. Only then does it serve
        // as the reference for 2, 3 and 8 threads.
        for (size_t t = 0; t < texts.size(); ++t)
            EXPECT_EQ(one[t], LocalStoreService::GenerateUserHash(Engine::ParseJson(texts[t])));
        for (const unsigned threads : {2u, 3u, 8u})
            EXPECT_EQ(LocalStoreService::GenerateUserHashesOfTexts(views, threads), one) << threads;
    }
    LocalStoreService::SetFileSigningKey("");
}

// Signatures made at once on several threads (a load's and a save's) each give
// the signatures of their own texts.
TEST(LocalStoreServiceSignature, SignaturesMadeAtOnceEachGiveTheirOwn) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    std::vector<std::string> texts;
    // The ids and levels depend on t, so the four texts have different signatures and a mix-up
    // between calls would show.
    for (int t = 0; t < 4; ++t) {
        Engine::Json document = Engine::Json::object();
        Engine::Json& list = document["records"] = Engine::Json::array();
        for (int i = 0; i < 3000; ++i)
            list.push_back({{"id", "record " + std::to_string(i * (t + 1))},
                            {"level", i % (t + 7)},
                            {"title", i % 5 == 0 ? "Caf\xc3\xa9" : "plain"}});
        texts.push_back(WriteSaveJson(document));
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const std::vector<std::string> one = LocalStoreService::GenerateUserHashesOfTexts(views, 1);
    // Sized before the threads start, so that each one writes to an element of its own and no lock
    // is needed.
    std::vector<std::vector<std::string>> got(texts.size());
    std::vector<std::thread> signers;
    // Signer s takes text s and the next one, wrapping from 3 to 0. Each text is thus read by two
    // signers at once, and every call starts threads of its own.
    for (size_t s = 0; s < texts.size(); ++s)
        signers.emplace_back([&, s] {
            for (int round = 0; round < 4; ++round)
                got[s] = LocalStoreService::GenerateUserHashesOfTexts(
                    {views[s], views[(s + 1) % views.size()]}, 3);
        });
    // Joined before the results are read, since the signers write to them until they end.
    for (std::thread& signer : signers)
        signer.join();
    for (size_t s = 0; s < texts.size(); ++s)
        EXPECT_EQ(got[s], (std::vector<std::string>{one[s], one[(s + 1) % one.size()]})) << s;
    LocalStoreService::SetFileSigningKey("");
}

// What the program has allocated and not freed, in bytes.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Small blocks are counted in uordblks, while large ones that malloc maps directly are counted
    // in hblkhd. Both are needed, because big working buffers may be of either sort.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A signature on several threads frees its working data (several times its
// texts) once the call has returned, on another thread: none of it stays
// behind, however many signatures follow one another.
TEST(LocalStoreServiceSignature, WhatASignatureWorkedWithIsFreedAfterIt) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    Engine::Json document = Engine::Json::object();
    Engine::Json& list = document["records"] = Engine::Json::array();
    for (int i = 0; i < 8000; ++i)
        list.push_back({{"id", "record " + std::to_string(i)}, {"level", i % 11}, {"cash", i * 0.5}});
    const std::string text = WriteSaveJson(document);
    const std::vector<std::string_view> views{text, text};
    // Made before measuring, so that whatever the first signature sets up for good is part of the
    // starting level.
    const std::vector<std::string> one = LocalStoreService::GenerateUserHashesOfTexts(views, 3);
    // Freed by then, or never: waits up to a few seconds for the other thread.
    const auto settled = [](size_t limit) {
        // At most 300 waits of 10 ms, so about 3 seconds. It stops as soon as the level is at or
        // below the limit.
        for (int wait = 0; wait < 300 && AllocatedBytes() > limit; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return AllocatedBytes();
    };
    // Takes the lowest level seen over half a second. A single reading could still include the
    // first signature's data and make the limit too generous.
    size_t before = AllocatedBytes();
    for (int wait = 0; wait < 50; ++wait) {  // the first signature's, freed meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        before = std::min(before, AllocatedBytes());
    }
    // Twelve signatures in a row, so that even a modest remainder from each call would add up
    // beyond the limit.
    for (int round = 0; round < 12; ++round)
        ASSERT_EQ(LocalStoreService::GenerateUserHashesOfTexts(views, 3), one);
    // The allowance is the size of one text, for all twelve rounds together. It leaves room for
    // small allocations made elsewhere.
    EXPECT_LE(settled(before + text.size()), before + text.size())
        << "the text is " << text.size() << " bytes";
    LocalStoreService::SetFileSigningKey("");
}

// The work a save does beside its signature (writing the files' texts) runs on
// the caller's thread, changes no signature, and its failure is the call's,
// once the other threads have stopped signing.
TEST(LocalStoreServiceSignature, WorkAlongsideRunsOnTheCallersThreadAndItsFailureIsTheCalls) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    Engine::Json document = Engine::Json::object();
    Engine::Json& list = document["records"] = Engine::Json::array();
    for (int i = 0; i < 6000; ++i)
        list.push_back({{"id", "record " + std::to_string(i)}, {"level", i % 11}, {"cash", i * 0.5}});
    const std::string large = WriteSaveJson(document);
    const std::string small = R"({"coins":12,"name":"Ann"})";
    const std::vector<std::string_view> views{large, small};
    const std::vector<std::string> one = LocalStoreService::GenerateUserHashesOfTexts(views, 1);
    // One thread and three, because the extra work has to behave the same whether or not other
    // threads are signing.
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        // A default id belongs to no running thread, so the check below also fails if the work was
        // not run at all.
        std::thread::id ranOn;
        EXPECT_EQ(LocalStoreService::GenerateUserHashesOfTexts(views, threads,
                                                               [&] { ranOn = std::this_thread::get_id(); }),
                  one);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // The exception must reach the caller with its type kept, not end the program or be lost
        // in another thread.
        EXPECT_THROW(
            LocalStoreService::GenerateUserHashesOfTexts(
                views, threads, [] { throw Engine::FileError("cannot write: No space left on device"); }),
            Engine::FileError);
        // The threads are whole again: the next signature is the same.
        EXPECT_EQ(LocalStoreService::GenerateUserHashesOfTexts(views, threads), one);
    }
    LocalStoreService::SetFileSigningKey("");
}

// A whole number is signed by the value the engine's parse keeps, however it
// is written: most are signed as the digits that lie in the text, and the
// edges of that (a sign on zero, the widths of the two integer types, numbers
// beyond both) as the value written back.
TEST(LocalStoreServiceSignature, WholeNumbersAreSignedAsTheParseKeepsThem) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    // The list goes over the edges in steps of one: 18 against 19 digits, the largest int64_t and
    // the number after it, the smallest int64_t and the one below it, and the largest uint64_t and
    // the one above it.
    for (const std::string number :
         {"0", "-0", "7", "-1", "999999999999999999", "-999999999999999999", "1000000000000000000",
          "-1000000000000000000", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
          "-9223372036854775809", "18446744073709551615", "18446744073709551616"}) {
        SCOPED_TRACE(number);
        // The number stands in three places, after a name and as the first and last item of a
        // list, so it is ended by a comma as well as by a bracket.
        const std::string text = "{\"level\":" + number + ",\"list\":[" + number + ",1," + number + "]}";
        const std::string expected = LocalStoreService::GenerateUserHash(Engine::ParseJson(text));
        EXPECT_EQ(LocalStoreService::GenerateUserHashesOfTexts({text}, 1),
                  std::vector<std::string>{expected});
    }
    LocalStoreService::SetFileSigningKey("");
}

// A record nested too deep is refused whichever thread reads it.
TEST(LocalStoreServiceSignature, SeveralThreadsRefuseATooDeepRecordAsOneDoes) {
    LocalStoreService::SetFileSigningKey(kFixtureKey);
    // The root object, the list and the record take three levels before the brackets begin. With
    // kMaxJsonDepth - 4 brackets the value inside lies at level kMaxJsonDepth, which is still
    // read. One bracket more puts it a level beyond.
    for (const int levels : {Engine::kMaxJsonDepth - 4, Engine::kMaxJsonDepth - 3}) {
        SCOPED_TRACE(levels);
        std::string text = "{\"records\":[";
        for (int i = 0; i < 6000; ++i) {
            text += i == 0 ? "{" : ",{";
            text += "\"level\":" + std::to_string(i) + ",\"deep\":";
            // One record in 6000 is deep, three quarters of the way in, so the limit has to hold
            // for a reader that did not start at the beginning of the text.
            const int depth = i == 4500 ? levels : 1;
            text += std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']') + "}";
        }
        text += "]}";
        const std::vector<std::string_view> views{text};
        if (levels > Engine::kMaxJsonDepth - 4) {  // the innermost value one level too deep
            // The single thread sets the expectation: three threads must refuse with the same
            // exception type and not return a signature.
            EXPECT_THROW(LocalStoreService::GenerateUserHashesOfTexts(views, 1), Engine::JsonException);
            EXPECT_THROW(LocalStoreService::GenerateUserHashesOfTexts(views, 3), Engine::JsonException);
        } else {
            EXPECT_EQ(LocalStoreService::GenerateUserHashesOfTexts(views, 3),
                      LocalStoreService::GenerateUserHashesOfTexts(views, 1));
        }
    }
    LocalStoreService::SetFileSigningKey("");
}

TEST(LocalStoreServiceSignature, MemberTextFindsATopLevelValueWhereItLies) {
    const std::string text = R"( {"a" : 1, "user":{"x":[1,"]}"]} ,"si\u0067nature": "s", "a": [2] } )";
    // The result is a view into the text itself, from the opening brace to the closing one and
    // without the space after it. The text must therefore outlive it.
    EXPECT_EQ(MemberText(text, "user"), std::optional<std::string_view>(R"({"x":[1,"]}"]})"));
    // A string comes back with its quotes, as raw JSON and not as a decoded value.
    EXPECT_EQ(MemberText(text, "signature"), std::optional<std::string_view>(R"("s")"));
    EXPECT_EQ(MemberText(text, "a"), std::optional<std::string_view>("[2]"))
        << "the last of a name, as parsed";
    // "x" exists, but inside "user": just the top level is searched. A text that is not an object
    // has no members and gives nothing, without an error.
    EXPECT_EQ(MemberText(text, "x"), std::nullopt);
    EXPECT_EQ(MemberText("[1]", "x"), std::nullopt);
}

}  // namespace local_store_service_test
