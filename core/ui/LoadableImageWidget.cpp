/*
 * Requests a picture by URL and routes the answer to the image or to the error path. Initialize
 * stores the URL and callbacks, Fetch calls the installed source, and an accepted reply ends in
 * OnLoaded or OnFailed, which both turn the loading effect off first. The stored URL doubles as
 * the request's identity, so a reply counts only while it still matches.
 */
#include "core/ui/LoadableImageWidget.h"

#include "core/Debug.h"
#include "engine/Wiring.h"

namespace Features::Dialogs {

LoadableImageWidget::PictureSource& LoadableImageWidget::pictureSource() {
    return Engine::Wired<PictureSource, struct PictureSourceTable>("core");
}

void LoadableImageWidget::Initialize(const std::string& url, LoadedCallback onImageLoaded,
                                     std::function<void()> onError, bool hideOnLoad) {
    _imageUrl = url;
    _onImageLoaded = std::move(onImageLoaded);
    _onError = std::move(onError);
    _hideOnLoad = hideOnLoad;
    // Checked after the fields are stored, because OnFailed calls the new _onError.
    if (url.empty()) {
        OnFailed();
        return;
    }
    if (hideOnLoad && _loadableImage)
        _loadableImage->SetEnabled(false);
    Fetch();
}

void LoadableImageWidget::Fetch() {
    ShowLoading(true);
    // A copy, so that replacing the installed source during the call does not destroy the function
    // being run.
    const PictureSource source = pictureSource();
    if (!source) {
        Moorfield::Core::Debug::LogError("[LoadableImageWidget] No picture source to load " + _imageUrl);
        OnFailed();
        return;
    }
    const Engine::Ref<LoadableImageWidget> self(this);
    const std::string url = _imageUrl;
    source(
        url,
        [self, url](const Picture& picture, const std::string& loadedUrl) {
            if (self && self->_imageUrl == url)
                self->OnLoaded(picture, loadedUrl);
        },
        [self, url] {
            if (self && self->_imageUrl == url)
                self->OnFailed();
        },
        true);
}

void LoadableImageWidget::OnLoaded(const Picture& picture, const std::string& url) {
    ShowLoading(false);
    if (_loadableImage) {
        if (_hideOnLoad)
            _loadableImage->SetEnabled(true);
        _loadableImage->SetSprite(picture);
    }
    // A copy: the callback may destroy this widget or initialise it again.
    const LoadedCallback loaded = _onImageLoaded;
    if (loaded)
        loaded(_loadableImage.Get(), picture, url);
}

void LoadableImageWidget::OnFailed() {
    ShowLoading(false);
    // Done before the callback, which may therefore activate the node again; nothing in this class
    // does.
    node()->SetActive(false);
    const std::function<void()> failed = _onError;
    if (failed)
        failed();
}

void LoadableImageWidget::ShowLoading(bool on) {
    if (_loadingEffect)
        _loadingEffect->SetActive(on);
}

}  // namespace Features::Dialogs
