/*
 * Fetches the news and fills the dialog with one item, or with the defaults. Setup saves the
 * blueprint's picture and text, shows them, then asks the service, whose answer leads to ShowNews
 * or ShowNoNews. ShowNews records the current item before it requests the picture, because the
 * picture's answer is matched against that item's address. The same item later decides what the
 * button does and which id is reported on closing. Service and picture answers reach the dialog
 * through a reference that is checked on arrival, so a late one does nothing.
 */
#include "ui/NewsDialog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "data/records/DataTexts.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/ui/Layout.h"
#include "platform/ports/NewsService.h"
#include "ui/DialogParts.h"
#include "ui/WidgetTexts.h"
#include "ui/ports/IPictureCacheService.h"

using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

namespace {

void Send(const std::string& action, const std::string& source) {
    Telvar::Instance().SendEvent(GameActionEvent(action, source));
}

std::string IdOf(const std::optional<NewsData>& item) {
    return item ? std::to_string(item->id) : std::string("none");
}

std::string Lower(std::string text) {
    // tolower is undefined for most negative values, which a plain char can hold, hence the
    // unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

bool NewsDialog::IsOpenableLink(const std::string& url) {
    const size_t colon = url.find(':');
    // A text without a colon, or with nothing before it, has no scheme. Returning here also
    // guarantees that scheme[0] exists below.
    if (colon == std::string::npos || colon == 0)
        return false;
    const std::string scheme = Lower(url.substr(0, colon));
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    const std::string rest = url.substr(colon + 1);
    // After the colon, "//h" passes, while "//" is too short and "///h" has an empty host.
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
    if (scheme == "mailto")
        return !rest.empty();
    // Any other scheme is refused, however well formed.
    return false;
}

void NewsDialog::Setup(std::optional<NewsData> openTo) {
    _openToNewsData = std::move(openTo);
    ShowImageLoadingEffect(false);
    // The picture and the text are saved before any news is shown, since ShowNews overwrites both.
    if (Engine::Image* image = _image.Get())
        _defaultImage = image->sprite();
    _defaultBodyText = DialogParts::LabelOf(_body);
    // Shown before the request, so that an immediate answer replaces the defaults and not the
    // other way round.
    ShowDefaultNews();
    if (NewsService* news = NewsService::instance()) {
        // The service may answer at once; the dialog may be gone by a later answer.
        Engine::Ref<NewsDialog> self = this;
        news->GetNews(
            [self] {
                if (NewsDialog* dialog = self.Get())
                    dialog->HandleGetNewsComplete();
            },
            [self] {
                if (NewsDialog* dialog = self.Get())
                    dialog->HandleGetNewsError();
            });
    } else {
        // Without a service the dialog takes the same path as after a failed request.
        HandleGetNewsError();
    }
    _urlClick = DialogParts::OnClick(_urlButton, [this] { HandleUrlButtonClicked(); });
}

void NewsDialog::ShowDefaultNews() {
    ShowDefaultImage();
    SetBodyText(_defaultBodyText);
    if (Engine::Button* button = _urlButton.Get())
        button->node()->SetActive(true);
    // This label suits a button that merely closes; ShowNews replaces it only for an item with a
    // link.
    DialogParts::SetLabel(_urlButtonText, WidgetTexts::Get(DataTexts::okButton));
}

void NewsDialog::ShowDefaultImage() {
    if (Engine::Image* image = _image.Get())
        image->SetSprite(_defaultImage);
}

void NewsDialog::ShowImageLoadingEffect(bool on) {
    if (Engine::Node* effect = _imageLoadingEffect.Get())
        effect->SetActive(on);
}

void NewsDialog::HandleGetNewsComplete() {
    NewsService* news = NewsService::instance();
    // An empty list ends here even when Setup was given an item, and front() below needs at least
    // one entry.
    if (news == nullptr || !news->hasNews() || news->news().empty()) {
        ShowNoNews();
        return;
    }
    ShowNews(_openToNewsData ? *_openToNewsData : news->news().front());
}

void NewsDialog::HandleGetNewsError() {
    ShowNoNews();
}

void NewsDialog::ShowNoNews() {
    ShowDefaultNews();
    Send("viewNews", "none");
}

void NewsDialog::ShowNews(const NewsData& item) {
    // Set before LoadPicture: should the cache answer within that call, the picture is dropped
    // unless this item already carries its address.
    _currentNews = item;
    LoadPicture(item.imageUrl);
    SetBodyText(item.text);
    // Without a link the label from ShowDefaultNews stays, and a tap closes the dialog.
    if (_urlButton && _urlButtonText && !item.buttonUrl.empty())
        DialogParts::SetLabel(_urlButtonText, item.buttonText);
    if (NewsService* news = NewsService::instance())
        news->MarkNewsAsSeen(item);
    Send("viewNews", std::to_string(item.id));
}

void NewsDialog::LoadPicture(const std::string& url) {
    ShowImageLoadingEffect(true);
    IPictureCacheService* pictures = IPictureCacheService::instance();
    if (pictures == nullptr) {
        // Also turns off the loading effect that was switched on above.
        HandleRequestPictureError();
        return;
    }
    Engine::Ref<NewsDialog> self = this;
    pictures->RequestPicture(
        url,
        [self](std::shared_ptr<const Engine::Sprite> sprite, const std::string& address) {
            if (NewsDialog* dialog = self.Get())
                dialog->HandleRequestPictureComplete(std::move(sprite), address);
        },
        [self] {
            if (NewsDialog* dialog = self.Get())
                dialog->HandleRequestPictureError();
        },
        false);
}

void NewsDialog::HandleRequestPictureComplete(std::shared_ptr<const Engine::Sprite> sprite,
                                              const std::string& url) {
    ShowImageLoadingEffect(false);
    // An answer for an item no longer shown is dropped.
    if (!_currentNews || _currentNews->imageUrl != url)
        return;
    if (Engine::Image* image = _image.Get())
        image->SetSprite(std::move(sprite));
}

void NewsDialog::HandleRequestPictureError() {
    ShowImageLoadingEffect(false);
    ShowDefaultImage();
}

void NewsDialog::SetBodyText(const std::string& text) {
    Engine::RichText* body = _body.Get();
    if (body == nullptr)
        return;
    body->SetText(text);
    if (auto* rect = body->node()->GetComponent<Engine::RectTransform>())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // Only the latest resize may stay pending. An earlier one is stopped when texts follow each
    // other quickly, as the defaults and an immediate news answer do.
    if (_delayedBodyContainerSizeRoutine)
        StopRoutine(_delayedBodyContainerSizeRoutine);
    _delayedBodyContainerSizeRoutine = StartRoutine(ResizeBodyContainer());
}

Engine::Routine NewsDialog::ResizeBodyContainer() {
    // Waits before measuring; the widgets are fetched after the wait because they may have gone in
    // the meantime.
    co_yield nullptr;
    Engine::RichText* body = _body.Get();
    Engine::RectTransform* container = _bodyContainer.Get();
    if (body != nullptr && container != nullptr)
        if (auto* rect = body->node()->GetComponent<Engine::RectTransform>()) {
            const Engine::Vector2 size = container->sizeDelta();
            // Keeps the width and changes only the height, from the text's preferred height and
            // the body's vertical offsets.
            container->SetSizeDelta(
                {size.x, body->preferredHeight() - rect->offsetMin().y - rect->offsetMax().y});
        }
    // Cleared at the end so that the next SetBodyText doesn't try to stop a routine that has
    // already finished.
    _delayedBodyContainerSizeRoutine = {};
}

void NewsDialog::HandleUrlButtonClicked() {
    // With no item, or an item without a link, the button is a plain close button.
    if (!_currentNews || _currentNews->buttonUrl.empty()) {
        CloseWithoutSound();
        return;
    }
    const std::string url = _currentNews->buttonUrl;
    // A refused link leaves the dialog open and sends no visit event.
    if (!IsOpenableLink(url)) {
        Moorfield::Core::Debug::LogError("[NewsDialog] Refused to open the news link: " + url);
        return;
    }
    Send("visitNewsPage", url);
    Engine::Application::OpenURL(url);
}

void NewsDialog::OnClosed() {
    // The id sent is "none" when ShowNews never ran.
    Send("closeNews", IdOf(_currentNews));
    DialogBase::OnClosed();
}

void NewsDialog::RegisterType() {
    // The static's initializer runs on the first call only, so repeated calls register the type
    // once.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<NewsDialog, Engine::SerializableComponent>(
            "NewsDialog",
            {Fields::Field("_image", &NewsDialog::_image), Fields::Field("_body", &NewsDialog::_body),
             Fields::Field("_bodyContainer", &NewsDialog::_bodyContainer),
             Fields::Field("_urlButtonText", &NewsDialog::_urlButtonText),
             Fields::Field("_urlButton", &NewsDialog::_urlButton),
             Fields::Field("_imageLoadingEffect", &NewsDialog::_imageLoadingEffect)});
        return true;
    }();
    (void)once;
}
