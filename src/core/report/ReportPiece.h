#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace telvor {

// The bytes of consecutive sections of a saved report, made on one thread and written to the file on
// another, in report order. A piece stands on its own: whatever the sections opened, it has closed.
struct ReportPiece {
    QByteArray bytes;            // the file's bytes; compressed when plainSize says so
    QByteArray sideBytes;        // the piece's share of a second part of the file (a package's links)
    quint32 checksum = 0;        // CRC-32 of the bytes before compression
    qint64 plainSize = -1;       // the size of the bytes before compression; −1: not compressed
    bool endsWithTable = false;  // the last block written is a table
};

} // namespace telvor
