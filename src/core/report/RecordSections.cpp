// The record sections: each listed record and each referred citation with details of it, with the
// list of what refers to it.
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
constexpr QChar HandleMark = QChar(0x1E);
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
    if (type == u"PLAC")
        return model.StructureTree.Lookup(id);
    const qsizetype first = id.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : id.indexOf(u'@', first + 1);
    return model.StructureTree.Lookup(second < 0 ? id : id.left(second + 1));
}

struct RecordLine {
    int level = 0;
    QString tag;
    QString value;
    qint64 handle = 0; // of the citation a pointer line names; 0 for none
};

RecordLine splitLine(QStringView line)
{
    RecordLine out;
    const qsizetype space = line.indexOf(u' ');
    out.level = line.left(space < 0 ? line.size() : space).toInt();
    if (space < 0)
        return out;
    QStringView rest = line.mid(space + 1);
    const qsizetype tagEnd = rest.indexOf(u' ');
    out.tag = rest.left(tagEnd < 0 ? rest.size() : tagEnd).toString();
    QStringView value = tagEnd < 0 ? QStringView() : rest.mid(tagEnd + 1);
    if (value.startsWith(HandleMark)) {
        qsizetype end = 1;
        while (end < value.size() && value[end].isDigit())
            ++end;
        out.handle = value.mid(1, end - 1).toLongLong();
        value = value.mid(end);
    }
    out.value = LineBreaksShown(value.toString());
    return out;
}

} // namespace

void ReportWriter::writeRecordLines(QStringView lines, int indent, int offset, const QString &title)
{
    bool titleSkipped = false;
    for (QStringView raw : lines.split(CR)) {
        // Citation details follow their pointer line after U+001F; they are written as their own lines.
        const qsizetype detail = raw.indexOf(QChar(0x1F));
        const RecordLine line = splitLine(detail < 0 ? raw : raw.left(detail));
        // A header's summary lines ("1 *") are for the log and the report's heading lines, not for here.
        if (line.tag.isEmpty() || line.tag == u"*")
            continue;
        if (!titleSkipped && !title.isEmpty() && line.value == title) {
            titleSkipped = true;
            continue;
        }
        const int depth = std::clamp(indent + (line.level <= 1 ? 2 : 3), 1, 20);
        const QString label = WithColon(m_texts.customText(line.tag));
        if (line.handle > 0) {
            const Citation *cited = m_model.CitationByHandle(line.handle);
            m_output.AddText(label + u' ', TextStyle::Normal + offset, ParagraphStyle::hangingAtDepth(depth));
            if (cited && cited->StructLoc) {
                const Structure0 &target = *cited->StructLoc;
                const QString text = target.SText.isEmpty() ? target.OptValue : target.SText;
                writeLink(NonBreaking(text.isEmpty() ? cited->CNum : text), target.SKey, TextStyle::Jump + offset);
                m_output.AddText(u' ' + cited->CNum, TextStyle::Normal + offset);
            } else if (cited) {
                m_output.AddText(cited->CKey.section(u'@', 1, 1), TextStyle::Normal + offset);
            }
            continue;
        }
        m_output.AddText(line.value.isEmpty() ? label : label + u' ' + line.value, TextStyle::Normal + offset,
                         ParagraphStyle::hangingAtDepth(depth));
    }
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
    const bool place = type == u"PLAC";
    const int offset = isVisible(type, *record) ? 0 : TextStyle::MutedOffset;
    const int extra = !place && record->SNum.contains(u'-') ? 1 : 0;
    const int paragraph = type == u"HEAD" && record->SNum.contains(u'-') ? 2 : 1;
    const QString noDescription = m_texts.customText(QStringLiteral("~NODESC"));

    m_output.AddText(QString(), TextStyle::Normal + offset, ParagraphStyle::FirstLevel);
    // A place is headed by its name as written; other records by their number.
    m_output.AddText(place ? RecordKeyPart(record->SKey).mid(1) : record->SNum + u' ', TextStyle::Subheading + offset,
                     ParagraphStyle::hangingAtDepth(paragraph));
    if (record->SText.isEmpty() && !record->OptValue.isEmpty())
        m_output.AddText(u' ' + record->OptValue, TextStyle::Subheading + offset);
    if (!place && !record->SText.isEmpty())
        m_output.AddText(u' ' + record->SText, TextStyle::Subheading + offset);
    else if (place && !record->SText.isEmpty() && record->SText != noDescription)
        m_output.AddText(record->SText, TextStyle::Subheading + offset, ParagraphStyle::hangingAtDepth(paragraph));

    const QString title = record->SText.isEmpty() ? record->OptValue : record->SText;
    for (const TEventLines &event : record->EventLines)
        writeRecordLines(event.Lines.view(), extra, offset, title);

    if (record->NumRefs + record->NumHiddenRefs > 0) {
        if (Citation *own = m_model.CitationTree.Lookup(RecordKeyPart(record->SKey)))
            WriteReferenceList(*own, extra, offset);
    } else if (!alwaysVisible(type) && type != u"EVENT_DEFN" && type != u"_EVDEF") {
        m_output.AddText(m_texts.customText(QStringLiteral("~UNREF")), TextStyle::Normal + offset,
                         ParagraphStyle::hangingAtDepth(extra + 2));
    }
}

void ReportWriter::writeCitationSection(const QString &type, const QString &citationKey)
{
    Citation *citation = m_model.CitationTree.Lookup(citationKey);
    if (!citation)
        return;
    const int indent = HasCitationDetails(citationKey) ? 1 : 0;
    const int offset = citation->NumRefs > 0 || !citation->CNum.endsWith(QStringLiteral("--")) ? 0 : TextStyle::MutedOffset;
    m_output.AddText(QString(), TextStyle::Normal + offset, ParagraphStyle::FirstLevel);
    const QString heading = type == u"PLAC" ? CitationFirstLine(citationKey).mid(1) + u',' : citation->CNum + u' ';
    m_output.AddText(heading, TextStyle::Subheading + offset, ParagraphStyle::hangingAtDepth(2));
    QString detail = citation->CText;
    if (detail.isEmpty() && m_texts.isCustomTextPrinted(QStringLiteral("~NODESC")))
        detail = m_texts.customText(QStringLiteral("~NODESC"));
    if (!detail.isEmpty())
        m_output.AddText(u' ' + detail, TextStyle::Subheading + offset);
    // The detail lines sit two levels below the pointer line that made them.
    const qsizetype cr = citationKey.indexOf(CR);
    writeRecordLines(QStringView(citationKey).mid(cr + 1), indent, offset, citation->CText);
    WriteReferenceList(*citation, indent, offset);
}

QString ReportWriter::referrerNumber(const EventRef &ref) const
{
    if (const Indi *person = ref.SourceIndi())
        return PersonReference(*person);
    if (const Fam *family = ref.SourceFam()) {
        for (const TIndiFam *spouse = family->Spou; spouse; spouse = spouse->NextIndiLink)
            if (spouse->LinkToIndi)
                return PersonReference(*spouse->LinkToIndi);
        return {};
    }
    const Citation *owner = ref.SourceCitation();
    if (!owner)
        return {};
    if (owner->StructType == u"INDI" || owner->StructType == u"FAM") {
        const QString key = CitationFirstLine(owner->CKey);
        if (const Indi *person = m_model.FindPerson(key))
            return PersonReference(*person);
        return {};
    }
    if (!owner->CText.isEmpty())
        return owner->CNum;
    return owner->StructLoc ? owner->StructLoc->SNum : owner->CNum;
}

void ReportWriter::WriteReferenceList(Citation &citation, int indent, int offset)
{
    std::vector<EventRef *> refs;
    for (EventRef *ref = citation.EventRefs; ref; ref = ref->NextEventRef)
        refs.push_back(ref);
    if (!citation.ERSorted) {
        // By date, event, value and then the order the report shows them in.
        std::vector<std::pair<QString, EventRef *>> keys;
        keys.reserve(refs.size());
        for (EventRef *ref : refs) {
            const Citation *owner = ref->SourceCitation();
            const QString number = owner ? owner->CNum : QString::number(std::max(ref->RefOrder, 0));
            keys.emplace_back(ref->FirstDate.toString() + u',' + ref->EventText.toString() + u',' +
                                  ref->OptValue.toString() + u',' + NaturalKey(number),
                              ref);
        }
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // The chain is rebuilt in that order, so later writes of the list need not sort again.
        EventRef *head = nullptr;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            it->second->NextEventRef = head;
            head = it->second;
        }
        citation.EventRefs = head;
        citation.ERSorted = true;
        refs.clear();
        for (EventRef *ref = citation.EventRefs; ref; ref = ref->NextEventRef)
            refs.push_back(ref);
    }

    const PersonNames names(m_texts);
    const QString dateLabel = m_texts.customText(QStringLiteral("DATE"));
    const QString placeLabel = m_texts.customText(QStringLiteral("PLAC"));
    int counted = 0;
    QString lastLabel, lastDate, lastPlace;
    bool first = true;
    for (const EventRef *ref : refs) {
        const QString number = referrerNumber(*ref);
        if (number.isEmpty())
            continue;
        if (++counted > ReferencesListed)
            continue;
        QString label = WithColon(ref->EventText.toString());
        if (!ref->OptValue.isEmpty())
            label += WithPeriod(u' ' + ref->OptValue.toString());
        const QString date = ref->FirstDate.toString();
        const QString place = ref->FirstPlace.toString();
        if (first || label != lastLabel || date != lastDate || place != lastPlace) {
            m_output.AddText(label + u' ', TextStyle::Normal + offset, ParagraphStyle::hangingAtDepth(indent + 2));
            if (!date.isEmpty())
                m_output.AddText(SpaceAfter(dateLabel) + formatDate(date, DateStyle::Display, m_texts) + u' ',
                                 TextStyle::Normal + offset);
            if (!place.isEmpty()) {
                m_output.AddText(SpaceAfter(placeLabel), TextStyle::Normal + offset);
                writeLink(place, QStringLiteral("PLAC!0") + place, TextStyle::PlaceJump + offset);
                m_output.AddText(QStringLiteral(" "), TextStyle::Normal + offset);
            }
            lastLabel = label;
            lastDate = date;
            lastPlace = place;
            first = false;
        } else {
            m_output.AddText(QStringLiteral(", "), TextStyle::Normal + offset);
        }
        const Indi *person = ref->SourceIndi();
        const Fam *family = ref->SourceFam();
        const Citation *owner = ref->SourceCitation();
        if (owner && (owner->StructType == u"INDI" || owner->StructType == u"FAM")) {
            person = m_model.FindPerson(CitationFirstLine(owner->CKey));
            family = person ? nullptr : m_model.FindFamily(CitationFirstLine(owner->CKey));
        }
        if (person) {
            m_output.AddText(QString(), TextStyle::Normal + offset, ParagraphStyle::hangingAtDepth(indent + 3));
            writeLink(names.FullName(*person), QStringLiteral("I") + person->IndiKey, TextStyle::Jump + offset);
            m_output.AddText(u' ' + number, TextStyle::Normal + offset);
        } else if (family) {
            m_output.AddText(QString(), TextStyle::Normal + offset, ParagraphStyle::hangingAtDepth(indent + 3));
            QStringList spouses;
            for (const TIndiFam *spouse = family->Spou; spouse; spouse = spouse->NextIndiLink)
                if (spouse->LinkToIndi)
                    spouses << names.FullName(*spouse->LinkToIndi);
            const Indi *head = family->Spou ? family->Spou->LinkToIndi : nullptr;
            writeLink(spouses.join(QStringLiteral(" & ")), head ? QStringLiteral("I") + head->IndiKey : QString(),
                      TextStyle::Jump + offset);
            m_output.AddText(u' ' + number, TextStyle::Normal + offset);
        } else if (owner && owner->StructLoc) {
            const Structure0 &source = *owner->StructLoc;
            QString text = source.SText.isEmpty() ? source.OptValue : source.SText;
            if (!owner->CText.isEmpty())
                text += QStringLiteral(" - ") + owner->CText;
            const QString target = owner->CText.isEmpty() ? source.SKey
                                                          : RecordTypeOf(source.SKey) + u'!' + owner->CKey;
            writeLink(NonBreaking(text), target, TextStyle::Jump + offset);
            m_output.AddText(u' ' + number, TextStyle::Normal + offset);
        }
    }
    if (counted > ReferencesListed) {
        const int more = counted - ReferencesListed;
        m_output.AddText(QStringLiteral(" ... ") + m_texts.customText(QStringLiteral("~WAND")) + u' ' +
                             QString::number(more) + u' ' +
                             m_texts.customText(more == 1 ? QStringLiteral("~WOTHER") : QStringLiteral("~WOTHERS")) + u'.',
                         TextStyle::Normal, ParagraphStyle::hangingAtDepth(indent + 3));
    }
}

} // namespace telvor
