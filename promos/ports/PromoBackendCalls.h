#pragma once
// The two backend routes the promo fetch services call: the global promo
// ("getGlobalPromoRoute") and the season promos of a content and season
// ("getSeasonPromoRoute" with contentId and seasonIndex). The boot implements
// it over the backend client; tests answer it themselves. Each call answers
// exactly one of its two callbacks, on the main thread, possibly at once.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "app/records/BackendError.h"
#include "engine/Json.h"

namespace Features::Promos {

class PromoBackendCalls {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~PromoBackendCalls() = default;
    virtual void GetGlobalPromo(ReplyAction onReply, ErrorAction onError) = 0;
    virtual void GetSeasonPromo(const std::string& contentId, int32_t seasonIndex, ReplyAction onReply,
                                ErrorAction onError) = 0;
};

}  // namespace Features::Promos
