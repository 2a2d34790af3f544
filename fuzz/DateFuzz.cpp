// Any text as a DATE value: validated (the common forms also by the parser, which must agree), then its
// stored form formatted both ways and bounded.
#include "model/DateDefaultTexts.h"
#include "model/DateFormatting.h"
#include "model/DateInterval.h"
#include "model/DateValidation.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const telvor::DateValidation date = telvor::validateDate(text);
    // A value of a common form is read without the parser: the parser must make the same of it.
    telvor::DateKeyUnits key;
    if (telvor::readCommonDate(text, key)) {
        const telvor::DateValidation parsed = telvor::parseDate(text);
        if (parsed.value != QStringView(key.data(), key.size()) || !parsed.messages.isEmpty())
            __builtin_trap();
    }
    const telvor::TextSource &texts = telvor::DateDefaultTexts::instance();
    (void)telvor::formatDate(date.value, telvor::DateStyle::Display, texts);
    (void)telvor::formatDate(date.value, telvor::DateStyle::Gedcom, texts);
    (void)telvor::dateInterval(date.value);
    (void)telvor::dateYearText(date.value);
    (void)date.repairText();
    return 0;
}
