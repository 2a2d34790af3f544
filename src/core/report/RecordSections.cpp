// The record sections: each listed record and each referred citation with details of it, with the
// list of what refers to it. Their lines, ids and referrers are written by the person entries' writers,
// so that a record's facts read as they do inside an entry.
#include "EventFacts.h"
#include "PersonEntry.h"
#include "ReferenceAnalysis.h"
#include "ReportOutline.h"
#include "ReportOutput.h"
#include "ReportStyles.h"
#include "ReportWriter.h"
#include "model/DateFormatting.h"
#include "model/Model.h"
#include "model/Names.h"
#include "texts/TextSource.h"
#include "texts/TextUtils.h"

#include <algorithm>
#include <vector>

namespace telvor {

namespace {

constexpr QChar CR = u'\r';
// References listed in one reference list; the rest are counted in one line.
constexpr int ReferencesListed = 100;

bool alwaysVisible(QStringView type) { return type == u"HEAD" || type == u"SUBM" || type == u"SUBN"; }

// A record the report refers to (or every record, when all are listed) has a number of its own.
bool isVisible(const QString &type, const Structure0 &record)
{
    return alwaysVisible(type) || record.NumRefs > 0 || !record.SNum.endsWith(u'-');
}

// The record of a record section's id: the id up to its second "@", a place by its whole id.
Structure0 *recordOfId(Model &model, const QString &id, const QString &type)
{
    return model.StructureTree.Lookup(type == u"PLAC" ? id : UpToSecondAt(id));
}

// An inline source ("1 SOUR text" without a pointer) has no id of its own to show.
bool isInlineSource(const QString &keyPart)
{
    const qsizetype at = keyPart.indexOf(u'@');
    return at >= 0 && QStringView(keyPart).mid(at + 1).startsWith(u"Inline:");
}

// Who made a reference: a person, a family, or another record (through its citation). A reference made
// from inside a citation of a person or family counts as made by that person or family.
struct Referrer {
    const Indi *person = nullptr;
    const Fam *family = nullptr;
    const Citation *record = nullptr;
};

Referrer referrerOf(const EventRef &ref, Model &model)
{
    Referrer out;
    out.person = ref.SourceIndi();
    out.family = ref.SourceFam();
    const Citation *owner = ref.SourceCitation();
    if (!owner)
        return out;
    if (owner->StructType == u"INDI" || owner->StructType == u"FAM") {
        const QString key = UpToSecondAt(CitationFirstLine(owner->CKey));
        out.person = model.FindPerson(key);
        out.family = out.person ? nullptr : model.FindFamily(key);
    } else {
        out.record = owner;
    }
    return out;
}

const Indi *firstSpouse(const Fam &family)
{
    for (const TIndiFam *spouse = family.Spou; spouse; spouse = spouse->NextIndiLink)
        if (spouse->LinkToIndi)
            return spouse->LinkToIndi;
    return nullptr;
}

// The number the referrer is shown with; empty for a referrer the report does not show.
QString referrerNumber(const Referrer &referrer)
{
    if (referrer.person)
        return PersonReference(*referrer.person);
    if (referrer.family) {
        const Indi *spouse = firstSpouse(*referrer.family);
        return spouse ? PersonReference(*spouse) : QString();
    }
    if (const Citation *owner = referrer.record) {
        if (!owner->CText.isEmpty())
            return owner->CNum;
        return owner->StructLoc ? owner->StructLoc->SNum : owner->CNum;
    }
    return {};
}

// Whether the referrer is shown with a number: referrerNumber() without building it.
bool hasNumber(const Referrer &referrer)
{
    const auto hasLine = [](const Indi &person) {
        if (person.NextReportIndi.IsEmpty())
            return false;
        const ReportIndiRec *line = *person.NextReportIndi.begin();
        return line && line->ReportSection;
    };
    if (referrer.person)
        return hasLine(*referrer.person);
    if (referrer.family) {
        const Indi *spouse = firstSpouse(*referrer.family);
        return spouse && hasLine(*spouse);
    }
    if (const Citation *owner = referrer.record) {
        if (!owner->CText.isEmpty())
            return !owner->CNum.isEmpty();
        return owner->StructLoc ? !owner->StructLoc->SNum.isEmpty() : !owner->CNum.isEmpty();
    }
    return false;
}

} // namespace

void ReportWriter::writeRecordLines(QStringView lines, int levelsUp, const QString &title)
{
    PersonEntryWriter &entries = personEntries();
    FactWriter &facts = entries.facts();
    bool titleSkipped = title.isEmpty();
    for (const EventLine &line : ParseEventLines(lines)) {
        if (line.tag.isEmpty())
            continue;
        const int level = std::max(line.level - levelsUp, 1);
        if (line.hasLink()) {
            facts.MuteUnprintedTag(line.tag, level);
            entries.WriteRecordReference(level, line.tag, line.link,
                                         level <= 1 ? facts.eventParagraph() : facts.subParagraph());
            continue;
        }
        // The title is in the heading already.
        if (!titleSkipped && LineBreaksShown(line.value) == title) {
            titleSkipped = true;
            facts.MuteUnprintedTag(line.tag, level);
            continue;
        }
        facts.WriteFact(level, line.tag, LineBreaksShown(line.value));
    }
    facts.FlushFullStop();
}

void ReportWriter::WriteRecordSection(const QString &id)
{
    m_output.BeginLocation(id);
    const qsizetype bang = id.indexOf(u'!');
    const QString type = id.left(bang);
    const QString rest = id.mid(bang + 1);
    if (rest.contains(CR))
        writeCitationSection(type, rest);
    else
        writeRecordEntry(id, type);
    // Each record type ends with a separator.
    const SectionList &sections = m_outline.sections();
    const int position = sections.SectionIndexOf(id);
    if (position >= 0 && position + 1 < sections.size()) {
        const QString &next = sections.at(position + 1);
        if (RecordTypeOf(next) != type || !next.contains(u'!'))
            m_output.AddSeparator();
    }
}

void ReportWriter::writeRecordEntry(const QString &id, const QString &type)
{
    Structure0 *record = recordOfId(m_model, id, type);
    if (!record)
        return;
    PersonEntryWriter &entries = personEntries();
    FactWriter &facts = entries.facts();
    const bool place = type == u"PLAC";
    const bool muted = !isVisible(type, *record);
    const int extra = !place && record->SNum.contains(u'-') ? 1 : 0;
    const int paragraph = type == u"HEAD" && record->SNum.contains(u'-') ? 2 : 1;
    entries.ForgetPreviousReference();
    facts.Reset(0);
    facts.setExtraIndent(extra);
    if (muted)
        facts.MuteWhole();
    const int offset = facts.styleOffset();
    const int heading = TextStyle::Subheading + offset;

    // A place is headed by its name as written; other records by their number and title.
    facts.Text(QString(), TextStyle::Normal + offset, ParagraphStyle::FirstLevel);
    facts.Text(place ? RecordKeyPart(record->SKey).mid(1) : record->SNum + u' ', heading,
               ParagraphStyle::hangingAtDepth(paragraph));
    if (record->SText.isEmpty() && !record->OptValue.isEmpty())
        facts.Text(u' ' + record->OptValue, heading);
    if (!place && !record->SText.isEmpty())
        facts.Text(u' ' + record->SText, heading);
    else if (place && !record->SText.isEmpty() && record->SText != m_texts.customText(QStringLiteral("~NODESC")))
        facts.Text(record->SText, heading, ParagraphStyle::hangingAtDepth(paragraph));

    // Places, placeholders, inline sources and headers have no id in their file to show.
    const QString keyPart = RecordKeyPart(record->SKey);
    if (!place && type != u"UNDEF" && type != u"HEAD" && !isInlineSource(keyPart))
        facts.WriteIdLine(type, keyPart, 2, entries.settings());

    const QString title = record->SText.isEmpty() ? record->OptValue : record->SText;
    for (const TEventLines &event : record->EventLines)
        writeRecordLines(event.Lines.view(), 0, title);

    // What the record's own lines muted ends with them.
    facts.Reset(0);
    facts.setExtraIndent(extra);
    if (muted)
        facts.MuteWhole();
    if (record->NumRefs + record->NumHiddenRefs > 0) {
        if (Citation *own = m_model.CitationTree.Lookup(keyPart))
            WriteReferenceList(*own, facts.indentLevel() + facts.extraIndent(), facts.styleOffset());
    } else if (!alwaysVisible(type) && type != u"EVENT_DEFN" && type != u"_EVDEF") {
        facts.Text(m_texts.customText(QStringLiteral("~UNREF")), TextStyle::Normal + offset, facts.eventParagraph());
    }
    facts.FlushFullStop();
}

void ReportWriter::writeCitationSection(const QString &type, const QString &citationKey)
{
    Citation *citation = m_model.CitationTree.Lookup(citationKey);
    if (!citation)
        return;
    personEntries().ForgetPreviousReference();
    FactWriter &facts = personEntries().facts();
    facts.Reset(HasCitationDetails(citationKey) ? 1 : 0);
    if (citation->NumRefs <= 0 && citation->CNum.endsWith(QStringLiteral("--")))
        facts.MuteWhole();
    const int offset = facts.styleOffset();
    facts.Text(QString(), TextStyle::Normal + offset, ParagraphStyle::FirstLevel);
    const QString heading = type == u"PLAC" ? CitationFirstLine(citationKey).mid(1) + u',' : citation->CNum + u' ';
    facts.Text(heading, TextStyle::Subheading + offset, ParagraphStyle::hangingAtDepth(2));
    QString detail = citation->CText;
    if (detail.isEmpty() && m_texts.isCustomTextPrinted(QStringLiteral("~NODESC")))
        detail = m_texts.customText(QStringLiteral("~NODESC"));
    if (!detail.isEmpty())
        facts.Text(u' ' + detail, TextStyle::Subheading + offset);
    // The detail lines sit two levels below the pointer line that made them; the one the heading
    // shows is not written again.
    const qsizetype cr = citationKey.indexOf(CR);
    writeRecordLines(QStringView(citationKey).mid(cr + 1), 2, citation->CText);
    WriteReferenceList(*citation, facts.indentLevel() + facts.extraIndent(), facts.styleOffset());
    facts.FlushFullStop();
}

void ReportWriter::WriteReferenceList(Citation &citation, int indent, int styleOffset)
{
    // The reference analysis has put the chain in list order.
    PersonEntryWriter &entries = personEntries();
    FactWriter &facts = entries.facts();
    AgeRemarks &remarks = entries.remarks();
    const int normal = TextStyle::Normal + styleOffset;
    const QString dateLabel = m_texts.customText(QStringLiteral("DATE"));
    const QString placeLabel = m_texts.customText(QStringLiteral("PLAC"));
    const bool links = m_output.recordsLocations();
    qint64 counted = 0;
    QString lastLabel, lastDate, lastPlace;
    // The label is made again only when the event or its value differ from the last reference's:
    // a source's references are mostly to one kind of event.
    QString label;
    QStringView labelEvent, labelValue;
    bool first = true;
    for (const EventRef *ref = citation.EventRefs; ref; ref = ref->NextEventRef) {
        const Referrer referrer = referrerOf(*ref, m_model);
        // Past the listed ones a reference is only counted.
        if (!hasNumber(referrer) || ++counted > ReferencesListed)
            continue;
        if (first || ref->EventText.view() != labelEvent || ref->OptValue.view() != labelValue) {
            labelEvent = ref->EventText.view();
            labelValue = ref->OptValue.view();
            label = WithColon(ref->EventText.toString());
            if (!ref->OptValue.isEmpty())
                label += WithPeriod(u' ' + ref->OptValue.toString());
        }
        const QString date = ref->FirstDate.toString();
        const QString place = ref->FirstPlace.toString();
        if (first || label != lastLabel || date != lastDate || place != lastPlace) {
            facts.Text(label + u' ', normal, ParagraphStyle::hangingAtDepth(indent + 2));
            if (!date.isEmpty())
                facts.Text(SpaceAfter(dateLabel) + facts.displayDate(date) + u' ', normal);
            if (!place.isEmpty()) {
                facts.Text(SpaceAfter(placeLabel), normal);
                facts.Link(place, links ? QStringLiteral("PLAC!0") + place : QString(), TextStyle::PlaceJump + styleOffset);
                facts.Text(QStringLiteral(" "), normal);
            }
            lastLabel = label;
            lastDate = date;
            lastPlace = place;
            first = false;
        } else {
            facts.Text(QStringLiteral(", "), normal);
        }
        const QString tag = ref->EventTag.toString();
        if (referrer.person) {
            facts.Text(QString(), normal, ParagraphStyle::hangingAtDepth(indent + 3));
            remarks.WritePersonRemark(*referrer.person, date,
                                      tag == u"BIRT" ? AgeRemarks::Name
                                                     : AgeRemarks::Name | AgeRemarks::Age | AgeRemarks::MarriageInForce
                                                           | AgeRemarks::SpouseGiven);
        } else if (referrer.family) {
            facts.Text(QString(), normal, ParagraphStyle::hangingAtDepth(indent + 3));
            remarks.WriteMarriageRemark(nullptr, *referrer.family, date, tag);
        } else if (const Citation *owner = referrer.record; owner && owner->StructLoc) {
            const Structure0 &source = *owner->StructLoc;
            QString text = source.SText.isEmpty() ? source.OptValue : source.SText;
            if (!owner->CText.isEmpty())
                text += QStringLiteral(" - ") + owner->CText;
            const QString number = referrerNumber(referrer);
            const QString target = !links                 ? QString()
                                   : owner->CText.isEmpty() ? source.SKey
                                                            : RecordTypeOf(source.SKey) + u'!' + owner->CKey;
            facts.Link(NonBreaking(text.isEmpty() ? number : text), target, TextStyle::Jump + styleOffset);
            if (!text.isEmpty())
                facts.Text(u' ' + number, normal);
        }
        // The reference's own citation lines (a page's quality, notes) follow as an event.
        const QString details = ref->CAnalysis.toString();
        if (!details.isEmpty()) {
            if (!details.startsWith(QStringLiteral("2 ")))
                facts.Punctuation(u'.');
            entries.WriteLinesAsEvent(details, 1);
        }
    }
    if (counted > ReferencesListed) {
        const qint64 more = counted - ReferencesListed;
        facts.Text(QStringLiteral(" ... ") + m_texts.customText(QStringLiteral("~WAND")) + u' ' + QString::number(more) +
                       u' ' + m_texts.customText(more == 1 ? QStringLiteral("~WOTHER") : QStringLiteral("~WOTHERS")) +
                       u'.',
                   TextStyle::Normal, ParagraphStyle::hangingAtDepth(indent + 3));
    }
}

} // namespace telvor
