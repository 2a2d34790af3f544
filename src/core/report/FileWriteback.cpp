#include "FileWriteback.h"

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace telvor {

namespace {

// Pages are handed to the disk in runs of this size: large enough that the calls cost nothing,
// small enough that the commit's wait stays short.
constexpr qint64 WritebackBytes = qint64(8) << 20;

} // namespace

bool FileWriteback::write(const char *data, qint64 size)
{
    if (m_file.write(data, size) != size)
        return false;
    m_written += size;
    if (m_written - m_sent < WritebackBytes)
        return true;
    // The file's own buffer first, so the run is all in the system's hands.
    if (!m_file.flush())
        return false;
#if defined(__linux__)
    // Only starts the writing and does not wait for it; a failure shows when the file is committed.
    const int handle = m_file.handle();
    if (handle >= 0)
        ::sync_file_range(handle, m_sent, m_written - m_sent, SYNC_FILE_RANGE_WRITE);
#endif
    m_sent = m_written;
    return true;
}

} // namespace telvor
