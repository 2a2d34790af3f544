// Any first bytes of a file: identified as a GEDCOM header would be, with and without the .ged name.
#include "reading/FileIdentification.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size < 4096 ? size : 4096));
    (void)telvor::identifyFileStart(bytes, QStringLiteral("input.ged"));
    (void)telvor::identifyFileStart(bytes, QStringLiteral("input.txt"));
    return 0;
}
