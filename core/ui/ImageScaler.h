#pragma once
// ImageScaler: makes a picture cover its rectangle without distortion,
// centred, when it starts: the image's rectangle (stretched over its parent)
// grows sideways or vertically beyond the parent by what the picture's aspect
// needs.
//
// Threading: main thread only.

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

class ImageScaler : public Engine::UiBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _imageTransform;
    Engine::Ref<Engine::Image> _image;

    void Scale();

protected:
    void Start() override { Scale(); }
};
