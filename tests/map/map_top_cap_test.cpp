// The cap at the top end of the map follows the season's last business.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/records/BusinessData.h"
#include "engine/Bundles.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "map/MapScreenTopCap.h"

namespace map_top_cap_test {

namespace {

// Sets just the top flag and leaves the other fields at their defaults, so the flag and the place
// in the list are what tell the businesses apart.
std::shared_ptr<BusinessData> Business(bool top) {
    auto data = std::make_shared<BusinessData>();
    data->_isTopBusiness = top;
    return data;
}

TEST(MapScreenTopCapTest, TheLastBusinessChoosesTheCapAndAnEmptySeasonLeavesIt) {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    const auto junkYard = std::make_shared<Engine::Sprite>();
    const auto refinery = std::make_shared<Engine::Sprite>();
    // A third picture, distinct from both caps: seeing it after Setup proves that nothing was
    // assigned, which neither cap could show.
    const auto before = std::make_shared<Engine::Sprite>();
    auto* cap = Engine::Node::Create("Cap")->AddComponent<MapScreenTopCap>();
    cap->junkYard = junkYard;
    cap->withOilRefinery = refinery;
    auto* image = Engine::Node::Create("Picture", cap->node())->AddComponent<Engine::Image>();
    cap->topCap.Set(image->node());

    struct Case {
        const char* name;
        std::vector<std::shared_ptr<BusinessData>> businesses;
        std::shared_ptr<const Engine::Sprite> shown;
    };
    // The first two cases hold the same two kinds of business in opposite order, so a check for a
    // top business anywhere in the list would fail the second.
    for (const Case& c : {Case{"last is the top", {Business(false), Business(true)}, refinery},
                          Case{"only an earlier one is", {Business(true), Business(false)}, junkYard},
                          Case{"no business", {}, before}}) {
        SCOPED_TRACE(c.name);
        // One image serves every case; without this reset the empty list would find junkYard left
        // over from the case before it.
        image->SetSprite(before);
        cap->Setup(c.businesses);
        EXPECT_EQ(image->sprite(), c.shown);
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no last business"));
    Engine::Node::Destroy(cap->node());
}

}  // namespace

}  // namespace map_top_cap_test
