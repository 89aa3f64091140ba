/*
 * Checks folders that list their member files in an index, serialized_directory.json. GetInstance
 * reads the index or creates it, AddFile writes a member as its own file and lists its name, and
 * DeleteFile removes both. The folder given to GetInstance decides where files are read, written
 * and deleted, whatever path the index itself contains. Changes are checked through the raw files
 * or a second instance, which shows that they reached the disk. StringDirectory works the same way
 * for plain text, which it stores unparsed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/files/SerializedDirectory.h"
#include "core/files/StringDirectory.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestRecords.h"

namespace serialized_directory_test {

using Engine::Testing::LogCapture;
using Moorfield::Core::SerializedDirectory;
using Moorfield::Core::SerializedFile;
using Moorfield::Core::StringDirectory;
using Testing::CacheRecord;
using Testing::TempFolder;

namespace {

using RecordDirectory = SerializedDirectory<SerializedFile<CacheRecord>, CacheRecord>;

std::string Read(const std::string& path) {
    return Engine::Files::ReadAll(path).value_or("<missing>");
}
// Parsed rather than compared as text, so these checks do not depend on the layout of the index.
Engine::Json Index(const std::string& dir) {
    return Engine::ParseJson(Read(dir + "serialized_directory.json"));
}
std::vector<std::string> Names(const RecordDirectory& d) {
    return {d.begin(), d.end()};
}

}  // namespace

TEST(SerializedDirectoryTest, GetInstanceOfANewDirectoryCreatesItsIndex) {
    TempFolder tmp;
    const std::string dir = tmp.dir() + "reports/";
    const auto directory = RecordDirectory::GetInstance(dir);
    ASSERT_TRUE(directory);
    EXPECT_TRUE(directory->IsEmpty());
    EXPECT_EQ(directory->path(), dir);
    // Even an empty directory gets its folder and index on disk at once, with the path stored as
    // it was passed in.
    EXPECT_EQ(Read(dir + "serialized_directory.json"),
              "{\n    \"_directoryFiles\": [],\n    \"_path\": \"" + dir + "\"\n}");
}

TEST(SerializedDirectoryTest, AddsMembersOnceAndInOrder) {
    TempFolder tmp;
    auto directory = RecordDirectory::GetInstance(tmp.dir());
    CacheRecord first;
    first.score = 1;
    CacheRecord second;
    second.score = 2;
    EXPECT_TRUE(directory->AddFile("first", first));
    EXPECT_TRUE(directory->AddFile("second", second));
    // A name already listed is refused and its file stays as it was: the load below still finds
    // score 1, not the 2 offered here.
    EXPECT_FALSE(directory->AddFile("first", second));
    // This name would map to serialized_directory.json, so the member would overwrite the index.
    EXPECT_FALSE(directory->AddFile("serialized_directory", first));
    EXPECT_EQ(Names(*directory), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(SerializedFile<CacheRecord>(tmp.dir(), "first").Load()->score, 1);

    // A fresh object reads the same index and hands out stores of the members.
    const auto reread = RecordDirectory::GetInstance(tmp.dir());
    EXPECT_EQ(Names(*reread), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(reread->GetSerializableFile("second")->Load()->score, 2);
    EXPECT_FALSE(reread->GetSerializableFile("third"));
}

TEST(SerializedDirectoryTest, DeletingRewritesTheIndexAndMissingFilesAreReported) {
    TempFolder tmp;
    auto directory = RecordDirectory::GetInstance(tmp.dir());
    directory->AddFile("a", CacheRecord{});
    directory->AddFile("b", CacheRecord{});
    // Removed without telling the directory, so the index still lists "b". GetMissingFiles only
    // reports the gap: "b" is still listed after the next rewrite.
    std::filesystem::remove(tmp.dir() + "b.json");
    EXPECT_EQ(directory->GetMissingFiles(), std::vector<std::string>{"b"});

    directory->DeleteFile("a");
    EXPECT_FALSE(Engine::Files::Exists(tmp.dir() + "a.json"));
    EXPECT_EQ(Index(tmp.dir())["_directoryFiles"], Engine::Json::array({"b"}));

    // A name never added still rewrites the index.
    const std::string compact = R"({"_directoryFiles":["b"],"_path":")" + tmp.dir() + "\"}";
    std::ofstream(tmp.dir() + "serialized_directory.json") << compact;
    directory->DeleteFile("never");
    EXPECT_NE(Read(tmp.dir() + "serialized_directory.json"), compact);
    EXPECT_EQ(Index(tmp.dir())["_directoryFiles"], Engine::Json::array({"b"}));
}

TEST(SerializedDirectoryTest, AnIndexNamingAnotherDirectoryDoesNotRedirectAnything) {
    TempFolder tmp;
    const std::string mine = tmp.dir() + "mine/";
    const std::string elsewhere = tmp.dir() + "elsewhere/";
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere + "victim.json") << "{\"score\": 5}";
    // A hostile index: it names another folder as its path and lists a name that climbs out, the
    // index itself and a duplicate. Of the four entries only one "victim" is kept.
    std::ofstream(mine + "serialized_directory.json")
        << R"({"_directoryFiles":["victim","../elsewhere/victim","serialized_directory","victim"],"_path":")" +
               elsewhere + "\"}";

    const auto directory = RecordDirectory::GetInstance(mine);
    EXPECT_EQ(directory->path(), mine);
    EXPECT_EQ(Names(*directory), std::vector<std::string>{"victim"});
    // The file exists in the other folder but not in this one, which shows that names are looked
    // up here.
    EXPECT_EQ(directory->GetMissingFiles(), std::vector<std::string>{"victim"});

    // Deleting a listed member whose file is absent succeeds, and the file of the same name
    // elsewhere must survive.
    directory->DeleteFile("victim");
    EXPECT_TRUE(Engine::Files::Exists(elsewhere + "victim.json"));
    EXPECT_TRUE(directory->AddFile("new", CacheRecord{}));
    EXPECT_TRUE(Engine::Files::Exists(mine + "new.json"));
    EXPECT_FALSE(Engine::Files::Exists(elsewhere + "new.json"));
    // The write caused by AddFile has put the directory's own path in place of the foreign one.
    EXPECT_EQ(Index(mine)["_path"], mine);
}

TEST(SerializedDirectoryTest, MemberNamesMustBePlainFileNames) {
    TempFolder tmp;
    // One level below the temporary folder, so "../escape" would land where the last check looks
    // for it.
    auto directory = RecordDirectory::GetInstance(tmp.dir() + "d/");
    LogCapture log;
    // The backslash is refused too, although it is an ordinary character in a POSIX file name.
    for (const char* name : {"../escape", "sub/file", "..", ".", "", "a\\b"})
        EXPECT_FALSE(directory->AddFile(name, CacheRecord{})) << name;
    EXPECT_TRUE(directory->IsEmpty());
    EXPECT_FALSE(Engine::Files::Exists(tmp.dir() + "escape.json"));
}

TEST(StringDirectoryTest, WritesTextFilesUnchangedAndReadsThemWithPlainQuotes) {
    TempFolder tmp;
    auto directory = StringDirectory::GetInstance(tmp.dir());
    // The byte sequences are UTF-8: E2 80 9C and E2 80 9D are the curly double quotes, E2 80 99
    // the right single quote and E2 80 98 the left one.
    const std::string text = "line one\n\xE2\x80\x9Cquoted\xE2\x80\x9D, isn\xE2\x80\x99t \xE2\x80\x98JSON";
    EXPECT_TRUE(directory->AddFile("notes", text));
    EXPECT_EQ(Read(tmp.dir() + "notes.json"), text);

    // The text is not parsed, so the whole of it is cleaned.
    const auto reread = StringDirectory::GetInstance(tmp.dir());
    // Cleaning happens on load only. The double quotes and the right single quote become plain,
    // while the left one stays.
    EXPECT_EQ(*reread->GetSerializableFile("notes")->Load(), "line one\n\"quoted\", isn't \xE2\x80\x98JSON");

    // A missing member file loaded without a maker reads as the empty object.
    Moorfield::Core::StringFile missing(tmp.dir(), "absent");
    EXPECT_EQ(*missing.Load(), "{}\n");
}

}  // namespace serialized_directory_test
