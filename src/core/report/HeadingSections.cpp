// The sections that head others: the headings of the fixed rows and record types, the family
// headings, and the ancestral loops.
#include "AncestralLoops.h"
#include "ReportOutline.h"
#include "ReportOutput.h"
#include "ReportSections.h"
#include "ReportStyles.h"
#include "ReportWriter.h"
#include "model/Model.h"
#include "model/Names.h"
#include "texts/TextSource.h"

namespace telvor {

void ReportWriter::WriteHeadingSection(const QString &id)
{
    m_output.BeginLocation(id);
    writeCentred(QString(), TextStyle::Heading);
    writeCentred(m_labels.SectionLabel(id), TextStyle::Heading);
    if (id == u"~TNOELSE" || id == u"~TNOREL")
        m_output.AddSeparator();
}

// Takes the first of the person's report lines that lies in the section with this number. Null
// entries and lines without a section are skipped, and null comes back when none matches, so the
// caller must be ready for a person who has no line in the section.
const ReportIndiRec *ReportWriter::lineInSection(const Indi &person, const QString &sectionNumber) const
{
    for (const ReportIndiRec *line : person.NextReportIndi)
        if (line && line->ReportSection && line->ReportSection->SectionID == sectionNumber)
            return line;
    return nullptr;
}

// The location begins before the section is looked up, so an id without a section record still
// gets its location but no text. What follows the title depends on the level: level 1 ties the
// heading to the person's line, level 2 may add a reference to another place.
void ReportWriter::WriteFamilyHeading(const QString &id)
{
    m_output.BeginLocation(id);
    const ReportSectionRec *section = m_outline.sections().sectionRecord(id);
    if (!section)
        return;
    writeCentred(QString(), TextStyle::Heading);
    const Indi *person = section->IndiLoc;
    if (section->Level == 1 && person) {
        // The number is built from the section's own family number and id, so the line found is
        // the person's line in this very section and not one the person has elsewhere.
        const ReportIndiRec *line = lineInSection(*person, BuildSectionID(section->FamNum, section->FamID));
        const QString key = person->IndiKey;
        if (section->SectionType == SectionType::RelativesOf || section->SectionType == SectionType::DescendantsOnly) {
            // "Family of" and "Descendants of" lead the name, which links to the person's line here.
            const QStringList words = section->Title.split(u' ');
            // The title is cut after its second word: "Family of John Smith" gives the lead
            // "Family of " and the name "John Smith". These two section types therefore need
            // titles with exactly two words before the name.
            const QString lead = words.mid(0, 2).join(u' ') + u' ';
            writeCentred(lead, TextStyle::Heading);
            const QString name = words.mid(2).join(u' ');
            if (line) {
                writeLink(name, LineSectionId(*line), TextStyle::HeadingJump);
                m_output.AddText(QStringLiteral("  ") + LineNumber(*line), TextStyle::Normal);
            } else {
                // The person has no line in this section, so the name stays plain heading text and
                // the link goes to the person's own entry, whose target is "I" and the key.
                m_output.AddText(name, TextStyle::Heading);
                m_output.AddText(QStringLiteral(", "), TextStyle::Heading);
                writeLink(m_texts.customText(QStringLiteral("~SEE")), u'I' + key, TextStyle::HeadingJump);
                m_output.AddText(u' ' + PersonReference(*person), TextStyle::Normal);
                m_output.AddSeparator();
            }
        } else {
            writeCentred(section->Title, TextStyle::Heading);
            m_output.AddText(QStringLiteral("  ") + (line ? LineNumber(*line) : QString()), TextStyle::Normal);
        }
        return;
    }
    writeCentred(section->Title, TextStyle::Heading);
    if (section->Level == 2 && section->FirstDesNum == 0 && person) {
        // Nobody of this family is new here: the entry points to where the person is written.
        m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);
        // The empty text above has opened the paragraph; the link and the reference after it
        // continue that paragraph.
        writeLink(m_texts.customText(QStringLiteral("~SEE")), u'I' + person->IndiKey, TextStyle::Jump);
        m_output.AddText(u' ' + PersonReference(*person), TextStyle::Normal);
        m_output.AddSeparator();
    }
}

// The id "L" writes the summary of the loops. For another id the first two characters are skipped
// and the rest is read as a loop number, so a rest of "12" lists loop 12. A rest that is not a
// number leaves the location without text.
void ReportWriter::WriteLoopsSection(const QString &id)
{
    m_output.BeginLocation(id);
    if (id == u"L") {
        writeCentred(QString(), TextStyle::Heading);
        writeCentred(m_texts.customText(QStringLiteral("~HLOOPS")), TextStyle::Heading);
        writeCentred(QString(), TextStyle::Normal);
        const LoopSummaryText summary = LoopSummary(m_loops, m_texts);
        for (const QString &line : summary.lines)
            m_output.AddText(line, TextStyle::Normal, ParagraphStyle::FirstLevel);
        writeCentred(QString(), TextStyle::Normal);
        m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);
        // The paragraph for the remark is opened in either case, so without a remark it stays as
        // an empty line at the end of the summary.
        if (!summary.problemRemark.isEmpty())
            m_output.AddText(summary.problemRemark, TextStyle::Message);
        return;
    }
    bool isNumber = false;
    const int n = id.mid(2).toInt(&isNumber);
    if (isNumber)
        writeLoopListing(n);
}

// Writes one loop as a heading and a paragraph per listing line. A listing without lines returns
// before anything is written, so it brings no separator either.
void ReportWriter::writeLoopListing(int n)
{
    const LoopListingText listing = LoopListing(m_loops, n, m_texts);
    if (listing.lines.empty())
        return;
    const PersonNames names(m_texts);
    writeCentred(QString(), TextStyle::Normal);
    m_output.AddText(listing.heading, TextStyle::Normal, ParagraphStyle::FirstLevel);
    // The GEDCOM id is hidden text unless ids are shown.
    const int idStyle = TextStyle::Normal + (m_texts.isCustomTextPrinted(QStringLiteral("~XREF_ID")) ? 0 : TextStyle::MutedOffset);
    for (const LoopListingLine &line : listing.lines) {
        m_output.AddText(line.number, TextStyle::Normal, ParagraphStyle::FirstLevel);
        // A listing line may have no person; it then consists of its number, note and connector.
        if (line.person) {
            const QString key = line.person->IndiKey;
            writeLink(names.FullName(*line.person), u'I' + key, TextStyle::Jump);
            m_output.AddText(QStringLiteral("  ") + PersonReference(*line.person), TextStyle::Normal);
            // The GEDCOM id is the part of the key from its first "@": a key "7@I12@" gives
            // "@I12@". A key without "@" is kept whole, as mid() with −1 returns the full string.
            const QString gedcomId = key.mid(key.indexOf(u'@'));
            m_output.AddText(QStringLiteral(" (") + m_texts.customText(QStringLiteral("INDI")) + u' ' +
                                 m_texts.customText(QStringLiteral("~XREF_ID")) + u' ' + gedcomId + u')',
                             idStyle);
        }
        m_output.AddText(line.note + line.connector, TextStyle::Normal);
    }
    // The separator closes the whole group of listings: with three loops, listings 1 and 2 end
    // without it and listing 3 adds it.
    if (n == m_loops.loopCount())
        m_output.AddSeparator();
}

} // namespace telvor
