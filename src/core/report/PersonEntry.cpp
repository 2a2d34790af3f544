#include "PersonEntry.h"
#include "TagLists.h"

#include "EventFacts.h"
#include "ReportOutline.h"
#include "ReportOutput.h"
#include "ReportSections.h"
#include "ReportStyles.h"
#include "SectionLabels.h"
#include "model/DateFormatting.h"
#include "model/DateKey.h"
#include "model/DateValidation.h"
#include "model/Model.h"
#include "model/Names.h"
#include "model/ReportRecords.h"
#include "texts/TextSource.h"
#include "texts/TextUtils.h"

#include <algorithm>

namespace telvor {

namespace {

constexpr QChar DetailMark = QChar(0x1F);

bool isRecordLine(QStringView tag) { return isOneOf(tag, {u"SOUR", u"NOTE", u"OBJE"}); }

// The key of a record cited by a citation key: up to its second "@".
QString recordKeyOf(const QString &citationKey)
{
    const qsizetype first = citationKey.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : citationKey.indexOf(u'@', first + 1);
    return second < 0 ? citationKey : citationKey.left(second + 1);
}

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// One sub-line of an event with the lines below it, and the key it sorts by.
struct SubLineGroup {
    QString key;
    std::vector<EventLine> lines;
};

QString subLineKey(const EventLine &line, const Model &model)
{
    if (line.tag == u"NOTE")
        return QStringLiteral("N");
    if (line.tag == u"SOUR" || line.tag == u"OBJE") {
        if (!line.hasLink())
            return QStringLiteral("S");
        // The cited record's number, as the entry's own sources sort.
        return u'S' + EventCategory(QStringLiteral("1 SOUR ") + QChar(0x1E) + line.link, model).mid(1);
    }
    return line.hasLink() ? QStringLiteral("L") : QStringLiteral("C");
}

// Whether a record is cited from one place at most; the references are counted when the counts are
// not kept.
bool citedAtMostOnce(const Citation &citation)
{
    const int counted = citation.NumRefs + citation.NumHiddenRefs;
    if (counted > 0)
        return counted <= 1;
    return !citation.EventRefs || !citation.EventRefs->NextEventRef;
}

} // namespace

PersonEntryWriter::PersonEntryWriter(Model &model, const TextSource &texts, ReportOutput &output,
                                     const SectionLabels &labels, QString todayKey)
    : m_model(model), m_texts(texts), m_output(output), m_labels(labels), m_settings(deriveReportSettings(texts)),
      m_facts(texts, output), m_remarks(texts, m_facts, m_settings, std::move(todayKey)), m_relatives(texts)
{
}

void PersonEntryWriter::WritePersonEntry(const QString &sectionId)
{
    m_output.BeginLocation(sectionId);
    const ReportIndiRec *line = m_labels.FindReportLine(sectionId);
    if (!line || !line->Loc)
        return;
    const Indi &person = *line->Loc;
    const bool unconnected = line->ReportSection && line->ReportSection->SectionType == SectionType::Unconnected;
    const int depth = unconnected ? 0 : line->Depth;
    m_facts.Reset(FactWriter::IndentOfDepth(depth));

    // The generation rule before a descendant, an empty paragraph before anyone else.
    const int role = line->SpouseNum;
    if (role == LineRole::Descendant || role == LineRole::RepeatedDescendant || role == LineRole::SpouseRepeated)
        m_output.AddGenerationRule(LineNumber(*line), depth);
    else
        m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);

    const QString prefix = depth > 0 ? m_labels.LinePrefix(*line) : QString();
    const QString name = PersonNames(m_texts).FullName(person);
    if (prefix.isEmpty()) {
        m_facts.Text(name, TextStyle::Name, m_facts.headingParagraph());
    } else {
        m_facts.Text(prefix, TextStyle::Normal, m_facts.headingParagraph());
        m_facts.Text(name, TextStyle::Name);
    }

    if (!line->PrimaryRef)
        m_facts.WriteSeeAbove(u'I' + person.IndiKey, PersonReference(person));
    m_facts.WriteIdLine(QStringLiteral("INDI"), person.IndiKey, 2, m_settings);
    if (line->FamInfoLoc)
        m_facts.WriteIdLine(QStringLiteral("FAM"), line->FamInfoLoc->FamKey, -1, m_settings);

    if (line->PrimaryRef) {
        std::vector<TSortEventLines> items;
        collectItems(person, items);
        std::sort(items.begin(), items.end(), SortEventFacts);
        m_relatives.PrepareWords();
        for (const TSortEventLines &item : items)
            writeItem(item, person);
        m_facts.FlushFullStop();
        writeLifetimeEnd(person);
        writeChangeLine(person, *line);
    }
    m_facts.FlushFullStop();

    m_relatives.clear();
    m_objects.clear();
    m_previousReference.clear();
    m_nameWritten = false;
    const ReportIndiRec *next = line->NextLineLoc;
    if (!next || next->ReportSection != line->ReportSection)
        m_output.AddSeparator();
}

QString PersonEntryWriter::handleOf(const void *object)
{
    m_objects.push_back(object);
    return QString::number(m_objects.size() - 1);
}

const void *PersonEntryWriter::objectOf(QStringView handle) const
{
    bool ok = false;
    const qsizetype index = handle.toLongLong(&ok);
    return ok && index >= 0 && index < qsizetype(m_objects.size()) ? m_objects[size_t(index)] : nullptr;
}

void PersonEntryWriter::collectItems(const Indi &person, std::vector<TSortEventLines> &items)
{
    m_relatives.Register(person, QStringLiteral("I"));
    items.reserve(size_t(person.EventLines.size()));
    for (const TEventLines &event : person.EventLines) {
        const QString lines = event.Lines.toString();
        AddEventLine(EventCategory(lines, m_model), event.SDate.toString(), lines, items);
    }
    collectFamilyItems(person, items);
}

void PersonEntryWriter::collectFamilyItems(const Indi &person, std::vector<TSortEventLines> &items)
{
    QString sortDate; // the latest usable marriage date met, for a spouse known without a marriage event
    for (const TIndiFam *link = person.FamS; link; link = link->NextFamLink) {
        const Fam *family = link->LinkToFam;
        if (!family)
            continue;
        const Indi *spouse = OtherSpouse(link);
        if (spouse) {
            const bool sameSex = (person.Sex == u'M' || person.Sex == u'F') && spouse->Sex == person.Sex;
            const QString code = family->Married ? (sameSex ? QStringLiteral("E") : QStringLiteral("S"))
                                                 : (sameSex ? QStringLiteral("K") : QStringLiteral("J"));
            m_relatives.Register(*spouse, code);
        }
        bool hasMarriage = false;
        for (const TEventLines &event : family->EventLines) {
            const QString lines = event.Lines.toString();
            QStringView tag = FirstEventTag(lines);
            tag = tag.first(std::min<qsizetype>(tag.size(), tag.startsWith(u"ALT-") ? 7 : 4));
            if (tag == u"MARR") {
                hasMarriage = true;
                if (isUsableDate(family->MarriageDate))
                    sortDate = family->MarriageDate.toString();
                AddEventLine(QStringLiteral("E"), event.SDate.toString(),
                             QStringLiteral("$m") + handleOf(spouse) + u'\r' + lines, items);
                continue;
            }
            const QString item = QStringLiteral("$w") + handleOf(link) + u'\r' + lines;
            if (isRecordLine(tag)) {
                AddEventLine(EventCategory(lines, m_model), event.SDate.toString(), item, items);
                continue;
            }
            QString date = event.SDate.toString();
            if (!isUsableDate(date) || tag == u"ALT-MAR")
                date = family->MarriageDate.toString();
            else if (tag == u"ALT-DIV")
                date = family->DivorceDate.toString();
            AddEventLine(QStringLiteral("E"), date, item, items);
        }
        if (spouse && !hasMarriage)
            AddEventLine(QStringLiteral("E"), sortDate, QStringLiteral("$i") + handleOf(spouse), items);
    }
}

QString PersonEntryWriter::relationWord(const Indi &relative, bool capitalised)
{
    const QString word = m_relatives.RelationLabel(relative);
    return capitalised ? upperFirst(word) : word;
}

void PersonEntryWriter::writeItem(const TSortEventLines &item, const Indi &person)
{
    const QString &lines = item.Lines;
    if (!lines.startsWith(u'$')) {
        writeEventLines(lines, person, EventContext{nullptr, FirstEventTag(lines).toString(), true, nullptr, false});
        return;
    }
    const qsizetype end = lines.indexOf(u'\r');
    const QStringView code = QStringView(lines).first(end < 0 ? lines.size() : end);
    const QStringView event = end < 0 ? QStringView() : QStringView(lines).mid(end + 1);
    const QChar kind = code.size() > 1 ? code[1] : QChar();
    const void *object = objectOf(code.mid(2));
    if (kind == u'm') {
        const Indi *spouse = static_cast<const Indi *>(object);
        const bool sameSex = spouse && RelativeRegistry::RelationClass(m_relatives.CodeOf(*spouse)) == u"EK";
        writeEventLines(event, person, EventContext{nullptr, QStringLiteral("MARR"), false, spouse, sameSex});
    } else if (kind == u'w') {
        const TIndiFam *link = static_cast<const TIndiFam *>(object);
        writeEventLines(event, person,
                        EventContext{link ? OtherSpouse(link) : nullptr, FirstEventTag(event).toString(), true, nullptr, false});
    } else if (kind == u'i' && object && event.isEmpty()) {
        const Indi &relative = *static_cast<const Indi *>(object);
        m_facts.MuteUnprintedTag(QStringLiteral("FAMS"), 1);
        m_facts.Text(relationWord(relative, true) + QStringLiteral(": "), TextStyle::Normal + m_facts.styleOffset(),
                     m_facts.subParagraph());
        m_remarks.WritePersonRemark(relative, item.SDate, AgeRemarks::Name | AgeRemarks::Age | AgeRemarks::MarriageInForce
                                                              | AgeRemarks::SpouseGiven);
    }
}

void PersonEntryWriter::writeLine(const EventLine &line, int paragraph)
{
    if (line.hasLink()) {
        m_facts.MuteUnprintedTag(line.tag, line.level);
        if (paragraph < 0)
            m_facts.WriteFact(line.level, line.tag, QString(), true);
        WriteRecordReference(line.level, line.tag, line.link, paragraph);
    } else {
        m_facts.WriteFact(line.level, line.tag, line.value);
    }
}

void PersonEntryWriter::writeEventLines(QStringView lines, const Indi &person, const EventContext &context)
{
    m_previousReference.clear();
    const std::vector<EventLine> parsed = ParseEventLines(lines);
    if (parsed.empty())
        return;
    const EventLine &head = parsed.front();
    QString value = head.value;
    bool skipHead = false;
    if (head.tag == u"NAME") {
        const NameParts parts = SplitName(value);
        QStringList shown;
        for (const QStringView part : {parts.Given, parts.Surname, parts.Suffix}) {
            if (!part.trimmed().isEmpty())
                shown.append(part.trimmed().toString());
        }
        value = shown.join(u' ');
        // The heading shows the first name; its first sub-line opens the event instead.
        skipHead = !m_nameWritten;
        m_nameWritten = true;
    }

    // 2. The first place and date; every other line, with the lines below it, is a sub-line.
    QString place;
    QString date;
    bool hasPlace = false;
    bool hasDate = false;
    std::vector<EventLine> placeLines;
    std::vector<SubLineGroup> subLines;
    for (size_t i = 1; i < parsed.size();) {
        const EventLine &line = parsed[i];
        if (line.level == 2 && line.tag == u"PLAC" && !hasPlace && !line.hasLink()) {
            hasPlace = true;
            place = line.value;
            for (++i; i < parsed.size() && parsed[i].level > 2; ++i)
                placeLines.push_back(parsed[i]);
            continue;
        }
        if (line.level == 2 && line.tag == u"DATE" && !hasDate) {
            hasDate = true;
            date = line.value;
            ++i;
            continue;
        }
        SubLineGroup group{subLineKey(line, m_model), {line}};
        for (++i; i < parsed.size() && parsed[i].level > line.level; ++i)
            group.lines.push_back(parsed[i]);
        subLines.push_back(std::move(group));
    }
    std::stable_sort(subLines.begin(), subLines.end(),
                     [](const SubLineGroup &a, const SubLineGroup &b) { return a.key < b.key; });

    // 3. The event line.
    const QString &tag = head.tag;
    const bool namesOther = context.other && !PersonReference(*context.other).isEmpty();
    if (skipHead) {
        m_facts.MuteUnprintedTag(tag, 1);
        m_facts.StartNextAt(m_facts.eventParagraph());
    } else if (tag == u"SEX") {
        m_facts.WriteFact(1, tag, m_texts.customText(QStringLiteral("~TSEX") + value));
    } else if (head.hasLink()) {
        m_facts.MuteUnprintedTag(tag, 1);
        WriteRecordReference(1, tag, head.link, m_facts.eventParagraph());
    } else {
        m_facts.WriteFact(1, tag, namesOther ? QString() : value);
    }
    const int normal = TextStyle::Normal + m_facts.styleOffset();
    if (context.spouse) {
        m_facts.Text(u' ' + m_texts.customText(QStringLiteral("~WTO")) + u' ' + relationWord(*context.spouse, false)
                         + QStringLiteral(": "),
                     normal);
        m_remarks.WritePersonRemark(*context.spouse, date, AgeRemarks::Name | AgeRemarks::Age
                                                               | AgeRemarks::MarriageInForce | AgeRemarks::SpouseGiven);
    }

    // 4. The other spouse a family event names.
    if (namesOther) {
        m_output.SetJumpTarget(u'I' + context.other->IndiKey);
        m_facts.Text(u' ' + m_texts.customText(QStringLiteral("~WWITH")) + u' ' + relationWord(*context.other, false)
                         + u' ',
                     normal);
        m_facts.Text(PersonNames(m_texts).CallNameWithoutSurname(*context.other), TextStyle::Jump + m_facts.styleOffset());
        m_output.SetJumpTarget(QString());
        if (!value.isEmpty()) {
            m_facts.Text(QStringLiteral(":"), normal);
            m_facts.WriteFact(2, QStringLiteral("CONC"), value);
        }
    }

    // 5. The place, only where the event has one.
    if (hasPlace) {
        m_facts.WriteFact(2, QStringLiteral("PLAC"), place);
        if (context.withSubLines) {
            for (const EventLine &line : placeLines)
                writeLine(line, -1);
        }
    }

    // 6. The date with the spans and checks it gives.
    if (hasDate && !date.isEmpty()) {
        m_facts.DateComma();
        m_facts.WriteFact(2, QStringLiteral("DATE"), date);
        m_remarks.WriteEventRemark(person, date, context.remarkTag, context.other);
        if (context.sameSex && isUsableDate(date)) {
            const QString year = validateDate(QString::number(m_settings.sameSexMarriageYear)).value;
            if (IsDateBefore(date, year)) {
                m_facts.Punctuation(u'.');
                m_remarks.WriteProblem(QStringLiteral("~PSEXSAME"));
            }
        }
    }

    // 7. The sub-lines.
    if (context.withSubLines) {
        m_previousReference.clear();
        for (const SubLineGroup &group : subLines) {
            for (const EventLine &line : group.lines) {
                const bool ownParagraph = line.level == 2 && isRecordLine(line.tag);
                writeLine(line, ownParagraph ? m_facts.subParagraph() : -1);
            }
        }
    }
    m_facts.FlushFullStop();
}

void PersonEntryWriter::WriteRecordReference(int level, const QString &tag, const QString &handle, int paragraph)
{
    const qsizetype detailAt = handle.indexOf(DetailMark);
    const QString number = detailAt < 0 ? handle : handle.left(detailAt);
    const QStringList extras = detailAt < 0 ? QStringList() : handle.mid(detailAt + 1).split(DetailMark, Qt::SkipEmptyParts);
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    const Citation *citation = ok ? m_model.CitationByHandle(value) : nullptr;
    const QString label = m_texts.customText(tag);
    const int normal = TextStyle::Normal + m_facts.styleOffset();
    const int jump = TextStyle::Jump + m_facts.styleOffset();
    if (!citation) {
        m_previousReference.clear();
        m_facts.Text(u' ' + label + QStringLiteral(" @") + handle + u'@', normal, -1);
        return;
    }
    const QString &key = citation->CKey;
    const QString recordKey = recordKeyOf(key);
    QString type = citation->StructType;
    const Structure0 *record = citation->StructLoc;
    if (type.isEmpty()) {
        // Until the record order is built the citation names its record only by key.
        if (m_model.FindPerson(recordKey))
            type = QStringLiteral("INDI");
        else if (m_model.FindFamily(recordKey))
            type = QStringLiteral("FAM");
        else
            type = tag;
    }
    if (!record && type != u"INDI" && type != u"FAM")
        record = m_model.StructureTree.Lookup(recordKey.contains(u'!') ? recordKey : type + u'!' + recordKey);
    bool writtenInPlace = false;
    if (type == u"INDI" || type == u"FAM") {
        const qsizetype first = key.indexOf(u'@');
        const qsizetype second = first < 0 ? -1 : key.indexOf(u'@', first + 1);
        const QString tail = second < 0 ? QString() : key.mid(second + 1);
        QString adoption;
        if (!m_previousReference.isNull() && tail == m_previousReference) {
            m_facts.Punctuation(u',');
        } else {
            m_facts.Text(label, normal, paragraph);
            const qsizetype cr = key.indexOf(u'\r');
            if (cr < 0) {
                m_facts.Text(QStringLiteral(" "), normal);
            } else {
                for (const EventLine &line : ParseEventLines(QStringView(key).mid(cr + 1))) {
                    if (line.tag == u"ADOP" && isOneOf(line.value, {u"HUSB", u"WIFE", u"BOTH"})) {
                        m_facts.Text(u' ' + m_texts.customText(QStringLiteral("~TADOPTBY")), normal);
                        adoption = line.value;
                        continue;
                    }
                    m_facts.WriteFact(line.level, line.tag, WithPeriod(line.value));
                    m_facts.Text(QStringLiteral(" "), TextStyle::Normal + m_facts.styleOffset());
                }
            }
        }
        if (type == u"INDI") {
            if (const Indi *person = m_model.FindPerson(recordKey))
                m_remarks.WritePersonRemark(*person, {}, AgeRemarks::Name | AgeRemarks::Age | AgeRemarks::MarriageInForce
                                                             | AgeRemarks::SpouseGiven);
        } else if (const Fam *family = m_model.FindFamily(recordKey)) {
            const Indi *first = family->Spou ? family->Spou->LinkToIndi : nullptr;
            const Indi *second = family->Spou && family->Spou->NextIndiLink ? family->Spou->NextIndiLink->LinkToIndi : nullptr;
            if (adoption.isEmpty()) {
                m_remarks.WriteMarriageRemark(nullptr, *family, {}, QString());
            } else {
                m_facts.Text(QStringLiteral(": "), normal);
                const Indi *by = adoption == u"HUSB" ? first : adoption == u"WIFE" ? second : nullptr;
                // Parents that are not the entry's relatives have no relation word to show.
                if (adoption == u"BOTH") {
                    QStringList words;
                    for (const Indi *parent : {first, second}) {
                        if (parent && !relationWord(*parent, false).isEmpty())
                            words.append(relationWord(*parent, false));
                    }
                    if (!words.isEmpty())
                        m_facts.Text(u' ' + words.join(QStringLiteral(", ")) + u' ', normal);
                    m_remarks.WriteMarriageRemark(nullptr, *family, {}, QString());
                } else if (by) {
                    const QString word = relationWord(*by, false);
                    if (!word.isEmpty())
                        m_facts.Text(word + u' ', normal);
                    m_remarks.WritePersonRemark(*by, {}, AgeRemarks::Name | AgeRemarks::Age);
                }
            }
        }
        m_previousReference = tail.isNull() ? QStringLiteral("") : tail;
    } else {
        m_previousReference = QString();
        const bool inPlace = (type == u"NOTE" || type == u"OBJE") && record && citedAtMostOnce(*citation)
                             && m_inPlaceDepth < 4;
        if (inPlace) {
            writeInPlace(level, type, *citation, *record);
            writtenInPlace = true;
        } else if (tag != u"PLAC") {
            m_facts.Text(WithColon(label) + u' ', normal, paragraph);
            const bool hasDetails = key.contains(u'\r');
            m_output.SetJumpTarget(type + u'!' + (hasDetails ? key : recordKeyOf(key)));
            const QString title = record ? record->SText : QString();
            QString id = citation->CNum.startsWith(u'_') ? citation->CNum.mid(1) : citation->CNum;
            if (id.isEmpty())
                id = recordKeyOf(key).section(u'@', 1, 1);
            if (title.isEmpty() && citation->CText.isEmpty()) {
                m_facts.Text(id, jump);
            } else {
                m_facts.Text(citation->CText.isEmpty() ? title : title + QStringLiteral(" - ") + citation->CText, jump);
                m_facts.Text(u' ' + id, normal);
            }
            m_output.SetJumpTarget(QString());
        }
    }

    // The extra detail lines a source citation carries, and the lines a cited note was given.
    if (tag == u"NOTE" && !writtenInPlace) {
        const qsizetype cr = key.indexOf(u'\r');
        if (cr >= 0) {
            for (const EventLine &line : ParseEventLines(QStringView(key).mid(cr + 1))) {
                m_facts.Punctuation(u'.');
                m_facts.Text(QString(), normal, paragraph + 1);
                m_facts.WriteFact(line.level, line.tag, line.value);
            }
        }
    } else {
        for (const QString &extra : extras) {
            const EventLine line = ParseEventLine(extra);
            m_facts.Punctuation(u'.');
            m_facts.WriteFact(line.level, line.tag, line.value);
        }
    }
}

void PersonEntryWriter::writeInPlace(int level, const QString &type, const Citation &citation, const Structure0 &record)
{
    ++m_inPlaceDepth;
    m_facts.WriteFact(std::max(level, 1), type, record.OptValue);
    for (const TEventLines &event : record.EventLines) {
        for (const EventLine &line : ParseEventLines(event.Lines))
            writeLine(line, line.level <= 1 ? m_facts.subParagraph() : -1);
    }
    m_facts.WriteIdLine(type, record.SKey.mid(record.SKey.indexOf(u'!') + 1), level + 2, m_settings);
    const qsizetype cr = citation.CKey.indexOf(u'\r');
    if (cr >= 0) {
        const int extra = m_facts.extraIndent();
        m_facts.setExtraIndent(1);
        writeEventLines(QStringView(citation.CKey).mid(cr + 1), Indi(), EventContext{});
        m_facts.setExtraIndent(extra);
    }
    --m_inPlaceDepth;
}

void PersonEntryWriter::writeLifetimeEnd(const Indi &person)
{
    if (isUsableDate(person.Deathdate) || !isUsableDate(person.Birthdate))
        return;
    const QString &today = m_remarks.todayKey();
    const DayBounds birth = dateInterval(person.Birthdate);
    if (today.isEmpty() || birth.low == DayBounds::Unknown)
        return;
    const QString end = validateDate(QString::number(birth.low / 10000 + m_settings.wouldHaveBeenAge)).value;
    const int paragraph = m_facts.indentLevel() + 2;
    if (IsDateBefore(end, today)) {
        const QString key = QStringLiteral("~XWOULD");
        if (m_texts.isCustomTextPrinted(key))
            m_facts.Text(m_texts.customText(key) + u' ' + m_texts.customText(QStringLiteral("~WIN")) + u' '
                             + formatDate(end, DateStyle::Display, m_texts),
                         TextStyle::Normal, paragraph);
        return;
    }
    const QString key = QStringLiteral("~XCURAGE");
    if (!m_texts.isCustomTextPrinted(key))
        return;
    m_facts.MuteUnprintedTag(key, 1);
    m_facts.Text(m_texts.customText(key) + u' ' + formatDate(today, DateStyle::Display, m_texts),
                 TextStyle::Normal + m_facts.styleOffset(), paragraph);
    m_remarks.WritePersonRemark(person, today, AgeRemarks::Age | AgeRemarks::MarriageInForce | AgeRemarks::SpouseFull
                                                   | AgeRemarks::SpouseAge);
}

void PersonEntryWriter::writeChangeLine(const Indi &person, const ReportIndiRec &line)
{
    QString changed = person.Changed.toString();
    if (line.FamInfoLoc && QStringView(line.FamInfoLoc->Changed).compare(changed) > 0)
        changed = line.FamInfoLoc->Changed.toString();
    if (changed.isEmpty())
        return;
    const QString tag = QStringLiteral("CHAN");
    m_facts.MuteUnprintedTag(tag, 1);
    m_facts.Text(m_texts.customText(tag) + QStringLiteral(": ") + formatDate(changed, DateStyle::Display, m_texts),
                 TextStyle::Normal + m_facts.styleOffset(), m_facts.indentLevel() + 2);
}

} // namespace telvor
