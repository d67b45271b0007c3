// Enumerations of the widget toolkit, with codecs that read either the name ("Radial360") or the
// number from scene files, so scene data stays readable.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/reflect/TypeRegistry.h"

namespace sw {

// Ties the widget enums to their text form in scene files. Each enum has a UiEnumNames table,
// which NamedEnumCodec uses to read a name or a number and to write a name; the FieldCodec
// specializations at the end take both functions from it. The enumerators have no explicit values,
// so they count up from 0 and serve as indices into the tables. An enum and its table must
// therefore change together, with the same order and the same count.
enum class PointerEventKind { PointerDown,
                              Drag,
                              PointerUp,
                              PointerClick,
                              PointerEnter,
                              PointerExit };
enum class CanvasScaleMode { ConstantPixelSize,
                             ScaleWithScreenSize };
enum class ImageType { Simple,
                       Filled };
enum class FillMethod { Horizontal,
                        Vertical,
                        Radial360 };
/// Where a text sits in its rectangle.
enum class TextAnchor { UpperLeft,
                        UpperCenter,
                        UpperRight,
                        MiddleLeft,
                        MiddleCenter,
                        MiddleRight,
                        LowerLeft,
                        LowerCenter,
                        LowerRight };

// Declared but not defined, so using uiEnumName or the codec with an enum that has no table fails
// to compile.
template <class E>
struct UiEnumNames; // names in declaration order

template <>
struct UiEnumNames<PointerEventKind> {
    static constexpr std::array<const char*, 6> names{"PointerDown", "Drag", "PointerUp", "PointerClick", "PointerEnter", "PointerExit"};
};
template <>
struct UiEnumNames<CanvasScaleMode> {
    static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct UiEnumNames<ImageType> {
    static constexpr std::array<const char*, 2> names{"Simple", "Filled"};
};
template <>
struct UiEnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> names{"Horizontal", "Vertical", "Radial360"};
};
template <>
struct UiEnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

template <class E>
const char* uiEnumName(E e) {
    // A negative value turns into a huge size_t, so the one bounds check below covers both ends.
    auto i = static_cast<size_t>(e);
    return i < UiEnumNames<E>::names.size() ? UiEnumNames<E>::names[i] : "?";
}

namespace detail {
template <class E>
struct NamedEnumCodec {
    // Assigns out only once a value has matched, so a rejected string or number leaves it as it
    // was.
    static void read(E& out, const json& v, LoadContext&) {
        const auto& names = UiEnumNames<E>::names;
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // The match is exact, including case: "Radial360" gives 2, "radial360" ends in the
            // error below.
            for (size_t i = 0; i < names.size(); ++i)
                if (s == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
            std::string all;
            for (size_t i = 0; i < names.size(); ++i) all += (i ? ", " : "") + std::string(names[i]);
            throw FieldError("", "unknown value '" + s + "' (one of " + all + ")");
        }
        if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            // FillMethod has 3 names, so 0 to 2 pass and 3 reports "value 3 out of range [0, 2]".
            if (i < 0 || i >= static_cast<int64_t>(names.size()))
                throw FieldError("", "value " + v.dump() + " out of range [0, " + std::to_string(names.size() - 1) + "]");
            out = static_cast<E>(i);
            return;
        }
        // Reached by other kinds, including a floating-point number such as 1.0.
        wrongKind("a name or an integer", v);
    }
    static json write(const E& e) { return uiEnumName(e); }
};
} // namespace detail

template <>
struct FieldCodec<PointerEventKind> : detail::NamedEnumCodec<PointerEventKind> {};
template <>
struct FieldCodec<CanvasScaleMode> : detail::NamedEnumCodec<CanvasScaleMode> {};
template <>
struct FieldCodec<ImageType> : detail::NamedEnumCodec<ImageType> {};
template <>
struct FieldCodec<FillMethod> : detail::NamedEnumCodec<FillMethod> {};
template <>
struct FieldCodec<TextAnchor> : detail::NamedEnumCodec<TextAnchor> {};

} // namespace sw
