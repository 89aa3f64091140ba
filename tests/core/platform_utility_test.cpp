/*
 * Pins the compile-time flags and device queries of PlatformUtility, the name and folder helpers
 * of PathUtility, and two value types from SharedTypes. The flag checks describe a single build
 * configuration, Android with the dev flag, so they fail when built for another target. The device
 * queries read facts that the test changes halfway through. The folder test works on real files in
 * a temporary folder and deletes them at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/PlatformUtility.h"
#include "core/SharedTypes.h"
#include "core/files/PathUtility.h"
#include "engine/Device.h"
#include "engine/testing/FrameDriver.h"

namespace platform_utility_test {

TEST(PlatformUtilityTest, TheBuildIsTheAndroidDevBuild) {
    EXPECT_EQ(PlatformUtility::GetPlatform(), Platform::Android);
    EXPECT_TRUE(PlatformUtility::isMobile);
    EXPECT_TRUE(PlatformUtility::isAndroid);
    EXPECT_FALSE(PlatformUtility::isiOS || PlatformUtility::isSteam || PlatformUtility::isPC ||
                 PlatformUtility::isOSX || PlatformUtility::isFacebookGameroom ||
                 PlatformUtility::isStandalone);
    EXPECT_TRUE(PlatformUtility::isDev);
    EXPECT_FALSE(PlatformUtility::isStage || PlatformUtility::isProd);
}

// The argument is not tested as a plain bit mask: 5 has its lowest bit set just like 1, 3 and 63,
// yet it must be refused.
TEST(PlatformUtilityTest, IsPlatformAnswersForAndroidMobileAndAllOnly) {
    const struct {
        int32_t value;
        bool expected;
    } cases[] = {{1, true},   {3, true},  {63, true},  {2, false},  {0, false},
                 {48, false}, {5, false}, {12, false}, {60, false}, {20, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PlatformUtility::IsPlatform(static_cast<Platform>(c.value)), c.expected) << c.value;
}

TEST(PlatformUtilityTest, EngineQueriesReadTheDevice) {
    Engine::Testing::FrameDriver driver;
    EXPECT_FALSE(PlatformUtility::isEditor());
    EXPECT_FALSE(PlatformUtility::isEngineHeadlessMode());
    // The facts change after isEngineHeadlessMode has already answered false, so the expectations
    // below fail if that first answer were cached.
    Engine::Device::facts().isBatchMode = true;
    Engine::Device::facts().platform = Engine::RuntimePlatform::OSXEditor;
    EXPECT_TRUE(PlatformUtility::isEngineHeadlessMode());
    EXPECT_TRUE(PlatformUtility::isOSXEditor());
    EXPECT_FALSE(PlatformUtility::isWindowsEditor());
}

TEST(PathUtilityTest, ToFilenameSafe) {
    // Replacement goes by UTF-16 unit, not by byte: the two bytes C3 A9 are one unit and give one
    // "_". An empty replacement drops the character, and a longer one is inserted whole for each
    // character.
    const struct {
        const char* value;
        bool spaces;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"my file:1.txt", false, "_", "my_file_1_txt"},
        {"my file:1.txt", true, "_", "my file_1_txt"},
        {"a-b_C9", false, "_", "a-b_C9"},
        {"caf\xC3\xA9", false, "", "caf"},
        {"\xC3\xA9", false, "_", "_"},
        {"\xF0\x9F\x98\x80", false, "x", "xx"},  // outside the basic plane: two UTF-16 units
        {"a/b\\c", false, "--", "a--b--c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathUtility::ToFilenameSafe(c.value, c.spaces, c.replacement), c.expected) << c.value;
}

TEST(PathUtilityTest, PathPartsUseForwardSlashes) {
    EXPECT_EQ(PathUtility::ConvertBackSlashesToForwardSlashes("a\\b\\c"), "a/b/c");
    EXPECT_EQ(PathUtility::CombinePaths("a\\b", "c.json"), "a/b/c.json");
    EXPECT_EQ(PathUtility::CombinePaths("a/", "c"), "a/c");
    // An absolute second part wins and the first is dropped.
    EXPECT_EQ(PathUtility::CombinePaths("a", "/abs"), "/abs");
    EXPECT_EQ(PathUtility::GetFileName("/x/y/z.tar.gz"), "z.tar.gz");
    // Just the last extension is cut, so "z.tar.gz" keeps its ".tar".
    EXPECT_EQ(PathUtility::GetFileNameWithoutExtension("/x/y/z.tar.gz"), "z.tar");
    EXPECT_EQ(PathUtility::GetDirectoryName("/x/y/z.txt"), "/x/y");
    EXPECT_EQ(PathUtility::GetDirectoryName("z.txt"), "");
    EXPECT_EQ(PathUtility::GetParentDirectoryName("/x/y/z.txt"), "y");
    EXPECT_EQ(PathUtility::GetFullPath("/x/./y/../z"), "/x/z");
    EXPECT_EQ(std::string(PathUtility::BACK_SLASH), "\\");
}

TEST(PathUtilityTest, FilesInDirectoryMatchTheExtensionExactlyAndSkipSubfolders) {
    const std::string folder = Engine::Testing::MakeTempFolder();
    for (const char* name : {"a.json", "b.json", "a.JSON", "c.txt"})
        std::ofstream(folder + "/" + name) << "{}";
    std::filesystem::create_directory(folder + "/sub");
    std::ofstream(folder + "/sub/d.json") << "{}";
    auto files = PathUtility::GetFilesInDirectory(folder, {".json"});
    // Directory iteration has no guaranteed order, so the result is sorted before it is compared.
    std::sort(files.begin(), files.end());
    // a.JSON is left out because case counts, and sub/d.json because the search does not descend.
    // The paths come back with the folder in front.
    EXPECT_EQ(files, (std::vector<std::string>{folder + "/a.json", folder + "/b.json"}));
    EXPECT_TRUE(PathUtility::DoesDirectoryExist(folder + "/sub"));
    EXPECT_TRUE(PathUtility::DoesFileExist(folder + "/c.txt"));
    EXPECT_FALSE(PathUtility::DoesFileExist(folder + "/sub"));
    std::filesystem::remove_all(folder);
}

TEST(SharedTypesTest, ImmutableStringAndGenericMapping) {
    ImmutableString s("season-3");
    // Binding the reference relies on the implicit conversion to std::string, so making that
    // conversion explicit would stop this from compiling.
    const std::string& asText = s;
    EXPECT_EQ(asText, "season-3");
    EXPECT_EQ(ImmutableString().value(), "");
    GenericMapping<std::string, int> mapping("skin", 4);
    EXPECT_EQ(mapping.skin, "skin");
    EXPECT_EQ(mapping.balance, 4);
}

}  // namespace platform_utility_test
