#include "ads/offerwall/OfferwallSaleChecker.h"

#include "app/ports/BackendServiceCallManager.h"
#include "core/Debug.h"

namespace {

using Moorfield::Core::Debug;

// A member the sale needs: its text, or why it cannot be read.
bool Member(const Engine::Json& reply, const char* key, std::string& out, std::string& why) {
    const auto value = Engine::JsonString(reply, key);
    if (!value) {
        why = std::string("#Tapjoy#: the offer-wall sale reply has no \"") + key + "\"";
        return false;
    }
    out = *value;
    return true;
}

}  // namespace

void OfferwallSaleChecker::UpdateSaleDataFromServer() {
    if (!_sources.requestSaleData)
        return;
    // The checker lives as long as the offer wall's service, which outlives its requests'
    // answers only while it runs: the service drops its sources at teardown.
    _sources.requestSaleData(
        [this](const Engine::Json& reply) { HandleSaleReply(reply); },
        [](const std::string& error) { DEBUG_LOG_WARNING_FORMAT("getOfferwallSale error: {0}", error); });
}

void OfferwallSaleChecker::HandleSaleReply(const Engine::Json& reply) {
    std::string message, start, end, why;
    bool read = reply.is_object() && Member(reply, "msg", message, why) &&
                Member(reply, "dateStart", start, why) && Member(reply, "dateEnd", end, why);
    if (read) {
        _startDate = BackendServiceCallManager::ParseServerDateLocal(start);
        _endDate = BackendServiceCallManager::ParseServerDateLocal(end);
        // A date that does not read is the minimum date: no sale rests on it.
        if (_startDate == Engine::DateTime::MinValue() || _endDate == Engine::DateTime::MinValue()) {
            why = "#Tapjoy#: the offer-wall sale reply holds a date that does not read";
            read = false;
        }
    } else if (why.empty()) {
        why = "#Tapjoy#: the offer-wall sale reply is no object";
    }
    if (!read) {
        _isSalesOn = false;
        if (_sources.clearSaleSeen)
            _sources.clearSaleSeen();
        DEBUG_LOG(why);
        return;
    }
    Engine::DateTime now;
    _isSalesOn = _sources.utcNow && _sources.utcNow(now) && (now - _startDate).TotalSeconds() > 0;
}

Engine::TimeSpan OfferwallSaleChecker::GetTimeRemaining() const {
    Engine::DateTime now;
    if (!_sources.utcNow || !_sources.utcNow(now))
        return Engine::TimeSpan::MinValue();
    return _endDate - now;
}

std::string OfferwallSaleChecker::UpdateTimerText() {
    const Engine::TimeSpan remaining = GetTimeRemaining();
    if (remaining.TotalSeconds() > 0)
        return _sources.friendlyTime ? _sources.friendlyTime(remaining) : std::string();
    _isSalesOn = false;
    return std::string();
}
