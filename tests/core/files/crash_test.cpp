// A writer killed at random moments must never leave a torn store file: every
// read, during the writes and after each kill, yields a whole record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "core/files/EncryptedSerializedFile.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"

namespace crash_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Moorfield::Core::EncryptedSerializedFile;
using Testing::TempFolder;

namespace {

// A record whose content is a function of its sequence number, large enough
// that a write takes a while.
struct Generation {
    int64_t seq = -1;
    std::string payload;
    std::string check;
};
MOORFIELD_JSON_RECORD(Generation, seq, payload, check)

Generation MakeGeneration(int64_t seq) {
    Generation g;
    g.seq = seq;
    g.payload.assign(48 * 1024, char('a' + seq % 26));
    g.check = "generation-" + std::to_string(seq);
    return g;
}

bool IsWhole(const Generation& g) {
    return g.seq >= 0 && g.payload == MakeGeneration(g.seq).payload && g.check == MakeGeneration(g.seq).check;
}

using Store = EncryptedSerializedFile<Generation>;
constexpr const char* kPass = "crash-test-player";
constexpr const char* kKey = "crash-test-key";

[[noreturn]] void WriteForever(const std::string& dir, int64_t firstSeq) {
    Store store(dir, "generations", kPass, kKey);
    for (int64_t seq = firstSeq;; ++seq)
        store.Save(MakeGeneration(seq), false);
}

// Kills and reaps the writer however the test leaves the scope.
struct Writer {
    explicit Writer(pid_t pid) : pid(pid) {}
    ~Writer() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Kills it now; the exit status it had.
    int Kill() {
        int status = 0;
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    pid_t pid;
};

}  // namespace

TEST(StoreCrashTest, AKilledWriterLeavesTheOldOrTheNewRecord) {
    TempFolder tmp;
    Store reader(tmp.dir(), "generations", kPass, kKey);
    reader.Save(MakeGeneration(0), false);
    const auto noRecord = [] { return std::shared_ptr<Generation>(); };

    std::mt19937 rng(4242);
    int64_t lastSeen = 0;
    constexpr int kKills = 20;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            WriteForever(tmp.dir(), lastSeen + 1);
        Writer writer(child);

        // Let the writer get a random number of records ahead, then a random
        // number of reads more, and kill it wherever it is.
        const int64_t target = lastSeen + 1 + int64_t(rng() % 3);
        const int extraReads = int(rng() % 4);
        int reads = 0;
        bool reached = false;
        LogCapture log;
        for (int poll = 0; poll < 20000 && !reached; ++poll) {
            const auto g = reader.Load(noRecord);
            ASSERT_TRUE(g) << "kill " << kill;
            ASSERT_TRUE(IsWhole(*g)) << "kill " << kill;
            ASSERT_GE(g->seq, lastSeen);
            lastSeen = g->seq;
            if (g->seq >= target)
                reached = ++reads > extraReads;
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the writer ended on its own";
        }
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(reached) << "the writer made no progress";

        const auto after = reader.Load(noRecord);
        ASSERT_TRUE(after) << "kill " << kill;
        EXPECT_TRUE(IsWhole(*after)) << "kill " << kill;
        EXPECT_GE(after->seq, lastSeen);
        lastSeen = after->seq;
        EXPECT_EQ(log.Count(LogType::Exception), 0u) << "kill " << kill;
    }
}

}  // namespace crash_test
