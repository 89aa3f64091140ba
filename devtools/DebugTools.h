#pragma once
// Small developer aids:
// - DebugGesture: four fingers, one in each corner of the screen (a quarter
//   of its width and height each), make the debug gesture;
// - TimerRows: the game clock's triggers as the trigger list shows them
//   (id, armed at, due at), earlier start first, equal starts by id;
// - BusinessDebugService: the debug screen's rows of every business of the
//   active content (automated or not, last collection);
// - BreakpointFromCSV: one business breakpoint's economy modifier as a CSV
//   row (cells holding a comma, quote or line break are quoted).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "core/csv/CSVUtility.h"
#include "devtools/DebugOptions.h"
#include "economy/records/BusinessData.h"
#include "engine/DateTime.h"

class Business;

namespace Moorfield::Utilities::DebugErrors {

class DebugGesture {
public:
    static constexpr float GESTURE_SIZE = 0.25f;
    static constexpr float GESTURE_TIME = 1.0f;

    struct Point {
        float x = 0, y = 0;  // screen pixels, origin at the bottom left
    };
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        // Left and bottom edges inclusive, right and top exclusive.
        bool Contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    };

    // The corners of a screen of that size: bottom-left, bottom-right,
    // top-left, top-right.
    void Start(float screenWidth, float screenHeight);
    // Exactly four touches, each taking the first corner left that holds it,
    // with no corner left over.
    bool HasGesture(const std::vector<Point>& touches) const;
    const std::vector<Rect>& gestureRects() const { return _gestureRects; }

private:
    std::vector<Rect> _gestureRects;
};

// One row of the trigger list.
struct TimerRow {
    std::string id;
    Engine::DateTime startTime;  // when it was armed: due time minus its first span
    Engine::DateTime endTime;    // when it is due
};
// The rows' order: earlier start first; equal starts by id, a row without
// an id first.
bool TimerRowBefore(const TimerRow& a, const TimerRow& b);
void SortTimerRows(std::vector<TimerRow>& rows);

class BusinessDebugService final : public ::Services::IServiceBase, public IDebugInfoProvider {
public:
    static constexpr const char* DEBUG_IS_AUTOMATED_GROUP_ID = "Business Is Automated";
    static constexpr const char* DEBUG_PRODUCTION_TIMES_GROUP_ID = "Business Last Collection Time";

    // The businesses of the active content, in their stored order.
    explicit BusinessDebugService(std::function<std::vector<std::shared_ptr<Business>>()> businesses);

    bool isInitialized() const override { return false; }
    // The service needs no initialisation: nothing happens.
    void Initialize() override {}
    // Two rows a business: its automation ("True"/"False") and its last
    // collection time.
    std::vector<DebugInfo> debugInfos() override;

private:
    std::function<std::vector<std::shared_ptr<Business>>()> _businesses;
};

class BreakpointFromCSV final : public CSVImportableObject, public CSVExportableObject {
public:
    std::string business_name;
    std::string level;
    std::string name;
    std::string modified_variable;
    std::string modifier_equation;
    std::string modifier_display_type;

    bool InitFromCSVEntry(const CSVRow& entry) override;
    std::string GetCSVOutput() const override;
    // Fills the row from the breakpoint's first unlock action; false (logged)
    // when it is no modifier, or the modifier lacks its variable or equation.
    bool InitFromBreakpoint(const std::string& businessName, const BusinessData::Breakpoint& breakpoint);

    static std::vector<CSVColumn<BreakpointFromCSV>> CSVColumns();
};

}  // namespace Moorfield::Utilities::DebugErrors
