// Small components that record what the engine does to them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

// A static inside an inline function is one object for the whole program, so every source file
// sees the same list. It outlives each test and has to be cleared by hand.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public sw::Component {
public:
    std::string label = "r";
    int count = 0;
    float speed = 0;
    void awake() override { journal().push_back(label + ".awake"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void start() override { journal().push_back(label + ".start"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
    void onApplicationQuit() override { journal().push_back(label + ".quit"); }
    // Raises count before writing its entry; SetCount writes none.
    void Tick() {
        ++count;
        journal().push_back(label + ".tick");
    }
    void SetCount(int c) { count = c; }
};

// range applies to the field named just before it, so count is limited to 0 to 100 in scene data,
// and 500 is refused.
inline void registerTestTypes() {
    sw::registerComponent<Recorder>("Recorder")
        .field("label", &Recorder::label)
        .field("count", &Recorder::count)
        .range(0, 100)
        .field("speed", &Recorder::speed)
        .method("Tick", &Recorder::Tick)
        .method("SetCount", &Recorder::SetCount);
}
