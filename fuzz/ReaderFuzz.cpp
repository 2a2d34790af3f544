// Any bytes as a GEDCOM input: decoded, read line by line with every check, messages formatted.
#include "reading/InputReader.h"
#include "reading/LineReader.h"
#include "reading/LogWriter.h"
#include "reading/ReaderTextTable.h"
#include "report/CustomTextTable.h"

#include <cstddef>
#include <cstdint>

namespace {

// Counts what reaches it, so that every field of every accepted line is touched.
class TouchingSink : public telvor::RecordSink {
public:
    void line(const telvor::ParsedLine &line) override
    {
        total += line.tag.size() + line.value.size() + line.pointer.size() + line.xref.size() + line.level;
    }
    qint64 total = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static telvor::CustomTextTable *table = [] {
        auto *t = new telvor::CustomTextTable;
        t->rebuild();
        return t;
    }();
    telvor::ReaderTextTable readerTable(*table);
    telvor::LogWriter log(readerTable);
    log.open(QStringLiteral("/dev/null"));
    TouchingSink sink;
    telvor::LineReader reader(log, &sink, &readerTable);
    telvor::DecodedInput decoded =
        telvor::decodeInput(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    telvor::LineReaderSettings settings;
    settings.mark = decoded.mark;
    settings.replacementMode = decoded.replacementMode;
    reader.read(std::move(decoded.text), settings);
    log.writeMessageSummary();
    table->resetCounts();
    return 0;
}
