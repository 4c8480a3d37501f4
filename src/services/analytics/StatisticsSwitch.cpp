/*
 * Flips a stored flag and writes the label by reading that flag back, so no second copy is kept
 * here.
 */
#include "services/analytics/StatisticsSwitch.h"

#include "economy/StoredValues.h"

namespace hideout {

void StatisticsSwitch::Start() {
    Component::Start();
    Show();
}

void StatisticsSwitch::Toggle() {
    stored::SetSharePlayStatistics(!stored::SharePlayStatistics());
    Show();
}

void StatisticsSwitch::Show() {
    if (stateLabel) stateLabel->SetText(stored::SharePlayStatistics() ? "ON" : "OFF");
}

}  // namespace hideout
