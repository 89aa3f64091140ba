// The store's own files under a writer killed at random moments: after every
// kill each category reads back whole, as the last or an earlier saved state,
// never tampered, never empty, every category from the same save, and no
// temporary file is left once the store opens the folder again.
//
// 20 kills in the normal run; MOORFIELD_CRASH_KILLS sets another count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/Files.h"
#include "engine/Json.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "save/JSONParser.h"
#include "save/LocalStoreService.h"
#include "support/TempFolder.h"

namespace store_crash_test {

using namespace Moorfield::GenericStore;

namespace {

constexpr const char* kKey = "Cr4shT3stK3yF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz0123456789";

// A root whose every category carries the generation number, in several
// places and in a long list, so a torn or mixed write cannot pass for whole.
GSObjectPtr MakeRoot(int64_t generation) {
    auto root = std::make_shared<GSObject>();
    auto user = std::make_shared<User>();
    user->userData()->SetZoltCoins(double(generation));
    user->SetProperty(generation, "generation");
    user->SetListProperty<int64_t>("history", std::vector<int64_t>(2000, generation));
    root->SetProperty(GSObjectPtr(user), "user");
    for (const char* node : {"progress", "event"}) {
        auto progress = std::make_shared<UserProgressData>();
        progress->SetLiquors(double(generation));
        progress->SetProperty(generation, "generation");
        progress->SetListProperty<std::string>(
            "log", std::vector<std::string>(500, "entry " + std::to_string(generation)));
        root->SetProperty(GSObjectPtr(progress), node);
    }
    return root;
}

std::shared_ptr<LocalStoreService> OpenFiles(const std::string& folder) {
    auto files = std::make_shared<LocalStoreService>();
    for (Category category : kAllCategories)
        files->ActivateCategory(category, std::nullopt, folder);
    return files;
}

[[noreturn]] void SaveForever(const std::string& folder, int64_t first) {
    const auto files = OpenFiles(folder);
    for (int64_t generation = first;; ++generation) {
        const std::string text = JSONParser().RootSerializeToText(*MakeRoot(generation));
        files->SaveTogether(text, generation);
    }
}

// The generation each category holds; -1 when it is not whole.
int64_t GenerationOf(const GSObjectPtr& root, const char* node) {
    auto record = root->GetProperty<GSObjectPtr>(GSObjectPtr(), node);
    if (!record)
        return -1;
    const int64_t generation = record->GetProperty<int64_t>(int64_t(-1), "generation");
    if (std::string(node) == "user") {
        const auto history = record->GetListProperty<int64_t>("history");
        if (history.size() != 2000 || history.front() != generation || history.back() != generation)
            return -1;
    } else {
        const auto log = record->GetListProperty<std::string>("log");
        if (log.size() != 500 || log.back() != "entry " + std::to_string(generation))
            return -1;
    }
    return generation;
}

// The generation the user file holds now, read without opening the store (which
// would clear the writer's temporary files); -1 while none is readable.
int64_t UserFileGeneration(const std::string& folder) {
    const std::optional<std::string> text =
        Engine::Files::ReadAll(folder + "/" + LocalStoreService::DefaultFileName(Category::User));
    if (!text)
        return -1;
    const std::optional<Engine::Json> file = Engine::TryParseJson(*text);
    if (!file)
        return -1;
    const Engine::Json* user = Engine::JsonMember(*file, "user");
    return Engine::JsonNatural(user ? Engine::JsonMember(*user, "generation") : nullptr).value_or(-1);
}

int KillCount() {
    const char* configured = std::getenv("MOORFIELD_CRASH_KILLS");
    return configured != nullptr && std::atoi(configured) > 0 ? std::atoi(configured) : 20;
}

}  // namespace

TEST(StoreFilesCrashTest, EveryReloadAfterAKillGivesASavedStatePerCategory) {
    Testing::TempFolder folder;
    LocalStoreService::SetFileSigningKey(kKey);
    {
        const auto files = OpenFiles(folder.path);
        const std::string text = JSONParser().RootSerializeToText(*MakeRoot(0));
        ASSERT_FALSE(files->SaveTogether(text, 0));
    }

    std::mt19937 random(20261228);
    int64_t seen[3] = {0, 0, 0};
    int64_t next = 1;
    const char* nodes[3] = {"user", "progress", "event"};
    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(folder.path, next);
        // Let the writer get a random number of saves ahead, then a random
        // number of reads more, and kill it wherever it is.
        const int64_t target = next + int64_t(random() % 3);
        int extraReads = int(random() % 4);
        for (int poll = 0; poll < 200000; ++poll) {
            if (UserFileGeneration(folder.path) >= target && extraReads-- <= 0)
                break;
            int running = 0;
            ASSERT_EQ(waitpid(child, &running, WNOHANG), 0) << "the writer ended on its own";
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        const auto files = OpenFiles(folder.path);  // opening clears what the kill left
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.find(".tmp-"), std::string::npos) << "kill " << kill;
            ASSERT_EQ(name.find(".unreadable"), std::string::npos) << "kill " << kill << ": a torn file";
        }
        GSObjectPtr root;
        GSErrorOpt error;
        files->Load([&](GSSelectionType, LoadMethod, GSObjectPtr loaded, GSErrorOpt e) {
            root = std::move(loaded);
            error = std::move(e);
        });
        ASSERT_FALSE(error) << "kill " << kill << ": " << error->message;
        // The load finished or dropped the save the kill cut short.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            ASSERT_NE(entry.path().extension(), ".next") << "kill " << kill;
        for (int c = 0; c < 3; ++c) {
            const int64_t generation = GenerationOf(root, nodes[c]);
            ASSERT_GE(generation, seen[c]) << "kill " << kill << ", " << nodes[c] << " went back or is torn";
            seen[c] = generation;
            next = std::max(next, generation + 1);
        }
        // The categories of a save are committed together.
        EXPECT_EQ(seen[0], seen[1]) << "kill " << kill;
        EXPECT_EQ(seen[1], seen[2]) << "kill " << kill;
    }
    LocalStoreService::SetFileSigningKey("");
}

}  // namespace store_crash_test
