/*
 * Binds the widget classes' members to the names that scene files and scripts use for them. One
 * call adds the types to the registry one after another, each as a chain in which range and check
 * qualify the field named just before them. Plain members are bound by member pointer, so a new
 * member stays unknown to the registry until a line is added here. Graphic comes ahead of Image,
 * RawImage and Text, which take its fields through inherits.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/PictureFile.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace sw {

void registerUiTypes() {
    // A record rather than a component: it is the type of the callback entries listed under
    // PointerTrigger at the end.
    registerRecord<PointerTriggerEntry>("PointerTriggerEntry")
        .field("eventID", &PointerTriggerEntry::eventID)
        .field("callback", &PointerTriggerEntry::callback);

    // The lower bound of scaleFactor is above zero, so zero and negative scales fall outside its
    // range. effectiveScale has no member to write: the lambda computes it at each read.
    registerComponent<Canvas>("Canvas")
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .range(0.0, 1.0)
        .field("scaleFactor", &Canvas::scaleFactor)
        .range(1e-3, 1e3)
        .field("sortOrder", &Canvas::sortOrder)
        .readOnly("effectiveScale", [](const Canvas& c) { return c.effectiveScale(); });

    registerComponent<RectLayout>("RectLayout")
        .field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("sizeDelta", &RectLayout::sizeDelta);

    registerComponent<Graphic>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);

    // "type" and "imageType" are two names for one member, so whichever is written last wins.
    // fillAmount binds the stored fillAmount_ itself, with 0 to 1 as its range.
    registerComponent<Image>("Image")
        .inherits<Graphic>()
        .field("sprite", &Image::sprite)
        .check(checkPictureValue)
        .field("type", &Image::type)
        .field("imageType", &Image::type) // scene files: "type" there names the component
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .range(0, 3)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .range(0.0, 1.0)
        .field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
        .range(0.0, 1.0)
        .field("alphaMask", &Image::alphaMask);

    registerComponent<RawImage>("RawImage")
        .inherits<Graphic>()
        .field("texture", &RawImage::texture)
        .check(checkPictureValue)
        .field("uvRect", &RawImage::uvRect);

    registerComponent<Text>("Text")
        .inherits<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .range(0, 1000)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap);

    registerComponent<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .method("Click", &Button::Click);

    // "value" reaches value_ directly, without running setValue; callers that need the setter's
    // own handling go through the SetValue method.
    registerComponent<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("value", &Slider::value_)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .method("SetValue", &Slider::setValue);

    // Same split as in Slider: "isOn" is the raw isOn_, SetIsOn is the setter.
    registerComponent<Toggle>("Toggle")
        .field("interactable", &Toggle::interactable)
        .field("isOn", &Toggle::isOn_)
        .field("checkmark", &Toggle::checkmark)
        .method("SetIsOn", &Toggle::setIsOn);

    registerComponent<PointerTrigger>("PointerTrigger")
        .field("entries", &PointerTrigger::entries);
}

} // namespace sw
