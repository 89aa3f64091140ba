#include "save/LocalStoreService.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "app/BaseGameController.h"
#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "core/crypto/HmacSha1Stream.h"
#include "engine/Application.h"
#include "engine/Demangle.h"
#include "engine/Files.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "save/JSONParser.h"
#include "save/SaveJsonWriter.h"

namespace Moorfield::GenericStore {

namespace {

std::mutex keyLock;
std::string fileSigningKey;

void LogError(const std::string& message) {
    Engine::Log(Engine::LogType::Error, message);
}
void LogWarning(const std::string& message) {
    Engine::Log(Engine::LogType::Warning, message);
}

std::string FullText(const std::exception& e) {
    return Engine::DemangledName(typeid(e)) + ": " + e.what();
}

// The en-US culture-aware order, as far as the signed leaves need it: letters
// compare without case first, then, between texts that differ only in case,
// lower case comes before upper case at the first difference. The order is
// total and the same on every device and thread.
//
// Each leaf is sorted by its folded form (ASCII letters in lower case); its
// first 16 folded bytes are kept with it as two big-endian words (zero padded,
// which sorts like the end of the text), so most comparisons need no look at
// the text itself.
struct Leaf {
    uint64_t head0;
    uint64_t head1;
    uint32_t start;
    uint32_t length;
    uint32_t copies;  // the same leaf this many times in a row (a list of equal values)
};

struct LeafOrder {
    const std::string* original;
    const std::string* folded;
    bool operator()(const Leaf& a, const Leaf& b) const {
        if (a.head0 != b.head0)
            return a.head0 < b.head0;
        if (a.head1 != b.head1)
            return a.head1 < b.head1;
        const std::string_view fa(folded->data() + a.start, a.length), fb(folded->data() + b.start, b.length);
        if (const int c = fa.compare(fb); c != 0)
            return c < 0;
        // Same letters: the texts differ only in case, and the one with the
        // lower-case letter at the first difference comes first.
        return std::string_view(original->data() + a.start, a.length) >
               std::string_view(original->data() + b.start, b.length);
    }
};

// The byte of a leaf's folded head at a position 0..15.
unsigned HeadByte(const Leaf& leaf, int position) {
    const uint64_t word = position < 8 ? leaf.head0 : leaf.head1;
    return unsigned(word >> (56 - 8 * (position % 8))) & 0xFFu;
}

// A radix sort over the 16 head bytes, most significant first, on a stack of
// its own; small buckets, and leaves whose heads are all equal, go to the full
// comparison.
// How far from `position` every leaf of [begin, end) has the same folded bytes
// (none ends before): the position of the first difference.
size_t SharedPrefix(const std::vector<Leaf>& leaves, size_t begin, size_t end, size_t position,
                    const std::string& folded) {
    const Leaf& first = leaves[begin];
    size_t shortest = first.length;
    for (size_t i = begin + 1; i < end; ++i)
        shortest = std::min<size_t>(shortest, leaves[i].length);
    if (position >= shortest)
        return position;
    size_t shared;
    if (position < 16) {
        uint64_t differ0 = 0, differ1 = 0;
        for (size_t i = begin + 1; i < end; ++i) {
            differ0 |= leaves[i].head0 ^ first.head0;
            differ1 |= leaves[i].head1 ^ first.head1;
        }
        shared = differ0 != 0   ? size_t(std::countl_zero(differ0)) / 8
                 : differ1 != 0 ? 8 + size_t(std::countl_zero(differ1)) / 8
                                : 16;
    } else {
        shared = shortest;
        const char* base = folded.data();
        for (size_t i = begin + 1; i < end && shared > position; ++i) {
            const char* a = base + first.start;
            const char* b = base + leaves[i].start;
            size_t at = position;
            while (at < shared && a[at] == b[at])
                ++at;
            shared = at;
        }
    }
    return std::max(position, std::min(shared, shortest));
}

void SortLeaves(std::vector<Leaf>& leaves, const LeafOrder& order, const std::string& original,
                const std::string& folded) {
    struct Bucket {
        size_t begin, end;
        size_t position;
    };
    // 0 for a leaf that ends before the position, else its folded byte + 1.
    const auto symbol = [&folded](const Leaf& leaf, size_t position) -> unsigned {
        if (position >= leaf.length)
            return 0;
        if (position < 16)
            return HeadByte(leaf, int(position)) + 1;
        return unsigned(static_cast<unsigned char>(folded[leaf.start + position])) + 1;
    };
    const auto originalOf = [&original](const Leaf& leaf) {
        return std::string_view(original.data() + leaf.start, leaf.length);
    };
    std::vector<Leaf> scratch(leaves.size());
    std::vector<Bucket> pending{{0, leaves.size(), 0}};
    while (!pending.empty()) {
        const Bucket bucket = pending.back();
        pending.pop_back();
        const auto first = leaves.begin() + std::ptrdiff_t(bucket.begin);
        const auto last = leaves.begin() + std::ptrdiff_t(bucket.end);
        if (bucket.end - bucket.begin < 48) {
            std::sort(first, last, order);
            continue;
        }
        // Positions every leaf of the bucket shares are skipped in one pass:
        // through the cached heads, or by comparing with the first leaf.
        if (const size_t shared = SharedPrefix(leaves, bucket.begin, bucket.end, bucket.position, folded);
            shared > bucket.position) {
            pending.push_back({bucket.begin, bucket.end, shared});
            continue;
        }
        size_t counts[257] = {};
        for (size_t i = bucket.begin; i < bucket.end; ++i)
            ++counts[symbol(leaves[i], bucket.position)];
        size_t starts[257];
        size_t at = bucket.begin;
        for (int b = 0; b < 257; ++b) {
            starts[b] = at;
            at += counts[b];
        }
        if (counts[symbol(leaves[bucket.begin], bucket.position)] != bucket.end - bucket.begin) {
            size_t offsets[257];
            std::copy(std::begin(starts), std::end(starts), offsets);
            for (size_t i = bucket.begin; i < bucket.end; ++i)
                scratch[offsets[symbol(leaves[i], bucket.position)]++] = leaves[i];
            std::copy(scratch.begin() + std::ptrdiff_t(bucket.begin),
                      scratch.begin() + std::ptrdiff_t(bucket.end), first);
        }
        // The leaves that end here have equal folded forms: only their case
        // order is left, and copies of one text need none.
        if (counts[0] > 1) {
            const auto ended = leaves.begin() + std::ptrdiff_t(starts[0]);
            const auto endedLast = ended + std::ptrdiff_t(counts[0]);
            const std::string_view text = originalOf(*ended);
            if (!std::all_of(ended, endedLast, [&](const Leaf& leaf) { return originalOf(leaf) == text; }))
                std::sort(ended, endedLast, order);
        }
        for (int b = 1; b < 257; ++b)
            if (counts[b] > 1)
                pending.push_back({starts[b], starts[b] + counts[b], bucket.position + 1});
    }
}

constexpr size_t kPieceSize = 64 * 1024;

std::string SigningKey() {
    std::string key;
    {
        std::lock_guard lock(keyLock);
        key = fileSigningKey;
    }
    if (key.empty())
        throw Core::CryptographicException("The file-signing key is not set.");
    return key;
}

// UTF-8 text as ASCII bytes: every character outside ASCII becomes "?" (two
// for a character beyond the basic plane, which is two UTF-16 units), every
// byte that is not UTF-8 one "?".
void AppendAscii(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // A run of ASCII goes over whole.
            size_t end = i + 1;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
                ++end;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        size_t length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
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

std::string ToAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendAscii(out, text);
    return out;
}

}  // namespace

std::string LocalStoreService::DefaultFileName(Category category) {
    switch (category) {
        case Category::User:
            return "localUserDataStore.json";
        case Category::PermanentProgression:
            return "localPermanentProgressionStore.json";
        case Category::EventProgression:
            return "localEventProgressionStore.json";
    }
    return "";
}

void LocalStoreService::SetFileSigningKey(std::string key) {
    std::lock_guard lock(keyLock);
    fileSigningKey = std::move(key);
}

void LocalStoreService::ActivateCategory(Category category, const std::optional<std::string>& fileName,
                                         const std::optional<std::string>& dataFolder) {
    const std::string name = fileName && !fileName->empty() ? *fileName : DefaultFileName(category);
    const std::string folder =
        dataFolder && !dataFolder->empty() ? *dataFolder : Engine::Application::persistentDataPath();
    const std::string path = (std::filesystem::path(folder) / name).string();
    _fullPathByCategory[category] = path;
    // A write cut short by the app being killed leaves its temporary file.
    try {
        Engine::Files::RemoveStaleTemporaries(path);
    } catch (const std::exception& e) {
        LogWarning(std::string("LocalStoreService: could not remove stale temporary files: ") + e.what());
    }
}

bool LocalStoreService::isLocalFileAvailable(Category category) const {
    const auto path = GetLocalFileFullPath(category);
    return path && Engine::Files::Exists(*path);
}

std::optional<std::string> LocalStoreService::GetLocalFileFullPath(Category category) const {
    const auto found = _fullPathByCategory.find(category);
    if (found == _fullPathByCategory.end())
        return std::nullopt;
    return found->second;
}

// --- signature ---------------------------------------------------------------------

namespace {

// Walks a subtree's leaves: emit(key or null, value text) for every string,
// number and boolean; the identity tags are left out with everything under them.
template <class Emit>
void CollectLeaves(const std::string* key, const Engine::Json& node, int depth, Emit& emit) {
    if (depth > Engine::kMaxJsonDepth)
        throw Engine::JsonException("A signed document nested deeper than " +
                                    std::to_string(Engine::kMaxJsonDepth) + " levels");
    char number[32];
    switch (node.type()) {
        case Engine::Json::value_t::object:
            for (const auto& [entryKey, value] : node.items()) {
                if (!entryKey.empty() && entryKey[0] == '~' &&
                    (entryKey == JSONParser::kType || entryKey == JSONParser::kGuid ||
                     entryKey == JSONParser::kRefGuid))
                    continue;
                CollectLeaves(&entryKey, value, depth + 1, emit);
            }
            return;
        case Engine::Json::value_t::array:
            for (const auto& element : node)
                CollectLeaves(key, element, depth + 1, emit);
            return;
        case Engine::Json::value_t::string:
            emit(key, std::string_view(node.get_ref<const std::string&>()));
            return;
        case Engine::Json::value_t::number_integer: {
            const auto end = std::to_chars(number, number + sizeof number, node.get<int64_t>()).ptr;
            emit(key, std::string_view(number, size_t(end - number)));
            return;
        }
        case Engine::Json::value_t::number_unsigned: {
            const auto end = std::to_chars(number, number + sizeof number, node.get<uint64_t>()).ptr;
            emit(key, std::string_view(number, size_t(end - number)));
            return;
        }
        case Engine::Json::value_t::number_float:
            emit(key, Engine::FormatArg(node.get<double>()).ToString());
            return;
        case Engine::Json::value_t::boolean:
            emit(key, std::string_view(node.get<bool>() ? "True" : "False"));
            return;
        default:
            return;
    }
}

}  // namespace

void LocalStoreService::StringifyJsonValues(const std::optional<std::string>& key, const Engine::Json& node,
                                            std::vector<std::string>& list) {
    auto emit = [&list](const std::string* leafKey, std::string_view value) {
        list.push_back(leafKey ? *leafKey + "=" + std::string(value) : std::string(value));
    };
    CollectLeaves(key ? &*key : nullptr, node, 1, emit);
}

std::string LocalStoreService::GenerateUserHash(const Engine::Json& node) {
    // Every leaf goes into one buffer, and its folded form into another at the
    // same place, so a large save signs without a string per leaf. A leaf equal
    // to the one before it (lists often repeat a value) only counts a copy.
    std::string leaves, folded;
    std::vector<Leaf> spans;
    bool ascii = true;
    const std::string* lastKey = nullptr;
    std::string_view lastValue;
    auto emit = [&](const std::string* key, std::string_view value) {
        if (!spans.empty() && key == lastKey && value == lastValue) {
            ++spans.back().copies;
            return;
        }
        const size_t start = leaves.size();
        const size_t keyLength = key ? key->size() + 1 : 0;
        const size_t length = keyLength + value.size();
        if (start + length > leaves.capacity()) {
            const size_t room = std::max<size_t>(2 * leaves.capacity(), start + length + 4096);
            leaves.reserve(room);
            folded.reserve(room);
        }
        leaves.resize(start + length);
        folded.resize(start + length);
        char* out = leaves.data() + start;
        char* low = folded.data() + start;
        unsigned char high = 0;
        // The first sixteen folded bytes go into the two head words as they are
        // written (reading them back at once would stall on the fresh stores).
        uint64_t head[2] = {0, 0};
        size_t at = 0;
        const auto put = [&](const char* from, size_t count) {
            for (size_t i = 0; i < count; ++i, ++at) {
                const char c = from[i];
                const char f = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                *out++ = c;
                *low++ = f;
                high |= static_cast<unsigned char>(c);
                if (at < 16)
                    head[at / 8] |= uint64_t(static_cast<unsigned char>(f)) << (56 - 8 * (at % 8));
            }
        };
        if (key) {
            put(key->data(), key->size());
            put("=", 1);
        }
        put(value.data(), value.size());
        ascii &= high < 0x80;
        spans.push_back({head[0], head[1], uint32_t(start), uint32_t(length), 1});
        lastKey = key;
        lastValue = std::string_view(leaves.data() + start + keyLength, value.size());
    };
    CollectLeaves(nullptr, node, 1, emit);
    if (leaves.size() > UINT32_MAX)
        throw Engine::JsonException("A signed document too large to sign");
    SortLeaves(spans, LeafOrder{&leaves, &folded}, leaves, folded);
    // The sorted text goes to the MAC in pieces, never joined whole.
    Core::HmacSha1Stream mac(Core::Crypto::AsBytes(SigningKey()));
    std::string piece;
    piece.reserve(kPieceSize + 4096);
    for (const Leaf& leaf : spans) {
        const std::string_view text(leaves.data() + leaf.start, leaf.length);
        for (uint32_t copy = 0; copy < leaf.copies; ++copy) {
            if (ascii)
                piece += text;
            else
                AppendAscii(piece, text);
            piece += '|';
            if (piece.size() >= kPieceSize) {
                mac.Update(Core::Crypto::AsBytes(piece));
                piece.clear();
            }
        }
    }
    mac.Update(Core::Crypto::AsBytes(piece));
    return Core::Base64::Encode(mac.Final());
}

std::string LocalStoreService::ComputeHash(const std::string& text) {
    return ComputeHashOfAscii(ToAscii(text));
}

std::string LocalStoreService::ComputeHashOfAscii(const std::string& text) {
    const std::string key = SigningKey();
    return Core::Base64::Encode(
        Core::Crypto::HmacSha1(Core::Crypto::AsBytes(key), Core::Crypto::AsBytes(text)));
}

// --- load --------------------------------------------------------------------------

void LocalStoreService::Load(LoadCompletion completion) {
    Engine::Json document = LoadJSON();
    LoadGSObjectData result = LoadGSObject(document);
    if (completion)
        completion(result.GSSelectionType, result.LoadMethod, result.GSObject, result.GSError);
}

Engine::Json LocalStoreService::LoadJSON() const {
    Engine::Json combined = Engine::Json::object();
    for (Category category : kAllCategories) {
        const std::string name = CategoryName(category);
        const auto path = GetLocalFileFullPath(category);
        if (!path) {
            LogError("LocalStoreService.Load: path for category[" + name +
                     "] is not registered. Did you registered it using SetStorage?");
            continue;
        }
        try {
            if (!Engine::Files::Exists(*path)) {
                LogWarning("No local save found for " + name + " at " + *path);
                continue;
            }
            std::optional<std::string> text = Engine::Files::ReadAll(*path);
            if (!text)
                throw Engine::FileError("Could not read the file \"" + *path + "\"");
            combined[*RootNodeName(category)] = Engine::ParseJson(*text);
        } catch (const std::exception& e) {
            LogError("LocalStoreService.Load: could not load from local storage for type " +
                     Engine::DemangledName(typeid(e)) + " [" + name + "]:\n" + FullText(e));
        }
    }
    return combined;
}

// The document is the reader's own: each category's texts move into its records.
LocalStoreService::LoadGSObjectData LocalStoreService::LoadGSObject(Engine::Json& document) const {
    auto root = std::make_shared<Moorfield::GenericStore::GSObject>();
    GSErrorOpt error;
    if (document.empty()) {
        return {GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, root,
                GSError(GSErrorType::LoadFailed, "Empty/missing local save files")};
    }
    for (Category category : kAllCategories) {
        const std::string name = CategoryName(category);
        const std::string node = *RootNodeName(category);
        try {
            Engine::Json& file = document.at(node);
            Engine::Json& entry = file.at(node);
            const std::string& signature = file.at("signature").get_ref<const std::string&>();
            if (GenerateUserHash(entry) != signature) {
                LogError("LocalStoreService.Load: loaded data for [" + name +
                         "] does not match the expected hashed signature.");
                error = GSError(GSErrorType::SaveTampered,
                                "Local file for [" + name + "] has been tampered with.");
                continue;
            }
            if (entry.is_null()) {
                LogError("LocalStoreService.Load: could not extract data subset [" + node +
                         "] from loaded local data.");
                error = GSError(GSErrorType::LoadFailed, "Failed to extract data subset [" + node +
                                                             "] from local file for [" + name + "].");
                continue;
            }
            JSONParser parser;
            parser.SetSaveConverters(_saveConverters);
            GSObjectPtr record = parser.RootDeserialize(std::move(entry));
            if (!record) {
                LogError("LocalStoreService.Load: could not deserialize data [" + node + "].");
                error = GSError(GSErrorType::LoadFailed, "Failed to deserialize data [" + node + "].");
                continue;
            }
            record->Clean();
            root->data().Set(node, PropertyValue(record));
        } catch (const std::exception& e) {
            LogError("LocalStoreService.Load: could not load from local storage for [" + name + "]:\n" +
                     FullText(e));
            error = GSError(GSErrorType::LoadFailed,
                            "Could not load from local storage for [" + name + "]: " + e.what());
        }
    }
    return {GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, root, error};
}

// --- save --------------------------------------------------------------------------

void LocalStoreService::Save(Category category, const std::string& data, SaveCompletion completion) {
    GSErrorOpt error = SaveCategory(category, data);
    if (completion)
        completion(error);
}

GSErrorOpt LocalStoreService::SaveCategory(Category category, const std::string& data) const {
    if (BaseGameController* controller = BaseGameController::instance()) {
        if (controller->settings() != nullptr && controller->settings()->blockSaving)
            return std::nullopt;
    }
    const std::string name = CategoryName(category);
    const auto path = GetLocalFileFullPath(category);
    const auto node = RootNodeName(category);
    if (!path || !node) {
        LogError("LocalStoreService.Save: path for category[" + name +
                 "] is not registered. Did you registered it using SetStorage?");
        return GSError(GSErrorType::SaveFailed, "Failed to get file name for [" + name + "].");
    }
    try {
        const Engine::Json root = Engine::ParseJson(data);
        const Engine::Json* entry = root.is_object() && root.contains(*node) ? &root.at(*node) : nullptr;
        if (entry == nullptr) {
            LogError("LocalStoreService.Save: can not find data for category[" + name + "]. Abort.");
            return GSError(GSErrorType::SaveFailed, "Failed to get data for [" + name + "].");
        }
        if (entry->is_null()) {
            LogError("LocalStoreService.Save: can not extract data subset using key[" + *node + "]. Abort.");
            return GSError(GSErrorType::SaveFailed,
                           "Failed to extract data subset using key [" + *node + "].");
        }
        Engine::Json file = Engine::Json::object();
        file[*node] = *entry;
        file["signature"] = GenerateUserHash(*entry);
        Engine::Files::WriteAtomic(*path, WriteSaveJson(file));
        return std::nullopt;
    } catch (const std::exception& e) {
        LogError("LocalStoreService.Save: unexpected exception occured:\n" + FullText(e));
        return GSError(GSErrorType::SaveFailed, e.what());
    }
}

}  // namespace Moorfield::GenericStore
