#pragma once

#include "OutputTarget.h"

#include <QString>

#include <memory>

namespace telvor {

class ExportWriter;
class TextSource;

// The three kinds of saved report, with what the program shows for each.
enum class ExportVariant : quint8 { Rtf, Docx, Html };

struct ExportVariantInfo {
    ExportVariant variant;
    const char *dialogTitle; // "Export to RTF"
    const char *extension;   // "rtf", without the dot
    OutputTarget target;
    const char *errorText;   // shown in a box titled "Error" when the file cannot be written
    const char *filter;      // the save dialog's filter, "Name (*.ext)|*.ext"
};

const ExportVariantInfo &exportVariantInfo(ExportVariant variant);

// The file name the save dialog proposes: the application title up to its first "." (the organize
// file's or first input's name) with the variant's extension, or nothing when the title is just the
// program's name.
QString ProposedExportFileName(const QString &applicationTitle, ExportVariant variant);

// The HTML page title: the text of ~XHTMLT1, then, while ~XHTMLT2 is printed, " " and the main people
// with their group separator U+001D as ", ".
QString HtmlPageTitle(const TextSource &texts, const QString &mainPeopleText);

// A writer of the variant's format.
std::unique_ptr<ExportWriter> CreateExportWriter(ExportVariant variant);

} // namespace telvor
