// Any bytes as a GEDCOM input, the whole read: decoded, every line checked, built into a model with
// the checks after reading, the log with all its summaries.
#include "model/Model.h"
#include "model/Names.h"
#include "reading/InputLogSummary.h"
#include "reading/LineReader.h"
#include "reading/LogWriter.h"
#include "reading/ReaderTextTable.h"
#include "reading/RecordBuilder.h"
#include "texts/CustomTextTable.h"

#include <cstddef>
#include <cstdint>

// Passes one input through the same stages as a real load. The reader hands each accepted line to
// the builder, which fills the model, and both share one log. Model, log and builder are made anew
// on every call, so only the text table is carried from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once per process and kept for good, so its cost is not paid again for each input.
    static telvor::CustomTextTable *table = [] {
        auto *t = new telvor::CustomTextTable;
        t->rebuild();
        return t;
    }();
    telvor::ReaderTextTable readerTable(*table);
    telvor::LogWriter log(readerTable);
    log.open(QStringLiteral("/dev/null"));
    telvor::Model model;
    model.InitModel();
    telvor::RecordBuilder builder(model, table);
    builder.setNamelessNamer([](const telvor::Indi &person) { return telvor::PersonNames(*table).NameForNameless(person); });
    builder.beginInput(&log, 1, QStringLiteral("fuzz.ged"));
    telvor::LineReader reader(log, &builder, &readerTable);
    telvor::DecodedInput decoded =
        telvor::decodeInput(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    telvor::LineReaderSettings settings;
    // Both fields are copied before decoded.text is moved into read().
    settings.mark = decoded.mark;
    settings.replacementMode = decoded.replacementMode;
    const telvor::LineReaderResult lines = reader.read(std::move(decoded.text), settings);
    log.writeMessageSummary();
    telvor::InputLogSummary summary(log, *table);
    if (lines.ftwText)
        summary.writeFtwMappings(lines.ftwMappings);
    summary.writeTagsAndLineTotals(lines);
    // The table outlives this call, so counts left in it would carry over into the next input's
    // log.
    table->resetCounts();
    return 0;
}
