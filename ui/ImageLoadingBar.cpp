/*
 * Turns a byte count or a fraction into the bar's picture and texts. Initialize stores the total,
 * SetFileProgress divides by it, and both end in the two-argument SetProgressBar, which draws the
 * bar. Awake has to measure the image at full size before anything narrows it. A total of 0 means
 * the size is unknown, which hides the megabytes text.
 */
#include "ui/ImageLoadingBar.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"
#include "engine/Format.h"

using Engine::RectTransform;

namespace {

// A designer's format that does not take the arguments shows them plainly.
std::string FormatOrPlain(const std::string& format, const std::string& a, const std::string& b = {}) {
    try {
        return Engine::Format(format, a, b);
    } catch (const std::exception& error) {
        // The fallback keeps the numbers readable: "3" and "12" become "3/12", and a lone "40"
        // stays "40".
        Moorfield::Core::Debug::LogErrorFormat("[LoadingBar] Bad format \"{0}\": {1}", format, error.what());
        return b.empty() ? a : a + "/" + b;
    }
}

}  // namespace

void ImageLoadingBar::Awake() {
    Engine::Image* image = loadingImage.Get();
    if (image == nullptr)
        return;
    if (RectTransform* rect = image->rectTransform()) {
        _imageRect = rect;
        // Measured before the call below, which narrows a sliced image to nothing; later widths
        // are shares of this size.
        _completedLoadingSize = Engine::Vector2{rect->rect().width, rect->rect().height};
    }
    SetProgressBar(0, {});
}

// Passing an empty text also clears altText.
void ImageLoadingBar::SetProgressBar(float amount) {
    SetProgressBar(amount, {});
}

void ImageLoadingBar::SetProgressBar(float amount, const std::string& progressText) {
    // NaN would pass through std::clamp, and converting it to int is undefined, so it counts as no
    // progress.
    if (std::isnan(amount))
        amount = 0;
    if (Engine::Image* image = loadingImage.Get()) {
        RectTransform* rect = _imageRect.Get();
        // Until Awake has found the rect, a sliced image takes the fill route as well. With a full
        // width of 400, an amount of 0.25 gives a width of 100.
        if (isUsingSlicedFillImage && rect != nullptr) {
            const float share = std::clamp(amount, 0.0f, 1.0f);
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, share * _completedLoadingSize.x);
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _completedLoadingSize.y);
        } else {
            image->SetFillAmount(amount);
        }
    }
    // Half to even, as the percentage has always been shown: 12.5 reads 12.
    const int percent = int(std::nearbyint(std::clamp(double(amount) * 100.0, 0.0, 100.0)));
    if (Engine::RichText* text = loadingPercentageText.Get())
        text->SetText(FormatOrPlain(percentFormat, std::to_string(percent)));
    if (Engine::RichText* text = altText.Get())
        text->SetText(progressText);
}

void ImageLoadingBar::Initialize(int64_t totalBytes) {
    _currentFileSize = 0;
    // A negative total is treated as unknown. It has to be set before SetFileProgress below, which
    // divides by it.
    _totalFileSize = std::max<int64_t>(totalBytes, 0);
    _totalFileSizeFormatted = FormattingUtilities::BytesToMegabytes(_totalFileSize);
    SetFileProgress(0);
}

void ImageLoadingBar::SetFileProgress(int64_t bytes) {
    _currentFileSize = bytes;
    // 50 of 200 bytes gives 0.25. With an unknown total the byte count itself is the amount, so 0
    // shows empty and 1 or more shows 100 percent.
    const float amount = _totalFileSize != 0 ? float(bytes) / float(_totalFileSize) : float(bytes);
    SetProgressBar(amount, {});
    if (Engine::RichText* text = fileProgressText.Get()) {
        const bool shown = _totalFileSize != 0;
        text->node()->SetActive(shown);
        if (shown)
            text->SetText(FormatOrPlain(fileProgressFormat, FormattingUtilities::BytesToMegabytes(bytes),
                                        _totalFileSizeFormatted));
    }
}

void ImageLoadingBar::SetFileProgressEmpty() {
    SetFileProgress(0);
}

void ImageLoadingBar::SetFileProgressFull() {
    // With an unknown total one byte is reported, which SetFileProgress turns into an amount of 1,
    // a full bar.
    SetFileProgress(std::max<int64_t>(_totalFileSize, 1));
}

void ImageLoadingBar::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        // Registered as "LoadingBar", not under the class name. The format defaults repeat the
        // member initialisers and should change together with them.
        F::Register<ImageLoadingBar, Engine::SerializableComponent>(
            "LoadingBar",
            {F::Field("loadingImage", &ImageLoadingBar::loadingImage),
             F::Field("loadingPercentageText", &ImageLoadingBar::loadingPercentageText),
             F::Field("percentFormat", &ImageLoadingBar::percentFormat, std::string("{0}%")),
             F::Field("fileProgressText", &ImageLoadingBar::fileProgressText),
             F::Field("altText", &ImageLoadingBar::altText),
             F::Field("fileProgressFormat", &ImageLoadingBar::fileProgressFormat, std::string("{0}/{1} MB")),
             F::Field("isUsingSlicedFillImage", &ImageLoadingBar::isUsingSlicedFillImage)});
        return true;
    }();
    (void)once;
}
