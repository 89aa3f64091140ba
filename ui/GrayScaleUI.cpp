/*
 * Gives an image its own material copy and writes an amount into it. ApplyGrayScale does the
 * set-up and reports failure through _isFailed, which Start reads to decide on a second attempt.
 * SetGrayScale and AddToChildren store the amount as well as writing it, so a later set-up picks
 * it up again. OnDestroy takes the copy off the image.
 */
#include "ui/GrayScaleUI.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"

using Moorfield::Core::Debug;

namespace {

// Null when the data manager or its core configuration does not exist yet; ApplyGrayScale turns a
// null material into a logged failure.
std::shared_ptr<Engine::Material> DefaultGrayScaleMaterial() {
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (core == nullptr)
        return nullptr;
    return Moorfield::Services::AssetManagement::LoadedAsset(core->grayScale.get());
}

// An inactive node ends the descent, so active nodes beneath it are left out too. The node must
// not be null; AddToChildren checks that for the root.
void CollectImages(Engine::Node* node, std::vector<Engine::Image*>& out) {
    if (!node->activeSelf())
        return;
    for (Engine::Image* image : node->GetComponents<Engine::Image>())
        if (image->enabled())
            out.push_back(image);
    for (Engine::Node* child : node->children())
        CollectImages(child, out);
}

}  // namespace

void GrayScaleUI::ApplyGrayScale() {
    try {
        _image = node()->GetComponent<Engine::Image>();
        Engine::Image* image = _image.Get();
        if (_materialOverride) {
            // Linking comes before the copy below, so the copy is made from the override as
            // LinkShader leaves it.
            if (!_materialOverride->shader)
                Moorfield::Services::AssetManagement::AssetManager::Instance().LinkShader(
                    _materialOverride.get());
            if (image == nullptr)
                throw std::runtime_error("no image on " + node()->name());
            image->material = std::make_shared<Engine::Material>(*_materialOverride);
        } else if (image != nullptr) {
            const std::shared_ptr<Engine::Material> shared = DefaultGrayScaleMaterial();
            if (!shared)
                throw std::runtime_error("the grey-scale material is not loaded");
            image->material = std::make_shared<Engine::Material>(*shared);
        } else {
            throw std::runtime_error("no image on " + node()->name());
        }
        // Needs the material assigned above: SetGrayScaleValue returns without writing when there
        // is none.
        SetGrayScaleValue(_grayScaleAmount);
    } catch (const std::exception& error) {
        _isFailed = true;
        Debug::LogError(std::string("Exception Caught: GrayScaleUI ") + error.what());
    }
}

void GrayScaleUI::Start() {
    if (_isFailed) {
        // Cleared before the retry, so that isFailed then tells how the retry went.
        _isFailed = false;
        ApplyGrayScale();
    }
}

void GrayScaleUI::OnDestroy() {
    if (!_image && node() != nullptr)
        _image = node()->GetComponent<Engine::Image>();
    if (Engine::Image* image = _image.Get())
        image->material = nullptr;
    else if (node() == nullptr || !node()->IsDestroyRequested())
        // The image went before this component, and its node stays: the
        // material copy cannot be handed back. When the node goes as well,
        // the image went with it and there is nothing to hand back.
        Debug::LogError("GrayScaleUI:OnDestroy - _Image is null");
}

void GrayScaleUI::SetGrayScale(float amount) {
    _grayScaleAmount = amount;
    SetGrayScaleValue(amount);
}

void GrayScaleUI::SetGrayScaleValue(float amount) {
    if (!_image && node() != nullptr)
        _image = node()->GetComponent<Engine::Image>();
    Engine::Image* image = _image.Get();
    if (image == nullptr || image->material == nullptr)
        return;
    // std::clamp hands NaN back unchanged, so NaN is caught first and written as 0. An amount of
    // 1.4 is written as 1, and -0.2 as 0.
    image->material->SetFloat(kAmountProperty, std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f));
}

void GrayScaleUI::AddToChildren(Engine::Node* node, float amount) {
    if (node == nullptr)
        return;
    // The images are gathered before any component is added, so the walk does not run over nodes
    // while they change.
    std::vector<Engine::Image*> images;
    CollectImages(node, images);
    for (Engine::Image* image : images) {
        // Also covers a node with two enabled images: the second finds the component added for the
        // first.
        if (image->node()->GetComponent<GrayScaleUI>() != nullptr)
            continue;
        GrayScaleUI* grey = image->node()->AddComponent<GrayScaleUI>();
        // Stored as well as written, since a retry in Start reads the field.
        grey->_grayScaleAmount = amount;
        grey->SetGrayScaleValue(amount);
    }
}

void GrayScaleUI::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<GrayScaleUI, Engine::SerializableComponent>(
            "GrayScaleUI", {F::Field("_grayScaleAmount", &GrayScaleUI::_grayScaleAmount, 0.0f)});
        return true;
    }();
    (void)once;
}
