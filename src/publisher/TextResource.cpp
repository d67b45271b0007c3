#include "src/publisher/TextResource.h"

#include <fstream>
#include <sstream>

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
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw FieldError("", "'" + name + "': text files are named by their path inside the data folder");
    std::string dir = ctx.world ? ctx.world->dataDir() : std::string(".");
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in)
        throw FieldError("", dir + "/" + name + ": cannot read the text file");
    std::ostringstream s;
    s << in.rdbuf();
    out.name = std::move(name);
    out.text = s.str();
}

json FieldCodec<TextResource>::write(const TextResource& t) {
    return t.name.empty() ? json() : json(t.name);
}
