#pragma once

#include <cstdint>

#include "framework/singleton/KX_PersistentSingleton.h"

namespace hideout {

/// Runs the analytics service's dependency check when the app starts and keeps its answer;
/// AnalyticHelper sends nothing until that answer is 0 (available).
class AnalyticsInitialize : public KX_PersistentSingleton<AnalyticsInitialize> {
public:
    /// The last dependency status: 0 available; 7 (unavailable, other) until answered.
    std::int32_t dependencyStatus = 7;

    /// Registers the instance and starts the dependency check.
    void Awake() override;
};

}  // namespace hideout
