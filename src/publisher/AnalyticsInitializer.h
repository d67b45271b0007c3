// AnalyticsInitializer: forwards screen views to the statistics client set in the scene data.
// Nothing in the game calls it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/device/StatisticsClient.h"

class AnalyticsInitializer : public sw::Component {
public:
    static inline sw::Ref<AnalyticsInitializer> instance; ///< none until a wrapper's first frame
    sw::Ref<sw::StatisticsClient> statisticsClient;       ///< scene data; unset, LogScreen does nothing

    void start() override { instance = this; }
    void LogScreen(std::string title) {
        if (sw::StatisticsClient* c = statisticsClient.get())
            c->LogScreen(title);
    }
};
