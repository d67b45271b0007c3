/*
 * Loads the text file named in scene data and writes back the name alone, so text and error are
 * made anew at each load.
 */
#include "src/publisher/TextResource.h"

#include "engine/core/DataFile.h"
#include "engine/core/World.h"

using namespace sw;

void FieldCodec<TextResource>::read(TextResource& out, const json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return;
    }
    if (!v.is_string())
        detail::wrongKind("a text file inside the data folder, or null", v);
    std::string name = v.get<std::string>();
    std::string path;
    if (std::string why = resolveDataPath(ctx.world ? ctx.world->dataDir() : std::string("."), "", name, path); !why.empty())
        throw FieldError("", "text file " + why);
    // Cleared only after the name has passed its checks: a refused name leaves the old value
    // alone, and no old error outlives a good read.
    out = {};
    out.name = std::move(name);
    try {
        out.text = readDataFile(path);
    } catch (const DataError& e) {
        out.error = e.what();
    }
}

json FieldCodec<TextResource>::write(const TextResource& t) {
    return t.name.empty() ? json() : json(t.name);
}
