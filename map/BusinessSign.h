#pragma once
// BusinessSign: the sign of a building instance, drawn on the side of the
// panel's orientation.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Documents.h"
#include "engine/Image.h"

class BusinessSign : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> LeftSign;
    Engine::ComponentReference<Engine::Image> RightSign;

    // 1 shows the left sign, 2 the right one; any other value changes nothing.
    void SetSign(int32_t direction);

    static void RegisterType();
};
