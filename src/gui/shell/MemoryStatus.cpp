/*
 * Turns the text of a meminfo file into byte counts for the gauges: the source reads the file in
 * one go, and the parser gives a status only when all four fields are present and agree with each
 * other.
 */
#include "MemoryStatus.h"

#include <QFile>
#include <QList>

namespace telvor::gui {

std::optional<MemoryStatus> MemoryStatusFromMeminfo(const QByteArray &text)
{
    std::optional<quint64> total, available, swapTotal, swapFree;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon);
        std::optional<quint64> *field = name == "MemTotal"       ? &total
                                        : name == "MemAvailable" ? &available
                                        : name == "SwapTotal"    ? &swapTotal
                                        : name == "SwapFree"     ? &swapFree
                                                                 : nullptr;
        if (!field)
            continue;
        // A line "MemTotal:   16384 kB" leaves the words "16384" and "kB" here; only the first is
        // used, as the unit is taken to be kB.
        const QList<QByteArray> words = line.mid(colon + 1).simplified().split(' ');
        bool isNumber = false;
        const quint64 kilobytes = words.value(0).toULongLong(&isNumber);
        if (!isNumber)
            return std::nullopt;
        *field = kilobytes * 1024;
    }
    // These tests protect the division below from a zero total, and the unsigned subtraction from
    // wrapping round when more is available than there is.
    if (!total || !available || !swapTotal || !swapFree || *total == 0 || *available > *total || *swapFree > *swapTotal)
        return std::nullopt;
    MemoryStatus status;
    status.totalPhysical = *total;
    status.availablePhysical = *available;
    status.totalPageFile = *swapTotal;
    status.availablePageFile = *swapFree;
    // Multiplied before dividing, or the integer division would give 0: 16000 in total with 4000
    // available is 1200000 / 16000 = 75.
    status.memoryLoad = (*total - *available) * 100 / *total;
    return status;
}

std::optional<MemoryStatus> MeminfoStatusSource::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A proc file has no size: read it to its end.
    return MemoryStatusFromMeminfo(file.readAll());
}

} // namespace telvor::gui
