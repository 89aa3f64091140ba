#pragma once
// GameUserService: the game's player service (the UserService port). It
// keeps the player's data saved while the game runs: two endless routines ask
// the save store for a local save and for a remote one at the intervals of
// the game settings, and after each attempt the errors other code reported
// since the last attempt are written to the log, each text once in the life
// of the service. Every save that goes through it reports its result to
// OnSaveDataComplete. It also makes the player data live at start-up and
// stops it when the application quits.
//
// The routines are frame-stepped tasks in the groups "SaveLocalDataTimer"
// and "SaveRemoteDataTimer", so the game reset stops them.
//
// Threading: main thread; the save store reports its completions there.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "player/ports/UserService.h"
#include "save/StoreTypes.h"

class UserDataService;

class GameUserService final : public UserService {
public:
    static constexpr const char* LOCAL_GROUP = "SaveLocalDataTimer";
    static constexpr const char* REMOTE_GROUP = "SaveRemoteDataTimer";

    // What the save loop reads of the game settings, each time it is asked.
    struct Settings {
        bool blockSaving = false;
        float localSaveAttemptSeconds = 10;
        float remoteSaveAttemptSeconds = 60;
    };
    using SettingsSource = std::function<std::optional<Settings>()>;

    explicit GameUserService(UserDataService& data);
    ~GameUserService() override;
    GameUserService(const GameUserService&) = delete;
    GameUserService& operator=(const GameUserService&) = delete;

    // Installs it in the port's slot (null empties it).
    static void Install(GameUserService* service);
    static GameUserService* instance();

    // The boot installs one that reads the game controller's settings; none: saving stays blocked.
    void SetSettingsSource(SettingsSource source) { settings_ = std::move(source); }

    void Activate() override;
    void Deactivate() override;
    void BeginSaveLoop() override;
    void ReportErrorOnce(const std::string& stack, const std::string& message) override;

    // One asynchronous save when saving is allowed; nothing (and no report) otherwise.
    void SaveData(
        Moorfield::GenericStore::StoreServiceType type = Moorfield::GenericStore::StoreServiceType::Both);
    // One synchronous local save when saving is allowed.
    void SaveDataLocalSync();
    void ProcessPendingErrors();
    void HandleSaveDataComplete(const Moorfield::GenericStore::GSErrorOpt& error,
                                Moorfield::GenericStore::StoreServiceType type);
    // (error or none, the save's type) of every save that went through the service.
    Engine::Subscribable<const Moorfield::GenericStore::GSErrorOpt&,
                         Moorfield::GenericStore::StoreServiceType>&
    OnSaveDataComplete() {
        return saveDataComplete_;
    }

    // The type of every save handed to the save store, as it is handed over:
    // its state is the one taken now, and its report comes to
    // OnSaveDataComplete later, in the order of the requests of its type.
    Engine::Subscribable<Moorfield::GenericStore::StoreServiceType>& OnSaveDataRequested() {
        return saveDataRequested_;
    }

    bool SavingAllowed() const;
    int savesRequested() const { return savesRequested_; }

private:
    Engine::Routine SaveRoutine(Moorfield::GenericStore::StoreServiceType type);

    UserDataService& data_;
    SettingsSource settings_;
    int savesRequested_ = 0;
    std::vector<std::pair<std::string, std::string>> pendingErrors_;
    std::set<std::string> reportedErrors_;
    Engine::Event<const Moorfield::GenericStore::GSErrorOpt&, Moorfield::GenericStore::StoreServiceType>
        saveDataComplete_;
    Engine::Event<Moorfield::GenericStore::StoreServiceType> saveDataRequested_;
    // Last: a save completing after the service went finds it gone.
    Engine::Lifetime lifetime_;
};
