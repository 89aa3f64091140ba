#include "save/LeafSignature.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/crypto/HmacSha1Stream.h"
#include "engine/Format.h"
#include "save/JSONParser.h"
#include "save/LeafCollector.h"
#include "save/LeafOrder.h"

namespace Moorfield::GenericStore {

using namespace Signing;

namespace {

// Walks a subtree's leaves: emit(key or null, value text, stable) for every
// string, number and boolean; the identity tags are left out with everything
// under them.
template <class Emit>
void CollectLeaves(LeafRule rule, KeyRef key, const Engine::Json& node, int depth, Emit& emit) {
    if (depth > Engine::kMaxJsonDepth)
        throw Engine::JsonException("A signed document nested deeper than " +
                                    std::to_string(Engine::kMaxJsonDepth) + " levels");
    char number[32];
    switch (node.type()) {
        case Engine::Json::value_t::object:
            for (const auto& [entryKey, value] : node.get_ref<const Engine::Json::object_t&>()) {
                if (!entryKey.empty() && entryKey[0] == '~' &&
                    (entryKey == JSONParser::kType || entryKey == JSONParser::kGuid ||
                     entryKey == JSONParser::kRefGuid))
                    continue;
                CollectLeaves(rule, KeyRef(entryKey), value, depth + 1, emit);
            }
            return;
        case Engine::Json::value_t::array:
            for (const auto& element : node.get_ref<const Engine::Json::array_t&>())
                CollectLeaves(rule, key, element, depth + 1, emit);
            return;
        case Engine::Json::value_t::string:
            emit(key, std::string_view(node.get_ref<const std::string&>()), true);
            return;
        case Engine::Json::value_t::number_integer: {
            const auto end = std::to_chars(number, number + sizeof number, node.get<int64_t>()).ptr;
            emit(key, std::string_view(number, size_t(end - number)), false);
            return;
        }
        case Engine::Json::value_t::number_unsigned: {
            const auto end = std::to_chars(number, number + sizeof number, node.get<uint64_t>()).ptr;
            emit(key, std::string_view(number, size_t(end - number)), false);
            return;
        }
        case Engine::Json::value_t::number_float:
            if (rule == LeafRule::Folded) {
                emit(key, Engine::FormatArg(node.get<double>()).ToString(), false);
            } else {
                const size_t length = WriteRealLeaf(node.get<double>(), number);
                emit(key, std::string_view(number, length), false);
            }
            return;
        case Engine::Json::value_t::boolean:
            emit(key, std::string_view(node.get<bool>() ? "True" : "False"), true);
            return;
        default:
            return;
    }
}

Core::Bytes FinishSignature(LeafCollector& collector, const ByteOrder& byteOrder,
                            const std::function<std::string()>& signingKey);

}  // namespace

void AppendAscii(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // A run of ASCII goes over whole, checked eight bytes at a time.
        size_t end = i;
        while (end + 8 <= text.size()) {
            uint64_t word;
            std::memcpy(&word, text.data() + end, 8);
            if ((word & 0x8080808080808080ull) != 0)
                break;
            end += 8;
        }
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        out.append(text.substr(i, end - i));
        i = end;
        if (i == text.size())
            break;
        // A character outside ASCII becomes "?" (two for one beyond the basic
        // plane, which is two UTF-16 units); a byte that is not UTF-8 one "?".
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.append(length == 4 ? "??" : "?");
        i += length;
    }
}

void VisitLeaves(const std::string* key, const Engine::Json& node,
                 const std::function<void(const std::string*, std::string_view)>& emit) {
    auto visit = [&emit](const KeyRef& leafKey, std::string_view value, bool) {
        if (!leafKey)
            return emit(nullptr, value);
        const std::string text(leafKey.view());
        emit(&text, value);
    };
    CollectLeaves(LeafRule::Collated, key ? KeyRef(*key) : KeyRef(), node, 1, visit);
}

Core::Bytes SignLeaves(const Engine::Json& node, const std::function<std::string()>& signingKey,
                       LeafRule rule) {
    const ByteOrder& byteOrder = OrderOf(rule);
    std::optional<LeafCollector> collector(std::in_place, byteOrder, false);
    try {
        CollectLeaves(rule, KeyRef(), node, 1, *collector);
    } catch (const JoinedLeavesNeeded&) {
        collector.emplace(byteOrder, true);
        CollectLeaves(rule, KeyRef(), node, 1, *collector);
    }
    return FinishSignature(*collector, byteOrder, signingKey);
}

Core::Bytes SignLeavesOfText(std::string_view json, const std::function<std::string()>& signingKey) {
    const ByteOrder& byteOrder = OrderOf(LeafRule::Collated);
    std::optional<LeafCollector> collector(std::in_place, byteOrder, false);
    try {
        TextLeaves(json).Collect(*collector);
    } catch (const JoinedLeavesNeeded&) {
        collector.emplace(byteOrder, true);
        TextLeaves(json).Collect(*collector);
    }
    return FinishSignature(*collector, byteOrder, signingKey);
}

namespace {

void SortGroup(Group& group, const std::vector<KeyText>& keys, const ByteOrder& byteOrder) {
    if (group.simple)
        SortLeaves(group.leaves, CaseOrder{&keys, &byteOrder});
    else
        SortByCollator(group.leaves, keys);
}

// The groups in the order of their names.
std::vector<const Group*> GroupOrder(const std::vector<Group>& groups) {
    std::vector<const Group*> order;
    order.reserve(groups.size());
    for (const Group& group : groups)
        order.push_back(&group);
    std::sort(order.begin(), order.end(),
              [](const Group* a, const Group* b) { return a->foldedKey < b->foldedKey; });
    return order;
}

// The signed text of sorted leaves, each followed by "|"; `flush` takes the
// text in pieces of about kPieceSize.
constexpr size_t kPieceSize = 64 * 1024;
// `asciiSimple`: a leaf the order calls simple is plain ASCII and goes over as
// it is. The leaves are given in order, or their addresses are.
const Leaf& AsLeaf(const Leaf& leaf) {
    return leaf;
}
const Leaf& AsLeaf(const Leaf* leaf) {
    return *leaf;
}
template <class Leaves, class Flush>
void LeafText(Leaves first, Leaves last, const std::vector<KeyText>& keys, bool asciiSimple,
              std::string& piece, Flush&& flush) {
    std::string repeated;
    const auto appendLeaf = [&keys, asciiSimple](std::string& out, const Leaf& leaf) {
        if (leaf.key != kNoKey)
            out += keys[leaf.key].signedPrefix;
        if (asciiSimple && leaf.simple)
            out.append(leaf.text, leaf.length);
        else
            AppendAscii(out, std::string_view(leaf.text, leaf.length));
        out += '|';
    };
    for (; first != last; ++first) {
        const Leaf& leaf = AsLeaf(*first);
        if (leaf.copies == 1) {
            appendLeaf(piece, leaf);
        } else {
            repeated.clear();
            appendLeaf(repeated, leaf);
            for (uint32_t copy = 0; copy < leaf.copies; ++copy) {
                piece += repeated;
                if (piece.size() >= kPieceSize)
                    flush(piece);
            }
        }
        if (piece.size() >= kPieceSize)
            flush(piece);
    }
}

std::vector<const Leaf*> SortedLeaves(const std::vector<Group>& groups) {
    std::vector<const Leaf*> leaves;
    size_t count = 0;
    for (const Group& group : groups)
        count += group.leaves.size();
    leaves.reserve(count);
    for (const Group* group : GroupOrder(groups))
        for (const Leaf& leaf : group->leaves)
            leaves.push_back(&leaf);
    return leaves;
}

// The MAC of the sorted leaves' text, fed in pieces, never joined whole.
Core::Bytes MacOfLeaves(const std::vector<const Leaf*>& leaves, const std::vector<KeyText>& keys,
                        const ByteOrder& byteOrder, const std::function<std::string()>& signingKey) {
    Core::HmacSha1Stream mac(Core::Crypto::AsBytes(signingKey()));
    std::string piece;
    piece.reserve(kPieceSize + 4096);
    const auto flush = [&mac](std::string& text) {
        mac.Update(Core::Crypto::AsBytes(text));
        text.clear();
    };
    LeafText(leaves.data(), leaves.data() + leaves.size(), keys, &byteOrder == &OrderOf(LeafRule::Collated),
             piece, flush);
    flush(piece);
    return mac.Final();
}

// Sorts the gathered leaves and runs the MAC over their text.
Core::Bytes SignGroups(std::vector<Group>& groups, const std::vector<KeyText>& keys,
                       const ByteOrder& byteOrder, const std::function<std::string()>& signingKey) {
    for (Group& group : groups)
        SortGroup(group, keys, byteOrder);
    return MacOfLeaves(SortedLeaves(groups), keys, byteOrder, signingKey);
}

Core::Bytes FinishSignature(LeafCollector& collector, const ByteOrder& byteOrder,
                            const std::function<std::string()>& signingKey) {
    return SignGroups(collector.groups(), collector.keys(), byteOrder, signingKey);
}

// The bytes SkipValueText stops at.
struct StopBytes {
    bool stop[256] = {};
    StopBytes() {
        for (const char c : {'"', '\\', '{', '}', '[', ']', ',', ':'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};

// Where a value ends: the byte after it (the text is known to be JSON).
size_t SkipValueText(std::string_view text, size_t at) {
    static const StopBytes stops;
    int depth = 0;
    bool inString = false;
    const size_t size = text.size();
    const char* data = text.data();
    while (at < size) {
        // Most bytes stop nothing: they go by a table look-up each.
        while (at < size && !stops.stop[static_cast<unsigned char>(data[at])])
            ++at;
        if (at >= size)
            break;
        const char c = data[at];
        if (inString) {
            if (c == '\\') {
                at += 2;
                continue;
            }
            ++at;
            if (c == '"') {
                inString = false;
                if (depth == 0)
                    return at;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return at;  // the end of the container a scalar stands in
            if (--depth == 0)
                return at + 1;
        } else if (depth == 0) {
            return at;  // ',' or ':' after a scalar
        }
        ++at;
    }
    return at;
}

size_t SkipSpaceText(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
    return at;
}

}  // namespace

namespace {

// --- many threads ------------------------------------------------------------
//
// Each text is gathered on several threads (a large one in runs of its
// records), then each of its name groups is sorted and written out as signed
// text by whichever thread takes it, as soon as its text is gathered (another
// text may still be), and the text's MAC is run over the groups in their order
// by whichever thread finds the next one written. The signed text is the leaves in their order,
// which is total (leaves it holds equal are the same text), so where a text was
// cut, and which thread sorted what, changes nothing.

// Spins a little before waiting: the threads that signal are running, and a
// waiting thread woken by the system is often the last to be given a core back.
template <class T>
void AwaitChange(const std::atomic<T>& value, T old) {
    for (int spin = 0; spin < 1024; ++spin) {
        if (value.load(std::memory_order_acquire) != old)
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    value.wait(old, std::memory_order_acquire);
}

// What one thread writes for every leaf (a collector's last leaf, a group's
// writing) never shares a cache line with what another thread reads or
// writes meanwhile: each of these starts a line of its own, so a reader's
// lines are not taken from it at every leaf of its neighbour's.
constexpr size_t kCacheLine = 64;

// A run of records of a large text read by a thread of its own.
struct alignas(kCacheLine) Run {
    size_t from = 0;                         // a guess at a record's start in a list
    size_t stopAt = std::string_view::npos;  // the next run's guess
    std::optional<LeafCollector> leaves;
    TextLeaves::RunEnd end{};
    int deepest = 0;
    bool failed = false;
    std::atomic<bool> done{false};
};

// One name's leaves over every collector of a text, and what became of them.
struct alignas(kCacheLine) GroupWork {
    const std::string* foldedKey = nullptr;
    std::vector<std::pair<size_t, Group*>> parts;  // (collector, its group)
    bool simple = true;
    std::string text;     // the signed text, until the MAC has taken it
    bool failed = false;  // set before `written`
    std::atomic<bool> written{false};
};

// A text read in runs: the first reader reads all of it but the records the
// runs hold. The runs' starts are guesses (a "},{" near an equal share of the
// text); one is taken only where a reader that knows the text reaches it as an
// element of a list: the first reader, or the run before it ending exactly
// there. Whatever does not fit is read by the first reader itself, and a text
// that cannot be read so is read again whole.
struct alignas(kCacheLine) TextWork {
    std::string_view text;
    std::vector<std::unique_ptr<Run>> runs;
    std::optional<LeafCollector> first;
    std::vector<LeafCollector*> collectors;          // once gathered
    std::vector<KeyText> keys;                       // one id per name over the collectors
    std::vector<std::vector<uint32_t>> ids;          // per collector: its name ids as those
    std::vector<std::unique_ptr<GroupWork>> groups;  // in the order of their names
    // The MAC over the groups' texts in their order, run by whichever thread
    // holds `macBusy`; `macNext` is the first group it has not taken.
    std::unique_ptr<Core::HmacSha1Stream> mac;
    std::atomic<bool> macBusy{false};
    std::atomic<size_t> macNext{0};
    Core::Bytes signature;
};

struct NotSplit {};

void ReadRun(std::string_view text, Run& run) {
    try {
        run.leaves.emplace(OrderOf(LeafRule::Collated), false);
        TextLeaves reader(text);
        run.end = reader.CollectRun(*run.leaves, run.from, run.stopAt);
        run.deepest = reader.deepest();
    } catch (...) {
        run.failed = true;
    }
    run.done.store(true, std::memory_order_release);
    run.done.notify_all();
}

void GatherWhole(TextWork& work) {
    const ByteOrder& byteOrder = OrderOf(LeafRule::Collated);
    work.first.emplace(byteOrder, false);
    try {
        TextLeaves(work.text).Collect(*work.first);
    } catch (const JoinedLeavesNeeded&) {
        work.first.emplace(byteOrder, true);
        TextLeaves(work.text).Collect(*work.first);
    }
    work.collectors = {&*work.first};
}

// The first reader of a text read in runs; it waits for each run it meets.
void GatherSplit(TextWork& work) {
    work.first.emplace(OrderOf(LeafRule::Collated), false);
    std::vector<LeafCollector*> collectors{&*work.first};
    TextLeaves reader(work.text);
    reader.HandOffAt(work.runs.front()->from, [&](int listDepth) {
        for (size_t r = 0;; ++r) {
            Run& run = *work.runs[r];
            AwaitChange(run.done, false);
            if (run.failed || listDepth + run.deepest > Engine::kMaxJsonDepth)
                throw NotSplit{};
            collectors.push_back(&*run.leaves);
            if (run.end.closed)
                return run.end.at;
        }
    });
    try {
        reader.Collect(*work.first);
    } catch (...) {
        // Read again whole: the same leaves, or the same failure.
        GatherWhole(work);
        return;
    }
    work.collectors = std::move(collectors);
}

// The names of every collector get one id each, and the groups of one name
// are joined, in the order of their names. Names and groups are found by hash
// (a text read in many runs has each name once per run); the maps view the
// collectors' own names, which are not touched again once gathered.
void JoinGroups(TextWork& work) {
    std::unordered_map<std::string_view, uint32_t> keyIds;
    for (LeafCollector* collector : work.collectors) {
        std::vector<uint32_t>& ids = work.ids.emplace_back();
        ids.reserve(collector->keys().size());
        for (const KeyText& key : collector->keys()) {
            const auto [at, added] = keyIds.try_emplace(key.original, uint32_t(work.keys.size()));
            if (added)
                work.keys.push_back(key);
            ids.push_back(at->second);
        }
    }
    std::unordered_map<std::string_view, size_t> groupIndex;
    for (size_t c = 0; c < work.collectors.size(); ++c) {
        for (Group& part : work.collectors[c]->groups()) {
            const auto [at, added] = groupIndex.try_emplace(part.foldedKey, work.groups.size());
            if (added) {
                work.groups.push_back(std::make_unique<GroupWork>());
                work.groups.back()->foldedKey = &part.foldedKey;
            }
            GroupWork& group = *work.groups[at->second];
            group.simple &= part.simple;
            group.parts.emplace_back(c, &part);
        }
    }
    std::sort(work.groups.begin(), work.groups.end(),
              [](const auto& a, const auto& b) { return *a->foldedKey < *b->foldedKey; });
}

// Sorts a group's leaves and gives their signed text to `flush` in pieces.
template <class Flush>
void WriteGroup(TextWork& work, GroupWork& group, std::string& piece, Flush&& flush) {
    const ByteOrder& byteOrder = OrderOf(LeafRule::Collated);
    const CaseOrder caseFirst{&work.keys, &byteOrder};
    std::vector<Leaf> joined;
    std::unique_ptr<Leaf[]> sorted;
    const Leaf* leaves = nullptr;
    size_t count = 0;
    if (work.collectors.size() == 1) {
        // The names' ids are the text's.
        std::vector<Leaf>& own = group.parts.front().second->leaves;
        if (group.simple)
            SortLeaves(own, caseFirst);
        else
            SortByCollator(own, work.keys);
        leaves = own.data();
        count = own.size();
    } else {
        std::vector<LeafPart> parts;
        parts.reserve(group.parts.size());
        for (const auto& [collector, part] : group.parts) {
            parts.push_back({&part->leaves, &work.ids[collector]});
            count += part->leaves.size();
        }
        if (group.simple) {
            // Gathered from the parts by the sort's first pass.
            sorted = SortLeavesOfParts(parts, count, caseFirst);
            leaves = sorted.get();
        } else {
            joined.reserve(count);
            for (const LeafPart& part : parts)
                for (Leaf leaf : *part.leaves) {
                    if (leaf.key != kNoKey)
                        leaf.key = (*part.keyIds)[leaf.key];
                    joined.push_back(leaf);
                }
            SortByCollator(joined, work.keys);
            leaves = joined.data();
        }
    }
    size_t most = piece.size();  // a leaf's signed text is never longer than its own
    for (size_t i = 0; i < count; ++i)
        most += (size_t(leaves[i].key != kNoKey ? work.keys[leaves[i].key].signedPrefix.size() : 0) +
                 leaves[i].length + 1) *
                leaves[i].copies;
    piece.reserve(most);
    LeafText(leaves, leaves + count, work.keys, true, piece, flush);
}

// Gives the MAC of the text every group written in order from `macNext` on;
// the one thread that holds `macBusy` does, and the others go on with their
// groups. A writer that finds the MAC busy leaves its group to the holder,
// who looks again after letting go (both sides sequentially consistent, so
// one of them sees the other's group). The last group finishes the MAC.
void AdvanceMac(TextWork& work) {
    const auto nextWritten = [&work] {
        const size_t next = work.macNext.load();
        return next < work.groups.size() && work.groups[next]->written.load();
    };
    while (!work.macBusy.exchange(true)) {
        try {
            while (nextWritten()) {
                GroupWork& group = *work.groups[work.macNext.load()];
                if (group.failed) {
                    work.macNext = SIZE_MAX;  // its writer throws the failure
                    break;
                }
                work.mac->Update(Core::Crypto::AsBytes(group.text));
                std::string().swap(group.text);
                if (work.macNext.fetch_add(1) + 1 == work.groups.size())
                    work.signature = work.mac->Final();
            }
        } catch (...) {
            work.macNext = SIZE_MAX;
            work.macBusy.store(false);
            throw;
        }
        work.macBusy.store(false);
        if (!nextWritten())
            return;
    }
}

// Sorts and writes one group on whichever thread takes it, then runs the MAC
// as far as the groups allow.
void WriteGroupTask(TextWork& work, GroupWork& group) {
    try {
        WriteGroup(work, group, group.text, [](std::string&) {});
    } catch (...) {
        group.failed = true;
        group.written.store(true);
        throw;
    }
    group.written.store(true);
    AdvanceMac(work);
}

// Threads kept for the signatures, so that a signature does not wait for new
// threads to start (on a busy device a new thread is the last to be given a
// core, a waiting one among the first). One signature uses them at a time;
// another at once, or a process forked from the one that started them, gets
// threads of its own.
class HelperThreads {
public:
    // Runs `work` on up to `count` other threads and on the caller's, which
    // runs `callerFirst` (when given) before it; returns once every one has
    // returned. Neither may throw.
    static void Run(unsigned count, const std::function<void()>& work,
                    const std::function<void()>& callerFirst = {}) {
#if defined(__SANITIZE_THREAD__)
        // ThreadSanitizer cannot start threads in a process forked from one
        // with live threads (the crash tests fork their writers), so under it
        // no threads are kept and a fork starts from a process without them.
        RunOnNewThreads(count, work, callerFirst);
        return;
#endif
        HelperThreads& kept = Kept();
        std::unique_lock use(kept.use_, std::try_to_lock);
        if (!use.owns_lock() || kept.owner_ != ::getpid() || !kept.Start(count)) {
            RunOnNewThreads(count, work, callerFirst);
            return;
        }
        {
            std::lock_guard lock(kept.lock_);
            kept.work_ = &work;
            kept.wanted_ = count;
            kept.running_ = count;
            ++kept.round_;
        }
        kept.posted_.notify_all();
        if (callerFirst)
            callerFirst();
        work();
        std::unique_lock lock(kept.lock_);
        kept.finished_.wait(lock, [&] { return kept.running_ == 0; });
        kept.work_ = nullptr;
    }

    // Frees what `held` holds on a kept thread once the caller has gone on: a
    // signature's working data is some thousands of blocks, most of them made
    // by the other threads, and the caller waits for none of that. Freed here
    // and now where no kept thread is running.
    static void Discard(std::shared_ptr<void> held) {
#if !defined(__SANITIZE_THREAD__)
        HelperThreads& kept = Kept();
        // A process forked from the one that started them has none running,
        // and its copy of the lock may have been held at the fork.
        if (kept.owner_ == ::getpid()) {
            std::lock_guard lock(kept.lock_);
            if (kept.started_ != 0 && !kept.stopping_) {
                try {
                    kept.discarded_.push_back(std::move(held));
                } catch (const std::bad_alloc&) {
                    return;  // `held` still holds it, and frees it here
                }
                kept.posted_.notify_one();
                return;
            }
        }
#endif
        held.reset();
    }

    ~HelperThreads() {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        posted_.notify_all();
        for (std::thread& thread : threads_)
            if (thread.joinable())
                thread.join();
        // What no thread had taken yet goes with the object.
    }

private:
    // Destroyed (its threads stopped) before the crypto library's own
    // clean-up at exit, which the library registers when first used.
    static HelperThreads& Kept() {
        static HelperThreads& kept = []() -> HelperThreads& {
            Core::HmacSha1Stream(Core::Crypto::AsBytes(std::string_view("key"))).Final();
            static HelperThreads threads;
            return threads;
        }();
        return kept;
    }

    static void RunOnNewThreads(unsigned count, const std::function<void()>& work,
                                const std::function<void()>& callerFirst) {
        std::vector<std::thread> helpers;
        for (unsigned t = 0; t < count; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no thread to be had: fewer do the work
            }
        }
        if (callerFirst)
            callerFirst();
        work();
        for (std::thread& helper : helpers)
            helper.join();
    }

    // Whether `count` threads are there (started now where they were not).
    bool Start(unsigned count) {
        constexpr unsigned kMostThreads = 16;
        if (count > kMostThreads)
            return false;
        while (threads_.size() < count) {
            const size_t index = threads_.size();
            try {
                threads_.emplace_back([this, index] { Serve(index); });
            } catch (const std::system_error&) {
                return false;
            }
            std::lock_guard lock(lock_);
            ++started_;
        }
        return true;
    }

    void Serve(size_t index) {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void()>* work = nullptr;
            std::vector<std::shared_ptr<void>> discarded;
            {
                std::unique_lock lock(lock_);
                posted_.wait(lock, [&] {
                    return stopping_ || (round_ != seen && index < wanted_) || !discarded_.empty();
                });
                if (stopping_)
                    return;
                if (!discarded_.empty()) {
                    discarded.swap(discarded_);
                } else {
                    seen = round_;
                    work = work_;
                }
            }
            if (work == nullptr) {
                discarded.clear();  // freed outside the lock
                continue;
            }
            (*work)();
            bool last = false;
            {
                std::lock_guard lock(lock_);
                last = --running_ == 0;
            }
            if (last)
                finished_.notify_all();
        }
    }

    const pid_t owner_ = ::getpid();
    std::mutex use_;  // held by the signature using the threads
    std::mutex lock_;
    std::condition_variable posted_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;  // under use_
    const std::function<void()>* work_ = nullptr;
    unsigned wanted_ = 0;
    unsigned running_ = 0;
    uint64_t round_ = 0;
    bool stopping_ = false;
    std::vector<std::shared_ptr<void>> discarded_;  // under lock_
    size_t started_ = 0;                            // under lock_
};

// Runs the tasks of two kinds on up to `threads` threads (the caller's among
// them): first gather(0) ... gather(gatherCount - 1), of which the one that
// finishes a text publishes (Publish) how many write tasks the text has, then those, in the
// order they were published: a thread with no gathering left takes the next
// write task as soon as one is published, so no thread waits for the slowest
// text to be gathered while another text's groups are there to be written.
// The first failure is thrown once all have stopped; after it no write task
// starts.
class GatherThenWrite {
public:
    GatherThenWrite(size_t gatherCount, size_t textCount)
        : gatherCount_(gatherCount), textCount_(textCount), published_(textCount) {
        if (textCount_ == 0)
            state_.store(1);
    }

    // Called once per text, by the gather task that finishes it: `text` has
    // `count` write tasks.
    void Publish(size_t text, size_t count) {
        std::lock_guard lock(publishLock_);
        const uint64_t state = state_.load(std::memory_order_relaxed);
        const size_t start = size_t(state >> 1);
        published_[publishedCount_++] = {text, start};
        counts_.push_back(count);
        const bool closed = publishedCount_ == textCount_;
        state_.store((uint64_t(start + count) << 1) | (closed ? 1 : 0), std::memory_order_release);
        state_.notify_all();
    }

    // `callerFirst` runs on the caller's thread before it takes any task; what
    // it throws is thrown once every task has stopped.
    template <class Gather, class Write>
    void Run(unsigned threads, Gather&& gather, Write&& write, const std::function<void()>& callerFirst) {
        const std::function<void()> work = [&] {
            for (size_t i; (i = nextGather_.fetch_add(1)) < gatherCount_;) {
                // Every gather runs: one may wait for another's runs, and every
                // text is published (with no tasks when it failed).
                try {
                    gather(i);
                } catch (...) {
                    Fail();
                }
            }
            for (;;) {
                const size_t slot = nextWrite_.fetch_add(1);
                std::pair<size_t, size_t> task;
                if (!Take(slot, task) || failed_.load())
                    return;
                try {
                    write(task.first, task.second);
                } catch (...) {
                    Fail();
                    return;
                }
            }
        };
        std::exception_ptr callerFailure;
        const std::function<void()> first = [&] {
            try {
                callerFirst();
            } catch (...) {
                callerFailure = std::current_exception();
            }
        };
        HelperThreads::Run(threads - 1, work, callerFirst ? first : std::function<void()>());
        if (callerFailure)
            std::rethrow_exception(callerFailure);
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    // The (text, task) of a write slot once it is published; false when every
    // text is published and the slot is past the last.
    bool Take(size_t slot, std::pair<size_t, size_t>& task) {
        for (;;) {
            const uint64_t state = state_.load(std::memory_order_acquire);
            if (size_t(state >> 1) > slot) {
                std::lock_guard lock(publishLock_);
                for (size_t k = 0; k < publishedCount_; ++k) {
                    const auto [text, start] = published_[k];
                    if (slot >= start && slot < start + counts_[k]) {
                        task = {text, slot - start};
                        return true;
                    }
                }
            }
            if ((state & 1) != 0)
                return false;
            AwaitChange(state_, state);
        }
    }

    void Fail() {
        std::lock_guard lock(failureLock_);
        if (!failure_)
            failure_ = std::current_exception();
        failed_ = true;
    }

    const size_t gatherCount_;
    const size_t textCount_;
    std::atomic<size_t> nextGather_{0};
    std::atomic<size_t> nextWrite_{0};
    // The write tasks published so far (times two), and whether every text is.
    std::atomic<uint64_t> state_{0};
    std::mutex publishLock_;
    std::vector<std::pair<size_t, size_t>> published_;  // (text, its first slot), under publishLock_
    std::vector<size_t> counts_;                        // under publishLock_
    size_t publishedCount_ = 0;                         // under publishLock_
    std::atomic<bool> failed_{false};
    std::mutex failureLock_;
    std::exception_ptr failure_;
};

// Guessed starts of records at equal shares of the text, in order; fewer when
// the text holds no record boundary near a share.
std::vector<size_t> RunStarts(std::string_view text, size_t pieces) {
    std::vector<size_t> starts;
    for (size_t piece = 1; piece < pieces; ++piece) {
        const size_t near = text.size() / pieces * piece;
        const size_t found = text.find("},{", std::max(near, starts.empty() ? 0 : starts.back()));
        if (found == std::string_view::npos)
            break;
        if (starts.empty() || found + 2 > starts.back())
            starts.push_back(found + 2);
    }
    return starts;
}

}  // namespace

std::vector<Core::Bytes> SignLeavesOfTexts(const std::vector<std::string_view>& texts,
                                           const std::function<std::string()>& signingKey, unsigned threads,
                                           const std::function<void()>& alongside) {
    threads = std::max(1u, threads);
    const std::string key = signingKey();
    std::vector<Core::Bytes> signatures(texts.size());
    if (threads == 1 || texts.empty()) {
        if (alongside)
            alongside();
        const auto keyOf = [&key] { return key; };
        for (size_t t = 0; t < texts.size(); ++t)
            signatures[t] = SignLeavesOfText(texts[t], keyOf);
        return signatures;
    }
    // Texts are cut into runs of about an equal share of a few per thread, so
    // that no thread is left with most of the work.
    constexpr size_t kRunsPerThread = 8;
    constexpr size_t kSmallestRun = 32 * 1024;
    size_t total = 0;
    for (const std::string_view text : texts)
        total += text.size();
    std::vector<TextWork> work(texts.size());
    std::vector<std::pair<size_t, size_t>> runTasks;  // (text, run)
    for (size_t t = 0; t < texts.size(); ++t) {
        work[t].text = texts[t];
        const double share =
            double(texts[t].size()) * threads * kRunsPerThread / double(std::max<size_t>(total, 1));
        const size_t pieces = std::min<size_t>(size_t(share + 0.5), texts[t].size() / kSmallestRun);
        if (pieces < 2)
            continue;
        const std::vector<size_t> starts = RunStarts(texts[t], pieces);
        for (size_t r = 0; r < starts.size(); ++r) {
            auto run = std::make_unique<Run>();
            run->from = starts[r];
            if (r + 1 < starts.size())
                run->stopAt = starts[r + 1];
            work[t].runs.push_back(std::move(run));
            runTasks.emplace_back(t, r);
        }
    }
    // The runs come first: a first reader that waits for a run waits only for
    // one a thread has already taken. The largest texts first.
    std::vector<size_t> textOrder(texts.size());
    for (size_t t = 0; t < texts.size(); ++t)
        textOrder[t] = t;
    std::stable_sort(textOrder.begin(), textOrder.end(),
                     [&](size_t a, size_t b) { return texts[a].size() > texts[b].size(); });
    // Each text's first reader, once its text is gathered, joins its groups
    // and publishes them; every group is then sorted and written by whichever
    // thread takes it, and the MAC of its text follows close behind.
    GatherThenWrite tasks(runTasks.size() + texts.size(), texts.size());
    tasks.Run(
        threads,
        [&](size_t task) {
            if (task < runTasks.size()) {
                const auto [t, r] = runTasks[task];
                ReadRun(texts[t], *work[t].runs[r]);
                return;
            }
            const size_t t = textOrder[task - runTasks.size()];
            TextWork& text = work[t];
            try {
                if (text.runs.empty())
                    GatherWhole(text);
                else
                    GatherSplit(text);
                JoinGroups(text);
                text.mac = std::make_unique<Core::HmacSha1Stream>(Core::Crypto::AsBytes(key));
                if (text.groups.empty())
                    text.signature = text.mac->Final();
            } catch (...) {
                tasks.Publish(t, 0);
                throw;
            }
            tasks.Publish(t, text.groups.size());
        },
        [&](size_t t, size_t g) { WriteGroupTask(work[t], *work[t].groups[g]); }, alongside);
    for (size_t t = 0; t < texts.size(); ++t)
        signatures[t] = std::move(work[t].signature);
    // The caller has its signatures: the working data is freed on a kept thread.
    try {
        HelperThreads::Discard(std::make_shared<std::vector<TextWork>>(std::move(work)));
    } catch (const std::bad_alloc&) {
        // Freed here, with `work`.
    }
    return signatures;
}

std::optional<std::string_view> MemberText(std::string_view json, std::string_view name) {
    size_t at = SkipSpaceText(json, 0);
    if (at >= json.size() || json[at] != '{')
        return std::nullopt;
    std::optional<std::string_view> found;
    at = SkipSpaceText(json, at + 1);
    while (at < json.size() && json[at] == '"') {
        const size_t nameEnd = SkipValueText(json, at);
        std::string_view member = json.substr(at + 1, nameEnd - at - 2);
        std::string decoded;
        if (member.find('\\') != std::string_view::npos) {
            decoded = Engine::ParseJson(std::string(json.substr(at, nameEnd - at))).get<std::string>();
            member = decoded;
        }
        at = SkipSpaceText(json, nameEnd);
        if (at >= json.size() || json[at] != ':')
            return std::nullopt;
        at = SkipSpaceText(json, at + 1);
        const size_t valueEnd = SkipValueText(json, at);
        if (member == name)
            found = json.substr(at, valueEnd - at);
        at = SkipSpaceText(json, valueEnd);
        if (at < json.size() && json[at] == ',')
            at = SkipSpaceText(json, at + 1);
    }
    return found;
}

}  // namespace Moorfield::GenericStore
