/*
 * Measures how long each map cell lies in view of the sights in a level. Sample runs once a frame
 * and, while a round is live, adds the frame's time to the round total and passes it to
 * SampleSights, which tests every cell centre against each active sight by reach, then angle, then
 * a ray for walls. Add, Write and Read combine the counts of separate runs.
 */
#include "tools/SightCoverage.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "platform/core/Core.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "player/Sight.h"
#include "round/GameManager.h"

namespace hideout {

namespace {

// Walls stand on the default layer; doorways, puddles and coins on their own, which sight
// passes through.
constexpr uint32_t kWallMask = LayerMask::Bit(0);

bool Shown(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Whether nothing but characters stands between the eye and the point.
bool Clear(const Vector3& eye, const Vector3& point, float distance) {
    RaycastHit hit;
    // The ray ends at the cell, so a wall behind it does not count.
    if (!Physics::Raycast(eye, point - eye, hit, distance, kWallMask)) return true;
    // The hiding player shares the walls' layer; a body is not a wall to see past.
    return hit.collider->gameObject().CompareTag("Player");
}

}  // namespace

SightCoverage::SightCoverage(const LevelData& level)
    : _width(level.grid.width),
      _height(level.grid.height),
      _seconds(static_cast<size_t>(level.grid.width * level.grid.height), 0.0) {
    // Row by row, the order Index assumes: with a width of 10, column 3 of row 2 is entry 23 in
    // both vectors.
    for (int row = 0; row < _height; ++row) {
        for (int col = 0; col < _width; ++col) _centres.push_back(level.CellCenter(col, row));
    }
}

void SightCoverage::Sample() {
    const GameManager* round = GameManager::Instance.Get();
    if (!round || Shown(round->startPanel) || Shown(round->skinsPanel) || round->cleared ||
        round->gameIsOver)
        return;
    const double seconds = Time::deltaTime();
    _roundSeconds += seconds;
    SampleSights(seconds);
}

// Leaves the round time alone, so Share means something only when the time comes in through Sample
// or Add.
void SightCoverage::SampleSights(double seconds) {
    for (const Sight* sight : FindObjectsOfType<Sight>()) {
        if (!sight->gameObject().activeInHierarchy()) continue;
        const Transform& eye = sight->transform();
        const Vector3 from = eye.position();
        const Vector3 f = eye.forward();
        // An eye looking straight up or down has no direction on the ground, and normalizing a
        // zero length would give NaN; +z stands in.
        const Vector2 forward = glm::length(Vector2(f.x, f.z)) > 1e-6f
                                    ? glm::normalize(Vector2(f.x, f.z))
                                    : Vector2(0.0f, 1.0f);
        // The fan as drawn: the light's reach and width when the sight has one.
        const float reach = sight->light ? sight->light->range : sight->viewDistance;
        // The angle spans the whole fan. At 60 degrees the half is 30 and its cosine 0.866; a cell
        // 45 degrees off gives 0.707 and is skipped.
        const float halfAngle =
            0.5f * (sight->light ? sight->light->spotAngle : sight->angle) * Math::Deg2Rad;
        const float cosHalf = std::cos(halfAngle);
        for (size_t i = 0; i < _centres.size(); ++i) {
            const Vector2 to(_centres[i].x - from.x, _centres[i].z - from.z);
            const float distance = glm::length(to);
            if (distance > reach) continue;
            // A cell right under the eye has no direction to divide out, so it counts as inside.
            if (distance > 1e-4f && glm::dot(to / distance, forward) < cosHalf) continue;
            // Kept at eye height, so the ray is level and `distance`, measured on the ground, is
            // its full length.
            const Vector3 point(_centres[i].x, from.y, _centres[i].z);
            if (Clear(from, point, distance)) _seconds[i] += seconds;
        }
    }
}

void SightCoverage::Add(const SightCoverage& other) {
    // Checked before anything is added, so the round time and the cells stay in step.
    if (other._seconds.size() != _seconds.size()) return;
    _roundSeconds += other._roundSeconds;
    for (size_t i = 0; i < _seconds.size(); ++i) _seconds[i] += other._seconds[i];
}

double SightCoverage::Share(int col, int row) const {
    return _roundSeconds > 0.0 ? Seconds(col, row) / _roundSeconds : 0.0;
}

std::string SightCoverage::Write() const {
    std::ostringstream text;
    // 17 significant digits bring a double back exactly.
    text << std::setprecision(17) << _roundSeconds;
    for (const double s : _seconds) text << ' ' << s;
    return text.str();
}

bool SightCoverage::Read(const std::string& text) {
    std::istringstream in(text);
    double total = 0.0;
    // Filled apart and moved in at the end: a text with too few numbers leaves the present counts
    // untouched.
    std::vector<double> seconds(_seconds.size());
    if (!(in >> total)) return false;
    for (double& s : seconds) {
        if (!(in >> s)) return false;
    }
    _roundSeconds = total;
    _seconds = std::move(seconds);
    return true;
}

}  // namespace hideout
