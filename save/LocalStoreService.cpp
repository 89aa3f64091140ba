#include "save/LocalStoreService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "engine/Application.h"
#include "engine/Demangle.h"
#include "engine/Files.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "save/JSONParser.h"
#include "save/LeafSignature.h"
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

std::string ToAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendAscii(out, text);
    return out;
}

constexpr const char* kNextSuffix = ".next";
constexpr const char* kCommitFileName = "localStoreCommit.json";
// The commit's text on its way to disk ("<commit>.tmp-" and six letters, as the
// temporary files a start clears).
constexpr const char* kCommitTemporarySuffix = ".tmp-commit";

// The tail every category file ends with: its signature.
std::string SignatureTail(const std::string& signature) {
    std::string tail = ",\"signature\":";
    AppendSaveJsonString(tail, signature);
    return tail + "}";
}

// Flushes a folder's entries (new names, renames and removals) to disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Puts a new file in place of the one there. Where the file system can, the two
// names trade files, so the older one lies under the new one's name until that
// name is written again (truncated by the next save, as it is written alongside
// the signature) or removed (by a load): replacing a file frees its blocks
// there and then, which took most of the move's time and a save waited for it.
// Either way the name takes the new file in one step. Only a plain file is
// traded: anything else in the file's place (a folder) fails the move as a
// rename does.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    // Not there yet, something else there, or a file system that cannot trade
    // names: a rename.
    struct stat inPlace {};
    if (::lstat(to.c_str(), &inPlace) == 0 && S_ISREG(inPlace.st_mode) &&
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
        return true;
#endif
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string FolderOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string();
}

// New files written together and then flushed to disk together: each file's
// writing-back is started as it is written, so the flushes that follow mostly
// find their bytes on the way. A file's name is not flushed: the folder's flush
// that follows does that. A batch given up removes what it wrote.
class FlushedBatch {
public:
    FlushedBatch() = default;
    FlushedBatch(const FlushedBatch&) = delete;
    FlushedBatch& operator=(const FlushedBatch&) = delete;
    ~FlushedBatch() {
        for (const Open& file : files_) {
            if (file.fd >= 0)
                ::close(file.fd);
            if (!flushed_)
                ::unlink(file.path.c_str());
        }
    }

    // Writes the parts as a new file at `path`, whose writing-back starts at
    // once; Append may write more after them. Returns the file's index.
    size_t Begin(const std::string& path, std::initializer_list<std::string_view> parts) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw Engine::FileError("cannot create " + path + ": " + std::strerror(errno));
        files_.push_back({path, fd});
        WriteParts(files_.back(), parts);
        return files_.size() - 1;
    }

    // Writes the parts at the end of the file Begin made, and starts their
    // writing-back.
    void Append(size_t file, std::initializer_list<std::string_view> parts) {
        WriteParts(files_[file], parts);
    }

    // Returns once every file written is on disk.
    void Flush() {
        for (Open& file : files_) {
            if (::fsync(file.fd) != 0)
                throw Engine::FileError("cannot flush " + file.path + ": " + std::strerror(errno));
            ::close(file.fd);
            file.fd = -1;
        }
        flushed_ = true;
    }

private:
    struct Open {
        std::string path;
        int fd;
    };

    static void WriteParts(const Open& file, std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts) {
            for (size_t written = 0; written < part.size();) {
                const ssize_t n = ::write(file.fd, part.data() + written, part.size() - written);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    throw Engine::FileError("cannot write " + file.path + ": " +
                                            std::strerror(n == 0 ? EIO : errno));
                written += size_t(n);
            }
        }
#ifdef __linux__
        ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }

    std::vector<Open> files_;
    bool flushed_ = false;
};

// Whether the file has the size and ends with the tail (its signature) that
// a commit names; only the tail is read.
bool FileMatches(const std::string& path, int64_t size, const std::string& tail) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || int64_t(in.tellg()) != size || size < int64_t(tail.size()))
        return false;
    std::string end(tail.size(), '\0');
    in.seekg(size - int64_t(tail.size()));
    return bool(in.read(end.data(), std::streamsize(end.size()))) && end == tail;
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
        Engine::Files::RemoveStaleTemporaries(path + kNextSuffix);
        Engine::Files::RemoveStaleTemporaries(*CommitFilePath());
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

void LocalStoreService::StringifyJsonValues(const std::optional<std::string>& key, const Engine::Json& node,
                                            std::vector<std::string>& list) {
    VisitLeaves(key ? &*key : nullptr, node, [&list](const std::string* leafKey, std::string_view value) {
        list.push_back(leafKey ? *leafKey + "=" + std::string(value) : std::string(value));
    });
}

std::string LocalStoreService::GenerateUserHash(const Engine::Json& node) {
    return Core::Base64::Encode(SignLeaves(node, SigningKey));
}

std::vector<std::string> LocalStoreService::GenerateUserHashesOfTexts(
    const std::vector<std::string_view>& subtrees, unsigned threads, const std::function<void()>& alongside) {
    std::vector<std::string> signatures;
    for (const Core::Bytes& mac : SignLeavesOfTexts(subtrees, SigningKey, threads, alongside))
        signatures.push_back(Core::Base64::Encode(mac));
    return signatures;
}

std::string LocalStoreService::GenerateFoldedUserHash(const Engine::Json& node) {
    return Core::Base64::Encode(SignLeaves(node, SigningKey, LeafRule::Folded));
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
    FinishPendingSave();
    std::map<Category, std::string> texts;
    Engine::Json document = LoadJSON(texts);
    LoadGSObjectData result = LoadGSObject(document, texts);
    if (completion)
        completion(result.GSSelectionType, result.LoadMethod, result.GSObject, result.GSError);
}

Engine::Json LocalStoreService::LoadJSON(std::map<Category, std::string>& texts) {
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
            texts[category] = std::move(*text);
        } catch (const std::exception& e) {
            LogError("LocalStoreService.Load: could not load from local storage for type " +
                     Engine::DemangledName(typeid(e)) + " [" + name + "]:\n" + FullText(e));
            // The category now loads as missing and the next save makes a fresh
            // one: the bytes that could not be read go aside first.
            SetAside(category, ".unreadable", std::string("could not be read (") + e.what() + ")");
        }
    }
    return combined;
}

// The document is the reader's own: each category's texts move into its records.
LocalStoreService::LoadGSObjectData LocalStoreService::LoadGSObject(
    Engine::Json& document, const std::map<Category, std::string>& texts) {
    auto root = std::make_shared<Moorfield::GenericStore::GSObject>();
    GSErrorOpt error;
    if (document.empty()) {
        return {GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, root,
                GSError(GSErrorType::LoadFailed, "Empty/missing local save files")};
    }
    // Signing is most of a load's work: the categories are signed at once, each
    // on a thread of its own, from the files' texts where they lie.
    std::vector<std::string_view> subtrees;
    std::vector<int> subtreeOf(std::size(kAllCategories), -1);
    for (size_t index = 0; index < std::size(kAllCategories); ++index) {
        const Category category = kAllCategories[index];
        const auto text = texts.find(category);
        if (text == texts.end())
            continue;
        try {
            if (const auto subtree = MemberText(text->second, *RootNodeName(category))) {
                subtreeOf[index] = int(subtrees.size());
                subtrees.push_back(*subtree);
            }
        } catch (const std::exception&) {
            // Signed from its tree below.
        }
    }
    std::vector<std::string> signatures;
    std::exception_ptr signingFailure;
    try {
        signatures = GenerateUserHashesOfTexts(subtrees);
    } catch (...) {
        signingFailure = std::current_exception();
    }
    for (size_t index = 0; index < std::size(kAllCategories); ++index) {
        const Category category = kAllCategories[index];
        const std::string name = CategoryName(category);
        const std::string node = *RootNodeName(category);
        try {
            Engine::Json& file = document.at(node);
            Engine::Json& entry = file.at(node);
            if (signingFailure && subtreeOf[index] >= 0)
                std::rethrow_exception(signingFailure);
            const std::string expected =
                subtreeOf[index] >= 0 ? signatures[size_t(subtreeOf[index])] : GenerateUserHash(entry);
            const std::string& signature = file.at("signature").get_ref<const std::string&>();
            if (expected != signature) {
                if (GenerateFoldedUserHash(entry) == signature) {
                    // Signed by the older rule: read, and signed again the current way.
                    SignAgain(category, signature, expected);
                } else {
                    LogError("LocalStoreService.Load: loaded data for [" + name +
                             "] does not match the expected hashed signature.");
                    error = GSError(GSErrorType::SaveTampered,
                                    "Local file for [" + name + "] has been tampered with.");
                    continue;
                }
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
            // A file that was there but is not a save of ours is replaced by the
            // next save: its bytes go aside first.
            if (document.contains(node))
                SetAside(category, ".unreadable", std::string("could not be read (") + e.what() + ")");
        }
    }
    return {GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, root, error};
}

// --- files set aside ---------------------------------------------------------------

void LocalStoreService::SignAgain(Category category, const std::string& oldSignature,
                                  const std::string& newSignature) const {
    const auto path = GetLocalFileFullPath(category);
    if (!path || oldSignature.size() != newSignature.size())
        return;
    std::lock_guard lock(_filesLock);
    try {
        std::optional<std::string> text = Engine::Files::ReadAll(*path);
        // Only the file as it was read: a save since has signed it the current way.
        const std::string quoted = "\"" + oldSignature + "\"";
        const size_t at = text ? text->rfind(quoted) : std::string::npos;
        if (at == std::string::npos)
            return;
        text->replace(at + 1, oldSignature.size(), newSignature);
        Engine::Files::WriteAtomic(*path, *text);
        LogWarning("LocalStoreService: " + *path + " carried the older signature and is signed again");
    } catch (const std::exception& e) {
        LogError("LocalStoreService: " + *path + " could not be signed again: " + FullText(e));
    }
}

bool LocalStoreService::SetAside(Category category, const std::string& suffix, const std::string& reason) {
    FinishPendingSave();
    std::lock_guard filesLock(_filesLock);
    const auto path = GetLocalFileFullPath(category);
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error))
        return false;
    // A hundred copies set aside are plenty; past that the file stays where it is.
    constexpr int kMaxCopies = 100;
    std::string aside = *path + suffix;
    for (int n = 1; std::filesystem::exists(aside, error) || error; ++n) {
        if (n == kMaxCopies) {
            error = std::make_error_code(std::errc::file_exists);
            break;
        }
        aside = *path + suffix + "-" + std::to_string(n);
    }
    if (!error)
        std::filesystem::rename(*path, aside, error);
    if (error) {
        {
            std::lock_guard lock(_keptLock);
            _kept.insert(category);
        }
        LogError("LocalStoreService: " + *path + " " + reason + "; it could not be moved aside (" +
                 error.message() + ") and is kept as it is: nothing is saved over it");
        return true;
    }
    LogError("LocalStoreService: " + *path + " " + reason + "; kept as " + aside);
    return true;
}

bool LocalStoreService::isKept(Category category) const {
    std::lock_guard lock(_keptLock);
    return _kept.contains(category);
}

// --- save --------------------------------------------------------------------------

void LocalStoreService::Save(Category category, const std::string& data, SaveCompletion completion) {
    FinishPendingSave();
    GSErrorOpt error = SaveCategory(category, data);
    if (completion)
        completion(error);
}

void LocalStoreService::SetSavingBlocked(std::function<bool()> check) {
    std::lock_guard lock(_savingBlockedLock);
    _savingBlocked = std::move(check);
}

bool LocalStoreService::SavingBlocked() const {
    std::function<bool()> check;
    {
        std::lock_guard lock(_savingBlockedLock);
        check = _savingBlocked;
    }
    return check && check();
}

GSErrorOpt LocalStoreService::SaveCategory(Category category, const std::string& data) const {
    // Asked again on the writer's thread: saving may have been blocked since the save was queued.
    if (SavingBlocked())
        return std::nullopt;
    const std::string name = CategoryName(category);
    const auto path = GetLocalFileFullPath(category);
    const auto node = RootNodeName(category);
    if (!path || !node) {
        LogError("LocalStoreService.Save: path for category[" + name +
                 "] is not registered. Did you registered it using SetStorage?");
        return GSError(GSErrorType::SaveFailed, "Failed to get file name for [" + name + "].");
    }
    if (isKept(category)) {
        LogError("LocalStoreService.Save: " + *path + " could not be read and is kept as it is.");
        return GSError(GSErrorType::SaveFailed, "The file for [" + name + "] could not be read and is kept.");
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
        const std::string text = WriteSaveJson(file);
        std::lock_guard lock(_filesLock);
        Engine::Files::WriteAtomic(*path, text);
        return std::nullopt;
    } catch (const std::exception& e) {
        LogError("LocalStoreService.Save: unexpected exception occured:\n" + FullText(e));
        return GSError(GSErrorType::SaveFailed, e.what());
    }
}

// --- one save, all categories together -----------------------------------------

std::optional<std::string> LocalStoreService::CommitFilePath() const {
    for (Category category : kAllCategories)
        if (const auto path = GetLocalFileFullPath(category))
            return (std::filesystem::path(*path).parent_path() / kCommitFileName).string();
    return std::nullopt;
}

void LocalStoreService::FinishPendingSave() const {
    std::lock_guard lock(_filesLock);
    FinishPendingSaveLocked();
}

// The commit names each new file with its size and signature. A save is
// finished only whole: each named file is either its ".next" or already in
// place; when one is neither (its name never reached the disk) nothing moves
// and the files in place, the older save, are kept.
bool LocalStoreService::FinishPendingSaveLocked() const {
    const auto commit = CommitFilePath();
    if (!commit)
        return true;
    std::error_code error;
    if (_commitLeft) {
        // This service's own last commit: its files are in place, and it goes
        // once their moves are on disk.
        try {
            for (const std::string& folder : FoldersOfFiles())
                SyncFolder(folder);
            _movesUnsynced = false;
            Engine::Files::Remove(*commit);
            _commitLeft = false;
            _finishedSaveTicks = _leftSavedTicks;
        } catch (const std::exception& e) {
            LogError("LocalStoreService: the last save's commit could not be removed: " + FullText(e));
            return false;
        }
    } else if (std::filesystem::exists(*commit, error)) {
        try {
            const std::optional<std::string> text = Engine::Files::ReadAll(*commit);
            const Engine::Json record = text ? Engine::ParseJson(*text) : Engine::Json();
            const Engine::Json* files = Engine::JsonMember(record, "files");
            std::vector<std::string> moves;  // the paths whose ".next" goes into place
            bool whole = true;
            for (Category category : kAllCategories) {
                const Engine::Json* entry =
                    files ? Engine::JsonMember(*files, CategoryName(category)) : nullptr;
                const auto path = GetLocalFileFullPath(category);
                if (entry == nullptr || !path)
                    continue;
                const Engine::Json* size = Engine::JsonMember(*entry, "size");
                const Engine::Json* signature = Engine::JsonMember(*entry, "signature");
                const std::optional<int64_t> bytes = Engine::JsonNatural(size);
                if (!bytes || signature == nullptr || !signature->is_string()) {
                    whole = false;
                    continue;
                }
                const std::string tail = SignatureTail(signature->get<std::string>());
                if (FileMatches(*path + kNextSuffix, *bytes, tail))
                    moves.push_back(*path);
                else if (!FileMatches(*path, *bytes, tail))
                    whole = false;
            }
            if (!whole) {
                LogWarning(
                    "LocalStoreService: the last save did not reach the disk whole; the files in place "
                    "are kept");
                moves.clear();
            }
            for (const std::string& path : moves) {
                std::filesystem::rename(path + kNextSuffix, path, error);
                if (error)
                    throw Engine::FileError("Could not move " + path + kNextSuffix +
                                            " into place: " + error.message());
            }
            for (const std::string& folder : FoldersOfFiles())
                SyncFolder(folder);
            Engine::Files::Remove(*commit);
            if (whole)
                _finishedSaveTicks = Engine::JsonNatural(record, "saved");
        } catch (const std::exception& e) {
            // Kept for the next try; the files in place are read meanwhile.
            LogError("LocalStoreService: the last save could not be finished: " + FullText(e));
            return false;
        }
    }
    // What is left beside the files belongs to a save that never committed.
    for (Category category : kAllCategories)
        if (const auto path = GetLocalFileFullPath(category))
            std::filesystem::remove(*path + kNextSuffix, error);
    return true;
}

std::optional<int64_t> LocalStoreService::TakeFinishedSaveTime() {
    std::lock_guard lock(_filesLock);
    return std::exchange(_finishedSaveTicks, std::nullopt);
}

std::vector<std::string> LocalStoreService::FoldersOfFiles() const {
    std::vector<std::string> folders;
    for (Category category : kAllCategories) {
        const auto path = GetLocalFileFullPath(category);
        if (!path)
            continue;
        std::string folder = FolderOf(*path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    return folders;
}

GSErrorOpt LocalStoreService::SaveTogether(const std::string& rootText, int64_t savedTicks) {
    std::vector<CategoryText> categories;
    try {
        for (Category category : kAllCategories)
            if (const auto subtree = MemberText(rootText, *RootNodeName(category)))
                categories.push_back({category, *subtree});
    } catch (const std::exception& e) {
        LogError("LocalStoreService.Save: unexpected exception occured:\n" + FullText(e));
        return GSError(GSErrorType::SaveFailed, e.what());
    }
    return SaveTogether(categories, savedTicks);
}

GSErrorOpt LocalStoreService::SaveTogether(const std::vector<CategoryText>& categories, int64_t savedTicks) {
    if (SavingBlocked())
        return std::nullopt;
    GSErrorOpt firstError;
    const auto fail = [&firstError](GSError error) {
        if (!firstError)
            firstError = std::move(error);
    };
    struct Prepared {
        Category category;
        std::string path;
        std::string head;  // the file's text before the subtree
        std::string_view subtree;
        std::string tail;  // and after it: the signature
    };
    std::vector<Prepared> prepared;
    for (Category category : kAllCategories) {
        const std::string name = CategoryName(category);
        const auto given = std::find_if(categories.begin(), categories.end(),
                                        [category](const CategoryText& c) { return c.category == category; });
        const auto path = GetLocalFileFullPath(category);
        const auto node = RootNodeName(category);
        if (!path || !node) {
            if (given == categories.end())
                continue;  // neither kept here nor in the save
            LogError("LocalStoreService.Save: path for category[" + name +
                     "] is not registered. Did you registered it using SetStorage?");
            fail(GSError(GSErrorType::SaveFailed, "Failed to get file name for [" + name + "]."));
            continue;
        }
        if (given == categories.end()) {
            LogError("LocalStoreService.Save: can not find data for category[" + name + "]. Abort.");
            fail(GSError(GSErrorType::SaveFailed, "Failed to get data for [" + name + "]."));
            continue;
        }
        if (isKept(category)) {
            LogError("LocalStoreService.Save: " + *path + " could not be read and is kept as it is.");
            fail(GSError(GSErrorType::SaveFailed,
                         "The file for [" + name + "] could not be read and is kept."));
            continue;
        }
        if (given->subtree == "null") {
            LogError("LocalStoreService.Save: can not extract data subset using key[" + *node + "]. Abort.");
            fail(
                GSError(GSErrorType::SaveFailed, "Failed to extract data subset using key [" + *node + "]."));
            continue;
        }
        std::string head = "{";
        AppendSaveJsonString(head, *node);
        head += ':';
        prepared.push_back({category, *path, std::move(head), given->subtree, {}});
    }
    if (prepared.empty())
        return firstError;
    try {
        std::vector<std::string_view> subtrees;
        for (const Prepared& p : prepared)
            subtrees.push_back(p.subtree);

        std::lock_guard lock(_filesLock);
        // A commit this service left behind names files already in place: it is
        // simply replaced. Any other is finished (or dropped) first.
        if (!_commitLeft)
            FinishPendingSaveLocked();
        // The moves of the last save reach the disk before their ".next" names
        // are taken again (mostly they are there already).
        if (std::exchange(_movesUnsynced, false))
            for (const std::string& folder : FoldersOfFiles())
                SyncFolder(folder);
        const std::string commitPath = *CommitFilePath();
        const std::string commitTemporary = commitPath + kCommitTemporarySuffix;
        std::error_code ignored;
        try {
            // Every new file and the commit's text are flushed as one batch;
            // the commit's name appears only once all of them are on disk.
            // Each file but its signature is written while the other threads
            // sign (signed from the text as it lies: nothing is parsed again).
            FlushedBatch batch;
            const std::vector<std::string> signatures = GenerateUserHashesOfTexts(subtrees, 3, [&] {
                for (const Prepared& p : prepared)
                    batch.Begin(p.path + kNextSuffix, {p.head, p.subtree});
            });
            Engine::Json commit = Engine::Json::object();
            commit["saved"] = savedTicks;
            Engine::Json& files = commit["files"] = Engine::Json::object();
            for (size_t i = 0; i < prepared.size(); ++i) {
                Prepared& p = prepared[i];
                p.tail = SignatureTail(signatures[i]);
                batch.Append(i, {p.tail});
                const int64_t size = int64_t(p.head.size() + p.subtree.size() + p.tail.size());
                files[CategoryName(p.category)] = {{"size", size}, {"signature", signatures[i]}};
            }
            batch.Begin(commitTemporary, {WriteSaveJson(commit)});
            batch.Flush();
            // The one step that commits the save; the one folder flush puts the
            // new files' names and the commit's on disk together (the names of
            // files kept in other folders go first).
            for (const std::string& folder : FoldersOfFiles())
                if (folder != FolderOf(commitPath))
                    SyncFolder(folder);
            if (::rename(commitTemporary.c_str(), commitPath.c_str()) != 0)
                throw Engine::FileError("cannot replace " + commitPath + ": " + std::strerror(errno));
            _commitLeft = false;
            SyncFolder(FolderOf(commitPath));
        } catch (...) {
            for (const Prepared& p : prepared)
                std::filesystem::remove(p.path + kNextSuffix, ignored);
            std::filesystem::remove(commitTemporary, ignored);
            if (_commitLeft) {
                // The last save's commit goes with this one's files.
                for (const std::string& folder : FoldersOfFiles())
                    SyncFolder(folder);
                std::filesystem::remove(commitPath, ignored);
                _commitLeft = false;
            }
            throw;
        }
        // The files just written are the ones the commit names (the lock is
        // held): they go into place without being read back. The commit stays:
        // until the moves are on disk it finishes them at the next load, and
        // the next save replaces it once they are.
        for (const Prepared& p : prepared) {
            if (!MoveIntoPlace(p.path + kNextSuffix, p.path)) {
                LogError("LocalStoreService: could not move " + p.path + kNextSuffix +
                         " into place: " + std::strerror(errno));
                throw Engine::FileError("The saved files could not all be moved into place");
            }
        }
        _commitLeft = true;
        _leftSavedTicks = savedTicks;
        _movesUnsynced = true;
    } catch (const std::exception& e) {
        LogError("LocalStoreService.Save: unexpected exception occured:\n" + FullText(e));
        fail(GSError(GSErrorType::SaveFailed, e.what()));
    }
    return firstError;
}

}  // namespace Moorfield::GenericStore
