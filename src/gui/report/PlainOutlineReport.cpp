/*
 * Turns the model's linked report records into an ordered list of section ids, and writes the
 * section behind one id on request. assembleReport() lists "H", the family sections, the placed
 * persons and "B", then runs the show callback; WriteSection() later chooses a writer from the
 * form of the id. The ids double as jump targets, so a person becomes a link only when their
 * section is in the list. Because the list keeps pointers to model records, it is emptied when the
 * model clears its report.
 */
#include "PlainOutlineReport.h"

#include "model/Model.h"
#include "model/Names.h"
#include "model/ReportRecords.h"
#include "report/ReportOutput.h"
#include "report/ReportStyles.h"
#include "texts/CustomTextTable.h"

#include <algorithm>

namespace telvor::gui {

namespace {

// The key "12" gives "I12". WriteSection() and writePerson() strip the prefix with mid(1), so it
// must stay one character long.
QString personSection(const Indi &person) { return QStringLiteral("I") + person.IndiKey; }

} // namespace

PlainOutlineReport::PlainOutlineReport(Model &model, const CustomTextTable &texts, ReportOutput &output)
    : m_model(model), m_texts(texts), m_output(output)
{
    // The hook holds its own share of the flag, which therefore outlives this object. After the
    // destructor has set it to false, the hook returns without touching this.
    m_model.AddReportClearHook([this, alive = m_alive] {
        if (*alive)
            clearReportView();
    });
}

PlainOutlineReport::~PlainOutlineReport() { *m_alive = false; }

void PlainOutlineReport::clearReportView()
{
    // The callback runs while the section list is still filled, so its receiver can let go of the
    // report before the ids vanish.
    if (m_clear)
        m_clear();
    m_sections.clear();
}

void PlainOutlineReport::assembleReport()
{
    // Starting from an empty list keeps a second assembly from appending to the first.
    m_sections.clear();
    m_sections.append(QStringLiteral("H"));
    for (ReportSectionRec *section = m_model.FirstReportSection; section; section = section->NextReportSection) {
        m_sections.append(section->SectionID);
        m_sections.setSectionRecord(section->SectionID, section);
    }
    // A second pass, so that the family sections all come before the persons. Lines without
    // PrimaryRef add no person entry here, though writeFamilySection() still prints them.
    for (ReportSectionRec *section = m_model.FirstReportSection; section; section = section->NextReportSection) {
        for (ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
            if (line->Loc && line->PrimaryRef)
                m_sections.append(personSection(*line->Loc));
        }
    }
    m_sections.append(QStringLiteral("B"));
    if (m_show)
        m_show();
}

void PlainOutlineReport::refreshShownReport()
{
    if (m_refresh)
        m_refresh();
}

void PlainOutlineReport::WriteSection(const QString &sectionId)
{
    // The location is opened before any text, whichever writer follows. An id such as "I12" counts
    // as a person only if the model knows "12"; otherwise it is treated as a family section, so a
    // section id may also begin with "I".
    m_output.BeginLocation(sectionId);
    if (sectionId == u"H")
        writeHeader();
    else if (sectionId == u"B")
        writeTrailer();
    else if (sectionId.startsWith(u'I') && m_model.FindPerson(sectionId.mid(1)))
        writePerson(sectionId);
    else
        writeFamilySection(sectionId);
}

// The style applies only to a live link; a person without a section is written as a plain name. A
// person with an empty name appears under their key in both cases.
void PlainOutlineReport::writePersonLink(const Indi &person, int style, int paragraph)
{
    const QString target = personSection(person);
    const QString name = PersonNames(m_texts).FullName(person);
    if (m_sections.contains(target)) {
        m_output.SetJumpTarget(target);
        m_output.AddText(name.isEmpty() ? person.IndiKey : name, style, paragraph);
        // The empty target ends the link, so that text written next does not jump to this person.
        m_output.SetJumpTarget(QString());
    } else {
        m_output.AddText(name.isEmpty() ? person.IndiKey : name, TextStyle::Name, paragraph);
    }
}

void PlainOutlineReport::writeHeader()
{
    m_output.AddText(QStringLiteral("The Totalis Report"), TextStyle::Heading, ParagraphStyle::Centred);
    m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::Centred);
    for (ReportSectionRec *section = m_model.FirstReportSection; section; section = section->NextReportSection) {
        m_output.SetJumpTarget(section->SectionID);
        const QString title = section->Title.isEmpty() ? section->SectionType : section->Title;
        m_output.AddText(title, section->Level <= 1 ? TextStyle::HeadingJump : TextStyle::SubHeadingJump,
                         ParagraphStyle::Centred);
        m_output.SetJumpTarget(QString());
    }
    m_output.AddSeparator();
}

void PlainOutlineReport::writeFamilySection(const QString &sectionId)
{
    ReportSectionRec *section = m_sections.sectionRecord(sectionId);
    // An id without a record still produces output: the id itself serves as the heading.
    if (!section) {
        m_output.AddText(sectionId, TextStyle::Subheading, ParagraphStyle::Centred);
        m_output.AddSeparator();
        return;
    }
    const QString title = section->Title.isEmpty() ? section->SectionType : section->Title;
    m_output.AddText(title, section->Level <= 1 ? TextStyle::Heading : TextStyle::Subheading, ParagraphStyle::Centred);
    for (ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
        if (!line->Loc)
            continue;
        // Depth 0 becomes 1 and uses FirstLevel, 3 uses hangingAtDepth(3), and 25 is held at 20.
        const int depth = std::clamp(line->Depth, 1, 20);
        const int paragraph = depth <= 1 ? ParagraphStyle::FirstLevel : ParagraphStyle::hangingAtDepth(depth);
        // A DesNum of 7 gives "7." and a tab, while 0 gives an empty text. The call is made even
        // then, since it is the only one for this line that passes the paragraph style; the names
        // that follow pass -1.
        m_output.AddText(line->DesNum > 0 ? QString::number(line->DesNum) + QStringLiteral(".\t") : QString(),
                         TextStyle::Normal, paragraph);
        writePersonLink(*line->Loc, TextStyle::Jump, -1);
        if (line->SpouseLoc) {
            m_output.AddText(QStringLiteral(" + "), TextStyle::Normal, -1);
            writePersonLink(*line->SpouseLoc, TextStyle::Jump, -1);
        }
    }
    m_output.AddSeparator();
}

void PlainOutlineReport::writePerson(const QString &sectionId)
{
    // Used without a null check: WriteSection() calls this only after the same lookup has
    // succeeded.
    Indi *person = m_model.FindPerson(sectionId.mid(1));
    m_output.AddText(PersonNames(m_texts).FullName(*person), TextStyle::Name, ParagraphStyle::FirstLevel);
    if (!person->Birthplace.isEmpty())
        m_output.AddText(QStringLiteral(", born in ") + person->Birthplace.view().toString(), TextStyle::Normal, -1);
    m_output.AddPunctuation(u'.');
    // Goes from each FamC link to its family and then along that family's Spou chain. Two families
    // with two linked spouses each give four "Parent: " lines; a link without a family gives none.
    for (const TIndiFam *link = person->FamC; link; link = link->NextFamLink) {
        for (const TIndiFam *spouse = link->LinkToFam ? link->LinkToFam->Spou : nullptr; spouse;
             spouse = spouse->NextIndiLink) {
            const Indi *parent = spouse->LinkToIndi;
            if (!parent)
                continue;
            m_output.AddText(QStringLiteral("Parent: "), TextStyle::Normal, ParagraphStyle::continuationAtDepth(2));
            writePersonLink(*parent, TextStyle::Jump, -1);
        }
    }
    m_output.AddSeparator();
}

void PlainOutlineReport::writeTrailer()
{
    m_output.AddText(QStringLiteral("End of the report"), TextStyle::Subheading, ParagraphStyle::Centred);
}

} // namespace telvor::gui
