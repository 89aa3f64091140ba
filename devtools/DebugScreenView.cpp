/*
 * Turns the gathered groups into nodes by cloning templates, level by level: the dialog hands the
 * groups to the screen, the screen makes group views, and those make rows and option blocks, which
 * make the toggles. Each level fills its children before it rebuilds its own layout, so sizes
 * settle from the inside out. After that only the toggles act: a tap goes down to the option's
 * group, and the group's event comes back up to refresh the rows. References to labels, toggles
 * and templates are checked before use, so a missing one leaves that part out.
 */
#include "devtools/DebugScreenView.h"

#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ui/Layout.h"

namespace Moorfield::Utilities::DebugErrors {

namespace {

// A fresh copy of the template beside it, shown; the template stays hidden.
template <class T>
T* MakeFrom(const Engine::NodeReference& source) {
    Engine::Node* original = source.Get();
    // The parent is needed because the clone is placed under it, next to the template.
    if (original == nullptr || original->parent() == nullptr)
        return nullptr;
    Engine::Node* made = Engine::Documents::InstantiateClone(*original, original->parent());
    if (made == nullptr)
        return nullptr;
    // The clone is switched on explicitly since the template may already be hidden by an earlier
    // call. The template is only hidden, not removed, so that the next item can be cloned from it.
    made->SetActive(true);
    original->SetActive(false);
    return made->GetComponent<T>();
}

void Label(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* target = label.Get())
        target->SetText(text);
}

void Rebuild(Engine::Component& view) {
    if (Engine::RectTransform* rect = Engine::RectTransform::Of(view.node()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace

void DebugInfoView::Render(const DebugInfo& info) {
    Label(_infoName, info.name);
    Label(_infoValue, info.ShownValue());
}

// The toggle is given its state before its handler is attached, and without notification, so
// filling the row never writes to the preferences. The option is stored last because the lines
// above still read it through the parameter, which the move empties.
void DebugOptionView::Setup(std::shared_ptr<DebugOption> option) {
    if (option == nullptr)
        return;
    Label(_errorName, option->ID());
    if (Engine::Toggle* toggle = _toggle.Get()) {
        toggle->SetIsOnWithoutNotify(option->IsActive());
        _toggleChanged = toggle->onValueChanged.Subscribe([this](bool on) { OnToggleChanged(on); });
    }
    _optionChanged = option->OnChanged.Subscribe([this] { ErrorOnChanged(); });
    _option = std::move(option);
}

void DebugOptionView::OnToggleChanged(bool isOn) {
    // Held: the write tells every row of the group, this one included.
    const std::shared_ptr<DebugOption> option = _option;
    // Example with A stored as 0 and B as 1: tapping B stores 1 and raises the group's event, then
    // A re-reads false and B re-reads true. Nothing here switches A off directly.
    if (option != nullptr)
        option->SetActive(isOn);
}

void DebugOptionView::ErrorOnChanged() {
    // Re-read without writing back.
    if (Engine::Toggle* toggle = _toggle.Get(); toggle != nullptr && _option != nullptr)
        toggle->SetIsOnWithoutNotify(_option->IsActive());
}

void DebugOptionView::OnDestroy() {
    // Both handlers capture this, so they are let go before the view is torn down. The option is
    // released after the subscription to its event.
    _optionChanged = {};
    _toggleChanged = {};
    _option.reset();
    SerializableComponent::OnDestroy();
}

void DebugOptionsProviderView::Setup(IDebugOptions& options) {
    Label(_header, options.optionsId());
    // The returned vector is temporary; each view keeps its own option alive through the
    // shared_ptr.
    for (const std::shared_ptr<DebugOption>& option : options.Options())
        if (DebugOptionView* view = MakeFrom<DebugOptionView>(_debugOptionViewSource))
            view->Setup(option);
    // MakeFrom hides the template only when it clones it, so with an empty list the template would
    // stay visible without this.
    if (Engine::Node* source = _debugOptionViewSource.Get())
        source->SetActive(false);
    Rebuild(*this);
}

void DebugGroupView::Render(const DebugGroup& group) {
    for (const DebugInfo& info : group.info)
        if (DebugInfoView* view = MakeFrom<DebugInfoView>(_debugInfoView))
            view->Render(info);
    for (const auto& options : group.options)
        if (options != nullptr)
            if (DebugOptionsProviderView* view =
                    MakeFrom<DebugOptionsProviderView>(_debugOptionsProviderView))
                view->Setup(*options);
    // Covers a group that has only rows or only blocks, where one of the two templates was never
    // cloned.
    for (const Engine::NodeReference* source : {&_debugInfoView, &_debugOptionsProviderView})
        if (Engine::Node* node = source->Get())
            node->SetActive(false);
    Label(_header, group.id);
    Rebuild(*this);
}

void DebugScreenView::Build(std::vector<DebugGroup> groups) {
    // Stored before any view is made, because a DebugOption refers to its group by plain
    // reference. The shared pointers in _groups keep those groups alive while the toggles use
    // them, and the loop must read _groups since the parameter has been moved from.
    _groups = std::move(groups);
    for (const DebugGroup& group : _groups)
        if (DebugGroupView* view = MakeFrom<DebugGroupView>(_debugGroupView))
            view->Render(group);
    // Hides the template when there are no groups at all.
    if (Engine::Node* source = _debugGroupView.Get())
        source->SetActive(false);
    Rebuild(*this);
}

void DebugOptionsDialog::Show(std::vector<DebugGroup> groups) {
    // The check on _close keeps a second Show from adding another click handler.
    if (Engine::Button* close = _closeButton.Get(); close != nullptr && !_close)
        _close = close->onClick.Subscribe([this] { Close(); });
    if (DebugScreenView* screen = _screen.Get())
        screen->Build(std::move(groups));
}

void DebugInfoView::RegisterType() {
    using Engine::Fields;
    Fields::Register<DebugInfoView, Engine::SerializableComponent>(
        "DebugInfoView", {Fields::Field("_infoName", &DebugInfoView::_infoName),
                          Fields::Field("_infoValue", &DebugInfoView::_infoValue)});
}

void DebugOptionView::RegisterType() {
    using Engine::Fields;
    Fields::Register<DebugOptionView, Engine::SerializableComponent>(
        "DebugOptionView", {Fields::Field("_errorName", &DebugOptionView::_errorName),
                            Fields::Field("_toggle", &DebugOptionView::_toggle)});
}

void DebugOptionsProviderView::RegisterType() {
    using Engine::Fields;
    using D = DebugOptionsProviderView;
    Fields::Register<D, Engine::SerializableComponent>(
        "DebugOptionsProviderView", {Fields::Field("_header", &D::_header),
                                     Fields::Field("_debugOptionViewSource", &D::_debugOptionViewSource)});
}

void DebugGroupView::RegisterType() {
    using Engine::Fields;
    using D = DebugGroupView;
    Fields::Register<D, Engine::SerializableComponent>(
        "DebugGroupView", {Fields::Field("_header", &D::_header),
                           Fields::Field("_debugOptionsProviderView", &D::_debugOptionsProviderView),
                           Fields::Field("_debugInfoView", &D::_debugInfoView)});
}

void DebugScreenView::RegisterType() {
    using Engine::Fields;
    Fields::Register<DebugScreenView, Engine::SerializableComponent>(
        "DebugScreenView", {Fields::Field("_debugGroupView", &DebugScreenView::_debugGroupView)});
}

void DebugOptionsDialog::RegisterType() {
    // The static's initialiser runs once, however often this is called. The five view types have
    // no such guard of their own, so they should be registered through here.
    static const bool once = [] {
        DebugInfoView::RegisterType();
        DebugOptionView::RegisterType();
        DebugOptionsProviderView::RegisterType();
        DebugGroupView::RegisterType();
        DebugScreenView::RegisterType();
        using Engine::Fields;
        Fields::Register<DebugOptionsDialog, Engine::SerializableComponent>(
            "DebugOptionsDialog", {Fields::Field("_screen", &DebugOptionsDialog::_screen),
                                   Fields::Field("_closeButton", &DebugOptionsDialog::_closeButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Utilities::DebugErrors
