#pragma once

#include <QByteArray>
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
    // Adds bytes compressed apart (by a PieceDeflater) whose plain bytes have this checksum and size.
    bool writeDeflated(const QByteArray &compressed, quint32 checksum, qint64 size);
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
    bool m_unflushed = false; // bytes went into the stream since it last ended on a byte boundary
    QString m_error;
};

// The CRC-32 of bytes, as a zip entry keeps it.
quint32 PartChecksum(const char *data, qsizetype size);

// Compresses pieces of a part one at a time, each on its own: a piece refers to no byte before it and
// ends on a byte boundary without ending the data, so that the pieces can be joined in any stream of
// a DeflatedPart. Pieces are compressed on the threads that make them, each thread with a deflater of
// its own.
class PieceDeflater {
public:
    PieceDeflater();
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater &) = delete;
    PieceDeflater &operator=(const PieceDeflater &) = delete;

    // The compressed bytes; empty when the compression failed.
    QByteArray deflate(const char *data, qsizetype size);

private:
    std::unique_ptr<z_stream_s> m_stream; // made at the first piece
    QByteArray m_out;                     // deflate's output, its room kept between pieces
};

} // namespace telvor
