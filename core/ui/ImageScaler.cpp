/*
 * Sizes a picture to cover its area by moving the two offsets of one axis outwards by equal
 * amounts.
 */
#include "core/ui/ImageScaler.h"

void ImageScaler::Scale() {
    if (!_imageTransform || !_image || !_image->sprite())
        return;
    const Engine::Vector2 picture = Engine::SpriteMetrics::Of(_image->sprite().get()).size;
    if (!(picture.x > 0) || !(picture.y > 0))
        return;
    const Engine::RectTransform* parent = _imageTransform->parentRect();
    const Engine::Vector2 area = parent ? parent->size() : _imageTransform->size();
    const float W = area.x, H = area.y;
    // Width of the picture at the area's full height. A 100 by 100 picture in a 100 by 200 area
    // gives 200, so each side extends by 50.
    const float c = picture.x * H / picture.y;
    Engine::Vector2 min = _imageTransform->offsetMin(), max = _imageTransform->offsetMax();
    if (W <= c) {
        const float e = (c - W) / 2;
        min.x = -e;
        max.x = e;
    } else {
        const float e = (picture.y * W / picture.x - H) / 2;
        min.y = -e;
        max.y = e;
    }
    _imageTransform->SetOffsetMin(min);
    _imageTransform->SetOffsetMax(max);
}
