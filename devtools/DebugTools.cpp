/*
 * Holds small independent helpers: a four-corner touch test, an ordering for timer rows, debug
 * rows about businesses, and a CSV form of a business breakpoint. The touch test needs Start
 * before it can succeed, as Start lays out the corners. The business rows reach the screen through
 * debugInfos, and the timer ordering is a plain comparison usable by any sort. The CSV type either
 * reads its cells from a row or is filled from game data and then written out.
 */
#include "devtools/DebugTools.h"

#include <algorithm>

#include "core/Debug.h"
#include "economy/business/Business.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/ModifierExport.h"
#include "economy/records/UnlockAction.h"

namespace Moorfield::Utilities::DebugErrors {

void DebugGesture::Start(float screenWidth, float screenHeight) {
    // On a 1000 by 800 screen w is 250 and h is 200, so the top-right corner starts at (750, 600).
    const float w = GESTURE_SIZE * screenWidth, h = GESTURE_SIZE * screenHeight;
    _gestureRects = {{0, 0, w, h},
                     {screenWidth - w, 0, w, h},
                     {0, screenHeight - h, w, h},
                     {screenWidth - w, screenHeight - h, w, h}};
}

bool DebugGesture::HasGesture(const std::vector<Point>& touches) const {
    // The second test covers a call before Start, when there are no corners yet.
    if (touches.size() != 4 || _gestureRects.size() != 4)
        return false;
    std::vector<Rect> left = _gestureRects;
    for (const Point& touch : touches) {
        const auto corner =
            std::find_if(left.begin(), left.end(), [touch](const Rect& r) { return r.Contains(touch); });
        // A used corner is removed from the copy, so two fingers in one corner count once: the
        // second finds no match, another corner stays over and the result is false.
        if (corner != left.end())
            left.erase(corner);
    }
    return left.empty();
}

bool TimerRowBefore(const TimerRow& a, const TimerRow& b) {
    if (a.startTime != b.startTime)
        return a.startTime < b.startTime;
    if (a.id.empty() != b.id.empty())
        return a.id.empty();
    // Two equal ids, or two empty ones, give false both ways, as a sort's comparison must.
    // SortTimerRows then keeps such rows in their given order.
    return a.id < b.id;
}

void SortTimerRows(std::vector<TimerRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), TimerRowBefore);
}

BusinessDebugService::BusinessDebugService(std::function<std::vector<std::shared_ptr<Business>>()> businesses)
    : _businesses(std::move(businesses)) {}

std::vector<DebugInfo> BusinessDebugService::debugInfos() {
    std::vector<DebugInfo> rows;
    for (const std::shared_ptr<Business>& business :
         _businesses ? _businesses() : std::vector<std::shared_ptr<Business>>()) {
        if (business == nullptr)
            continue;
        const std::string name = business->GetDisplayName();
        rows.emplace_back(name, business->hasAutoCollect() ? "True" : "False", DEBUG_IS_AUTOMATED_GROUP_ID);
        // Two businesses give four rows, which GatherDebugGroups splits under two headers with two
        // rows each.
        rows.emplace_back(name, business->lastCollectionTime().ToString(), DEBUG_PRODUCTION_TIMES_GROUP_ID);
    }
    return rows;
}

std::vector<CSVColumn<BreakpointFromCSV>> BreakpointFromCSV::CSVColumns() {
    using C = CSVColumn<BreakpointFromCSV>;
    using B = BreakpointFromCSV;
    return {C::Field("business_name", &B::business_name),
            C::Field("level", &B::level),
            C::Field("name", &B::name),
            C::Field("modified_variable", &B::modified_variable),
            C::Field("modifier_equation", &B::modifier_equation),
            C::Field("modifier_display_type", &B::modifier_display_type)};
}

// Always true: the cells are kept as text, and none is checked here.
bool BreakpointFromCSV::InitFromCSVEntry(const CSVRow& entry) {
    CSVUtility::InitFromFieldDictionary(entry, *this);
    return true;
}

std::string BreakpointFromCSV::GetCSVOutput() const {
    // Formula text holds commas: each cell is quoted when it must be, so the
    // row reads back whole.
    return CSVUtility::GetQuotedCSVOutput(*this);
}

bool BreakpointFromCSV::InitFromBreakpoint(const std::string& businessName,
                                           const BusinessData::Breakpoint& breakpoint) {
    business_name = businessName;
    level = std::to_string(breakpoint.level);
    // A breakpoint without actions is still a valid row, holding just its business and level.
    if (breakpoint.unlockActions().empty())
        return true;
    const std::string where = "Error while exporting [Breakpoint level: " + level + "]: ";
    const auto* give =
        dynamic_cast<const GiveModifierUnlockAction*>(breakpoint.unlockActions().front().get());
    // Also reached when the first action is a null pointer, since the cast then gives null. Later
    // actions are not looked at.
    if (give == nullptr) {
        Moorfield::Core::Debug::LogError(where + "unsupported type of UnlockAction");
        return false;
    }
    const std::shared_ptr<EconomyModifier>& modifier = give->modifier;
    if (modifier == nullptr) {
        Moorfield::Core::Debug::LogError(where + "can't export economy modifier");
        return false;
    }
    ModifierExportColumns columns{modified_variable, modifier_equation, modifier_display_type};
    const bool whole = ExportModifierColumns(*modifier, where, columns);
    // Copied back before the result is returned, so a false result can still leave some of these
    // cells filled.
    modified_variable = std::move(columns.modifiedVariable);
    modifier_equation = std::move(columns.modifierEquation);
    modifier_display_type = std::move(columns.modifierDisplayType);
    return whole;
}

}  // namespace Moorfield::Utilities::DebugErrors
