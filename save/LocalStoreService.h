#pragma once
// The local store service: one JSON file per save category in the persistent
// data folder, {root node name: the category's tagged subtree, "signature": ...}.
// The signature is Base64 of HMAC-SHA1, under the file-signing key, over the
// subtree's leaves ("key=value", identity tags left out) sorted and joined with
// "|", so a file edited by hand is refused (SaveTampered) while reordering or
// reformatting it is not.
//
// The file-signing key is configuration (the build's credentials), handed over
// by the app shell with SetFileSigningKey before the first load; without one
// every load and save of a category fails with its error.
//
// Every failure ends in a GSError given to the completion; each call invokes its
// completion exactly once, before returning. Messages go to the engine log
// directly, in every build.
//
// The categories of one save are committed together (SaveTogether): each new
// file is first written and flushed beside its file as "<file>.next", with the
// text of one small commit file ("localStoreCommit.json" beside the first
// category's file) that names them, their sizes and signatures, and the save's
// time; the commit is renamed into place and its folder flushed, and only then
// are the files moved into place. A stop before the commit leaves every old
// file (the ".next" files are dropped at the next load or save); a stop after
// it leaves the new files to be moved into place then. A commit is finished
// only whole: when a file it names is neither its ".next" nor in place, nothing
// moves. The last save's commit stays until the next save replaces it (or a
// load finishes it): so the moves need no flush of their own. A folder without
// a commit file is read as it is, as files were always kept.
//
// Files signed by the older rule of the signature (see save/LeafSignature.h) are
// still read, and signed again the current way as they are read.
//
// The player's bytes are never destroyed by a load: a file that exists but
// cannot be read or parsed is moved aside ("<file>.unreadable") before a fresh
// one can take its place, and SetAside does the same for files the store gives
// up on (a failed signature: "<file>.tampered"). A file that cannot be moved
// aside is kept as it is and never written over; saves of its category fail.
//
// Threading: Load and SetAside on the thread that calls them (the main thread in
// the game); Save and SaveTogether on the store's save thread. The path table is
// filled before the service is registered and not changed afterwards; the kept
// files and the saving-blocked check are under locks of their own, and the check
// is called on the save thread; every change of the files is under one lock.

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "save/IStoreService.h"
#include "save/SaveConverter.h"

namespace Moorfield::GenericStore {

class LocalStoreService : public IStoreService {
public:
    // The result of reading the files.
    struct LoadGSObjectData {
        LoadGSObjectData(Moorfield::GenericStore::GSSelectionType selectionType,
                         Moorfield::GenericStore::LoadMethod loadMethod, GSObjectPtr record, GSErrorOpt error)
            : GSSelectionType(selectionType),
              LoadMethod(loadMethod),
              GSObject(std::move(record)),
              GSError(std::move(error)) {}

        Moorfield::GenericStore::GSSelectionType GSSelectionType;
        Moorfield::GenericStore::LoadMethod LoadMethod;
        GSObjectPtr GSObject;
        GSErrorOpt GSError;
    };

    LocalStoreService() = default;

    // The default file of a category ("localUserDataStore.json", ...); empty for none.
    static std::string DefaultFileName(Category category);

    void SetSaveConverters(std::vector<SaveConverter> converters) { _saveConverters = std::move(converters); }
    // An absent or empty file name takes the category's default file, an absent
    // or empty folder the application's persistent data folder.
    void ActivateCategory(Category category, const std::optional<std::string>& fileName = std::nullopt,
                          const std::optional<std::string>& dataFolder = std::nullopt);

    // While it answers true a save writes nothing and succeeds (the game blocks
    // saving over data it could not trust); without one saving is never blocked.
    void SetSavingBlocked(std::function<bool()> check);

    bool isRemote() const override { return false; }
    bool isLocalFileAvailable(Category category) const;
    std::optional<std::string> GetLocalFileFullPath(Category category) const;

    void Load(LoadCompletion completion) override;
    void Save(Category category, const std::string& data, SaveCompletion completion) override;

    bool savesCategoriesTogether() const override { return true; }
    // Writes the categories of one save so that a load finds all of them or none
    // (the categories of the save that have a path and may be written; the error
    // of any other is reported too). `savedTicks` is the save's own time, kept in
    // its commit. Runs on the caller's thread.
    GSErrorOpt SaveTogether(const std::vector<CategoryText>& categories, int64_t savedTicks) override;
    // The same from the text of a whole serialised root.
    GSErrorOpt SaveTogether(const std::string& rootText, int64_t savedTicks);
    // Moves into place the files of a save whose commit was written, or drops
    // those of a save that never was. Every load and save does this first.
    void FinishPendingSave() const;
    // Where the commit of a save is kept; none before a category has a path.
    std::optional<std::string> CommitFilePath() const;
    // The time of the last save whose commit was finished (and taken off the
    // disk) since this was last asked, as kept in the commit; none when none was.
    std::optional<int64_t> TakeFinishedSaveTime() override;

    // Moves the category's file aside as "<file><suffix>" ("-1", "-2", ... added
    // when that name is taken) and logs where it went. False when there was no
    // file; a file that cannot be moved is kept and never written over.
    bool SetAside(Category category, const std::string& suffix, const std::string& reason);
    // Whether the category's file could neither be read nor moved aside.
    bool isKept(Category category) const;

    // The signature of a subtree.
    static std::string GenerateUserHash(const Engine::Json& node);
    // The signatures of subtrees given as their JSON texts, on up to `threads`
    // threads: what loads and saves sign with. `alongside` runs on the caller's
    // thread while the others begin (see SignLeavesOfTexts).
    static std::vector<std::string> GenerateUserHashesOfTexts(const std::vector<std::string_view>& subtrees,
                                                              unsigned threads = 3,
                                                              const std::function<void()>& alongside = {});
    // The signature a file written before the current rule carries.
    static std::string GenerateFoldedUserHash(const Engine::Json& node);
    // Appends the node's leaves ("key=value", or the value alone without a key).
    static void StringifyJsonValues(const std::optional<std::string>& key, const Engine::Json& node,
                                    std::vector<std::string>& list);
    // Base64 of HMAC-SHA1 of the text's ASCII bytes (other characters as "?").
    static std::string ComputeHash(const std::string& text);

    // The file-signing key (63 ASCII letters and digits in the shipped build).
    static void SetFileSigningKey(std::string key);

private:
    // ComputeHash of a text known to be ASCII already.
    static std::string ComputeHashOfAscii(const std::string& text);
    // The files read, as one document, and each file's text by category.
    Engine::Json LoadJSON(std::map<Category, std::string>& texts);
    LoadGSObjectData LoadGSObject(Engine::Json& document, const std::map<Category, std::string>& texts);
    GSErrorOpt SaveCategory(Category category, const std::string& data) const;
    bool SavingBlocked() const;
    bool FinishPendingSaveLocked() const;  // false when a committed save could not be finished
    // The folders the category files are kept in.
    std::vector<std::string> FoldersOfFiles() const;
    // Replaces the older signature of a file just read by the current one,
    // unless a save has written the file since.
    void SignAgain(Category category, const std::string& oldSignature, const std::string& newSignature) const;

    std::map<Category, std::string> _fullPathByCategory;
    std::vector<SaveConverter> _saveConverters;
    mutable std::mutex _keptLock;
    std::set<Category> _kept;  // under _keptLock
    mutable std::mutex _savingBlockedLock;
    std::function<bool()> _savingBlocked;     // under _savingBlockedLock
    mutable std::recursive_mutex _filesLock;  // every write, rename and removal of the files
    // The commit on disk is the one the last SaveTogether left, its files in place.
    mutable bool _commitLeft = false;                   // under _filesLock
    mutable int64_t _leftSavedTicks = 0;                // its time; under _filesLock
    mutable std::optional<int64_t> _finishedSaveTicks;  // under _filesLock
    // Files were moved into place since their folders were last flushed.
    mutable bool _movesUnsynced = false;  // under _filesLock
};

}  // namespace Moorfield::GenericStore
