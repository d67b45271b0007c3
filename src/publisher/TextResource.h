// TextResource: a text file under the data folder that a component keeps whole (the promotion
// catalogue). Scene files name it by its path inside data/ ("text/moregames.txt"); the file is
// read when the scene loads. A name that leaves the data folder fails the load; a file that is
// absent or unreadable leaves the text empty with `error` saying why, since the one user (the
// catalogue) is optional and says itself what it skips.
#pragma once
#include <string>

#include "engine/reflect/TypeRegistry.h"

struct TextResource {
    std::string name;  ///< path inside the data folder; "" for none
    std::string text;  ///< the file's bytes, unchanged
    std::string error; ///< why the file could not be read; "" when it was
};

template <> struct sw::FieldCodec<TextResource> {
    static void read(TextResource& out, const json& v, LoadContext& ctx);
    static json write(const TextResource& t);
};
