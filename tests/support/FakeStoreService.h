#pragma once
// A store service for save-store tests: Load hands back a scripted copy, Save
// records every call (category, text, thread) and answers with a scripted
// error. By default both complete before returning, on the calling thread; a
// test can hold the completions back (holdLoads, holdSaves) and release them
// later, from any thread, or never.

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "save/IStoreService.h"

namespace Testing {

class FakeStoreService final : public Moorfield::GenericStore::IStoreService {
public:
    struct SaveCall {
        Moorfield::GenericStore::Category category;
        std::string text;
        std::thread::id thread;
    };

    explicit FakeStoreService(bool remote) : remote_(remote) {}

    bool isRemote() const override { return remote_; }

    void Load(LoadCompletion completion) override {
        std::unique_lock lock(mutex_);
        ++loads;
        if (holdLoads) {
            heldLoads_.push_back(std::move(completion));
            return;
        }
        lock.unlock();
        completion(selection, method, root, loadError);
    }

    void Save(Moorfield::GenericStore::Category category, const std::string& data,
              SaveCompletion completion) override {
        std::unique_lock lock(mutex_);
        saves.push_back({category, data, std::this_thread::get_id()});
        const Moorfield::GenericStore::GSErrorOpt error = saveResult ? saveResult(category) : std::nullopt;
        if (holdSaves) {
            heldSaves_.push_back([completion = std::move(completion), error] { completion(error); });
            return;
        }
        lock.unlock();
        completion(error);
    }

    std::vector<SaveCall> Saves() {
        std::lock_guard lock(mutex_);
        return saves;
    }
    size_t HeldLoads() {
        std::lock_guard lock(mutex_);
        return heldLoads_.size();
    }
    size_t HeldSaves() {
        std::lock_guard lock(mutex_);
        return heldSaves_.size();
    }
    // Completes the loads held back so far with the scripted copy.
    void ReleaseLoads() {
        std::vector<LoadCompletion> held;
        {
            std::lock_guard lock(mutex_);
            held.swap(heldLoads_);
        }
        for (auto& completion : held)
            completion(selection, method, root, loadError);
    }
    // Stops holding saves back (under the lock: a writer thread may be reading
    // the switch) and completes those held so far.
    void StopHoldingSaves() {
        {
            std::lock_guard lock(mutex_);
            holdSaves = false;
        }
        ReleaseSaves();
    }
    // Completes the saves held back so far, each with the error scripted for it.
    void ReleaseSaves() {
        std::vector<std::function<void()>> held;
        {
            std::lock_guard lock(mutex_);
            held.swap(heldSaves_);
        }
        for (auto& complete : held)
            complete();
    }

    Moorfield::GenericStore::GSSelectionType selection = Moorfield::GenericStore::GSSelectionType::UNKNOWN;
    Moorfield::GenericStore::LoadMethod method = Moorfield::GenericStore::LoadMethod::GAME_SERVICE;
    Moorfield::GenericStore::GSObjectPtr root;
    Moorfield::GenericStore::GSErrorOpt loadError;
    std::function<Moorfield::GenericStore::GSErrorOpt(Moorfield::GenericStore::Category)> saveResult;
    bool holdLoads = false;
    bool holdSaves = false;
    int loads = 0;

private:
    bool remote_;
    std::mutex mutex_;
    std::vector<SaveCall> saves;
    std::vector<LoadCompletion> heldLoads_;
    std::vector<std::function<void()>> heldSaves_;
};

}  // namespace Testing
