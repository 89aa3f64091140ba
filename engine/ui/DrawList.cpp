/*
 * Flattens the sorted canvases into one list of images and text runs in world space, and remembers
 * the last list to tell whether the next one differs. Build starts one tree walk for each active
 * canvas, seeded with what lies above it, and the walk passes matrix, rectangle, alpha and clip
 * down by value. A nested canvas that sorts by itself ends the walk at its node and gets its own.
 * DrawListSnapshot then reduces items to what affects drawing, compares them with its copy, and
 * replaces the copy when something changed.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <unordered_map>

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

// Has to give the same result as RectMask2D::ClipOf, which supplies the clip a layer starts with.
// Rectangles that do not overlap give one of zero size.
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
    // Tells an empty clip from no clip: clip has a meaning only while this is true, and then a
    // zero-sized one leaves nothing open.
    bool clipped = false;
    Rect clip;
};

// What the walk needs to know of a component, found once for each class with
// dynamic_cast and then looked up by the object's type_info: a cast for every
// component of every node was most of the cost of building an unchanged
// screen, which is built every frame to find out whether it changed.
struct ClassInfo {
    enum class Part : uint8_t { Other, Ui, Rect, Transform };
    enum class Drawn : uint8_t { Other, Image, Text };
    Part part = Part::Other;
    Drawn drawn = Drawn::Other;
    // A static_cast from Component does not find the same object (a class
    // with more than one Component in it): cast each time.
    bool castEachTime = false;
};

// Declared ahead because InfoOf falls back on it.
const ClassInfo& FindInfoOf(const Component* c, const std::type_info* type);

// A small table in front of the map: a screen holds a few dozen classes, and
// the map's lookup (a division to find the bucket) for every component of every
// node was most of the walk's own cost.
const ClassInfo& InfoOf(const Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        const ClassInfo* info = nullptr;
    };
    // Classes that share a slot overwrite each other, which costs another map lookup but never
    // gives a wrong answer, since the full type pointer is compared. The table is static and
    // unlocked, so it relies on the walk staying on one thread.
    static Slot recent[128];
    const std::type_info* type = &typeid(*c);
    // The low bits of an address vary little because of alignment; shifting them out spreads the
    // classes over the slots.
    Slot& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) % std::size(recent)];
    if (slot.type != type)
        slot = {type, &FindInfoOf(c, type)};
    return *slot.info;
}

const ClassInfo& FindInfoOf(const Component* c, const std::type_info* type) {
    // Node-based: an entry stays where it is however many are added.
    static std::unordered_map<const std::type_info*, ClassInfo> known;
    auto found = known.find(type);
    if (found != known.end())
        return found->second;
    ClassInfo info;
    // The first match wins, so a class that is both a UiBehaviour and a transform counts as Ui.
    // One object is enough to settle the answer for its class, because where the bases lie is
    // fixed by the dynamic type.
    if (const auto* ui = dynamic_cast<const UiBehaviour*>(c)) {
        info.part = ClassInfo::Part::Ui;
        // If the two casts give different addresses, the static one lands on another subobject and
        // cannot be used for this class.
        info.castEachTime = ui != static_cast<const UiBehaviour*>(c);
        if (const auto* image = dynamic_cast<const Image*>(c)) {
            info.drawn = ClassInfo::Drawn::Image;
            info.castEachTime = info.castEachTime || image != static_cast<const Image*>(c);
        } else if (const auto* text = dynamic_cast<const RichText*>(c)) {
            info.drawn = ClassInfo::Drawn::Text;
            info.castEachTime = info.castEachTime || text != static_cast<const RichText*>(c);
        }
    } else if (const auto* rect = dynamic_cast<const RectTransform*>(c)) {
        info.part = ClassInfo::Part::Rect;
        info.castEachTime = rect != static_cast<const RectTransform*>(c);
    } else if (const auto* transform = dynamic_cast<const Transform*>(c)) {
        info.part = ClassInfo::Part::Transform;
        info.castEachTime = transform != static_cast<const Transform*>(c);
    }
    return known.emplace(type, info).first->second;
}

// info must be the entry for c's own class, and its part or drawn value must already have shown
// that c is a T. The static_cast checks nothing, so a wrong T would give a bad pointer instead of
// null.
template <class T>
const T* As(const Component* c, const ClassInfo& info) {
    return info.castEachTime ? dynamic_cast<const T*>(c) : static_cast<const T*>(c);
}

// One walk of a layer, carrying world matrices, rectangles, alpha and clipping
// down the tree, so each node costs one look at its components.
struct Builder {
    DrawList& list;
    const Canvas* layer;

    void Visit(const Node* node, const Inherited& from) {
        // Ends the branch, so the children of an inactive or dying node are not visited either.
        if (!node->activeSelf() || node->IsDestroyRequested())
            return;
        const RectTransform* rect = nullptr;
        const Transform* transform = nullptr;
        const Graphic* graphic = nullptr;
        const ClassInfo* graphicInfo = nullptr;
        const CanvasGroup* group = nullptr;
        const RectMask2D* mask = nullptr;
        // Gathers first and draws after the loop, because the order of components on a node is
        // free: a group, mask or transform may come after the graphic it affects. Of several of
        // one kind, the first usable one counts.
        for (size_t i = 0; i < node->componentCount(); ++i) {
            const Component* c = node->GetComponentAt(i);
            if (c->IsDestroyRequested())
                continue;
            const ClassInfo& info = InfoOf(c);
            if (info.part == ClassInfo::Part::Ui) {
                const auto* ui = As<UiBehaviour>(c, info);
                if (!ui->enabled())
                    continue;
                // The static_casts below trust uiRole, so a class may report a role only if it
                // derives from the type that role is cast to.
                switch (ui->uiRole()) {
                    case UiBehaviour::Role::Canvas:
                        // A nested canvas that does not override sorting is not its own
                        // sortingCanvas, so the walk goes on through it and its graphics join this
                        // layer. Returning here leaves nothing half done, as no item of this node
                        // has been added yet.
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
                        if (!graphic) {
                            graphic = static_cast<const Graphic*>(ui);
                            graphicInfo = &info;
                        }
                        break;
                    case UiBehaviour::Role::Other:
                        break;
                }
            } else if (info.part == ClassInfo::Part::Rect) {
                rect = rect ? rect : As<RectTransform>(c, info);
            } else if (info.part == ClassInfo::Part::Transform) {
                transform = transform ? transform : As<Transform>(c, info);
            }
        }
        // Works on a copy, so what this node changes reaches its children but not its siblings.
        Inherited here = from;
        if (transform)
            here.world = from.world * transform->localMatrix();
        if (group) {
            // The same limits as in CanvasGroup::AlphaOf. A group at 0.5 under an inherited 0.4
            // gives 0.2, or 0.5 if it ignores its parents.
            const float a = std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
            here.alpha = group->ignoreParentGroups ? a : from.alpha * a;
        }
        // Stays empty on a node without a RectTransform. Such a node draws nothing and its mask
        // has no effect, but its children are still visited, with an empty parent rectangle.
        Rect own{};
        if (rect) {
            own = rect->RectIn(from.parentRect);
            // Comes before Add, so a mask also clips the graphic on its own node, as ClipOf does
            // by starting at the node itself.
            if (mask) {
                const Rect bounds = WorldBounds(here.world, own);
                here.clip = here.clipped ? Intersect(here.clip, bounds) : bounds;
                here.clipped = true;
            }
            if (graphic)
                Add(*node, *graphic, *graphicInfo, own, here);
        }
        here.parentRect = own;
        // The node's own item is already in the list, so items run parent first, then the
        // children's subtrees by index.
        for (size_t i = 0; i < node->childCount(); ++i)
            Visit(node->GetChild(i), here);
    }

    // Takes all four corners because a rotation can make any of them the extreme one: a 10x10
    // square turned by 45 degrees has bounds about 14.14 wide.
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

    // A graphic that is neither an Image nor a RichText adds nothing to the list.
    void Add(const Node& node, const Graphic& graphic, const ClassInfo& info, const Rect& local,
             const Inherited& here) {
        DrawItem item;
        item.node = &node;
        item.canvas = layer;
        const Matrix4x4& toWorld = here.world;
        // Goes round from the minimum corner: (xMin, yMin), (xMin, yMax), (xMax, yMax), (xMax,
        // yMin). A rotated node keeps its true shape here, unlike in the clip.
        item.corners = {Flat(toWorld.MultiplyPoint({local.xMin(), local.yMin(), 0})),
                        Flat(toWorld.MultiplyPoint({local.xMin(), local.yMax(), 0})),
                        Flat(toWorld.MultiplyPoint({local.xMax(), local.yMax(), 0})),
                        Flat(toWorld.MultiplyPoint({local.xMax(), local.yMin(), 0}))};
        item.color = graphic.color;
        item.color.a *= here.alpha;
        item.material = graphic.material.get();
        item.clipped = here.clipped;
        item.clip = here.clip;
        if (info.drawn == ClassInfo::Drawn::Image) {
            const auto* image = As<Image>(&graphic, info);
            item.kind = DrawItem::Kind::Image;
            // A bare pointer that does not keep the sprite alive; the list must not be read after
            // the sprite is gone. The same goes for the materials.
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
        } else if (info.drawn == ClassInfo::Drawn::Text) {
            const auto* text = As<RichText>(&graphic, info);
            item.kind = DrawItem::Kind::Text;
            // The text's font material takes the place of the graphic's material when there is
            // one.
            item.material = text->fontMaterial ? text->fontMaterial.get() : item.material;
            const TextLayoutResult& layout = text->layoutIn(local);
            // Runs of all texts share one array, and an item holds a start and a count. Indices
            // stay valid while the array grows; pointers would not.
            item.firstRun = uint32_t(list.runs.size());
            // Sizes go to world units with the node's vertical scale.
            const float scale =
                (toWorld.MultiplyPoint({0, 1, 0}) - toWorld.MultiplyPoint({0, 0, 0})).magnitude();
            for (const auto& run : layout.runs) {
                TextRunItem out;
                // begin and end are offsets into the layout's text; substr throws if begin lies
                // past its end.
                out.text = std::string_view(layout.text).substr(run.begin, run.end - run.begin);
                out.font = text->font();
                out.position = Flat(toWorld.MultiplyPoint({run.position.x, run.position.y, 0}));
                out.size = run.style.size * scale;
                out.width = run.width * scale;
                out.color = run.style.colorTag ? run.style.color : graphic.color;
                // An untagged run already carries the graphic's alpha in its colour, so
                // multiplying again would fade it twice. With graphic and group both at 0.5, an
                // untagged run and a tagged opaque one both end at 0.25.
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
        // The values are taken from the parent, not from the canvas's node: Visit applies that
        // node's own transform, group and mask, and starting from the node would count them twice.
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

// --- the snapshot -----------------------------------------------------------------------

namespace {

// Numbers compare by their bits: a NaN is the NaN it was, so an item with one
// does not count as changed in every frame.
bool Same(float a, float b) {
    // The price is that 0 and -0 differ, which at worst reports a change that cannot be seen.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool Same(Vector2 a, Vector2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const Color& a, const Color& b) {
    return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b) && Same(a.a, b.a);
}
bool Same(const Rect& a, const Rect& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}
bool Same(const Vector4& a, const Vector4& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}

}  // namespace

// Both the kept items and the new ones pass through here before they are compared. A field that
// does not apply keeps its default, so a leftover value in it cannot count as a change.
DrawListSnapshot::Item DrawListSnapshot::Drawn(const DrawItem& item) {
    Item out;
    out.kind = item.kind;
    out.corners = item.corners;
    out.color = item.color;
    // The material's colour is copied instead of its address. A recoloured material is thus
    // noticed, while swapping it for another of the same colour is not a change.
    out.hasMaterial = item.material != nullptr;
    if (item.material)
        out.materialColor = item.material->color;
    out.clipped = item.clipped;
    if (item.clipped)
        out.clip = item.clip;
    out.firstRun = item.firstRun;
    out.runCount = item.runCount;
    if (item.kind == DrawItem::Kind::Image) {
        out.sprite = item.sprite;
        out.imageType = item.imageType;
        out.fillMethod = item.fillMethod;
        out.fillOrigin = item.fillOrigin;
        out.fillAmount = item.fillAmount;
        out.fillClockwise = item.fillClockwise;
        out.fillCenter = item.fillCenter;
        out.preserveAspect = item.preserveAspect;
        out.border = item.border;
    }
    return out;
}

// firstRun is left out on purpose: when an earlier text grows, later texts start at another index
// but look the same. The runs are compared separately by SameRun.
bool DrawListSnapshot::SameItem(const Item& a, const Item& b) {
    if (a.kind != b.kind || a.hasMaterial != b.hasMaterial || a.clipped != b.clipped ||
        a.sprite != b.sprite || a.imageType != b.imageType || a.fillMethod != b.fillMethod ||
        a.fillOrigin != b.fillOrigin || a.fillClockwise != b.fillClockwise || a.fillCenter != b.fillCenter ||
        a.preserveAspect != b.preserveAspect || a.runCount != b.runCount)
        return false;
    for (size_t i = 0; i < a.corners.size(); ++i)
        if (!Same(a.corners[i], b.corners[i]))
            return false;
    return Same(a.color, b.color) && Same(a.materialColor, b.materialColor) && Same(a.clip, b.clip) &&
           Same(a.fillAmount, b.fillAmount) && Same(a.border, b.border);
}

// The sizes are compared before the characters, so texts of different length fail early. The text
// and then the font name lie back to back in text_, as Keep writes them: "Hi" in "Sans" at offset
// 0 is 2 characters, then 4 from offset 2. The run's width is not compared.
bool DrawListSnapshot::SameRun(const Run& kept, const TextRunItem& run) const {
    return kept.bold == run.bold && kept.italic == run.italic && Same(kept.position, run.position) &&
           Same(kept.size, run.size) && Same(kept.color, run.color) && kept.textSize == run.text.size() &&
           kept.fontSize == run.font.size() &&
           std::string_view(text_).substr(kept.textBegin, kept.textSize) == run.text &&
           std::string_view(text_).substr(kept.textBegin + kept.textSize, kept.fontSize) == run.font;
}

bool DrawListSnapshot::SameSprite(size_t index, const Sprite* sprite) const {
    // The addresses are equal (Same checked them): the kept sprite, unless it is
    // gone and another took its place.
    const Owner& kept = owners_[index];
    // An untracked sprite had no shared owner when it was kept, so its address is all there is to
    // go by. For a tracked one, an expired owner means the address has been reused, and the item
    // counts as changed.
    return sprite == nullptr || !kept.tracked || !kept.owner.expired();
}

// True means the list differs and is now the kept one. The loops stop at the first difference, and
// an equal list leaves the copy untouched.
bool DrawListSnapshot::Update(const DrawList& list) {
    bool same = kept_ && list.items.size() == items_.size() && list.runs.size() == runs_.size();
    for (size_t i = 0; same && i < items_.size(); ++i)
        same = SameItem(items_[i], Drawn(list.items[i])) && SameSprite(i, list.items[i].sprite);
    for (size_t i = 0; same && i < runs_.size(); ++i)
        same = SameRun(runs_[i], list.runs[i]);
    if (same)
        return false;
    Keep(list);
    return true;
}

bool DrawListSnapshot::Update(const DrawList& list, Changes& changes) {
    // Stays true when the lists cannot be matched item by item; items is then empty, and the
    // caller has to treat the whole list as changed.
    changes.whole = true;
    changes.items.clear();
    bool shape = kept_ && list.items.size() == items_.size() && list.runs.size() == runs_.size();
    // Items are matched by index, so both need equal run counts, and their runs must lie inside
    // the arrays indexed below. The sums are made in size_t because two uint32_t values could wrap
    // round and pass the test.
    for (size_t i = 0; shape && i < items_.size(); ++i)
        shape = items_[i].runCount == list.items[i].runCount &&
                size_t(items_[i].firstRun) + items_[i].runCount <= runs_.size() &&
                size_t(list.items[i].firstRun) + list.items[i].runCount <= list.runs.size();
    if (!shape) {
        Keep(list);
        return true;
    }
    changes.whole = false;
    // Goes through the whole list instead of stopping at the first difference, so changes.items
    // gets every changed index in rising order.
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = list.items[i];
        bool same = SameItem(items_[i], Drawn(item)) && SameSprite(i, item.sprite);
        // Counts from each item's own first run, since the same text may start at different places
        // in the two lists.
        for (uint32_t r = 0; same && r < item.runCount; ++r)
            same = SameRun(runs_[items_[i].firstRun + r], list.runs[item.firstRun + r]);
        if (!same)
            changes.items.push_back(uint32_t(i));
    }
    // whole is false and items empty here, which agrees with the result.
    if (changes.items.empty())
        return false;
    Keep(list);
    return true;
}

// Replaces the whole copy, even if one item changed. items_ and owners_ grow together, so an index
// means the same item in both.
void DrawListSnapshot::Keep(const DrawList& list) {
    kept_ = true;
    items_.clear();
    owners_.clear();
    runs_.clear();
    text_.clear();
    for (const DrawItem& item : list.items) {
        items_.push_back(Drawn(item));
        Owner owner;
        // weak_from_this gives an empty pointer for a sprite that no shared_ptr owns, and that
        // leaves tracked false. Being weak, the kept owner does not prolong the sprite's life.
        if (item.sprite)
            owner.owner = item.sprite->weak_from_this();
        owner.tracked = !owner.owner.expired();
        owners_.push_back(std::move(owner));
    }
    for (const TextRunItem& run : list.runs) {
        Run kept;
        // An offset, not a pointer, because text_ may move while it grows. It must be taken before
        // the text is appended.
        kept.textBegin = uint32_t(text_.size());
        kept.textSize = uint32_t(run.text.size());
        kept.fontSize = uint32_t(run.font.size());
        text_.append(run.text);
        text_.append(run.font);
        kept.position = run.position;
        kept.size = run.size;
        kept.color = run.color;
        kept.bold = run.bold;
        kept.italic = run.italic;
        runs_.push_back(kept);
    }
}

// Forgetting differs from keeping an empty list: with kept_ false the next Update reports a change
// even if its list is empty.
void DrawListSnapshot::Clear() {
    kept_ = false;
    items_.clear();
    owners_.clear();
    runs_.clear();
    text_.clear();
}

}  // namespace Engine
