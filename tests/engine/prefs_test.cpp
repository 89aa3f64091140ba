/*
 * Checks that preferences outlive the runtime that wrote them, and that files are replaced whole.
 * Most tests point one FrameDriver after another at the same temporary folder: the first writes,
 * the second starts fresh and can know the values only from persistent/prefs.json. Other tests put
 * a file there before the start, to see what the reader makes of content it cannot use.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace prefs_test {

using namespace Engine;
using Engine::Testing::FrameDriver;
using Engine::Testing::FrameDriverOptions;

namespace {

// Owns a fresh folder and removes it with its content at the end. Tests declare it before the
// driver, so the driver is gone before the folder is.
struct TempFolder {
    TempFolder() : path(Engine::Testing::MakeTempFolder()) {}
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

}  // namespace

TEST(PrefsTest, ValuesSurviveARestartOfTheProcess) {
    TempFolder folder;
    // A forked process shares no later memory changes with its parent, so the values checked below
    // can only have come through the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process: write, save and leave without any teardown.
        FrameDriver driver(FrameDriverOptions{folder.path});
        Prefs::SetInt("SeasonIndex", 7);
        Prefs::SetFloat("volume", 0.25f);
        // A whole number must come back as a float. If it were stored as an int, GetFloat would
        // give the default instead.
        Prefs::SetFloat("whole", 2.0f);
        Prefs::SetString("uid", "player-\"42\"");
        Prefs::Save();
        // Ends the child without running destructors. The file must therefore come from Save
        // alone, and the child's copy of TempFolder does not delete the folder the parent still
        // needs.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A crash or an early exit in the child shows here, before missing values could be mistaken
    // for a reading problem.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    FrameDriver driver(FrameDriverOptions{folder.path});
    EXPECT_EQ(Prefs::GetInt("SeasonIndex"), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(Prefs::GetString("uid"), "player-\"42\"");
    EXPECT_TRUE(Prefs::HasKey("uid"));
}

TEST(PrefsTest, UnsavedChangesAreSavedOnQuit) {
    TempFolder folder;
    {
        FrameDriver driver(FrameDriverOptions{folder.path});
        Prefs::SetString("NO_AUTO_SIGN_IN", "1");
        // No Save was called, so quitting itself has to write the value.
        driver.Quit();
    }
    FrameDriver driver(FrameDriverOptions{folder.path});
    EXPECT_EQ(Prefs::GetString("NO_AUTO_SIGN_IN"), "1");
}

TEST(PrefsTest, TypedReadsDeletesAndDefaults) {
    FrameDriver driver;
    Prefs::SetInt("n", 3);
    EXPECT_EQ(Prefs::GetFloat("n", -1), -1) << "an int key read as float gives the default";
    EXPECT_EQ(Prefs::GetString("n", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    Prefs::DeleteKey("n");
    EXPECT_FALSE(Prefs::HasKey("n"));
    Prefs::SetString("a", "x");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST(PrefsTest, UnreadableFileIsKeptAsideAndNeverOverwritten) {
    // 30,000 levels (60 KB): parsed, it would be copied and written recursively at
    // every change and save.
    const std::string deep =
        "{\"a\":{\"string\":" + std::string(30'000, '[') + std::string(30'000, ']') + "}}";
    // Text that is not JSON, valid JSON that is no object, an object cut off before its closing
    // braces, and the deeply nested one.
    for (const std::string& bad : {std::string("{not json"), std::string("[1,2]"),
                                   std::string("{\"player_device_id\": {\"string\": \"abc\""), deep}) {
        // Shortened because the nested text is about 60 KB long.
        SCOPED_TRACE(bad.substr(0, 40));
        TempFolder folder;
        const std::string path = folder.path + "/persistent/prefs.json";
        Files::WriteAtomic(path, bad);
        // Made before the driver, so it catches the error whether it is logged at start or at the
        // first read.
        Engine::Testing::LogCapture log;
        {
            FrameDriver driver(FrameDriverOptions{folder.path});
            EXPECT_EQ(Prefs::GetInt("x", 5), 5);
            EXPECT_TRUE(log.Contains(LogType::Error, "[Prefs]"));
            Prefs::SetInt("x", 6);
            Prefs::Save();
        }
        // The old content must be kept byte for byte under the new name, while prefs.json starts
        // again and holds the 6 saved above.
        EXPECT_EQ(Files::ReadAll(path + ".unreadable"), std::optional<std::string>(bad));
        FrameDriver driver(FrameDriverOptions{folder.path});
        EXPECT_EQ(Prefs::GetInt("x", 5), 6);
    }
}

TEST(PrefsTest, NumbersOutsideTheirTypeReadAsTheDefault) {
    TempFolder folder;
    // Each value is stored under the name of its type. 1e300 does not fit a float. 4294967296 is
    // 2^32 and would wrap to 0 in a 32-bit int, so the default of 3 shows that it was refused
    // rather than cut down.
    Files::WriteAtomic(folder.path + "/persistent/prefs.json",
                       R"({"big": {"float": 1e300}, "half": {"float": 0.5},
                           "huge": {"int": 18446744073709551615}, "wide": {"int": 4294967296},
                           "n": {"int": -7}})");
    FrameDriver driver(FrameDriverOptions{folder.path});
    EXPECT_EQ(Prefs::GetFloat("big", -1), -1);
    // This value and the -7 below are in range and show that good entries are still read beside
    // the bad ones.
    EXPECT_EQ(Prefs::GetFloat("half", -1), 0.5f);
    EXPECT_EQ(Prefs::GetInt("huge", 3), 3);
    EXPECT_EQ(Prefs::GetInt("wide", 3), 3);
    EXPECT_EQ(Prefs::GetInt("n", 3), -7);
}

TEST(PrefsTest, AStringThatIsNotUtf8DoesNotStopTheSaves) {
    TempFolder folder;
    {
        FrameDriver driver(FrameDriverOptions{folder.path});
        Engine::Testing::LogCapture log;
        // The byte 0xFF is not valid UTF-8. It is saved as U+FFFD, so this one string loses a byte
        // but the coins set after it still reach the file.
        Prefs::SetString("name", "bad \xff byte");
        Prefs::SetInt("coins", 12);
        Prefs::Save();
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    FrameDriver driver(FrameDriverOptions{folder.path});
    EXPECT_EQ(Prefs::GetInt("coins"), 12);
    EXPECT_EQ(Prefs::GetString("name"), "bad \xEF\xBF\xBD byte");
}

TEST(PrefsTest, ThePreferencesFileIsPrivate) {
    TempFolder folder;
    {
        FrameDriver driver(FrameDriverOptions{folder.path});
        Prefs::SetString("player_device_id", "id");
        Prefs::Save();
    }
    // The mask keeps the permission bits for owner, group and others. Comparing for equality means
    // that any access for group or others fails the test, not just a missing owner bit.
    EXPECT_EQ(std::filesystem::status(folder.path + "/persistent/prefs.json").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFiles) {
    TempFolder folder;
    const std::string path = folder.path + "/sub/record.json";
    // The folder "sub" does not exist yet, so the write has to create it.
    Files::WriteAtomic(path, "old");
    Files::WriteAtomic(path, "new");
    EXPECT_EQ(Files::ReadAll(path).value(), "new");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.path + "/sub"))
        ++entries;
    // Only record.json may be left; a temporary file from either write would be a second entry.
    EXPECT_EQ(entries, 1);
    // A missing file gives an empty optional, not an exception.
    EXPECT_FALSE(Files::ReadAll(folder.path + "/absent").has_value());
}

TEST(FilesTest, WriteIntoAnUnwritablePlaceThrowsWithThePath) {
    TempFolder folder;
    // Makes "file" a regular file, so that it cannot serve as a folder in the next write.
    Files::WriteAtomic(folder.path + "/file", "x");
    // A path below a regular file cannot be created.
    try {
        Files::WriteAtomic(folder.path + "/file/child.json", "y");
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("child.json"), std::string::npos);
    }
}

}  // namespace prefs_test
