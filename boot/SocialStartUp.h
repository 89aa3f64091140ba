#pragma once
// Puts the social network in the program: the social connect service over the
// program's social SDK (the settings dialog's connect, friends and log-out
// buttons read it as the screens' session), its one-time connect reward paid
// through the game's reward grants, the friends' boards' social port over the
// service, and the friends buttons' opener, which opens the friends dialog
// whose rows the friends' boards fill. Without an SDK (offline) nothing is
// installed: the buttons show a network that is not there.
//
// Threading: main thread.

namespace Sdk::Social {
class SocialSdk;
}
class FacebookConnectService;

namespace SocialStartUp {

struct Parts {
    // The program's social SDK; it outlives the install (Clear before it goes).
    Sdk::Social::SocialSdk* sdk = nullptr;
};

// Installs after the leaderboards' start-up, which resets the boards' sources.
void Install(Parts parts);
void Clear();
// The installed service; none before Install or without an SDK.
FacebookConnectService* Service();

}  // namespace SocialStartUp
