/*
 * Builds a table on its first request and records who owns it and who installed into it. A request
 * reaches Find once per type and tag in the usual case; Claim then sets the owner and Note adds
 * the installer current on that thread. One mutex guards these records. slots_ owns the slots in
 * build order, while index_ only points into it.
 */
#include "engine/Wiring.h"

#include <algorithm>

#include "engine/Demangle.h"

namespace Engine {

Wiring& Wiring::Program() {
    // Never destroyed: a table may be read while the process exits.
    static Wiring* program = new Wiring();
    return *program;
}

namespace {

// Points at the by_ of this thread's innermost live Installer, so Installers must end in reverse
// order on the thread that made them.
thread_local const std::string* installer = nullptr;

}  // namespace

Wiring::Installer::Installer(std::string by) : by_(std::move(by)), outer_(installer) {
    installer = &by_;
}

Wiring::Installer::~Installer() {
    installer = outer_;
}

const std::string* Wiring::CurrentInstaller() {
    return installer;
}

Wiring::Slot& Wiring::Find(std::type_index type, const std::type_info& info, Maker make) {
    // Held from lookup to insertion, so two threads asking for one type get one slot. make runs
    // under it too: a table's constructor must not build another table.
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = index_.find(type);
    if (found != index_.end())
        return *found->second;
    auto slot = std::make_unique<Slot>();
    slot->object = make();
    // The tag's pointer type names the table: drop the pointer.
    std::string name = DemangledName(info);
    if (!name.empty() && name.back() == '*')
        name.pop_back();
    slot->table.type = name;
    Slot* made = slot.get();
    slots_.push_back(std::move(slot));
    index_.emplace(type, made);
    return *made;
}

void Wiring::Claim(Slot& slot, std::string_view module) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slot.table.module.empty())
        slot.table.module = std::string(module);
    // Pairs with the acquire load in Get, which skips Claim once this is seen.
    slot.owned.store(true, std::memory_order_release);
}

void Wiring::Note(Slot& slot, std::string_view by) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string>& installers = slot.table.installers;
    if (std::find(installers.begin(), installers.end(), by) == installers.end())
        installers.emplace_back(by);
}

std::vector<Wiring::Table> Wiring::Tables() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Table> tables;
    tables.reserve(slots_.size());
    for (const auto& slot : slots_)
        tables.push_back(slot->table);
    return tables;
}

std::optional<Wiring::Table> Wiring::Find(std::string_view type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& slot : slots_)
        if (slot->table.type == type)
            return slot->table;
    return std::nullopt;
}

}  // namespace Engine
