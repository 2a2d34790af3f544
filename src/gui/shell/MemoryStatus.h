#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace telvor::gui {

// The system's memory status in bytes, as the gauges of the status bar read it: physical memory
// and the page file (swap) with what is still available of each, and the memory load, the percent
// of physical memory in use.
struct MemoryStatus {
    quint64 totalPhysical = 0;
    quint64 availablePhysical = 0;
    quint64 totalPageFile = 0;
    quint64 availablePageFile = 0;
    quint64 memoryLoad = 0;
};

// The status from the text of /proc/meminfo (MemTotal, MemAvailable, SwapTotal, SwapFree, in kB);
// nothing when a field is missing or makes no sense.
std::optional<MemoryStatus> MemoryStatusFromMeminfo(const QByteArray &text);

// Where the gauges get the status: the system, or whatever a test gives them.
class MemoryStatusSource {
public:
    virtual ~MemoryStatusSource() = default;
    // Nothing when the status is unavailable.
    virtual std::optional<MemoryStatus> read() = 0;
};

// The status the system reports through a meminfo file.
class MeminfoStatusSource : public MemoryStatusSource {
public:
    explicit MeminfoStatusSource(QString path = QStringLiteral("/proc/meminfo")) : m_path(std::move(path)) {}
    std::optional<MemoryStatus> read() override;

private:
    QString m_path;
};

} // namespace telvor::gui
