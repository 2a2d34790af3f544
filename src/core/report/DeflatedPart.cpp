/*
 * Compresses a document into a temporary file as raw deflate data and hands it to a zip archive
 * without compressing it again. Plain bytes go in through write, and pieces already compressed, as
 * by PieceDeflater, through writeDeflated; both keep the checksum and the two sizes that the zip
 * entry needs. The order is open, the writes, finish, then addTo. libzip reads the file when the
 * archive is closed, so the part must stay untouched until then.
 */
#include "DeflatedPart.h"

#include <QTemporaryFile>

#include <zip.h>
#include <zlib.h>

#include <algorithm>

namespace telvor {

namespace {

// The fastest compression packs the plain markup of a document well enough.
constexpr int Level = 1;
constexpr qsizetype OutputBytes = 256 * 1024;

} // namespace

DeflatedPart::DeflatedPart() = default;

DeflatedPart::~DeflatedPart() { close(); }

// Drops an earlier part first. After a failure nothing stays open, but the error text remains,
// because close leaves it alone.
bool DeflatedPart::open(const QString &fileTemplate)
{
    close();
    m_error.clear();
    m_file = std::make_unique<QTemporaryFile>(fileTemplate);
    if (!m_file->open()) {
        m_error = m_file->errorString();
        close();
        return false;
    }
    m_stream = std::make_unique<z_stream_s>();
    // Raw deflate (negative window bits): a zip entry has no zlib header.
    if (deflateInit2(m_stream.get(), Level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        // Dropped before close, which would otherwise call deflateEnd on a stream that never
        // started.
        m_stream.reset();
        m_error = QStringLiteral("cannot start the compression");
        close();
        return false;
    }
    m_compressed.resize(OutputBytes);
    m_crc = quint32(crc32(0, nullptr, 0));
    m_size = m_compressedSize = 0;
    return true;
}

// The caller sets next_in and avail_in. A completely filled buffer may mean that more output is
// waiting, so the loop goes on until some room is left; with Z_FINISH it also waits for
// Z_STREAM_END.
bool DeflatedPart::deflateInput(int flush)
{
    int result = Z_OK;
    do {
        m_stream->next_out = reinterpret_cast<Bytef *>(m_compressed.data());
        m_stream->avail_out = uInt(m_compressed.size());
        result = deflate(m_stream.get(), flush);
        // Z_BUF_ERROR is no failure: it comes when the round before filled the buffer exactly and
        // nothing was left to do.
        if (result == Z_STREAM_ERROR) {
            m_error = QStringLiteral("cannot compress the document");
            return false;
        }
        const qsizetype produced = m_compressed.size() - qsizetype(m_stream->avail_out);
        if (produced > 0 && m_file->write(m_compressed.constData(), produced) != produced) {
            m_error = m_file->errorString();
            return false;
        }
        m_compressedSize += quint64(produced);
    } while (m_stream->avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

bool DeflatedPart::write(const char *data, qsizetype size)
{
    if (!m_stream)
        return false;
    // Marks that zlib may still hold bytes back, which writeDeflated must bring out before it adds
    // a piece behind them.
    if (size > 0)
        m_unflushed = true;
    m_crc = quint32(crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), size_t(size)));
    m_size += quint64(size);
    m_stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    m_stream->avail_in = uInt(size);
    return deflateInput(Z_NO_FLUSH);
}

// The piece must be raw deflate data that ends on a byte boundary and has no final block, or a
// reader would stop there. The checksum and size are those of its uncompressed bytes.
bool DeflatedPart::writeDeflated(const QByteArray &compressed, quint32 checksum, qint64 size)
{
    if (!m_stream)
        return false;
    // PieceDeflater reports a failure by an empty result, and it is caught here.
    if (size > 0 && compressed.isEmpty()) {
        m_error = QStringLiteral("cannot compress the document");
        return false;
    }
    // The stream's own bytes end on a byte boundary first, and what follows them may not refer back
    // to them, since the piece comes in between.
    if (m_unflushed) {
        m_stream->next_in = nullptr;
        m_stream->avail_in = 0;
        if (!deflateInput(Z_FULL_FLUSH))
            return false;
        m_unflushed = false;
    }
    if (m_file->write(compressed) != compressed.size()) {
        m_error = m_file->errorString();
        return false;
    }
    m_compressedSize += quint64(compressed.size());
    // Gives the checksum of everything so far followed by the piece, without its plain bytes; for
    // this zlib needs the piece's uncompressed length.
    m_crc = quint32(crc32_combine(m_crc, checksum, z_off_t(size)));
    m_size += quint64(size);
    return true;
}

quint32 PartChecksum(const char *data, qsizetype size)
{
    return quint32(crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data), size_t(size)));
}

PieceDeflater::PieceDeflater() = default;

PieceDeflater::~PieceDeflater()
{
    if (m_stream)
        deflateEnd(m_stream.get());
}

// The stream is reset for each piece, so no piece refers back to another and they can be made
// independently. The result is empty on failure.
QByteArray PieceDeflater::deflate(const char *data, qsizetype size)
{
    if (!m_stream) {
        auto stream = std::make_unique<z_stream_s>();
        if (deflateInit2(stream.get(), Level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return {};
        m_stream = std::move(stream);
    } else if (deflateReset(m_stream.get()) != Z_OK) {
        return {};
    }
    z_stream_s &stream = *m_stream;
    // Room for the worst case and the sync flush's empty block, kept for the next piece; more is
    // added if it runs out.
    const qsizetype bound = qsizetype(deflateBound(&stream, uLong(size))) + 64;
    if (m_out.size() < bound)
        m_out.resize(bound);
    qsizetype produced = 0;
    qsizetype consumed = 0;
    for (;;) {
        // zlib counts in 32 bits: a larger piece goes in parts.
        const qsizetype input = std::min<qsizetype>(size - consumed, 1 << 30);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data + consumed));
        stream.avail_in = uInt(input);
        // A piece of 2.5 GiB goes in as 1, 1 and 0.5 GiB, and only the last part is flushed.
        const bool last = consumed + input == size;
        do {
            // Growing can move the buffer, so next_out is set again in each round from the count
            // of bytes produced.
            if (m_out.size() - produced < 1024)
                m_out.resize(m_out.size() * 2);
            const qsizetype room = std::min<qsizetype>(m_out.size() - produced, 1 << 30);
            stream.next_out = reinterpret_cast<Bytef *>(m_out.data() + produced);
            stream.avail_out = uInt(room);
            // A sync flush ends on a byte boundary without marking a final block, so more data can
            // follow the piece; Z_FINISH would end the whole entry there.
            const int result = ::deflate(&stream, last ? Z_SYNC_FLUSH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR)
                return {};
            produced += room - qsizetype(stream.avail_out);
        } while (stream.avail_out == 0 || stream.avail_in > 0);
        consumed += input;
        if (last)
            break;
    }
    // The piece waits for its turn with just its bytes.
    return QByteArray(m_out.constData(), produced);
}

// The stream is ended even when the last output fails, and addTo looks only for an ended stream,
// so the result must be checked before going on.
bool DeflatedPart::finish()
{
    if (!m_stream)
        return false;
    m_stream->next_in = nullptr;
    m_stream->avail_in = 0;
    const bool finished = deflateInput(Z_FINISH);
    deflateEnd(m_stream.get());
    m_stream.reset();
    if (finished && !m_file->flush()) {
        m_error = m_file->errorString();
        return false;
    }
    return finished;
}

namespace {

// What libzip reads of a completed part: its compressed bytes, and the checksum and sizes that tell
// libzip to copy them as they are.
struct PartSource {
    // Borrowed from the DeflatedPart, which must keep it open for as long as libzip may read.
    QFile *file;
    quint32 crc;
    quint64 size;
    quint64 compressedSize;
    zip_error_t error;
};

zip_int64_t readPart(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    PartSource &part = *static_cast<PartSource *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // The file stands at its end after writing, so each opening goes back to the start.
        return part.file->seek(0) ? 0 : -1;
    case ZIP_SOURCE_READ: {
        const qint64 read = part.file->read(static_cast<char *>(data), qint64(length));
        if (read < 0)
            zip_error_set(&part.error, ZIP_ER_READ, 0);
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &part.error);
        if (!stat)
            return -1;
        zip_stat_init(stat);
        stat->size = part.size;
        stat->comp_size = part.compressedSize;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = part.crc;
        // libzip heeds only the fields flagged here; the method together with the sizes and
        // checksum lets it take the bytes as already compressed.
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&part.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&part.error);
        // The state was allocated in addTo and belongs to the source, so it goes with this last
        // command.
        delete &part;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&part.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

bool DeflatedPart::addTo(zip *archive, const char *name)
{
    // A stream that still exists means that finish has not run and the data lacks its final block.
    if (!m_file || m_stream)
        return false;
    auto *state = new PartSource{m_file.get(), m_crc, m_size, m_compressedSize, {}};
    zip_error_init(&state->error);
    zip_source_t *source = zip_source_function(archive, readPart, state);
    if (!source) {
        // No source has taken the state over, so it is released by hand.
        zip_error_fini(&state->error);
        delete state;
        return false;
    }
    // The entry takes the source's method: the bytes are copied, not compressed again.
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source); // frees the state too
        return false;
    }
    return true;
}

// May be called repeatedly and at any stage. Destroying the QTemporaryFile also removes it from
// disk.
void DeflatedPart::close()
{
    if (m_stream) {
        deflateEnd(m_stream.get());
        m_stream.reset();
    }
    m_file.reset();
    m_compressed.clear();
}

} // namespace telvor
