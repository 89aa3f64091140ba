#pragma once
// Engine::Wiring: the tables a program's modules are wired with, in one place.
//
// A module's classes that need something a later module (or the boot) provides
// read it from a table the module owns: a struct of hooks, the sources its
// records read, the implementer of one of its ports. Those tables live here, one
// per type, never in function-local statics scattered over the modules:
//
//   - a module's class reads its table through Wired<T>("map"), naming the
//     module that owns it (the folder it lives in; scripts/check-statics holds
//     that); the table is built value-initialised on the first read;
//   - whoever fills tables says so: a module's set-up and each of the boot's
//     installs run under an Installer ("boot: the story's scenes"), and every
//     table touched meanwhile on that thread records it, so the wiring of a
//     boot reads whole from Tables(): each table, the module that owns it and
//     who installed into it, in order.
//
// A table whose constructor is private names Engine::Wiring its friend.
//
// A table of a general type (a std::function, a list of services) is told
// apart by a tag: Wired<std::vector<Clock*>, struct LiveClocks>("app"); the tag
// needs no definition.
//
// The program's wiring lives for the process and is never destroyed, so a
// table read while the process exits (a static's destructor, a detached
// thread's last task) is still there. Returned references stay valid for the
// process. Building and finding a table is safe from any thread; what a table
// holds is as safe as its owner documents (most are filled on the main thread
// at set-up and read there).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace WiringDetail {
template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};
}  // namespace WiringDetail

class Wiring {
public:
    struct Table {
        // The table's type, readable ("GameMapScreen::Hooks").
        std::string type;
        // The module that owns it (the first to name it).
        std::string module;
        // Who installed into it (modules or "boot"), in first-install order, each once.
        std::vector<std::string> installers;
    };

    // The program's wiring (one per process).
    static Wiring& Program();

    // While one lives, every table this thread touches records `by` as one of
    // its installers. Nested: the innermost names the installer.
    class Installer {
    public:
        explicit Installer(std::string by);
        ~Installer();
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        std::string by_;
        const std::string* outer_;
    };

    // The table of type T (told apart by Tag), built value-initialised when
    // missing, owned by `module`: the first module to name a table owns it.
    template <class T, class Tag = T>
    T& Get(std::string_view module) {
        // Two hooks of one signature (aliases alike) would share one table.
        static_assert(!std::is_same_v<T, Tag> || !WiringDetail::IsFunction<T>::value,
                      "a std::function table needs a tag: Wired<Hook, struct Name>(module)");
        Slot& slot = SlotOf<T, Tag>();
        if (!slot.owned.load(std::memory_order_acquire))
            Claim(slot, module);
        if (const std::string* by = CurrentInstaller())
            Note(slot, *by);
        return *static_cast<T*>(slot.object.get());
    }

    // Every table, in the order they were first built.
    std::vector<Table> Tables() const;
    // The table of that readable type; empty when none was built.
    std::optional<Table> Find(std::string_view type) const;

private:
    struct Slot {
        std::shared_ptr<void> object;
        std::atomic<bool> owned{false};
        Table table;
    };
    using Maker = std::shared_ptr<void> (*)();

    Wiring() = default;
    static const std::string* CurrentInstaller();
    Slot& Find(std::type_index type, const std::type_info& info, Maker make);
    void Claim(Slot& slot, std::string_view module);
    void Note(Slot& slot, std::string_view by);

    template <class T, class Tag>
    Slot& SlotOf() {
        // A table's slot never moves once made: later reads skip the lookup.
        // Keyed by the tag's pointer type (a tag may stay incomplete).
        static std::atomic<Slot*> cached{nullptr};
        Slot* slot = cached.load(std::memory_order_acquire);
        if (slot == nullptr) {
            slot = &Find(std::type_index(typeid(Tag*)), typeid(Tag*),
                         [] { return std::shared_ptr<void>(std::shared_ptr<T>(new T())); });
            cached.store(slot, std::memory_order_release);
        }
        return *slot;
    }

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::unordered_map<std::type_index, Slot*> index_;
};

// The program's table of type T (told apart by Tag), owned by `module` (see Wiring::Get).
template <class T, class Tag = T>
T& Wired(std::string_view module) {
    return Wiring::Program().Get<T, Tag>(module);
}

}  // namespace Engine
