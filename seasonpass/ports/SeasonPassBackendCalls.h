#pragma once
// The backend routes the season pass calls: the current pass
// ("getSeasonPassConfig"), one pass by its id ("getSeasonPassByIdConfig" with
// the form field "seasonPassId") and the content version the backend serves
// ("getAssetVersion" with the player id). The boot implements it over the
// backend client; tests answer it themselves or through the real server. Each
// call answers exactly one of its two callbacks, on the main thread, possibly
// at once.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "app/records/BackendError.h"
#include "engine/Json.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

class SeasonPassBackendCalls {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~SeasonPassBackendCalls() = default;
    virtual void GetSeasonPass(ReplyAction onReply, ErrorAction onError) = 0;
    virtual void GetSeasonPassById(const std::string& seasonPassId, ReplyAction onReply,
                                   ErrorAction onError) = 0;
    virtual void GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) = 0;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
