#pragma once

#include <algorithm>

namespace telvor {

// How much work the next processing run must do: 0 nothing, 1 refresh the shown report, 2 and 3
// rebuild the report from the model, 4 and above reload every checked input first. Edits only
// raise it; the processing run consumes it by setting it back to 0.
class PendingLevel {
public:
    static constexpr int Nothing = 0;
    static constexpr int Refresh = 1;
    static constexpr int RebuildReport = 2;
    static constexpr int RebuildSections = 3; // what reorganizing the sections asks for; run as 2
    static constexpr int Reload = 4;

    // 0 resets the level; any other level raises it to the larger of the two (never lowers it).
    void SetPendingLevel(int level) { m_level = level == Nothing ? Nothing : std::max(m_level, level); }
    int level() const { return m_level; }

private:
    int m_level = Nothing;
};

} // namespace telvor
