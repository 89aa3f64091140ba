// Device classification, the unsafe bands, and the device-adaptive transforms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/DeviceAspectTransform.h"
#include "core/ui/DeviceModelTransform.h"
#include "core/ui/DeviceUtilities.h"
#include "core/ui/ToggleableSetting.h"
#include "engine/Device.h"
#include "engine/SystemExceptions.h"
#include "engine/Transform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace device_test {

using namespace Engine;

namespace {

// Brackets a test with resets of the one DeviceUtilities instance that all code shares, so bands
// measured for one screen never reach the next case or test. The tests declare it after the Scene
// and before they write Device::facts() or call Instance(). The order matters because the bands
// are plain fields on the instance and must come from the facts the test has just set.
struct DeviceScope {
    DeviceScope() { DeviceUtilities::ResetInstance(); }
    ~DeviceScope() { DeviceUtilities::ResetInstance(); }
};

}  // namespace

TEST(DeviceUtilitiesTest, MeasuresTheBandsFromTheSafeAreaAndCutouts) {
    struct Case {
        const char* name;
        Rect safe;
        std::vector<Rect> cutouts;
        float top, bottom;
        bool notch;
    };
    // Safe areas are measured from the lower edge of a 1080 by 1920 screen. Without a margin the
    // top band is the safe area's y and the bottom band is the rest: 1920 - 0.4 - 1918 = 1.6. With
    // a notch, 15 is added on each side: y 1.5 gives a top of 16.5 and a bottom of 1920 - (16.5 +
    // 1800 + 15) = 88.5. A cut-out replaces the measure with its own height plus 15, so 80 gives
    // 95 and 40 gives 55.
    const Case cases[] = {
        {"no cut-outs, full safe area", {0, 0, 1080, 1920}, {}, 0, 0, false},
        {"safe area y 0.5 rounds to 0: no margin, no notch", {0, 0.5f, 1080, 1919.5f}, {}, 0.5f, 0, false},
        {"a bottom band that rounds to 2 stays", {0, 0.4f, 1080, 1918}, {}, 0.4f, 1.6f, false},
        {"safe area y 1.5 rounds to 2: margin",
         {0, 1.5f, 1080, 1800},
         {},
         16.5f,
         1920 - (16.5f + 1800 + 15),
         true},
        {"a cut-out sets the top",
         {0, 80, 1080, 1780},
         {{400, 1840, 280, 80}},
         95,
         1920 - (95 + 1780 + 15),
         true},
        {"a second cut-out on the lower edge sets the bottom",
         {0, 80, 1080, 1780},
         {{400, 1840, 280, 80}, {0, 0.3f, 1080, 40}},
         95,
         55,
         true},
    };
    for (const Case& c : cases) {
        UiTest::Scene scene;
        DeviceScope scope;
        // The facts are written between the reset and the first Instance() call, so the bands read
        // below belong to this case's screen.
        Device::facts().safeArea = c.safe;
        Device::facts().cutouts = c.cutouts;
        const DeviceUtilities& d = DeviceUtilities::Instance();
        EXPECT_NEAR(d.TopExtraSpace.height, c.top, 1e-3) << c.name;
        EXPECT_NEAR(d.BottomExtraSpace.height, c.bottom, 1e-3) << c.name;
        EXPECT_EQ(d.doesDeviceHasANotch(), c.notch) << c.name;
        // The IPhoneX class stands for any notched screen here: it follows the measured notch, and
        // no case sets a model name.
        EXPECT_EQ(d.IsDevice(DeviceModel::IPhoneX), c.notch) << c.name;
        // Position and width do not vary with the safe area; only the two heights do.
        EXPECT_EQ(d.TopExtraSpace.x, 0.5f) << c.name;
        EXPECT_EQ(d.TopExtraSpace.y, 1.0f) << c.name;
        EXPECT_EQ(d.TopExtraSpace.width, 1080.0f) << c.name;
        EXPECT_EQ(d.BottomExtraSpace.y, 0.0f) << c.name;
    }
}

// The iOS measurement leaves out the 15 unit margin, so the top stays 100 and not 115. The bottom
// starts as 1920 - 100 - 1720 = 100 and is cut to 65 percent, which gives 65. InitializeForIos()
// runs on an instance that already exists, so it has to overwrite both bands.
TEST(DeviceUtilitiesTest, IosMeasuresWithoutMarginsAndKeepsPartOfTheBottom) {
    UiTest::Scene scene;
    DeviceScope scope;
    Device::facts().safeArea = {0, 100, 1080, 1720};
    DeviceUtilities& d = DeviceUtilities::Instance();
    d.InitializeForIos();
    EXPECT_FLOAT_EQ(d.TopExtraSpace.height, 100);
    EXPECT_FLOAT_EQ(d.BottomExtraSpace.height, 100 * 0.65f);
}

TEST(DeviceUtilitiesTest, ClassifiesTabletsAndFoldables) {
    struct Case {
        std::string model;
        int width, height;
        bool iPad, iPadAspect, foldableOpen;
    };
    // Model names are matched with their case, so "ipad" is no iPad, yet its 1536 by 2048 screen
    // still counts as iPad aspect. A foldable counts as open only when its model is recognised and
    // the screen is wider than 1000: 1000 fails and 1001 passes. SM-F926U1 fails at 1768 wide
    // because of its model.
    const Case cases[] = {
        {"iPad8,1", 1536, 2048, true, true, false},   {"ipad", 1536, 2048, false, true, false},
        {"Pixel", 1080, 1920, false, false, false},   {"SM-F926U1", 1768, 2208, false, false, false},
        {"SM-F900U", 1768, 2208, false, false, true}, {"SM-F900U", 1000, 2208, false, false, false},
        {"SCG16", 1001, 2208, false, false, true},
    };
    for (const Case& c : cases) {
        UiTest::Scene scene;
        DeviceScope scope;
        Device::facts().deviceModel = c.model;
        Device::facts().screenWidth = c.width;
        Device::facts().screenHeight = c.height;
        EXPECT_EQ(DeviceUtilities::IsIPad(), c.iPad) << c.model;
        EXPECT_EQ(DeviceUtilities::IsIPadAspectDevice(), c.iPadAspect) << c.model;
        EXPECT_EQ(DeviceUtilities::IsFoldablePhoneOpen(), c.foldableOpen) << c.model << " " << c.width;
        EXPECT_EQ(DeviceUtilities::Instance().IsDevice(DeviceModel::IPad), c.iPad);
    }
    // The scope of the last case has already reset the instance, so these calls do not reuse it.
    // All matches whatever the device is and None never does, while a value outside the enum
    // throws instead of answering false.
    EXPECT_TRUE(DeviceUtilities::Instance().IsDevice(DeviceModel::All));
    EXPECT_FALSE(DeviceUtilities::Instance().IsDevice(DeviceModel::None));
    EXPECT_THROW(DeviceUtilities::Instance().IsDevice(DeviceModel(9)), NotImplementedException);
}

TEST(ToggleableSettingTest, CombinesByBehaviourAndFlips) {
    using B = ToggleableSettingBehaviour;
    struct Case {
        B behaviour;
        bool flip;
        float want;
    };
    // The setting holds 10 and the input is 3. Flip negates the setting's own value and leaves the
    // input alone: Additive gives 3 + 10 = 13, or 3 - 10 = -7 when flipped, and Subtractive gives
    // the same two results the other way round. Override drops the input altogether.
    const Case cases[] = {
        {B::Override, false, 10},   {B::Override, true, -10},       {B::Additive, false, 13},
        {B::Additive, true, -7},    {B::Multiplicative, false, 30}, {B::Subtractive, false, -7},
        {B::Subtractive, true, 13},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ToggleableFloat(c.behaviour, 10).Evaluate(3, c.flip), c.want)
            << ToggleableSettingBehaviourName(c.behaviour) << c.flip;
    // Vectors combine component by component, so {4, 5} times {2, 3} is {8, 15}. The extra
    // parentheses around the expected value keep the macro from splitting it at the comma inside
    // the braces.
    EXPECT_EQ(ToggleableVector2(B::Multiplicative, {2, 3}).Evaluate({4, 5}, false), (Vector2{8, 15}));
    EXPECT_EQ(ToggleableVector3(B::Additive, {1, 2, 3}).Evaluate({1, 1, 1}, true), (Vector3{0, -1, -2}));
    EXPECT_THROW(ToggleableFloat(B(7), 1).Evaluate(1, false), NotImplementedException);
}

// Rotations are combined as Euler angles and read back in the range 0 to 360. Additive does not
// react to flip, unlike the float version: 30 + 45 = 75 even with flip set. Subtractive gives 30 -
// 45 = -15, read as 345, and a flipped Override gives -45, read as 315.
TEST(ToggleableSettingTest, QuaternionsCombineEulerAngles) {
    using B = ToggleableSettingBehaviour;
    const Quaternion input = Quaternion::Euler(0, 0, 30);
    const Vector3 add =
        ToggleableQuaternion(B::Additive, Quaternion::Euler(0, 0, 45)).Evaluate(input, true).eulerAngles();
    EXPECT_NEAR(add.z, 75, 1e-3);
    const Vector3 sub = ToggleableQuaternion(B::Subtractive, Quaternion::Euler(0, 0, 45))
                            .Evaluate(input, false)
                            .eulerAngles();
    EXPECT_NEAR(sub.z, 345, 1e-3);
    const Vector3 flipped =
        ToggleableQuaternion(B::Override, Quaternion::Euler(0, 0, 45)).Evaluate(input, true).eulerAngles();
    EXPECT_NEAR(flipped.z, 315, 1e-3);
}

TEST(DeviceAspectTransformTest, RulesAgainstTheCameraAspect) {
    using A = DeviceAspectTransform::ActivationBehaviour;
    struct Case {
        A rule;
        float aspect;
        bool applies;
    };
    // The aspect is width divided by height, so a larger number is a wider screen; 0.5625 is 1080
    // / 1920. The rows at exactly 0.5625 separate the rules that include the specified aspect from
    // those that exclude it.
    const Case cases[] = {
        {A::SpecifiedAspectAndWider, 0.5625f, true}, {A::SpecifiedAspectAndWider, 0.6f, true},
        {A::SpecifiedAspectAndWider, 0.5f, false},   {A::WiderThanSpecified, 0.6f, true},
        {A::WiderThanSpecified, 0.5625f, false},     {A::ThinnerThanSpecified, 0.5f, true},
        {A::ThinnerThanSpecified, 0.5625f, false},   {A::SpecifiedAspectAndThinner, 0.5625f, true},
        {A::OnlySpecifiedAspect, 0.5625f, true},     {A::OnlySpecifiedAspect, 0.6f, false},
    };
    UiTest::Scene scene;
    DeviceAspectTransform* t =
        scene.Rect("Panel", nullptr, {100, 100})->node()->AddComponent<DeviceAspectTransform>();
    t->_specifiedAspectRatio = 0.5625f;
    for (const Case& c : cases) {
        t->_activatesOn = c.rule;
        EXPECT_EQ(t->Matches(c.aspect), c.applies) << int(c.rule) << " " << c.aspect;
    }
    t->_activatesOn = A(12);
    EXPECT_THROW(t->Matches(1), NotImplementedException);
}

// The adjustments are set between AddComponent and the first Step(), because the component applies
// them when it starts. _activatesOn keeps its default, which has to accept an aspect equal to the
// specified one.
TEST(DeviceAspectTransformTest, AppliesEveryAdjustmentWhenItStartsOnAMatchingScreen) {
    UiTest::Scene scene;
    DeviceScope scope;
    RectTransform* rect = scene.Rect("Panel", nullptr, {200, 100}, {10, 20});
    Node* shown = Node::Create("Shown", scene.root);
    shown->SetActive(false);
    Node* hidden = Node::Create("Hidden", scene.root);
    int fired = 0;
    auto* t = rect->node()->AddComponent<DeviceAspectTransform>();
    t->_specifiedAspectRatio = 1080.0f / 1920.0f;
    t->_scale = ToggleableVector3(ToggleableSettingBehaviour::Multiplicative, {2, 2, 1});
    // Each setting takes effect only when enabled. The flag is set after the assignment, since
    // assigning a new setting replaces the old one together with its flag.
    t->_scale._enabled = true;
    t->_anchoredPosition = ToggleableVector2(ToggleableSettingBehaviour::Additive, {5, 5});
    t->_anchoredPosition._enabled = true;
    t->_width = ToggleableFloat(ToggleableSettingBehaviour::Override, 300);
    t->_width._enabled = true;
    t->_activateNodes = {shown};
    t->_deactivateNodes = {hidden};
    t->_methods = {[&] { ++fired; }};
    scene.driver.Step();
    EXPECT_EQ(GetTransform(rect->node())->localScale, (Vector3{2, 2, 1}));
    // Additive moves {10, 20} by {5, 5}. The width is overridden to 300 on the next line while the
    // height, which has no enabled setting, stays 100.
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{15, 25}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{300, 100}));
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(fired, 1);
}

TEST(DeviceModelTransformTest, AppliesByDeviceClassAndRebasesOnTheNotch) {
    UiTest::Scene scene;
    DeviceScope scope;
    Device::facts().safeArea = {0, 0, 1080, 1800};
    // The cut-out's height of 65 plus the 15 margin makes the band, even though the safe area
    // itself starts at y 0.
    Device::facts().cutouts = {{400, 1840, 280, 65}};  // top band 80
    struct Case {
        const char* name;
        DeviceModel device;
        bool others;
        bool applies;
    };
    // _affectAllOtherDevices inverts the device test. The screen is notched and not an iPad, so
    // "others of iPad" applies, while the inverse of All can match nothing.
    const Case cases[] = {
        {"notched phone", DeviceModel::IPhoneX, false, true},
        {"all devices", DeviceModel::All, false, true},
        {"all others of all: never", DeviceModel::All, true, false},
        {"others of iPad", DeviceModel::IPad, true, true},
        {"iPad", DeviceModel::IPad, false, false},
    };
    for (const Case& c : cases) {
        RectTransform* rect = scene.Rect(c.name, nullptr, {200, 100});
        // Stretched anchors with zero offsets make the rect fill its parent, so offsetMax then
        // reads directly as the inset of the top and right edges, with a negative sign.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        auto* t = rect->node()->AddComponent<DeviceModelTransform>();
        t->_device = c.device;
        t->_affectAllOtherDevices = c.others;
        // The top edge moves down by the band's height plus 10 on a notched phone.
        t->_top = ToggleableFloat(ToggleableSettingBehaviour::Additive, 10);
        t->_top._enabled = true;
        t->_top._useTopExtraSpace = true;
        t->_right = ToggleableFloat(ToggleableSettingBehaviour::Additive, 10);
        t->_right._enabled = true;
        // The test calls this itself and never steps the driver, so the offsets below come from
        // this one call.
        t->TryApplyAllTransforms();
        // The band is added only when the chosen device is the notched class: -(80 + 10) = -90.
        // With All or the others of iPad the same screen gives just -10, although
        // _useTopExtraSpace is set.
        const float top = c.device == DeviceModel::IPhoneX ? -90.0f : -10.0f;
        EXPECT_FLOAT_EQ(rect->offsetMax().y, c.applies ? top : 0) << c.name;
        EXPECT_FLOAT_EQ(rect->offsetMax().x, c.applies ? -10 : 0) << c.name;
    }
}

}  // namespace device_test
