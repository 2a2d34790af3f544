#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QTemporaryFile;
struct z_stream_s;
struct zip;

namespace telvor {

// A part of a zip package compressed as it is written: its bytes go through deflate into a temporary
// file while their checksum and size are counted, and packing copies the compressed bytes into the
// package as they are. A large part is so never written out plain, read back and compressed later.
class DeflatedPart {
public:
    DeflatedPart();
    ~DeflatedPart();
    DeflatedPart(const DeflatedPart &) = delete;
    DeflatedPart &operator=(const DeflatedPart &) = delete;

    // Starts the part in a temporary file made from fileTemplate; false when it cannot be made.
    bool open(const QString &fileTemplate);
    bool write(const char *data, qsizetype size);
    // Completes the compressed data; nothing may be written afterwards.
    bool finish();
    // Adds the completed part to the archive under name, compressed as it is.
    bool addTo(struct zip *archive, const char *name);
    // Drops the part and its temporary file.
    void close();
    QString errorString() const { return m_error; }

private:
    bool deflateInput(int flush);

    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<z_stream_s> m_stream;
    QByteArray m_compressed; // deflate's output before it goes to the file
    quint32 m_crc = 0;
    quint64 m_size = 0;
    quint64 m_compressedSize = 0;
    QString m_error;
};

} // namespace telvor
