#pragma once
// ImageLoadingBar: the start-up download bar on screen: an image filled (or,
// for a sliced image, widened) to the fraction loaded, the percentage, an
// optional line of its own and the megabytes downloaded of the total. The
// preloader drives it through LoadingBar.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "ui/ports/LoadingBar.h"

class ImageLoadingBar : public LoadingBar {
public:
    Engine::ComponentReference<Engine::Image> loadingImage;
    Engine::ComponentReference<Engine::RichText> loadingPercentageText;
    std::string percentFormat = "{0}%";
    Engine::ComponentReference<Engine::RichText> fileProgressText;
    Engine::ComponentReference<Engine::RichText> altText;
    std::string fileProgressFormat = "{0}/{1} MB";
    bool isUsingSlicedFillImage = false;

    void Initialize(int64_t totalBytes) override;
    void SetFileProgress(int64_t bytes) override;
    void SetFileProgressEmpty() override;
    void SetFileProgressFull() override;
    void SetProgressBar(float amount);
    void SetProgressBar(float amount, const std::string& progressText) override;

    int64_t currentFileSize() const { return _currentFileSize; }
    int64_t totalFileSize() const { return _totalFileSize; }

    static void RegisterFields();

protected:
    void Awake() override;

private:
    int64_t _currentFileSize = 0;
    int64_t _totalFileSize = 0;
    std::string _totalFileSizeFormatted;
    Engine::Vector2 _completedLoadingSize{};
    Engine::Ref<Engine::RectTransform> _imageRect;
};
