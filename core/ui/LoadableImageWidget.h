#pragma once
// Features::Dialogs::LoadableImageWidget: shows a picture downloaded from a
// URL, through the picture cache, with an optional loading effect. On success
// the picture is set on the image and the loaded callback runs; when there is
// no URL, no picture source, or the download fails, the widget's node is
// deactivated and the error callback runs.
//
// The picture cache belongs to a later subsystem; it reaches the widget as a
// process-wide source that the boot installs. A reply that comes after the
// widget was destroyed, or after it was given another URL, is dropped.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/Bundles.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace Features::Dialogs {

class LoadableImageWidget : public Engine::Component {
public:
    using Picture = std::shared_ptr<const Engine::Sprite>;
    using LoadedCallback = std::function<void(Engine::Image*, const Picture&, const std::string&)>;
    // Asks for a picture: (url, on success (picture, url), on error, load from cache).
    using PictureSource = std::function<void(
        const std::string& url, std::function<void(const Picture&, const std::string&)> onSuccess,
        std::function<void()> onError, bool loadFromCache)>;
    static PictureSource& pictureSource();

    Engine::Ref<Engine::Image> _loadableImage;
    Engine::Ref<Engine::Node> _loadingEffect;

    Engine::Image* loadableImage() const { return _loadableImage.Get(); }
    const std::string& imageUrl() const { return _imageUrl; }

    void Initialize(const std::string& url, LoadedCallback onImageLoaded, std::function<void()> onError,
                    bool hideOnLoad);

private:
    void Fetch();
    void OnLoaded(const Picture& picture, const std::string& url);
    void OnFailed();
    void ShowLoading(bool on);

    std::string _imageUrl;
    LoadedCallback _onImageLoaded;
    std::function<void()> _onError;
    bool _hideOnLoad = false;
};

}  // namespace Features::Dialogs
