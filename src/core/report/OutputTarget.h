#pragma once

#include <QtGlobal>

namespace telvor {

// Where the report's output operations write: the report view, the find buffer, or the hidden work
// area that printing and each export read.
enum class OutputTarget : quint8 {
    Screen,
    FindBuffer,
    Print,
    HtmlExport,
    RtfExport,
    DocxExport,
};

// Print, RTF and DOCX are paginated: a section's separator starts a new page there.
constexpr bool isPaginated(OutputTarget target)
{
    return target == OutputTarget::Print || target == OutputTarget::RtfExport || target == OutputTarget::DocxExport;
}

} // namespace telvor
