/*
 * Opens asset bundles, builds their assets on request and keeps bundle files in a cache folder
 * keyed by hash. Loading unpacks the zip bytes into entries, reads the JSON index from one of
 * them, checks each listed asset and then fills the tables by path, file name and stem that
 * lookups use. Building an asset may queue references to other assets in a thread-local context;
 * they are resolved after the asset is stored in loaded_, so assets that name each other find one
 * another. The cache checks a bundle's bytes against their hash when storing and again when
 * loading, then hands them to the same in-memory loader.
 */
#include "engine/Bundles.h"

#include <libdeflate.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Inflate.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace Engine {

namespace {

// A reference that a field reader met but did not resolve: what it names, and the callback that
// receives the loaded asset. Fill passes null to the callback when the asset cannot be had.
struct PendingAssetReference {
    std::string path;
    // Empty, or the owning bundle's own name, means the same bundle; Fill resolves no other.
    std::string bundle;
    std::function<void(std::shared_ptr<Asset>)> assign;
};

// The data asset being read on this thread: the fills its fields queued.
struct AssetReadContext {
    // Kept in the order the fields queued them. The marks given out by PendingAssetReadCount are
    // positions in this list, so it is only appended to or cut from its end while a read runs.
    std::vector<PendingAssetReference> pending;
};
// Null whenever no read is open on this thread, and QueueAssetReference then drops the reference
// with a warning. Being per thread, reads on two threads do not mix their queues.
thread_local AssetReadContext* readingAsset = nullptr;

// Makes a context current for the length of a block. The previous pointer comes back in the
// destructor, so a nested read returns to the outer one, and an exception from a field reader
// cannot leave readingAsset pointing at a dead stack object.
class AssetReadScope {
public:
    explicit AssetReadScope(AssetReadContext& context) : previous_(readingAsset) { readingAsset = &context; }
    ~AssetReadScope() { readingAsset = previous_; }
    AssetReadScope(const AssetReadScope&) = delete;
    AssetReadScope& operator=(const AssetReadScope&) = delete;

private:
    AssetReadContext* previous_;
};

// The result is a view into the argument, so it lives no longer than the path's own characters.
// The tables built in LoadFromMemory depend on this.
std::string_view FileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts the last extension alone: "ui/icon.tar.gz" gives "icon.tar". A name whose only dot comes
// first, such as ".json", is kept whole instead of becoming empty.
std::string_view StemOf(std::string_view path) {
    const std::string_view file = FileNameOf(path);
    const size_t dot = file.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot);
}

// Returns false in every case, so a bool reader can report and leave in one statement. A null
// error pointer means the caller does not want the message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// The archive reader. Bundles are zip archives (written by the packer through
// libzip); reading is ours: the central directory is walked with every offset
// and size checked against the bytes, entries are stored or deflated, and each
// is checked against its CRC. Encrypted entries, other methods and zip64 are
// refused. Doing it here spares libzip's per-entry set-up (its time conversion
// alone reads the time-zone file once per entry).
class ArchiveReader {
public:
    // Holds a view, not a copy: the bytes must stay alive until Read returns.
    explicit ArchiveReader(std::string_view bytes) : bytes_(bytes) {}

    // On false, out may already hold the entries read before the bad one, so the caller has to
    // discard it.
    bool Read(Detail::BundleEntries& out, std::string* error) {
        if (bytes_.empty())
            return true;  // an empty archive: no entries (and so no index)
        size_t eocd = 0;
        if (!FindEndOfDirectory(eocd))
            return Fail(error, "not a bundle archive: no end of central directory");
        // FindEndOfDirectory accepted this position only with at least 22 bytes after it, so these
        // fixed fields can be read without further checks.
        const uint16_t disk = U16(eocd + 4), cdDisk = U16(eocd + 6);
        const uint16_t onDisk = U16(eocd + 8), count = U16(eocd + 10);
        const uint32_t cdSize = U32(eocd + 12), cdOffset = U32(eocd + 16);
        if (disk != 0 || cdDisk != 0 || onDisk != count)
            return Fail(error, "not a bundle archive: split archives are not read");
        // All bits set in one of these fields is the zip64 mark for a value kept in another
        // record.
        if (count == 0xFFFF || cdOffset == 0xFFFFFFFFu || cdSize == 0xFFFFFFFFu)
            return Fail(error, "not a bundle archive: zip64 is not read");
        // Added in 64 bits, because two 32-bit values could wrap to a small sum and pass. The
        // directory has to end at or before its end record.
        if (uint64_t(cdOffset) + cdSize > eocd)
            return Fail(error, "not a bundle archive: central directory out of bounds");
        if (count > AssetBundle::kMaxEntries)
            return Fail(error, "bundle archive has too many entries");

        // One decompressor serves all the entries of the archive, so its allocation is paid for
        // once.
        Inflater stream;
        if (!stream.decompressor)
            return Fail(error, "cannot inflate bundle entries");

        size_t at = cdOffset;
        const size_t cdEnd = size_t(cdOffset) + cdSize;
        // Sum of the unpacked sizes that the directory declares, in 64 bits so that it cannot wrap
        // below the limit.
        uint64_t total = 0;
        std::map<uint64_t, uint64_t> spans;  // start of each entry's bytes -> end
        for (uint32_t i = 0; i < count; ++i) {
            // A directory record has 46 fixed bytes before its name. The length test has to stand
            // first, since U32 does not check its position.
            if (at + 46 > cdEnd || U32(at) != 0x02014b50)
                return Fail(error, "unreadable bundle entry");
            const uint16_t flags = U16(at + 8), method = U16(at + 10);
            const uint32_t crc = U32(at + 16), compressed = U32(at + 20), size = U32(at + 24);
            const uint16_t nameLength = U16(at + 28), extraLength = U16(at + 30),
                           commentLength = U16(at + 32);
            const uint32_t localOffset = U32(at + 42);
            // The three lengths are 16-bit, so they add at most 196605 bytes and the sum stays far
            // from overflow. The name is cut out only after this end is known to lie inside the
            // directory.
            const size_t next = at + 46 + size_t(nameLength) + extraLength + commentLength;
            if (next > cdEnd)
                return Fail(error, "unreadable bundle entry");
            std::string name(bytes_.substr(at + 46, nameLength));
            // Advanced before the folder test, because its continue would otherwise read the same
            // record again.
            at = next;
            // Folder records are passed over ahead of the other checks, so they take no span and
            // add nothing to the total.
            if (!name.empty() && name.back() == '/')
                continue;  // a folder
            if (flags & 0x1)
                return Fail(error, "encrypted bundle entry: " + name);
            if (method != 0 && method != 8)
                return Fail(error, "bundle entry with an unknown compression: " + name);
            // Tested before anything is unpacked, since Inflate allocates the declared size up
            // front. The content must later come out at exactly that size, so these limits bound
            // the real memory as well.
            if (size > AssetBundle::kMaxEntryBytes || compressed > AssetBundle::kMaxEntryBytes ||
                total + size > AssetBundle::kMaxTotalBytes)
                return Fail(error, "bundle entry too large: " + name);
            total += size;
            // The data follows the entry's local header, whose name and extra
            // lengths may differ from the directory's.
            if (uint64_t(localOffset) + 30 > cdOffset || U32(localOffset) != 0x04034b50)
                return Fail(error, "unreadable bundle entry: " + name);
            // The local header has 30 fixed bytes, with the name length at 26 and the extra length
            // at 28. With a header at 100, an 8-byte name and no extra field, the data starts at
            // 138; 50 compressed bytes then end at 188, which must not pass the start of the
            // directory.
            const uint64_t data = uint64_t(localOffset) + 30 + U16(localOffset + 26) + U16(localOffset + 28);
            if (data + compressed > cdOffset)
                return Fail(error, "unreadable bundle entry: " + name);
            // Each entry owns its bytes: a directory that names one payload
            // several times would inflate it once per name.
            if (!Claim(spans, localOffset, data + compressed))
                return Fail(error, "bundle entries overlap: " + name);
            const std::string_view raw = bytes_.substr(size_t(data), compressed);
            std::string content;
            // A stored entry is copied as it is, so its two sizes must agree. A deflated one has
            // its size checked inside Inflate.
            if (method == 0) {
                if (compressed != size)
                    return Fail(error, "unreadable bundle entry: " + name);
                content.assign(raw);
            } else if (!Inflate(stream, raw, size, content)) {
                return Fail(error, "unreadable bundle entry: " + name);
            }
            // The CRC covers the unpacked bytes, so it also catches data that inflates to the
            // right length with the wrong content.
            if (libdeflate_crc32(0, content.data(), content.size()) != crc)
                return Fail(error, "bundle entry fails its check: " + name);
            // Refusing a second entry of the same name keeps the index and its assets unambiguous.
            // The name may have been moved from by now, so the message cannot quote it.
            if (!out.emplace(std::move(name), std::move(content)).second)
                return Fail(error, "bundle entry twice");
        }
        return true;
    }

private:
    // Takes [start, end) for one entry; false when it overlaps one taken before.
    static bool Claim(std::map<uint64_t, uint64_t>& spans, uint64_t start, uint64_t end) {
        // The spans taken so far are disjoint and sorted, so looking at the two neighbours is
        // enough. With [100, 200) taken, [50, 120) fails on the one after it and [150, 180) on the
        // one before it, while [200, 260) is accepted because spans may touch.
        auto after = spans.lower_bound(start);
        if (after != spans.end() && after->first < end)
            return false;
        if (after != spans.begin() && std::prev(after)->second > start)
            return false;
        spans.emplace(start, end);
        return true;
    }

    // Puts the value together byte by byte, lowest first as zip stores it, so neither alignment
    // nor the machine's byte order matters. The uint8_t casts stop a char of 0x80 or more from
    // spreading its sign bit. Nothing is bounds-checked here: callers test the range first.
    uint16_t U16(size_t at) const {
        return uint16_t(uint8_t(bytes_[at]) | uint16_t(uint8_t(bytes_[at + 1])) << 8);
    }
    uint32_t U32(size_t at) const { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }

    // The end-of-central-directory record: the last one whose comment ends the bytes.
    bool FindEndOfDirectory(size_t& found) const {
        // 22 is the size of the record without a comment. Anything shorter would make the
        // subtractions below wrap.
        if (bytes_.size() < 22)
            return false;
        // The comment's length is a 16-bit field, so the record can start at most 65557 bytes
        // before the end. For 100000 bytes the search stops at 34443.
        const size_t lowest = bytes_.size() > 22 + 0xFFFF ? bytes_.size() - 22 - 0xFFFF : 0;
        // The loop has no condition because the position is unsigned: it is compared with the
        // lowest one before each decrement, so it cannot step below zero.
        for (size_t at = bytes_.size() - 22;; --at) {
            // The signature may also turn up inside a comment or in data, so a match counts only
            // when its comment length reaches exactly to the last byte.
            if (U32(at) == 0x06054b50 && at + 22 + U16(at + 20) == bytes_.size()) {
                found = at;
                return true;
            }
            if (at == lowest)
                return false;
        }
    }

    // Entries are whole buffers of known size, inflated in one call. Most are
    // records of a few hundred bytes, where setting up an entry's code tables
    // costs more than decoding it: those go through our own inflater
    // (engine/Inflate.h), which sets up only what the entry's codes need.
    // Larger ones go through libdeflate, whose decoding loop is the faster
    // past about a kilobyte. Neither reads a byte outside the entry nor
    // writes one past the size given.
    static constexpr uint32_t kSmallEntryBytes = 1024;
    // Owns the decompressor and frees it on each way out of Read. Copying is disabled because two
    // copies would free the same pointer. The pointer is null when the allocation failed, which
    // Read tests before its loop.
    struct Inflater {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        Inflater() = default;
        Inflater(const Inflater&) = delete;
        Inflater& operator=(const Inflater&) = delete;
        ~Inflater() { libdeflate_free_decompressor(decompressor); }
    };
    // The path is chosen by the unpacked size: 1024 bytes go to InflateWhole, 1025 to libdeflate.
    // The limits checked in Read are what keeps the resize bounded.
    static bool Inflate(Inflater& inflater, std::string_view raw, uint32_t size, std::string& out) {
        out.resize(size);
        if (size <= kSmallEntryBytes)
            return InflateWhole(raw, out.data(), size);
        size_t read = 0, written = 0;
        const libdeflate_result result = libdeflate_deflate_decompress_ex(
            inflater.decompressor, raw.data(), raw.size(), out.data(), out.size(), &read, &written);
        // When given a place for the written count, libdeflate reports success for short output
        // too, so the count has to be compared. Comparing the bytes read refuses an entry with
        // data left over after its deflate stream.
        return result == LIBDEFLATE_SUCCESS && written == size && read == raw.size();
    }

    std::string_view bytes_;
};

bool ReadArchive(std::string_view bytes, Detail::BundleEntries& out, std::string* error) {
    return ArchiveReader(bytes).Read(out, error);
}

std::once_flag builtInOnce;

}  // namespace

// Gives a sprite whose rectangle lies inside the texture, whatever rectangle was asked for;
// without a texture there is no sprite. Size and rectangle are published through the metadata.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot) {
    if (!texture)
        return nullptr;
    const float w = float(texture->width()), h = float(texture->height());
    // The finite test comes first because std::clamp hands a NaN straight through. The origin is
    // clamped by itself: x -10 with width 50 becomes 0 and 50, not 0 and 40.
    const float x = std::clamp(std::isfinite(rect.x) ? rect.x : 0.0f, 0.0f, w);
    const float y = std::clamp(std::isfinite(rect.y) ? rect.y : 0.0f, 0.0f, h);
    // Limited to what is left beyond the clamped origin, so x and y must be settled first. In a
    // texture 100 wide, x 80 and width 50 give a width of 20; a negative width gives 0.
    const float pw = std::clamp(std::isfinite(rect.width) ? rect.width : 0.0f, 0.0f, w - x);
    const float ph = std::clamp(std::isfinite(rect.height) ? rect.height : 0.0f, 0.0f, h - y);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->pivot_ = pivot;
    sprite->metadata["width"] = pw;
    sprite->metadata["height"] = ph;
    sprite->metadata["rect"] = {{"x", x}, {"y", y}, {"width", pw}, {"height", ph}};
    return sprite;
}

// Can be called any number of times and from several threads; the registration runs once.
// LoadFromMemory calls it before it checks types, because the set registered under Asset decides
// what an index may build.
void RegisterBuiltInAssetTypes() {
    std::call_once(builtInOnce, [] {
        Fields::Register<Asset>("Asset", {});
        Fields::Register<TextAsset, Asset>("TextAsset", {Fields::Field("text", &TextAsset::text)});
        Fields::Register<AssetStub, Asset>("AssetStub", {});
        Fields::Register<Sprite, AssetStub>("Sprite", {});
        Fields::Register<AudioClip, AssetStub>("AudioClip", {});
        Fields::Register<Material, AssetStub>("Material", {});
        Fields::Register<Shader, AssetStub>("Shader", {});
        Fields::Register<Mesh, AssetStub>("Mesh", {});
        Fields::Register<Texture2D, AssetStub>("Texture2D", {});
        Fields::Register<AnimationClip, AssetStub>("AnimationClip", {});
        Fields::Register<AnimatorController, AssetStub>("AnimatorController", {});
        // Registered without Asset as a parent: it is a part of the manifest's fields, not
        // something an index can list as an asset.
        Fields::Register<BundleManifestEntry>(
            "BundleManifestEntry", {Fields::Field("name", &BundleManifestEntry::name),
                                    Fields::Field("hash", &BundleManifestEntry::hash),
                                    Fields::Field("dependencies", &BundleManifestEntry::dependencies),
                                    Fields::Field("size", &BundleManifestEntry::size)});
        Fields::Register<AssetBundleManifest, Asset>(
            "AssetBundleManifest", {Fields::Field("version", &AssetBundleManifest::version),
                                    Fields::Field("bundles", &AssetBundleManifest::bundles)});
        Detail::RegisterDocumentTypesOnce();
    });
}

namespace {
std::mutex shadersMutex;
// Callers must hold shadersMutex. The map is allocated once and not deleted, so lookups made while
// static objects are being destroyed still find it. The transparent comparison lets Find search by
// string_view without building a string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& BuiltInShaders() {
    static auto* shaders = new std::map<std::string, std::shared_ptr<Shader>, std::less<>>();
    return *shaders;
}
}  // namespace

// Hands out the shared object that AddBuiltIn made, so two lookups of one name give the same
// shader. An unknown name gives null.
std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
    std::lock_guard lock(shadersMutex);
    auto it = BuiltInShaders().find(shaderName);
    return it == BuiltInShaders().end() ? nullptr : it->second;
}

// Adding a name again keeps the existing shader, so pointers already handed out by Find stay the
// ones in the map.
void Shader::AddBuiltIn(const std::string& shaderName) {
    std::lock_guard lock(shadersMutex);
    auto& slot = BuiltInShaders()[shaderName];
    if (!slot) {
        slot = std::make_shared<Shader>();
        slot->name = shaderName;
    }
}

// MD5 of the bytes as 32 lower-case hex digits, the form IsValidBundleHash accepts. Cache file
// names and comparisons use this text, so its case and length matter.
std::string BundleHash(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

namespace {

// What a bundle's index says, read one of two ways.
struct IndexContent {
    std::string name;
    // Empty when the index has no usable whole number there; LoadFromMemory then goes on with 0.
    std::optional<int64_t> version;
    std::vector<std::string> dependencies;
    // Tells an empty "assets" array, which makes a valid bundle without assets, from a missing or
    // wrongly typed one, which fails the load.
    bool listsAssets = false;
    // Path and type of each asset entry; either empty when the entry lacks it.
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> assets;
};

// Straight from the text, as the document would give it. False (and nothing
// trusted) where the reader gives up, or a key repeats, which the document
// read settles its own way.
bool ReadIndexText(std::string_view text, IndexContent& out) {
    // The reader reports text it will not handle by throwing GiveUp, caught below and turned into
    // false. By then out may be partly filled, so the caller must reset it before trying the
    // document read.
    try {
        JsonReader reader(text);
        if (reader.Peek() != JsonReader::Kind::Object)
            return false;
        reader.EnterObject();
        std::string_view key;
        bool seen[4] = {};
        while (reader.NextMember(key)) {
            // Gives each known key a number, which also indexes seen. Unknown keys are skipped, so
            // an index may carry more members.
            const int which = key == "name"           ? 0
                              : key == "version"      ? 1
                              : key == "dependencies" ? 2
                              : key == "assets"       ? 3
                                                      : -1;
            if (which < 0) {
                reader.Skip();
                continue;
            }
            if (seen[which])
                return false;
            seen[which] = true;
            const JsonReader::Kind kind = reader.Peek();
            if (which == 0) {
                if (kind == JsonReader::Kind::String)
                    out.name = reader.ReadString();
                else
                    reader.Skip();
            } else if (which == 1) {
                // ReadNumber consumes the value whether or not it is kept. One above the int64_t
                // range, such as 9223372036854775808, leaves the version empty instead of wrapping
                // to a negative number.
                if (kind == JsonReader::Kind::Natural) {
                    const JsonReader::Number number = reader.ReadNumber();
                    if (number.type == JsonReader::Number::Type::Unsigned &&
                        number.unsignedValue <= uint64_t(std::numeric_limits<int64_t>::max()))
                        out.version = int64_t(number.unsignedValue);
                    else if (number.type == JsonReader::Number::Type::Integer)
                        out.version = number.integerValue;
                } else {
                    reader.Skip();
                }
            } else if (kind != JsonReader::Kind::Array) {
                // A "dependencies" or "assets" member that is not an array counts as missing; for
                // "assets" that leaves listsAssets false.
                reader.Skip();
            } else if (which == 2) {
                reader.EnterArray();
                while (reader.NextElement()) {
                    if (reader.Peek() == JsonReader::Kind::String)
                        out.dependencies.emplace_back(reader.ReadString());
                    else
                        reader.Skip();
                }
            } else {
                out.listsAssets = true;
                reader.EnterArray();
                out.assets.reserve(reader.CountElements());
                while (reader.NextElement()) {
                    // The slot is added before the element is looked at. An element that is not an
                    // object thus stays as an entry without path and type, and LoadFromMemory
                    // refuses the bundle instead of quietly losing an asset.
                    auto& entry = out.assets.emplace_back();
                    if (reader.Peek() != JsonReader::Kind::Object) {
                        reader.Skip();
                        continue;
                    }
                    reader.EnterObject();
                    std::string_view member;
                    bool seenPath = false, seenType = false;
                    while (reader.NextMember(member)) {
                        const bool path = member == "path";
                        if (!path && member != "type") {
                            reader.Skip();
                            continue;
                        }
                        bool& seenIt = path ? seenPath : seenType;
                        if (seenIt)
                            return false;
                        // Marked before the value's kind is known, so a "path" that is not a
                        // string still counts as seen, and a second one sends the whole index to
                        // the document read.
                        seenIt = true;
                        if (reader.Peek() == JsonReader::Kind::String)
                            (path ? entry.first : entry.second) = std::string(reader.ReadString());
                        else
                            reader.Skip();
                    }
                }
            }
        }
        reader.Finish();
        return true;
    } catch (const JsonReader::GiveUp&) {
        return false;
    }
}

// The fallback for text that ReadIndexText gave up on. It parses the whole document, and it is the
// one of the two that reports an error, so malformed JSON gets its message here.
bool ReadIndexDocument(const std::string& text, IndexContent& out, std::string* error) {
    std::string parseError;
    auto index = TryParseJson(text, &parseError);
    if (!index || !index->is_object())
        return Fail(error, "bundle index is not a JSON object: " + parseError);
    // A missing name is not an error: the bundle simply has an empty one.
    out.name = JsonString(*index, "name").value_or("");
    out.version = JsonNatural(*index, "version");
    if (const Json* deps = JsonArray(*index, "dependencies"))
        for (const auto& d : *deps)
            if (d.is_string())
                out.dependencies.push_back(d.get<std::string>());
    if (const Json* assets = JsonArray(*index, "assets")) {
        out.listsAssets = true;
        for (const auto& a : *assets)
            out.assets.emplace_back(JsonString(JsonMember(a, "path")), JsonString(JsonMember(a, "type")));
    }
    return true;
}

}  // namespace

// Turns archive bytes into a ready bundle, or returns null with the reason in error. The entries
// are unpacked into strings of their own, so the bytes may go away once this returns. No asset is
// built here; that waits for LoadAsset.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string* error) {
    RegisterBuiltInAssetTypes();
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    if (!ReadArchive(bytes, bundle->entries_, error))
        return nullptr;
    auto indexIt = bundle->entries_.find(kIndexName);
    if (indexIt == bundle->entries_.end()) {
        Fail(error, "bundle has no index");
        return nullptr;
    }
    IndexContent index;
    if (!ReadIndexText(indexIt->second, index)) {
        // The text read may have stored some members before it gave up. Without this reset the
        // document read would append its dependencies and assets to them.
        index = IndexContent();
        if (!ReadIndexDocument(indexIt->second, index, error))
            return nullptr;
    }
    bundle->name_ = std::move(index.name);
    bundle->version_ = static_cast<int>(index.version.value_or(0));
    if (bundle->version_ != kFormatVersion) {
        Fail(error, "bundle format version " + std::to_string(bundle->version_) + " is not supported");
        return nullptr;
    }
    bundle->dependencies_ = std::move(index.dependencies);
    if (!index.listsAssets) {
        Fail(error, "bundle index lists no assets");
        return nullptr;
    }
    auto& assets = index.assets;
    bundle->index_.reserve(assets.size());
    bundle->raw_.reserve(assets.size());
    // Checks each listed asset, and one bad entry refuses the whole bundle. Archive entries that
    // the index does not list are no error; they can be reached through RawEntry but not as
    // assets.
    for (auto& [path, type] : assets) {
        if (!path || !type || path->empty() || *path == kIndexName) {
            Fail(error, "bundle index entry without path or type");
            return nullptr;
        }
        const auto raw = bundle->entries_.find(*path);
        if (raw == bundle->entries_.end()) {
            Fail(error, "bundle index names a missing asset: " + *path);
            return nullptr;
        }
        // The type name comes from the file, so it must be a registered type under Asset before
        // Build may create it. BundleManifestEntry, for example, is registered but has no Asset
        // base.
        if (!Fields::IsSubclassOf(*type, "Asset")) {
            Fail(error, "bundle asset " + *path + " has a type that no bundle may build: " + *type);
            return nullptr;
        }
        // Done last in the round, because the lookup and the messages above still need the path
        // that is moved out here.
        bundle->index_.push_back({std::move(*path), std::move(*type)});
        // Points at the string held in entries_ and sits at the same position as the entry in
        // index_. Build relies on both, which is why Unload clears raw_ together with entries_.
        bundle->raw_.push_back(&raw->second);
    }
    // Keyed once the index is complete, so the viewed paths stay where they are.
    bundle->byPath_.reserve(bundle->index_.size());
    bundle->byFile_.reserve(bundle->index_.size());
    bundle->byStem_.reserve(bundle->index_.size());
    for (size_t at = 0; at < bundle->index_.size(); ++at) {
        const std::string_view path = bundle->index_[at].path;
        // emplace keeps an existing key, so the first entry in index order wins. With "a/icon.png"
        // at 0 and "b/icon.png" at 1, both "icon.png" and "icon" lead to 0, and the second asset
        // needs its full path.
        bundle->byPath_.emplace(path, at);
        bundle->byFile_.emplace(FileNameOf(path), at);
        bundle->byStem_.emplace(StemOf(path), at);
    }
    return bundle;
}

// The file's buffer ends with this call, which works because the bundle keeps unpacked copies and
// no view of it.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    auto bytes = Files::ReadAll(path);
    if (!bytes) {
        Fail(error, "cannot read " + path);
        return nullptr;
    }
    return LoadFromMemory(*bytes, error);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : index_)
        names.push_back(e.path);
    return names;
}

// ASCII only, as std::tolower is in the "C" locale the game runs in.
namespace {
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

namespace {
// Eight bytes with their ASCII capitals lower-cased, all at once: a byte gets
// 0x20 added when it is 'A' to 'Z' (no byte of 0x80 or more counts, as none is
// a capital in the "C" locale).
uint64_t LowerEight(const char* p) {
    uint64_t w;
    // Copied through memcpy because the characters may start at any address.
    std::memcpy(&w, p, sizeof w);
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const uint64_t low = w & ~kHighs;  // each byte below 0x80, so the sums carry into no other
    // The high bit of a byte is set from 'A' on: 0x41 + 0x3F is 0x80, while the byte before it
    // gives 0x7F. The largest sum, 0x7F + 0x3F, is 0xBE and stays within its byte.
    const uint64_t fromA = low + kOnes * (0x80 - 'A');
    // Set for bytes past 'Z': 0x5A + 0x25 is 0x7F, and '[' gives 0x80.
    const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
    // Leaves 0x80 in each byte from 'A' to 'Z' and zero elsewhere. The ~w term drops bytes that
    // had their high bit set from the start, which low had hidden.
    const uint64_t capital = fromA & ~pastZ & ~w & kHighs;
    // 0x80 shifted right by two is 0x20. Capitals have that bit clear, so the OR acts as the
    // addition: 0x41 becomes 0x61.
    return w | (capital >> 2);
}

// A name's bytes from `at` to its end, under eight of them, lower-cased in
// the low bytes of a word: read as the name's last eight bytes when it has
// that many (the bytes before `at` shifted out), else one by one.
uint64_t LowerTail(std::string_view s, size_t at) {
    // Between 1 and 7, since both callers come here only with bytes left over; with none left the
    // shift below would be by 64 bits, which is undefined. For 11 characters and at 8, n is 3:
    // bytes 3 to 10 are read, and a shift by 40 bits leaves the last three.
    const size_t n = s.size() - at;
    if (s.size() >= 8)
        return LowerEight(s.data() + s.size() - 8) >> (8 * (8 - n));
    uint64_t w = 0;
    // Reached only for names under eight characters, where at is 0. Reading a full word here would
    // run past the name.
    for (size_t i = 0; i < n; ++i)
        w |= uint64_t(static_cast<unsigned char>(LowerAscii(s[at + i]))) << (8 * i);
    return w;
}
}  // namespace

// Names share long folder prefixes and are asked for by the hundred per
// record, so both work a word at a time.
size_t AssetBundle::NoCaseHash::operator()(std::string_view s) const noexcept {
    // Names that NoCaseEqual calls equal must hash alike, so both fold case through the same two
    // helpers. The length goes in first, since the tail word is padded with zeros and does not
    // tell how many bytes it holds.
    uint64_t h = 1469598103934665603ull ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        h = (h ^ LowerEight(s.data() + i)) * 0x9E3779B97F4A7C15ull;
        // The multiplication pushes differences towards the high bits; this brings them back down,
        // where they affect the low bits of the result.
        h ^= h >> 29;
    }
    // A name of 19 characters takes two whole words and a tail of three bytes; one of 16 has no
    // tail.
    if (i < s.size()) {
        h = (h ^ LowerTail(s, i)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return static_cast<size_t>(h);
}

bool AssetBundle::NoCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    // Settles most differing names at once, and the loop needs it: b is read at the same offsets
    // as a. Equal lengths also give both tails the same number of bytes.
    if (a.size() != b.size())
        return false;
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8)
        if (LowerEight(a.data() + i) != LowerEight(b.data() + i))
            return false;
    return i == a.size() || LowerTail(a, i) == LowerTail(b, i);
}

// Resolves a name as a full path, then as a file name, then as a stem. For "ui/icon.png" the names
// "ui/icon.png", "icon.png" and "icon" work, but "ui/icon" does not. The pointer leads into
// index_, which LoadAsset needs to work out the position.
const BundleIndexEntry* AssetBundle::Find(std::string_view assetName) const {
    if (assetName.empty())
        return nullptr;
    if (auto it = byPath_.find(assetName); it != byPath_.end())
        return &index_[it->second];
    // File names and bare names hold no "/", so a name with a folder is a full path or nothing.
    if (assetName.find('/') != std::string_view::npos)
        return nullptr;
    // File names go first, so with "x/data" and "y/data.json" the name "data" means the former,
    // whatever their order in the index.
    for (const auto* table : {&byFile_, &byStem_})
        if (auto it = table->find(assetName); it != table->end())
            return &index_[it->second];
    return nullptr;
}

// Gives the unpacked bytes of any archive entry, the index included, by path and not by file name
// or stem. The pointer is good until Unload, after which this returns null.
const std::string* AssetBundle::RawEntry(std::string_view path) const {
    auto it = entries_.find(path);
    return it == entries_.end() ? nullptr : &it->second;
}

// The type is checked on the one entry that Find picks. If "icon" resolves to an asset of another
// type, the result is null even when a later "icon" would fit.
std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, std::string_view typeName) {
    const BundleIndexEntry* entry = Find(assetName);
    return entry != nullptr ? LoadAsset(*entry, typeName) : nullptr;
}

// Find gives the first entry of a path, so the one built asset per path is
// kept at that entry's position.
std::shared_ptr<Asset> AssetBundle::LoadAsset(const BundleIndexEntry& found, std::string_view typeName) {
    const BundleIndexEntry* entry = &found;
    if (!Fields::IsSubclassOf(entry->type, typeName))
        return nullptr;
    const BundleIndexEntry* const first = index_.data();
    // std::less orders unrelated pointers too, where the plain operators would not give a
    // dependable answer. A copy of an index entry fails this test: the reference has to come from
    // this bundle's own index.
    if (std::less<>()(entry, first) || !std::less<>()(entry, first + index_.size()))
        return nullptr;  // not an entry of this bundle
    const auto position = static_cast<size_t>(entry - first);
    // Sized on the first load, and again on the first load after Unload has cleared it.
    if (loaded_.size() != index_.size())
        loaded_.resize(index_.size());
    // Asked before Build, so an asset already built is still handed out after its archive was
    // unloaded.
    if (loaded_[position] != nullptr)
        return loaded_[position];
    std::vector<Detail::PendingAssetFill> fills;
    std::shared_ptr<Asset> asset = Build(*entry, position, fills);
    if (asset == nullptr)
        return nullptr;  // the queued fills die with the record, unrun
    // Must come before Fill. If this asset names B and B names it back, the lookup then finds it
    // here instead of building a second copy.
    loaded_[position] = asset;
    Fill(std::move(fills));
    return asset;
}

// Creates the asset of one entry without storing it or loading what it names: the references are
// handed back in fills for LoadAsset to run. Returns null when the bytes are gone or cannot be
// read as the type.
std::shared_ptr<Asset> AssetBundle::Build(const BundleIndexEntry& entry, size_t position,
                                          std::vector<Detail::PendingAssetFill>& fills) {
    const std::string* raw = position < raw_.size() ? raw_[position] : nullptr;
    // raw_ is empty after Unload, so each build from then on ends here with a logged error.
    if (raw == nullptr) {
        Log(LogType::Error, "[AssetBundle] " + name_ + ": the archive of " + entry.path + " was unloaded");
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    AssetReadContext context;
    if (entry.type == "TextAsset") {
        auto text = std::make_shared<TextAsset>();
        text->text = *raw;
        asset = text;
    } else {
        // A stub keeps its whole JSON as metadata; records read their fields,
        // straight from the text where it allows, else from its document.
        const bool stub = Fields::IsSubclassOf(entry.type, "AssetStub");
        std::unique_ptr<Record> record;
        bool read = false;
        // Stubs skip the direct read because they need the parsed document itself. For records,
        // read tells whether the text was enough; if not, the document below is read instead.
        if (!stub) {
            AssetReadScope scope(context);
            record = Fields::FromJsonText(entry.type, *raw, read);
        }
        std::optional<Json> json;
        if (!read) {
            std::string parseError;
            json = TryParseJson(*raw, &parseError);
            if (!json || !json->is_object()) {
                Log(LogType::Error,
                    "[AssetBundle] " + name_ + ": " + entry.path + " is not a JSON object: " + parseError);
                return nullptr;
            }
            // The field reader queues its references into context only while this scope is open,
            // so it must cover the FromJson call.
            AssetReadScope scope(context);
            record = stub ? Fields::Create(entry.type) : Fields::FromJson(entry.type, *json);
        }
        // The cast is tried while record still owns the object, so something that is not an Asset
        // is destroyed with record. The release follows only on success; without it both pointers
        // would delete the same object.
        asset.reset(dynamic_cast<Asset*>(record.get()));
        if (asset == nullptr)
            return nullptr;
        record.release();
        if (stub)
            if (auto stubAsset = std::dynamic_pointer_cast<AssetStub>(asset))
                stubAsset->metadata = json ? *json : ParseJson(*raw);
    }
    // The full path from the index, even when the asset was asked for by file name or stem.
    asset->name = entry.path;
    // A weak link, because loaded_ holds the asset strongly: a strong one back would keep the
    // bundle and its assets alive for good.
    asset->owningBundle_ = weak_from_this();
    for (PendingAssetReference& reference : context.pending)
        fills.push_back({std::move(reference.path), std::move(reference.bundle), std::move(reference.assign),
                         entry.path});
    return asset;
}

// Fills run once their asset is kept, so an asset named back finds it loaded
// instead of building it again. An asset they build queues its own fills at
// the end of the same list: a chain of assets that name one another is walked
// in a loop, however long, never by one call per link.
void AssetBundle::Fill(std::vector<Detail::PendingAssetFill> fills) {
    // A call made from inside the loop below only appends. When A names B and B names C, the queue
    // starts with B; loading B adds C behind it, and the same loop takes C next.
    if (filling_ != nullptr) {
        for (auto& fill : fills)
            filling_->push_back(std::move(fill));
        return;
    }
    std::vector<Detail::PendingAssetFill> queue = std::move(fills);
    filling_ = &queue;
    // Clears the member however the loop ends. If an assign or a load threw, filling_ would
    // otherwise keep pointing at the local queue, and the next Fill would append to a dead object.
    struct Done {
        std::vector<Detail::PendingAssetFill>*& filling;
        ~Done() { filling = nullptr; }
    } done{filling_};
    // The size is read again in each round, since loading a target can lengthen the queue.
    for (size_t i = 0; i < queue.size(); ++i) {
        Detail::PendingAssetFill fill = std::move(queue[i]);  // the queue may grow below
        std::shared_ptr<Asset> target;
        if (!fill.bundle.empty() && fill.bundle != name_)
            Log(LogType::Warning, "[AssetBundle] " + name_ + ": " + fill.from + " names " + fill.path +
                                      " of the bundle " + fill.bundle + "; the reference stays empty");
        else if (!(target = LoadAsset(fill.path)))
            Log(LogType::Warning, "[AssetBundle] " + name_ + ": " + fill.from + " names " + fill.path +
                                      ", which the bundle cannot load; the reference stays empty");
        // Called in every case; after either warning the target is null.
        fill.assign(std::move(target));
    }
}

// Applies JSON to an asset that already exists and resolves the references it names through the
// bundle that built it. The returned count is the one from Fields::Overwrite; references filled
// afterwards do not change it.
int AssetBundle::OverwriteAsset(Asset& asset, std::string_view typeName, const Json& object) {
    AssetReadContext context;
    int changed = 0;
    {
        AssetReadScope scope(context);
        changed = Fields::Overwrite(asset, typeName, object);
    }
    if (context.pending.empty())
        return changed;
    // The asset holds its bundle weakly, so this strong pointer keeps the bundle alive until Fill
    // is done.
    const std::shared_ptr<AssetBundle> bundle = asset.owningBundle();
    if (bundle == nullptr) {
        Log(LogType::Warning, "[AssetBundle] " + asset.name +
                                  " names other assets, but the bundle that built it is gone; those "
                                  "references stay empty");
        return changed;
    }
    std::vector<Detail::PendingAssetFill> fills;
    for (PendingAssetReference& reference : context.pending)
        fills.push_back({std::move(reference.path), std::move(reference.bundle), std::move(reference.assign),
                         asset.name});
    bundle->Fill(std::move(fills));
    return changed;
}

// Returns the matching assets in index order and builds those not yet loaded. One that fails to
// build is left out, so the list can be shorter than the number of matching entries.
std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(std::string_view typeName) {
    std::vector<std::shared_ptr<Asset>> out;
    for (const auto& e : index_)
        if (Fields::IsSubclassOf(e.type, typeName))
            if (auto a = LoadAsset(e.path, typeName))
                out.push_back(std::move(a));
    return out;
}

// Returns the named asset, then those in the folder that has its path without the extension: for
// "chars/hero.fbx", everything below "chars/hero/". If the main asset is not of the type asked
// for, it is left out and the others are still returned.
std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAssetWithSubAssets(std::string_view assetName,
                                                                        std::string_view typeName) {
    std::vector<std::shared_ptr<Asset>> out;
    const BundleIndexEntry* main = Find(assetName);
    if (main == nullptr)
        return out;
    const std::string path = main->path;
    if (auto asset = LoadAsset(*main, typeName))
        out.push_back(std::move(asset));
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot counts as an extension only after the last slash. In "v1.2/hero" the dot belongs to
    // the folder, so the prefix is "v1.2/hero/". The closing slash keeps "chars/hero2/idle.anim"
    // out of the list for "chars/hero.fbx".
    const std::string folder =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                 : path.substr(0, dot)) +
        "/";
    // The size test asks for at least one character after the slash; the prefix is compared byte
    // for byte, case included.
    for (const BundleIndexEntry& entry : index_)
        if (entry.path.size() > folder.size() && entry.path.compare(0, folder.size(), folder) == 0)
            if (auto asset = LoadAsset(entry.path, typeName))
                out.push_back(std::move(asset));
    return out;
}

// The load runs to its end on the calling thread, so the request already holds its result when
// returned, with a null asset if the load failed. The two functions below work the same way.
std::shared_ptr<AssetBundle::LoadRequest> AssetBundle::LoadAssetAsync(std::string_view assetName,
                                                                      std::string_view typeName) {
    auto request = std::make_shared<LoadRequest>();
    request->asset = LoadAsset(assetName, typeName);
    return request;
}

std::shared_ptr<AssetBundle::LoadRequest> AssetBundle::LoadAssetAsync(const BundleIndexEntry& entry,
                                                                      std::string_view typeName) {
    auto request = std::make_shared<LoadRequest>();
    request->asset = LoadAsset(entry, typeName);
    return request;
}

std::shared_ptr<AssetBundle::LoadRequest> AssetBundle::LoadAllAssetsAsync(std::string_view typeName) {
    auto request = std::make_shared<LoadRequest>();
    request->allAssets = LoadAllAssets(typeName);
    return request;
}

// Drops the unpacked archive but keeps the index, so names can still be looked up while anything
// not yet built can no longer be loaded. With the flag set the bundle also lets go of its built
// assets; those that other code holds live on.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    entries_.clear();
    raw_.clear();
    unloaded_ = true;
    if (unloadAllLoadedObjects)
        loaded_.clear();
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& b : bundles)
        names.push_back(b.name);
    return names;
}

// An unlisted bundle gives an empty string, which IsValidBundleHash refuses.
std::string AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
    for (const auto& b : bundles)
        if (b.name == bundleName)
            return b.hash;
    return {};
}

// A negative size reads as 0, and so does an unlisted bundle; Lists tells the two apart.
int64_t AssetBundleManifest::GetAssetBundleSize(std::string_view bundleName) const {
    for (const auto& b : bundles)
        if (b.name == bundleName)
            return b.size > 0 ? b.size : 0;
    return 0;
}

bool AssetBundleManifest::Lists(std::string_view bundleName) const {
    for (const auto& b : bundles)
        if (b.name == bundleName)
            return true;
    return false;
}

// The name becomes a folder name in BundleCache::PathOf, so it may hold no slash, start with no
// dot and contain no "..". "ui-icons_2.hd" passes; "UI", ".tmp", "a/b" and "a..b" do not.
bool IsValidBundleName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            return false;
    return name.find("..") == std::string_view::npos;
}

// Accepts just the form BundleHash writes. Hashes are compared as text, so capital digits are
// refused here instead of failing a later comparison.
bool IsValidBundleHash(std::string_view hash) {
    if (hash.size() != 32)
        return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Each version of a bundle is one file named after its hash, inside a folder named after the
// bundle. Nothing is checked here: callers validate both parts first.
std::string BundleCache::PathOf(std::string_view name, std::string_view hash) const {
    return folder_ + "/" + std::string(name) + "/" + std::string(hash);
}

// Says that the file exists, not that its content is right; IsCachedIntact and Load compute the
// hash. The validity tests stand first so that no path is built from a bad name.
bool BundleCache::IsCached(std::string_view name, std::string_view hash) const {
    return IsValidBundleName(name) && IsValidBundleHash(hash) && Files::Exists(PathOf(name, hash));
}

// Reads and hashes the whole file, so it costs far more than IsCached. A file that cannot be read
// or does not match is removed, and the result is false even when the removal fails.
bool BundleCache::IsCachedIntact(std::string_view name, std::string_view hash) {
    if (!IsCached(name, hash))
        return false;
    const std::string path = PathOf(name, hash);
    const auto bytes = Files::ReadAll(path);
    if (bytes && BundleHash(*bytes) == hash)
        return true;
    try {
        Files::Remove(path);
    } catch (const FileError& e) {
        Log(LogType::Error, std::string("[BundleCache] ") + e.what());
    }
    return false;
}

// The hash is computed before anything is written, so bytes that do not match leave the cache as
// it was. A failed write comes back as false with its message, not as an exception.
bool BundleCache::Store(std::string_view name, std::string_view hash, std::string_view bytes,
                        std::string* error) {
    if (!IsValidBundleName(name) || !IsValidBundleHash(hash))
        return Fail(error, "invalid bundle name or hash: " + std::string(name));
    const std::string actual = BundleHash(bytes);
    if (actual != hash)
        return Fail(
            error, "bundle " + std::string(name) + " has hash " + actual + ", expected " + std::string(hash));
    try {
        Files::WriteAtomic(PathOf(name, hash), bytes);
    } catch (const FileError& e) {
        return Fail(error, e.what());
    }
    return true;
}

std::shared_ptr<AssetBundle> BundleCache::Load(std::string_view name, std::string_view hash,
                                               std::string* error) {
    if (!IsCached(name, hash)) {
        Fail(error, "bundle " + std::string(name) + " is not cached at " + std::string(hash));
        return nullptr;
    }
    const std::string path = PathOf(name, hash);
    auto bytes = Files::ReadAll(path);
    // Hashed again on each load, as the file may have changed since Store checked it.
    if (!bytes || BundleHash(*bytes) != hash) {
        Files::Remove(path);
        Fail(error, "cached bundle " + std::string(name) + " did not match its hash and was removed");
        return nullptr;
    }
    // A file with the right hash can still be refused here, for its format version for instance;
    // it then stays in the cache.
    return AssetBundle::LoadFromMemory(*bytes, error);
}

void BundleCache::ClearOtherVersions(std::string_view name, std::string_view keepHash) {
    // An empty name would turn the path below into the cache folder itself, and the other bundles
    // would be deleted.
    if (!IsValidBundleName(name))
        return;
    std::error_code ec;
    // Opening a missing folder with an error code gives an empty range, so a bundle that was never
    // cached needs no test of its own. A keepHash that matches no file removes every version.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/" + std::string(name), ec))
        if (entry.path().filename().string() != keepHash)
            std::filesystem::remove_all(entry.path(), ec);
}

void BundleCache::ClearAllVersions(std::string_view name) {
    // As above, an empty name must not reach remove_all, where it would stand for the whole cache
    // folder.
    if (!IsValidBundleName(name))
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder_ + "/" + std::string(name), ec);
}

// Removes the cache folder itself along with its content. File system errors land in ec and are
// not reported.
void BundleCache::ClearAll() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

namespace Detail {

// Called while a field is being read, when the asset being built is not yet in loaded_. Loading
// the target right here could come back to that same asset and build it again, so the request is
// noted and Fill runs it later.
void QueueAssetReference(std::string path, std::string bundle,
                         std::function<void(std::shared_ptr<Asset>)> assign) {
    if (readingAsset == nullptr) {
        Log(LogType::Warning,
            "[AssetBundle] The asset " + path + " is named outside a bundle read; the reference stays empty");
        return;
    }
    readingAsset->pending.push_back({std::move(path), std::move(bundle), std::move(assign)});
}

// Gives a mark to take before a read that may be abandoned; DropPendingAssetReadsFrom takes back
// what was queued after it. Outside a read it is 0.
size_t PendingAssetReadCount() {
    return readingAsset ? readingAsset->pending.size() : 0;
}

// With a mark of 2 and four references queued, the last two go and the first two stay. A mark at
// or past the end, or no open read, changes nothing.
void DropPendingAssetReadsFrom(size_t mark) {
    if (readingAsset && mark < readingAsset->pending.size())
        readingAsset->pending.erase(readingAsset->pending.begin() + std::ptrdiff_t(mark),
                                    readingAsset->pending.end());
}

}  // namespace Detail

}  // namespace Engine
