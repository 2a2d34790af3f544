/*
 * Ties each export format to its dialog texts, extension and output target through one constant
 * table, and gives a save its proposed file name, its HTML page title and its writer. The
 * functions keep no state between calls.
 */
#include "ExportVariants.h"

#include "DocxWriter.h"
#include "HtmlWriter.h"
#include "RtfWriter.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

// clang-format off
constexpr ExportVariantInfo Variants[] = {
    {ExportVariant::Rtf,  "Export to RTF",  "rtf",  OutputTarget::RtfExport,
     "Unable to export to the RTF file. Maybe another program has the file open.",
     "Rich Text Files (*.rtf)|*.rtf"},
    {ExportVariant::Docx, "Export to DocX", "docx", OutputTarget::DocxExport,
     "Unable to export to the DocX file. Maybe another program has the file open.",
     "Rich Text Files (*.docx)|*.docx"},
    {ExportVariant::Html, "Export to HTML", "htm",  OutputTarget::HtmlExport,
     "Unable to export to the HTML file. Maybe another program has the file open.",
     "HTML (*.htm;*.html)|*.htm;*.html"},
};
// clang-format on

} // namespace

// The enum value is the index, so the rows must stay in the order Rtf, Docx, Html, and a new
// variant needs its row at the matching place; the range is not checked.
const ExportVariantInfo &exportVariantInfo(ExportVariant variant) { return Variants[int(variant)]; }

QString ProposedExportFileName(const QString &applicationTitle, ExportVariant variant)
{
    if (applicationTitle.isEmpty() || applicationTitle == u"Telvor")
        return QString();
    // The first dot cuts: "Smith.old.ged" with Docx gives "Smith.docx", while ".ged" leaves no
    // name and so proposes nothing.
    const qsizetype dot = applicationTitle.indexOf(u'.');
    const QString name = dot < 0 ? applicationTitle : applicationTitle.left(dot);
    if (name.isEmpty())
        return QString();
    return name + u'.' + QLatin1StringView(exportVariantInfo(variant).extension);
}

QString HtmlPageTitle(const TextSource &texts, const QString &mainPeopleText)
{
    QString title = texts.customText(QStringLiteral("~XHTMLT1"));
    if (texts.isCustomTextPrinted(QStringLiteral("~XHTMLT2")) && !mainPeopleText.isEmpty()) {
        QString people = mainPeopleText;
        people.replace(QChar(0x1D), QStringLiteral(", "));
        title += u' ' + people;
    }
    return title;
}

std::unique_ptr<ExportWriter> CreateExportWriter(ExportVariant variant)
{
    switch (variant) {
    case ExportVariant::Rtf:
        return std::make_unique<RtfWriter>();
    case ExportVariant::Docx:
        return std::make_unique<DocxWriter>();
    // Html leaves the switch for the return below it, so the result is never null.
    case ExportVariant::Html:
        break;
    }
    return std::make_unique<HtmlWriter>();
}

} // namespace telvor
