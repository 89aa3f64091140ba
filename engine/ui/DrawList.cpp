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

Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin()), yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::min(a.xMax(), b.xMax()), yMax = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// What a node passes down to its children as the walk goes.
struct Inherited {
    Matrix4x4 world = Matrix4x4::identity();
    Rect parentRect;  // of the parent's rectangle; empty under a plain node
    float alpha = 1;
    bool clipped = false;
    Rect clip;
};

// One walk of a layer, carrying world matrices, rectangles, alpha and clipping
// down the tree, so each node costs one look at its components.
struct Builder {
    DrawList& list;
    const Canvas* layer;

    void Visit(const Node* node, const Inherited& from) {
        if (!node->activeSelf() || node->IsDestroyRequested())
            return;
        const RectTransform* rect = nullptr;
        const Transform* transform = nullptr;
        const Graphic* graphic = nullptr;
        const CanvasGroup* group = nullptr;
        const RectMask2D* mask = nullptr;
        for (size_t i = 0; i < node->componentCount(); ++i) {
            const Component* c = node->GetComponentAt(i);
            if (c->IsDestroyRequested())
                continue;
            if (const auto* ui = dynamic_cast<const UiBehaviour*>(c)) {
                if (!ui->enabled())
                    continue;
                switch (ui->uiRole()) {
                    case UiBehaviour::Role::Canvas:
                        if (ui != layer && static_cast<const Canvas*>(ui)->sortingCanvas() == ui)
                            return;  // a layer of its own, drawn in its turn
                        break;
                    case UiBehaviour::Role::CanvasGroup:
                        group = group ? group : static_cast<const CanvasGroup*>(ui);
                        break;
                    case UiBehaviour::Role::Mask:
                        mask = mask ? mask : static_cast<const RectMask2D*>(ui);
                        break;
                    case UiBehaviour::Role::Graphic:
                        graphic = graphic ? graphic : static_cast<const Graphic*>(ui);
                        break;
                    case UiBehaviour::Role::Other:
                        break;
                }
            } else if (!rect && (rect = dynamic_cast<const RectTransform*>(c))) {
            } else if (!transform) {
                transform = dynamic_cast<const Transform*>(c);
            }
        }
        Inherited here = from;
        if (transform)
            here.world = from.world * transform->localMatrix();
        if (group) {
            const float a = std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
            here.alpha = group->ignoreParentGroups ? a : from.alpha * a;
        }
        Rect own{};
        if (rect) {
            own = rect->RectIn(from.parentRect);
            if (mask) {
                const Rect bounds = WorldBounds(here.world, own);
                here.clip = here.clipped ? Intersect(here.clip, bounds) : bounds;
                here.clipped = true;
            }
            if (graphic)
                Add(*node, *graphic, *rect, own, here);
        }
        here.parentRect = own;
        for (size_t i = 0; i < node->childCount(); ++i)
            Visit(node->GetChild(i), here);
    }

    static Rect WorldBounds(const Matrix4x4& world, const Rect& r) {
        const Vector3 corners[4] = {
            world.MultiplyPoint({r.xMin(), r.yMin(), 0}), world.MultiplyPoint({r.xMin(), r.yMax(), 0}),
            world.MultiplyPoint({r.xMax(), r.yMax(), 0}), world.MultiplyPoint({r.xMax(), r.yMin(), 0})};
        float xMin = corners[0].x, xMax = xMin, yMin = corners[0].y, yMax = yMin;
        for (const Vector3& c : corners) {
            xMin = std::min(xMin, c.x);
            xMax = std::max(xMax, c.x);
            yMin = std::min(yMin, c.y);
            yMax = std::max(yMax, c.y);
        }
        return Rect::MinMax(xMin, yMin, xMax, yMax);
    }

    void Add(const Node& node, const Graphic& graphic, const RectTransform& rect, const Rect& local,
             const Inherited& here) {
        DrawItem item;
        item.node = &node;
        item.canvas = layer;
        const Matrix4x4& toWorld = here.world;
        item.corners = {Flat(toWorld.MultiplyPoint({local.xMin(), local.yMin(), 0})),
                        Flat(toWorld.MultiplyPoint({local.xMin(), local.yMax(), 0})),
                        Flat(toWorld.MultiplyPoint({local.xMax(), local.yMax(), 0})),
                        Flat(toWorld.MultiplyPoint({local.xMax(), local.yMin(), 0}))};
        item.color = graphic.color;
        item.color.a *= here.alpha;
        item.material = graphic.material.get();
        item.clipped = here.clipped;
        item.clip = here.clip;
        (void)rect;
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
            if (item.sprite)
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
                out.color.a *= (run.style.colorTag ? graphic.color.a : 1.0f) * here.alpha;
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
        const Node* node = canvas->node();
        if (!canvas->isActiveAndEnabled())
            continue;
        // What the layer inherits from above it: its parent's world matrix,
        // rectangle, groups' alpha and masks.
        Inherited from;
        const Node* parent = node->parent();
        if (parent) {
            if (const Transform* t = parent->GetComponent<Transform>())
                from.world = t->localToWorldMatrix();
            if (const RectTransform* r = parent->GetComponent<RectTransform>())
                from.parentRect = r->rect();
            from.alpha = CanvasGroup::AlphaOf(parent);
            from.clipped = RectMask2D::ClipOf(parent, from.clip);
        }
        Builder builder{*this, canvas};
        builder.Visit(node, from);
    }
}

}  // namespace Engine
