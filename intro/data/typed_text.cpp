// The text the wireframe scene types.
#include "typed_text.h"

namespace {
// The literal's terminator is dropped: the text is exactly its 200 characters.
constexpr TypedText without_terminator(const char (&text)[typed_text_length + 1]) {
    TypedText t{};
    for (int i = 0; i < typed_text_length; ++i) t.at[i] = text[i];
    return t;
}
}  // namespace

constinit const TypedText typed_text = without_terminator(
    "VEXOR PRESENTZ:     "
    "PILMO DRASK         "
    "OUR INTRO 4 LUMEN 95"
    "SPRING PARDEY...    "
    "                    "
    "IT HAS              "
    "NO MEANING          "
    "WE WANTED 2         "
    "SHOW SOME           "
    "ACTIVITY!           ");
