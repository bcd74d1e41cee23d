// The named choices of the widgets' data (alignment, sprite kinds, fill methods), written in
// scene files by name ("center", "roundedRect", "radial"); an unknown name is a load error that
// lists the known ones.
#pragma once

#include <span>
#include <string>

#include "engine/core/reflect.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Procedural pictures an Image (or a Button's icon) draws; the shapes fill the box, the rest are
// glyphs drawn in the centred square of the box.
enum class SpriteKind {
    None, Rect, RoundedRect, Circle, Ring, Star,
    Pause, Play, Next, Restart, Home, Camera, ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
    Coin, Clock, Lock, Check, Close, Gear, Flame, Share,
    Count
};

// How an Image's fill amount cuts its picture: none, a left-to-right bar, a bottom-to-top bar, or
// a sweep from twelve o'clock (a countdown ring).
enum class FillMethod { None, Horizontal, Vertical, Radial };

std::span<const char* const> enumNames(HAlign);
std::span<const char* const> enumNames(VAlign);
std::span<const char* const> enumNames(SpriteKind);
std::span<const char* const> enumNames(FillMethod);

template <class E>
const char* enumName(E e) {
    return enumNames(E{})[static_cast<size_t>(e)];
}

// Reads one of `names` into `out` by its index; anything else throws DataError at `where`.
int readEnumName(const json& j, std::span<const char* const> names, const std::string& where);

template <class E>
struct NamedEnumCodec {
    static void read(const json& j, E& out, LoadContext&, const std::string& where) {
        out = static_cast<E>(readEnumName(j, enumNames(E{}), where));
    }
};

template <>
struct FieldCodec<HAlign> : NamedEnumCodec<HAlign> {};
template <>
struct FieldCodec<VAlign> : NamedEnumCodec<VAlign> {};
template <>
struct FieldCodec<SpriteKind> : NamedEnumCodec<SpriteKind> {};
template <>
struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod> {};

}  // namespace eng
