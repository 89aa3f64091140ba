#pragma once
// What a player would find wrong with the shown buttons and texts of a piece
// of the map: a button that says nothing, a text cut by its rectangle.

#include <functional>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

namespace Testing {

// Every node under `node` that is shown, itself included.
inline void ForShown(Engine::Node* node, const std::function<void(Engine::Node*)>& visit) {
    if (node == nullptr || !node->activeSelf())
        return;
    visit(node);
    for (Engine::Node* child : node->children())
        ForShown(child, visit);
}

// What is wrong with the shown buttons and texts under `root`: a button with
// neither a text nor a picture of its own (a transparent tap area stands over
// the picture it is for), a text cut by its rectangle.
inline std::vector<std::string> Faults(Engine::Node* root) {
    std::vector<std::string> faults;
    ForShown(root, [&](Engine::Node* node) {
        if (node->GetComponent<Engine::Button>() != nullptr) {
            const auto* own = node->GetComponent<Engine::Image>();
            bool marked = own != nullptr && own->color.a == 0;
            for (Engine::Node* child : node->children())
                ForShown(child, [&](Engine::Node* inside) {
                    const auto* text = inside->GetComponent<Engine::RichText>();
                    marked = marked || (text != nullptr && !text->text().empty()) ||
                             inside->GetComponent<Engine::Image>() != nullptr;
                });
            if (!marked)
                faults.push_back(node->name() + ": a button with no label or icon");
        }
        if (const auto* text = node->GetComponent<Engine::RichText>();
            text != nullptr && !text->text().empty()) {
            const Engine::Rect bounds = text->textBounds();
            const Engine::Rect rect = node->GetComponent<Engine::RectTransform>()->rect();
            if (text->isTruncated() || bounds.xMin() < rect.xMin() - 0.5f ||
                bounds.xMax() > rect.xMax() + 0.5f || bounds.yMin() < rect.yMin() - 0.5f ||
                bounds.yMax() > rect.yMax() + 0.5f)
                faults.push_back(node->name() + ": \"" + text->text() + "\" does not fit its rectangle");
        }
    });
    return faults;
}

}  // namespace Testing
