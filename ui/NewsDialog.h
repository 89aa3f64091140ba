#pragma once
// NewsDialog: one in-game news item: a picture loaded from its address, a
// body text whose container grows to fit it a frame later, and a link button.
// Until the news arrive, and when there are none, it shows the picture and
// text its blueprint came with. It marks what was shown as seen and reports
// viewing, following the link and closing.
//
// A news link is downloaded text: it is opened only when it is an absolute
// web (http, https) or mail address; any other is logged and nothing opens.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "platform/records/NewsData.h"
#include "ui/ports/DialogBase.h"

class NewsDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _image;
    Engine::ComponentReference<Engine::RichText> _body;
    Engine::ComponentReference<Engine::RectTransform> _bodyContainer;
    Engine::ComponentReference<Engine::RichText> _urlButtonText;
    Engine::ComponentReference<Engine::Button> _urlButton;
    Engine::NodeReference _imageLoadingEffect;

    // The item to open at (none: the first of the service's list).
    void Setup(std::optional<NewsData> openTo);
    void ShowNews(const NewsData& item);
    void ShowNoNews();
    void ShowDefaultNews();
    void ShowDefaultImage();
    void ShowImageLoadingEffect(bool on);
    void LoadPicture(const std::string& url);
    void SetBodyText(const std::string& text);
    void HandleGetNewsComplete();
    void HandleGetNewsError();
    void HandleRequestPictureComplete(std::shared_ptr<const Engine::Sprite> sprite, const std::string& url);
    void HandleRequestPictureError();
    void HandleUrlButtonClicked();

    const std::optional<NewsData>& currentNews() const { return _currentNews; }

    // Whether a news link may be opened: http or https with a host, or mailto
    // with an address.
    static bool IsOpenableLink(const std::string& url);

    static void RegisterType();

protected:
    void OnClosed() override;

private:
    Engine::Routine ResizeBodyContainer();

    std::optional<NewsData> _openToNewsData;
    std::optional<NewsData> _currentNews;
    std::shared_ptr<const Engine::Sprite> _defaultImage;
    std::string _defaultBodyText;
    Engine::RoutineHandle _delayedBodyContainerSizeRoutine;
    Engine::Subscription _urlClick;
};
