#pragma once

#include <QFileDevice>

namespace telvor {

// Writes a large file from start to end and has the system send its pages to the disk a few
// megabytes behind the writing. A saved file is committed only once all of it is on the disk; left
// alone, the system would keep the whole report in memory until then, and the commit would wait as
// long as writing it all takes.
class FileWriteback {
public:
    explicit FileWriteback(QFileDevice &file) : m_file(file) {}

    // Writes the bytes; false on a write error, which the file's errorString() tells.
    bool write(const char *data, qint64 size);

private:
    QFileDevice &m_file;
    qint64 m_written = 0; // since the writer was made
    qint64 m_sent = 0;    // of those, handed to the disk
};

} // namespace telvor
