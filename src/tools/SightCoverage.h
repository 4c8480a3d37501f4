#pragma once

#include <string>
#include <vector>

#include "scenes/LevelFile.h"

namespace hideout {

/// How long each cell of a level's map spent inside a seeker's sight fan: the spot light the
/// players see drawn, as far as its range and as wide as its angle, cut short by the walls.
class SightCoverage {
public:
    /// One counter per map cell of `level`, sampled at the cell's centre.
    explicit SightCoverage(const LevelData& level);

    /// Once a frame: while a round is live (a role chosen, not yet decided), adds the frame's
    /// game time to the round time and to every cell inside an active sight's fan.
    void Sample();
    /// Adds `seconds` to every cell inside the fan of each active sight in the scene.
    void SampleSights(double seconds);
    /// Adds another run's counts to these.
    void Add(const SightCoverage& other);

    /// Seconds of play sampled.
    double roundSeconds() const { return _roundSeconds; }
    /// Seconds cell (`col`, `row`) spent in sight.
    double Seconds(int col, int row) const { return _seconds[Index(col, row)]; }
    /// Seconds in sight over seconds of play; 0 with no play.
    double Share(int col, int row) const;
    int width() const { return _width; }
    int height() const { return _height; }

    /// The counts as one line of numbers, and back (false for anything else): a worker
    /// process hands its round's coverage over this way.
    std::string Write() const;
    bool Read(const std::string& text);

private:
    size_t Index(int col, int row) const { return static_cast<size_t>(row * _width + col); }

    int _width = 0;
    int _height = 0;
    std::vector<Vector3> _centres;
    double _roundSeconds = 0.0;
    std::vector<double> _seconds;
};

}  // namespace hideout
