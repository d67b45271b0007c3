// TextResource: a text file under the data folder that a component keeps whole (the promotion
// catalogue). Scene files name it by its path inside data/ ("text/moregames.txt"); the file is
// read when the scene loads, so a missing one fails the load with its path.
#pragma once
#include <string>

#include "engine/reflect/TypeRegistry.h"

struct TextResource {
    std::string name; ///< path inside the data folder; "" for none
    std::string text; ///< the file's bytes, unchanged
};

template <> struct sw::FieldCodec<TextResource> {
    static void read(TextResource& out, const json& v, LoadContext& ctx);
    static json write(const TextResource& t);
};
