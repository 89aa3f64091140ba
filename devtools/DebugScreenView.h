#pragma once
// The developer screen's views over its model (devtools/DebugOptions): a
// group per header, its rows ("--" for an empty value) before its option
// blocks, each option a toggle. Each view is made from a template node of its
// kind held by its parent view; the templates stay hidden.
//
// A toggle writes into its option; a change of the option's group re-reads
// every row of the group without writing back, so exactly the tapped row of
// a radio group shows on.
//
// DebugOptionsDialog ("DebugOptionsDialog") holds the screen; development
// builds open it from the console.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "devtools/DebugOptions.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

namespace Moorfield::Utilities::DebugErrors {

class DebugInfoView final : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _infoName, _infoValue;
    void Render(const DebugInfo& info);
    static void RegisterType();
};

class DebugOptionView final : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _errorName;
    Engine::ComponentReference<Engine::Toggle> _toggle;
    void Setup(std::shared_ptr<DebugOption> option);
    const std::shared_ptr<DebugOption>& option() const { return _option; }
    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void ErrorOnChanged();
    void OnToggleChanged(bool isOn);
    std::shared_ptr<DebugOption> _option;
    Engine::Subscription _optionChanged, _toggleChanged;
};

class DebugOptionsProviderView final : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _header;
    Engine::NodeReference _debugOptionViewSource;
    void Setup(IDebugOptions& options);
    static void RegisterType();
};

class DebugGroupView final : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _header;
    Engine::NodeReference _debugOptionsProviderView, _debugInfoView;
    void Render(const DebugGroup& group);
    static void RegisterType();
};

class DebugScreenView final : public Engine::SerializableComponent {
public:
    Engine::NodeReference _debugGroupView;
    // One group view per group, in order; the groups' option blocks are kept.
    void Build(std::vector<DebugGroup> groups);
    size_t groupCount() const { return _groups.size(); }
    static void RegisterType();

private:
    std::vector<DebugGroup> _groups;
};

class DebugOptionsDialog final : public DialogBase {
public:
    static constexpr const char* kDialogKey = "DebugOptionsDialog";
    Engine::ComponentReference<DebugScreenView> _screen;
    Engine::ComponentReference<Engine::Button> _closeButton;
    void Show(std::vector<DebugGroup> groups);
    static void RegisterType();

private:
    Engine::Subscription _close;
};

}  // namespace Moorfield::Utilities::DebugErrors
