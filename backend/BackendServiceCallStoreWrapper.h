#pragma once
// The remote store service: the backend's cloud save behind the save store's
// IStoreService. Load asks the backend for the account's save and its choice
// between the local and the remote copy; Save splits the serialised root into
// one field per category and sends them to the save route.
//
// A load reply is read category by category: a category the account has no
// data for is skipped, and a reply that cannot be read is a LoadFailed error,
// never a partial root reported as a good load. The load also takes the session
// key and uid the reply carries, and a "backendDataOverride" in it arms the
// handshake: the next save says "completed".
//
// The cloud save's version: a load reply's "saveVersion" is the version this
// run's state is based on, and every save names it (with a token of its own, so
// the same save sent again after a lost reply is known); the server refuses a
// save whose base another device has since replaced (SAVE_VERSION_CONFLICT),
// and the stale-save prompt then reloads the game, which loads the cloud's
// newer progress and offers the save choice when the device's differs. A
// save that got no answer may still have been stored: the next save names
// its token as lost, and the server lets it stand on the version it made.
//
// Made without a client (the program's offline stand-in derives from it), every
// load and save fails.
//
// Threading: Load on the main thread; Save on the store's save thread (it waits
// until the main thread has sent the request). Completions run on the main
// thread, except a save that could not be handed over because the runtime quit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "save/IStoreService.h"
#include "save/SaveConverter.h"

class BackendClient;

class BackendServiceCallStoreWrapper : public Moorfield::GenericStore::IStoreService {
public:
    static constexpr const char* DATA_SELECTION_TYPE_KEY = "dataSource";

    BackendServiceCallStoreWrapper() = default;
    explicit BackendServiceCallStoreWrapper(BackendClient* client) : client_(client) {}

    bool isRemote() const override { return true; }
    void Load(LoadCompletion completion) override;
    void Save(Moorfield::GenericStore::Category category, const std::string& data,
              SaveCompletion completion) override;

    void SetSaveConverters(std::vector<Moorfield::GenericStore::SaveConverter> converters) {
        saveConverters_ = std::move(converters);
    }
    // The save route's answer INVALID_USER: ask the player whether to restart (the boot installs it).
    void SetInvalidUserPrompt(std::function<void()> prompt) { invalidUserPrompt_ = std::move(prompt); }
    // The save route's answer SAVE_VERSION_CONFLICT: another device saved this
    // account since this run loaded it (the boot installs a reload).
    void SetStaleSavePrompt(std::function<void()> prompt) { staleSavePrompt_ = std::move(prompt); }
    // The cloud version the next save names as its base; none before a load
    // that told one (the save then names none).
    std::optional<int64_t> cloudSaveVersion() const { return cloud_->version; }

    struct LoadResult {
        Moorfield::GenericStore::GSSelectionType selection =
            Moorfield::GenericStore::GSSelectionType::UNKNOWN;
        Moorfield::GenericStore::LoadMethod method = Moorfield::GenericStore::LoadMethod::GAME_SERVICE;
        Moorfield::GenericStore::GSObjectPtr root;
        Moorfield::GenericStore::GSErrorOpt error;
    };
    // Reads a load reply into the root of the categories it holds.
    static LoadResult ReadLoadReply(const Engine::Json& reply,
                                    const std::vector<Moorfield::GenericStore::SaveConverter>& converters);

    // The save route's category fields of a serialised root; an error names the
    // last category that could not be taken (and every one is logged).
    struct SaveFields {
        std::vector<std::pair<std::string, std::string>> fields;
        Moorfield::GenericStore::GSErrorOpt error;
    };
    static SaveFields BuildSaveFields(const std::string& data);

private:
    BackendClient* client_ = nullptr;
    std::vector<Moorfield::GenericStore::SaveConverter> saveConverters_;
    std::function<void()> invalidUserPrompt_;
    std::function<void()> staleSavePrompt_;
    // Main thread only: read and written by the load's and the saves' replies.
    struct CloudVersion {
        std::optional<int64_t> version;
        // The token of a save that got no answer: it may have been stored, and
        // the next save names it so the server knows the version it made is ours.
        std::string lostToken;
    };
    std::shared_ptr<CloudVersion> cloud_ = std::make_shared<CloudVersion>();
};
