/*
 * Checks a key-value store that keeps ints, floats, bools and strings in one JSON file. Most tests
 * change it through one ProjectPrefsAtPath and then look at the raw file or open a second object
 * on the same path, so that the result is judged by the disk and not by memory. A change is
 * written during the call that makes it, without a separate save. A file that cannot be loaded is
 * reported in the log instead of by an exception, and later setters then leave it untouched.
 * ProjectPrefs is a static front that forwards to whichever store was last given to it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "core/SystemExceptions.h"
#include "core/files/ProjectPrefs.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"

namespace project_prefs_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Moorfield::Core::ProjectPrefs;
using Moorfield::Core::ProjectPrefsAtPath;
using Testing::TempFolder;

namespace {

// A file that cannot be read gives a marker text, so a comparison fails with a readable message
// instead of using an empty optional.
std::string Read(const std::string& path) {
    return Engine::Files::ReadAll(path).value_or("<missing>");
}

// A snapshot that shows whether a file was written between two moments. The inode is included
// because a file replaced by a rename gets a new one, even if both writes fall within the same
// clock tick.
struct ModifiedTime {
    explicit ModifiedTime(const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        seconds = st.st_mtim.tv_sec;
        nanos = st.st_mtim.tv_nsec;
        inode = st.st_ino;
    }
    bool operator==(const ModifiedTime&) const = default;
    long seconds, nanos;
    ino_t inode;
};

}  // namespace

TEST(ProjectPrefsTest, AGetterOfAMissingKeyStoresItsDefault) {
    TempFolder tmp;
    // The settings folder does not exist yet, so the first write has to create it.
    const std::string path = tmp.dir() + "settings/prefs.json";
    {
        ProjectPrefsAtPath prefs(path);
        EXPECT_FALSE(prefs.HasKey("count"));
        EXPECT_EQ(prefs.GetInt("count", 5), 5);
        EXPECT_TRUE(prefs.HasKey("count"));
        EXPECT_FLOAT_EQ(prefs.GetFloat("ratio", 0.1f), 0.1f);
        EXPECT_EQ(prefs.GetString("name", "moor"), "moor");
        EXPECT_TRUE(prefs.GetBool("flag", true));
    }
    // Keys are grouped by kind, not by the order of the calls: the bool was asked for last but
    // stands before the string. The float 0.1f is written in its short form, without the digits a
    // widening to double would add.
    EXPECT_EQ(Read(path), R"({
    "version": 1,
    "intData": [
        {
            "key": "count",
            "value": 5
        }
    ],
    "floatData": [
        {
            "key": "ratio",
            "value": 0.1
        }
    ],
    "boolData": [
        {
            "key": "flag",
            "value": true
        }
    ],
    "stringData": [
        {
            "key": "name",
            "value": "moor"
        }
    ]
})");
    ProjectPrefsAtPath reread(path);
    // The defaults passed here differ from the stored values, so the checks pass only if the file
    // was really read.
    EXPECT_EQ(reread.GetInt("count", 0), 5);
    EXPECT_EQ(reread.GetString("name", ""), "moor");
}

TEST(ProjectPrefsTest, SettingTheSameValueWritesNothing) {
    TempFolder tmp;
    const std::string path = tmp.dir() + "prefs.json";
    ProjectPrefsAtPath prefs(path);
    prefs.SetBool("flag", true);
    const ModifiedTime before(path);
    prefs.SetBool("flag", true);
    EXPECT_EQ(ModifiedTime(path), before);
    prefs.SetBool("flag", false);
    EXPECT_FALSE(ModifiedTime(path) == before);
    EXPECT_FALSE(ProjectPrefsAtPath(path).GetBool("flag", true));
}

TEST(ProjectPrefsTest, DeletingAMissingKeyWarnsAndWritesNothing) {
    TempFolder tmp;
    const std::string path = tmp.dir() + "prefs.json";
    ProjectPrefsAtPath prefs(path);
    prefs.SetInt("a", 1);
    const ModifiedTime before(path);
    // Started after SetInt, so only messages from the deletions below are captured.
    LogCapture log;
    prefs.DeleteKey("b");
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "Could not delete key b since it does not exist in " + path + "."));
    EXPECT_EQ(ModifiedTime(path), before);

    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(ProjectPrefsAtPath(path).HasKey("a"));
    prefs.SetString("s", "x");
    prefs.DeleteAll();
    EXPECT_FALSE(ProjectPrefsAtPath(path).HasKey("s"));
}

TEST(ProjectPrefsTest, KindsAreKept) {
    TempFolder tmp;
    ProjectPrefsAtPath prefs(tmp.dir() + "prefs.json");
    prefs.SetString("s", "text");
    prefs.SetInt("i", 3);
    EXPECT_THROW(prefs.GetInt("s", 0), Moorfield::Core::InvalidCastException);
    // An int entry refuses a float, although SetInt on a string entry below is accepted.
    EXPECT_THROW(prefs.SetFloat("i", 1.5f), Moorfield::Core::InvalidCastException);
    // A string entry given a number stores no string.
    prefs.SetInt("s", 4);
    // The key still exists, so the default is not used and the result is an empty optional.
    EXPECT_EQ(prefs.GetString("s", "default"), std::nullopt);
}

TEST(ProjectPrefsTest, AFileOfANewerVersionIsRefusedAndNeverOverwritten) {
    TempFolder tmp;
    const std::string path = tmp.dir() + "prefs.json";
    const std::string newer = R"({"version": 2, "intData": [{"key": "a", "value": 1}]})";
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // on disk before the store opens it.
    std::ofstream(path) << newer;
    LogCapture log;
    ProjectPrefsAtPath prefs(path);
    EXPECT_TRUE(
        log.Contains(LogType::Exception, path + " version 2 is higher than current supported version 1"));
    prefs.SetInt("b", 2);
    // The setter runs without an error, but a write would replace the newer file with one that
    // holds only what this store understands.
    EXPECT_EQ(Read(path), newer);
}

TEST(ProjectPrefsTest, AKeyTwiceInTheFileFailsTheLoad) {
    TempFolder tmp;
    const std::string path = tmp.dir() + "prefs.json";
    // Keys are unique across all kinds, so an int and a string that are both named "a" already
    // collide.
    std::ofstream(path)
        << R"({"version": 1, "intData": [{"key": "a", "value": 1}], "stringData": [{"key": "a", "value": "x"}]})";
    LogCapture log;
    ProjectPrefsAtPath prefs(path);
    EXPECT_TRUE(log.Contains(LogType::Exception, "same key"));
}

TEST(ProjectPrefsTest, TheStaticFrontForwardsToTheCurrentStore) {
    TempFolder tmp;
    ProjectPrefs::Initialize(std::make_shared<ProjectPrefsAtPath>(tmp.dir() + "front.json"));
    ProjectPrefs::SetInt("level", 9);
    EXPECT_EQ(ProjectPrefs::GetInt("level"), 9);
    EXPECT_TRUE(ProjectPrefs::HasKey("level"));
    ProjectPrefs::DeleteKey("level");
    EXPECT_FALSE(ProjectPrefs::HasKey("level"));

    Engine::Testing::FrameDriver driver;
    // Load replaces the store set above with one of the given type, whose file is
    // projectprefs.json under the resources path.
    ProjectPrefs::Load<Moorfield::Core::DefaultProjectPrefs>();
    ProjectPrefs::SetString("build", "dev");
    EXPECT_EQ(Read(Engine::Application::resourcesPath() + "/projectprefs.json").find("\"build\"") !=
                  std::string::npos,
              true);
    // The front is static, so without this the store would stay set for the tests that follow.
    ProjectPrefs::Initialize(nullptr);
}

TEST(ProjectPrefsTest, NonFiniteFloatsComeBackAfterARestart) {
    TempFolder tmp;
    const std::string path = tmp.dir() + "prefs.json";
    const float inf = std::numeric_limits<float>::infinity();
    {
        ProjectPrefsAtPath prefs(path);
        // JSON has no number literal for NaN or the infinities, so a plain number writer could not
        // bring them back.
        prefs.SetFloat("nan", std::nanf(""));
        prefs.SetFloat("inf", inf);
        prefs.SetFloat("-inf", -inf);
        prefs.SetFloat("plain", 0.1f);
    }
    ProjectPrefsAtPath prefs(path);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 1)));
    EXPECT_EQ(prefs.GetFloat("inf", 1), inf);
    EXPECT_EQ(prefs.GetFloat("-inf", 1), -inf);
    // An exact comparison: the text in the file must parse back to the same float, not just a
    // close one.
    EXPECT_EQ(prefs.GetFloat("plain", 1), 0.1f);
}

TEST(ProjectPrefsTest, ValuesOfTheWrongKindInTheFileFailTheLoad) {
    // One case per rule: an int with a fraction, an int above the 32-bit limit of 2147483647, a
    // number where a bool belongs, and text where a float belongs.
    for (const char* entry :
         {R"("intData":[{"key":"i","value":3.7}])", R"("intData":[{"key":"i","value":5000000000}])",
          R"("boolData":[{"key":"b","value":1}])", R"("floatData":[{"key":"f","value":"many"}])"}) {
        SCOPED_TRACE(entry);
        TempFolder tmp;
        const std::string path = tmp.dir() + "prefs.json";
        const std::string text = std::string("{") + entry + "}";
        Engine::Files::WriteAtomic(path, text);
        LogCapture log;
        ProjectPrefsAtPath prefs(path);
        // Writing after the failed load would leave only "other" in the file and lose the entries
        // that could not be read.
        prefs.SetInt("other", 1);
        EXPECT_EQ(Read(path), text);
    }
}

}  // namespace project_prefs_test
