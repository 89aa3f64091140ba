#pragma once
// Puts the backend's credits in the program: every reply's "credits" value
// goes to one reward loop that lives for the whole run (resets included);
// the main screens install what it gives to and shows with: the player's
// claimed list and services, the design data, the sequence queue and the
// credit dialog of these screens, and the loop's turn once a frame on the
// screens. Before the screens (the boot's first replies) the credits wait.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Json.h"
#include "engine/Object.h"

class CreditRewards;
class DataManager;
class GameScreenManager;
class SequenceService;
class User;

namespace CreditStartUp {

// The run's reward loop (made on first use).
CreditRewards& Rewards();
// The backend's "credits" handler.
void Receive(const Engine::Json& credits);

struct Parts {
    // The loaded player; none before the save is loaded.
    std::function<std::shared_ptr<User>()> user;
    std::function<const DataManager*()> data;
    Engine::Ref<SequenceService> sequences;
};
void Install(GameScreenManager& manager, Parts parts);
// Forgets the screens' parts (the credits that wait stay).
void Clear();

}  // namespace CreditStartUp
