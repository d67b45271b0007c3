// StatisticsClient: a stand-in for the statistics client's component. It records the screen
// views it is asked to log, so a test can read them back.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sw {

class StatisticsClient : public Component {
public:
    void LogScreen(const std::string& title) { screens_.push_back(title); }
    const std::vector<std::string>& screens() const { return screens_; }

private:
    std::vector<std::string> screens_;
};

} // namespace sw
