/*
 * Switches the two sign images so that one shows and the other hides, passing over a sign that is
 * not set.
 */
#include "map/BusinessSign.h"

namespace {
void Show(const Engine::ComponentReference<Engine::Image>& sign, bool on) {
    if (sign)
        sign->node()->SetActive(on);
}
}  // namespace

void BusinessSign::SetSign(int32_t direction) {
    // Leaves before either sign is touched, so the side shown earlier stays.
    if (direction != 1 && direction != 2)
        return;
    Show(LeftSign, direction == 1);
    Show(RightSign, direction == 2);
}

void BusinessSign::RegisterType() {
    // The static makes repeated calls register the type once.
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<BusinessSign, Engine::SerializableComponent>(
            "BusinessSign",
            {F::Field("LeftSign", &BusinessSign::LeftSign), F::Field("RightSign", &BusinessSign::RightSign)});
        return true;
    }();
    (void)once;
}
