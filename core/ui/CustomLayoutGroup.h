#pragma once
// CustomLayoutGroup: lays its children out in a row or a column, optionally
// wrapping rows, scaling each child to fill the group's height or width, and
// centring the run. A child takes part when its node is active and it has a
// layout element that does not ignore layout; its size is the larger of its
// minimum and preferred sizes. A pass runs on UpdateContents, when the
// children change and when the group's rectangle changes size.
//
// Wrapping supports only left-to-right runs, and centring only left-to-right
// and top-to-bottom ones: any other combination throws
// Engine::NotImplementedException after the children are placed.
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

class CustomLayoutGroup : public Engine::UiBehaviour {
public:
    enum class ContentLayout : int32_t { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };
    enum class ContentCentering : int32_t { None = 0, Center = 1, Justify = 2 };
    enum class ContentWrapping : int32_t { None = 0, Wrap = 1 };
    enum class ContentScaling : int32_t { NoScaling = 0, Manual = 1, FillHeight = 2, FillWidth = 3 };

    ContentLayout _contentLayout = ContentLayout::LeftToRight;
    ContentCentering _contentCentering = ContentCentering::None;
    ContentWrapping _contentWrapping = ContentWrapping::None;
    ContentScaling _contentScaling = ContentScaling::NoScaling;
    Engine::Vector2 _manualScale{1, 1};
    bool _maintainChildAspectRatio = true;
    float _spacing = 0;
    // While set, layout passes do nothing.
    bool lockTransforms = false;

    void UpdateContents();

    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

protected:
    void OnEnable() override;

private:
    void Layout();
    Engine::Ref<Engine::RectTransform> _layoutRect;
    bool inPass_ = false;
};
