#include "save/LocalStoreService.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <filesystem>
#include <system_error>
#include <typeinfo>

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

// The tail every category file ends with: its signature.
std::string SignatureTail(const std::string& signature) {
    std::string tail = ",\"signature\":";
    AppendSaveJsonString(tail, signature);
    return tail + "}";
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Flushes the folder's entries (renames and removals) to disk.
void SyncFolder(const std::string& file) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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
    const std::vector<std::string_view>& subtrees, unsigned threads) {
    std::vector<std::string> signatures;
    for (const Core::Bytes& mac : SignLeavesOfTexts(subtrees, SigningKey, threads))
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

// The commit names each new file with its size and signature: a ".next" that
// does not match is not the committed one and stays out.
bool LocalStoreService::FinishPendingSaveLocked() const {
    const auto commit = CommitFilePath();
    if (!commit)
        return true;
    std::error_code error;
    if (std::filesystem::exists(*commit, error)) {
        try {
            const std::optional<std::string> text = Engine::Files::ReadAll(*commit);
            const Engine::Json record = text ? Engine::ParseJson(*text) : Engine::Json();
            const Engine::Json* files = Engine::JsonMember(record, "files");
            for (Category category : kAllCategories) {
                const Engine::Json* entry =
                    files ? Engine::JsonMember(*files, CategoryName(category)) : nullptr;
                const auto path = GetLocalFileFullPath(category);
                if (entry == nullptr || !path)
                    continue;
                const std::string next = *path + kNextSuffix;
                const std::optional<std::string> bytes = Engine::Files::ReadAll(next);
                const Engine::Json* size = Engine::JsonMember(*entry, "size");
                const Engine::Json* signature = Engine::JsonMember(*entry, "signature");
                if (!bytes || size == nullptr || signature == nullptr || !signature->is_string() ||
                    Engine::JsonNatural(size) != std::optional<int64_t>(int64_t(bytes->size())) ||
                    !EndsWith(*bytes, SignatureTail(signature->get<std::string>())))
                    continue;
                std::filesystem::rename(next, *path, error);
                if (error)
                    throw Engine::FileError("Could not move " + next + " into place: " + error.message());
            }
            SyncFolder(*commit);
            Engine::Files::Remove(*commit);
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
        std::string node;
        std::string_view subtree;
        std::string text;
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
        prepared.push_back({category, *path, *node, given->subtree, {}});
    }
    if (prepared.empty())
        return firstError;
    try {
        // Signed from the text as it lies: nothing is parsed again.
        std::vector<std::string_view> subtrees;
        for (const Prepared& p : prepared)
            subtrees.push_back(p.subtree);
        const std::vector<std::string> signatures = GenerateUserHashesOfTexts(subtrees);
        Engine::Json commit = Engine::Json::object();
        commit["saved"] = savedTicks;
        Engine::Json& files = commit["files"] = Engine::Json::object();
        for (size_t i = 0; i < prepared.size(); ++i) {
            Prepared& p = prepared[i];
            const std::string& signature = signatures[i];
            p.text.reserve(p.subtree.size() + p.node.size() + 48);
            p.text += '{';
            AppendSaveJsonString(p.text, p.node);
            p.text += ':';
            p.text += p.subtree;
            p.text += SignatureTail(signature);
            files[CategoryName(p.category)] = {{"size", int64_t(p.text.size())}, {"signature", signature}};
        }

        std::lock_guard lock(_filesLock);
        FinishPendingSaveLocked();
        const std::optional<std::string> commitPath = CommitFilePath();
        std::error_code ignored;
        try {
            // Each file waits for its disk flush: the files are written at once.
            std::vector<std::future<void>> writes;
            for (size_t i = 1; i < prepared.size(); ++i) {
                const Prepared& p = prepared[i];
                const auto write = [&p] { Engine::Files::WriteAtomic(p.path + kNextSuffix, p.text); };
                try {
                    writes.push_back(std::async(std::launch::async, write));
                } catch (const std::system_error&) {
                    writes.push_back(std::async(std::launch::deferred, write));
                }
            }
            std::exception_ptr failed;
            try {
                Engine::Files::WriteAtomic(prepared.front().path + kNextSuffix, prepared.front().text);
            } catch (...) {
                failed = std::current_exception();
            }
            for (std::future<void>& write : writes) {
                try {
                    write.get();
                } catch (...) {
                    if (!failed)
                        failed = std::current_exception();
                }
            }
            if (failed)
                std::rethrow_exception(failed);
            // The one step that commits the save.
            Engine::Files::WriteAtomic(*commitPath, WriteSaveJson(commit));
        } catch (...) {
            for (const Prepared& p : prepared)
                std::filesystem::remove(p.path + kNextSuffix, ignored);
            throw;
        }
        // The files just written are the ones the commit names (the lock is
        // held): they go into place without being read back, and the commit
        // goes once the folders hold the moves. A stop in between is finished
        // by the next load or save from the commit.
        std::vector<std::string> folders;
        for (const Prepared& p : prepared) {
            std::error_code error;
            std::filesystem::rename(p.path + kNextSuffix, p.path, error);
            if (error) {
                LogError("LocalStoreService: could not move " + p.path + kNextSuffix +
                         " into place: " + error.message());
                throw Engine::FileError("The saved files could not all be moved into place");
            }
            const std::string folder = std::filesystem::path(p.path).parent_path().string();
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                folders.push_back(folder);
                SyncFolder(p.path);
            }
        }
        Engine::Files::Remove(*commitPath);
    } catch (const std::exception& e) {
        LogError("LocalStoreService.Save: unexpected exception occured:\n" + FullText(e));
        fail(GSError(GSErrorType::SaveFailed, e.what()));
    }
    return firstError;
}

}  // namespace Moorfield::GenericStore
