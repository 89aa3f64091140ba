#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}

struct Builder {
    DrawList& list;
    const Canvas* layer;

    void Visit(const Node* node, float parentAlpha) {
        if (!node->activeInHierarchy() || node->IsDestroyRequested())
            return;
        if (const Canvas* own = node->GetComponent<Canvas>();
            own && own != layer && own->enabled() && own->sortingCanvas() == own)
            return;  // a layer of its own, drawn in its turn
        float alpha = parentAlpha;
        if (const CanvasGroup* group = node->GetComponent<CanvasGroup>(); group && group->enabled()) {
            const float a = std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
            alpha = group->ignoreParentGroups ? a : alpha * a;
        }
        if (const Graphic* graphic = node->GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled())
            Add(*node, *graphic, alpha);
        for (size_t i = 0; i < node->childCount(); ++i)
            Visit(node->GetChild(i), alpha);
    }

    void Add(const Node& node, const Graphic& graphic, float alpha) {
        const RectTransform* rect = node.GetComponent<RectTransform>();
        if (rect == nullptr)
            return;
        DrawItem item;
        item.node = &node;
        item.canvas = layer;
        const Matrix4x4 toWorld = rect->transform()->localToWorldMatrix();
        const auto local = rect->GetLocalCorners();
        for (size_t i = 0; i < 4; ++i)
            item.corners[i] = Flat(toWorld.MultiplyPoint(local[i]));
        item.color = graphic.color;
        item.color.a *= alpha;
        item.material = graphic.material.get();
        item.clipped = RectMask2D::ClipOf(&node, item.clip);
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            item.kind = DrawItem::Kind::Image;
            item.sprite = image->sprite().get();
            item.imageType = image->type;
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.fillAmount = image->fillAmount();
            item.fillClockwise = image->fillClockwise;
            item.fillCenter = image->fillCenter;
            item.preserveAspect = image->preserveAspect;
            item.border = SpriteMetrics::Of(item.sprite).border;
            list.items.push_back(item);
        } else if (const auto* text = dynamic_cast<const RichText*>(&graphic)) {
            item.kind = DrawItem::Kind::Text;
            item.material = text->fontMaterial ? text->fontMaterial.get() : item.material;
            const TextLayoutResult& layout = text->layout();
            item.firstRun = uint32_t(list.runs.size());
            // Sizes go to world units with the node's vertical scale.
            const float scale =
                (toWorld.MultiplyPoint({0, 1, 0}) - toWorld.MultiplyPoint({0, 0, 0})).magnitude();
            for (const auto& run : layout.runs) {
                TextRunItem out;
                out.text = std::string_view(layout.text).substr(run.begin, run.end - run.begin);
                out.font = text->font();
                out.position = Flat(toWorld.MultiplyPoint({run.position.x, run.position.y, 0}));
                out.size = run.style.size * scale;
                out.width = run.width * scale;
                out.color = run.style.colorTag ? run.style.color : graphic.color;
                out.color.a *= (run.style.colorTag ? graphic.color.a : 1.0f) * alpha;
                out.bold = run.style.bold;
                out.italic = run.style.italic;
                list.runs.push_back(out);
            }
            item.runCount = uint32_t(list.runs.size()) - item.firstRun;
            list.items.push_back(item);
        }
    }
};

}  // namespace

void DrawList::Build() {
    Clear();
    for (const Canvas* canvas : UiSystem::Get().SortedCanvases()) {
        if (!canvas->isActiveAndEnabled())
            continue;
        Builder builder{*this, canvas};
        // Alpha of the groups above the layer's node.
        const Node* parent = canvas->node()->parent();
        builder.Visit(canvas->node(), parent ? CanvasGroup::AlphaOf(parent) : 1.0f);
    }
}

}  // namespace Engine
