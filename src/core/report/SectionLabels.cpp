/*
 * Computes a section's label from the form of its id alone. SectionLabel tests the id's prefixes
 * in a fixed order, whole ids before the prefixes they share, and passes record ids, family
 * sections and person entries on to the model, the outline or the person's report lines. Nothing
 * is cached, so a label reflects the texts and the model at the time of the call. An id that can't
 * be resolved gets a visible placeholder, not an empty label.
 */
#include "SectionLabels.h"

#include "ReportOutline.h"
#include "ReportSections.h"
#include "model/Model.h"
#include "model/Names.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

bool endsWithPunctuation(const QString &text)
{
    static const QString marks = QStringLiteral("!,.:;?");
    // False for an empty text, which ends the trimming loop in CustomRecordTypeLabel when a text
    // consists of marks alone.
    return !text.isEmpty() && marks.contains(text.back());
}

} // namespace

ReportIndiRec *SectionLabels::FindReportLine(const QString &sectionId) const
{
    if (!sectionId.startsWith(u'I'))
        return nullptr;
    const QStringView key = PersonKeyOfSectionId(sectionId);
    Indi *person = m_model.FindPerson(key);
    if (!person)
        return nullptr;
    // A primary line's id is "I" and the key alone; any other line's has its number after it.
    const QStringView number = QStringView(sectionId).sliced(1 + key.size());
    for (ReportIndiRec *line : person->NextReportIndi) {
        // Passes over empty entries, lines of the other kind (primary or numbered) and lines that
        // stand for someone else.
        if (!line || line->PrimaryRef != number.isEmpty() || line->Loc != person)
            continue;
        // A primary line is accepted without comparing numbers; for the others the first line with
        // the same number wins.
        if (number.isEmpty() || number == LineNumber(*line))
            return line;
    }
    return nullptr;
}

QString SectionLabels::CustomRecordTypeLabel(const QString &type) const
{
    // Only types with a leading underscore are looked up; other types, and those whose text is
    // empty, show the type itself.
    QString text = type.startsWith(u'_') ? m_texts.customText(type) : type;
    if (text.isEmpty())
        text = type;
    // Removes every closing mark, not just one: "Note.:" becomes "Note".
    while (endsWithPunctuation(text))
        text.chop(1);
    return text + u' ' + m_texts.customText(QStringLiteral("~HDETA"));
}

QString SectionLabels::LinePrefix(const ReportIndiRec &line) const
{
    const ReportSectionRec *section = line.ReportSection;
    if (line.Depth <= 0 || (section && section->SectionType == SectionType::Unconnected))
        return {};
    // SpouseNum holds either one of the named roles or a plain number, so the named ones must be
    // tested first. What then remains and is not a descendant is the number that replaces "#" in
    // the text.
    const int role = line.SpouseNum;
    if (role == LineRole::HeadSpouse || role == LineRole::FirstSpouse)
        return m_texts.customText(QStringLiteral("~T1M")) + u' ';
    if (role == LineRole::SpousePartner)
        return m_texts.customText(QStringLiteral("~T1SM")) + u' ';
    if (role == LineRole::SpouseRepeated)
        return m_texts.customText(QStringLiteral("~T1S")) + u' ';
    if (role == LineRole::RepeatedDescendant)
        return m_texts.customText(QStringLiteral("~T1R")) + u' ';
    if (role != LineRole::Descendant)
        return m_texts.customText(QStringLiteral("~T1S1")).replace(u'#', QString::number(role)) + u' ';
    return QString::number(line.ChildNum) + QStringLiteral(". ");
}

QString SectionLabels::personLineLabel(const ReportIndiRec &line) const
{
    const PersonNames names(m_texts);
    QString label = LinePrefix(line);
    if (line.Loc)
        label += names.FullName(*line.Loc);
    const ReportIndiRec *next = line.NextLineLoc;
    // A following line with the same number belongs to the same entry, so both names go into one
    // label. The prefix comes from the first line only.
    if (next && next->Loc && LineNumber(*next) == LineNumber(line))
        label += QStringLiteral(" and ") + names.FullName(*next->Loc);
    return label;
}

QString SectionLabels::recordLabel(const QString &sectionId) const
{
    const qsizetype bang = sectionId.indexOf(u'!');
    const QString rest = sectionId.mid(bang + 1);
    // The place's name is in the id itself, after six characters: "PLAC!0Paris" gives "Paris"
    // without a lookup.
    if (sectionId.startsWith(QStringLiteral("PLAC!0")))
        return sectionId.mid(6);
    // Takes what stands between the first and the second "#", or the rest of the id if there is no
    // second.
    if (sectionId.startsWith(QStringLiteral("_EVDEF")))
        return sectionId.section(u'#', 1, 1);
    // A carriage return marks a citation's key. Citations are looked up by the part after "!", but
    // records by the whole id.
    if (rest.contains(u'\r')) {
        const Citation *citation = m_model.CitationTree.Lookup(rest);
        if (!citation)
            return QStringLiteral("** Not Found **");
        const QString detail = citation->CText.isEmpty() ? m_texts.customText(QStringLiteral("~NODESC")) : citation->CText;
        return citation->CNum + u' ' + detail;
    }
    const Structure0 *record = m_model.StructureTree.Lookup(sectionId);
    if (!record)
        return QStringLiteral("** Not Found **");
    return record->SNum + u' ' + record->SText;
}

QString SectionLabels::SectionLabel(const QString &id) const
{
    if (id == u"H")
        return m_texts.customText(QStringLiteral("~HTOR"));
    if (id == u"T")
        return m_texts.customText(QStringLiteral("~HTOFC"));
    if (id == u"B")
        return m_texts.customText(QStringLiteral("~HBOR"));
    if (id == u"L")
        return m_texts.customText(QStringLiteral("~HLOOPS"));
    if (id.startsWith(QStringLiteral("L+")))
        return m_texts.customText(QStringLiteral("~HLOOP")) + u' ' + id.mid(2);
    if (id.startsWith(QStringLiteral("N+")))
        return id.mid(2);
    if (id.startsWith(u'~')) {
        const QString text = m_texts.customText(id);
        // A text equal to the id means that the id has no text. For a "~H" id the type after the
        // prefix then serves: "~H_CUSTOM" is labelled from "_CUSTOM".
        if (text != id || !id.startsWith(QStringLiteral("~H")))
            return text;
        return CustomRecordTypeLabel(id.mid(2));
    }
    // Must come before the tests on T, R and I, because an id with "!" is a record's whatever
    // letter it begins with.
    if (id.contains(u'!'))
        return recordLabel(id);
    if (id.startsWith(u'T') || id.startsWith(u'R')) {
        const ReportSectionRec *section = m_outline.sections().sectionRecord(id);
        return section ? section->Title : QStringLiteral("???");
    }
    if (id.startsWith(u'I')) {
        if (const ReportIndiRec *line = FindReportLine(id))
            return personLineLabel(*line);
    }
    // Also reached by an "I" id for which no report line is found.
    return id + QStringLiteral(" Unknown Section");
}

} // namespace telvor
