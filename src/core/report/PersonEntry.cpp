/*
 * Writes the report entry of one person: heading, events, survivors, references, lifetime remark
 * and change line. The person's own events and the items of relatives go into one list, are sorted
 * together and pass through writeItem to writeEventLines, which parses the lines and writes them
 * through m_facts. Lines that point to a record go to WriteRecordReference, which may write a note
 * in place and so enter writeEventLines again. The relatives, their handles and the previous
 * reference are members that live for one entry, and WritePersonEntry empties them at its end.
 */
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

#include <QScopeGuard>
#include <QStringBuilder>

#include <algorithm>

namespace telvor {

namespace {

constexpr QChar DetailMark = QChar(0x1F);

bool isRecordLine(QStringView tag) { return isOneOf(tag, {u"SOUR"_tag, u"NOTE"_tag, u"OBJE"_tag}); }

// The key of a record cited by a citation key: up to its second "@".
QString recordKeyOf(const QString &citationKey)
{
    // For a citation key such as "@S3@" followed by a carriage return and "2 PAGE 14" this gives
    // "@S3@". With fewer than two marks the whole citation key counts as the record key.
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


// The keys put plain lines ("C") first, then other linked lines ("L") and notes ("N"), then
// sources and media without a link ("S"). Linked sources and media take the key of the record they
// cite, so they are ordered among themselves as well.
QString subLineKey(const EventLine &line, const Model &model)
{
    if (line.tag == u"NOTE"_tag)
        return QStringLiteral("N");
    if (line.tag == u"SOUR"_tag || line.tag == u"OBJE"_tag) {
        if (!line.hasLink())
            return QStringLiteral("S");
        // The cited record's number, as the entry's own sources sort.
        return CitedRecordCategory(u'S', line.link, model);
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
    // Looking for a second reference is enough here; a citation with no reference at all also
    // counts as cited at most once.
    return !citation.EventRefs || !citation.EventRefs->NextEventRef;
}

// Whether a record cites itself through this citation: it is then not written in place inside itself.
bool citedByItself(const Citation &citation, const Structure0 &record)
{
    // Only a direct self-citation is found. A longer circle, such as note A citing B and B citing
    // A, is stopped by the depth limit in WriteRecordReference.
    for (const EventRef *ref = citation.EventRefs; ref; ref = ref->NextEventRef) {
        const Citation *owner = ref->SourceCitation();
        if (owner && owner->StructLoc == &record)
            return true;
    }
    return false;
}

} // namespace

// One sub-line of an event with the lines below it (the parsed lines [begin, end)), and the key it
// sorts by.
struct PersonEntryWriter::SubLineGroup {
    QString key;
    // Both ends are indexes into the parsed lines of the same EventScratch and lose their meaning
    // when that buffer is parsed into again.
    size_t begin = 0;
    size_t end = 0;
};

// The buffers of one nesting level of writeEventLines, used again for each event at that level so
// that their room is kept.
struct PersonEntryWriter::EventScratch {
    std::vector<EventLine> parsed;
    std::vector<SubLineGroup> subLines;
};

// Defined here, where EventScratch is a complete type: destroying the unique pointers that own it
// needs its definition.
PersonEntryWriter::~PersonEntryWriter() = default;

// Members are initialised in the order the class declares them, not in the order of this list, so
// m_settings has to be declared before m_windows, which reads wouldHaveBeenAge from it.
PersonEntryWriter::PersonEntryWriter(Model &model, const TextSource &texts, ReportOutput &output,
                                     const SectionLabels &labels, QString todayKey)
    : m_model(model), m_texts(texts), m_output(output), m_labels(labels), m_settings(deriveReportSettings(texts)),
      m_names(texts), m_facts(texts, output), m_remarks(texts, m_facts, m_settings, std::move(todayKey)), m_relatives(texts),
      m_relativeItems(model, m_relatives), m_survivors(texts, m_facts, m_remarks, m_relatives),
      m_windows(m_settings.wouldHaveBeenAge), m_wordTo(texts.customText(QStringLiteral("~WTO"))), m_wordOf(texts.customText(QStringLiteral("~WOF"))),
      m_wordWith(texts.customText(QStringLiteral("~WWITH")))
{
    // The callback holds a pointer to this writer, so a copied or moved writer would go on
    // reporting to the old object.
    m_relativeItems.setSelfRelationReport([this](const QString &code) { writeSelfRelation(code); });
}

void PersonEntryWriter::WritePersonEntry(const QString &sectionId)
{
    m_output.BeginLocation(sectionId);
    const ReportIndiRec *line = m_labels.FindReportLine(sectionId);
    if (!line || !line->Loc)
        return;
    const Indi &person = *line->Loc;
    const bool unconnected = line->ReportSection && line->ReportSection->SectionType == SectionType::Unconnected;
    // Unconnected people are laid out as depth 0 whatever their line says, which also leaves out
    // the line prefix below.
    const int depth = unconnected ? 0 : line->Depth;
    m_facts.Reset(FactWriter::IndentOfDepth(depth));

    // The generation rule before a descendant, an empty paragraph before anyone else.
    const int role = line->SpouseNum;
    if (role == LineRole::Descendant || role == LineRole::RepeatedDescendant || role == LineRole::SpouseRepeated)
        m_output.AddGenerationRule(LineNumber(*line), depth);
    else
        m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);

    // With a prefix, the prefix opens the heading paragraph and the name continues it; without one
    // the name opens it.
    const QString prefix = depth > 0 ? m_labels.LinePrefix(*line) : QString();
    const QString name = m_names.FullName(person);
    if (prefix.isEmpty()) {
        m_facts.Text(name, TextStyle::Name, m_facts.headingParagraph());
    } else {
        m_facts.Text(prefix, TextStyle::Normal, m_facts.headingParagraph());
        m_facts.Text(name, TextStyle::Name);
    }

    // A line without PrimaryRef points to the person's section and skips the whole event part
    // below. It still gets its id lines and, at the end of its report section, the separator.
    if (!line->PrimaryRef)
        m_facts.WriteSeeAbove(u'I' + person.IndiKey, PersonReference(person));
    m_facts.WriteIdLine(QStringLiteral("INDI"), person.IndiKey, 2, m_settings);
    if (line->FamInfoLoc)
        m_facts.WriteIdLine(QStringLiteral("FAM"), line->FamInfoLoc->FamKey, -1, m_settings);

    if (line->PrimaryRef) {
        std::vector<TSortEventLines> &items = m_items;
        items.clear();
        collectItems(person, items);
        // std::sort does not keep equal items in their order, so SortEventFacts has to decide any
        // order that matters.
        std::sort(items.begin(), items.end(), SortEventFacts);
        m_relatives.PrepareWords();
        // The survivors follow the deaths, before burials and everything after them.
        bool survivorsPending = isUsableDate(person.Deathdate) && m_facts.entryOf(u"~XSURVIV").printed;
        for (const TSortEventLines &item : items) {
            // The first item whose Sort1 compares above "F" brings the survivors: "FA" and "G" do,
            // "F" itself does not. The flag then keeps them from being written a second time.
            if (survivorsPending && QString::compare(item.Sort1, QStringLiteral("F")) > 0) {
                writeSurvivors(person);
                survivorsPending = false;
            }
            writeItem(item, person);
        }
        m_facts.FlushFullStop();
        // No item sorted above "F", so the survivors close the events instead.
        if (survivorsPending)
            writeSurvivors(person);
        writeReferences(person);
        writeLifetimeEnd(person);
        writeChangeLine(person, *line);
    }
    m_facts.FlushFullStop();

    // Emptied only now, because the items, the survivors and the references read the relation
    // words, and writeLifetimeEnd reads the window kept in m_relativeItems. What stayed behind
    // would show up in the next person's entry.
    m_relatives.clear();
    m_relativeItems.clear();
    m_previousReference.clear();
    m_nameWritten = false;
    const ReportIndiRec *next = line->NextLineLoc;
    // The separator belongs to the last line of a report section: either no line follows, or the
    // next one lies in another section.
    if (!next || next->ReportSection != line->ReportSection)
        m_output.AddSeparator();
}

// Puts the person's own events and the relatives' items into one list, so that a single sort
// merges them by date and category. The caller passes a cleared list; this method only adds to it.
void PersonEntryWriter::collectItems(const Indi &person, std::vector<TSortEventLines> &items)
{
    items.reserve(size_t(person.EventLines.size()));
    for (const TEventLines &event : person.EventLines) {
        const QString lines = event.Lines.toString();
        AddEventLine(EventCategory(lines, m_model), event.SDate.toString(), lines, items);
    }
    m_relativeItems.CollectRelativeItems(person, m_windows.of(person), items);
}

QString PersonEntryWriter::relationWord(const Indi &relative, bool capitalised)
{
    const QString word = m_relatives.RelationLabel(relative);
    return capitalised ? upperFirst(word) : word;
}

// An item without a leading "$" is an event of the person and is written as it stands. Otherwise
// the first line is a code and the rest is the event: "$i12w7" followed by "1 BIRT" has the kind
// "i", the handles 12 and 7 and a birth as its event. The kind fills an EventContext, which tells
// writeEventLines what to add around the event.
void PersonEntryWriter::writeItem(const TSortEventLines &item, const Indi &person)
{
    const QString &lines = item.Lines;
    if (!lines.startsWith(u'$')) {
        EventContext context;
        context.remarkTag = SharedTagText(FirstEventTag(lines));
        writeEventLines(lines, person, context);
        return;
    }
    const qsizetype end = lines.indexOf(u'\r');
    const QStringView code = QStringView(lines).first(end < 0 ? lines.size() : end);
    const QStringView event = end < 0 ? QStringView() : QStringView(lines).mid(end + 1);
    const QChar kind = code.size() > 1 ? code[1] : QChar();
    // The handles after the kind letter: one, or two joined by " " ("$t") or "w" ("$i").
    const QStringView handles = code.mid(2);
    const qsizetype split = handles.indexOf(kind == u't' ? u' ' : u'w');
    // The pointers carry no type, so the kind letter alone justifies the casts below. The first
    // object is a person for "m", "s", "t" and "i" and a family link for "w", "p" and "f"; the
    // second is a family for "t" and a family link for "i".
    const void *object = m_relativeItems.ObjectOf(split < 0 ? handles : handles.first(split));
    const void *second = split < 0 ? nullptr : m_relativeItems.ObjectOf(handles.mid(split + 1));
    const int all = AgeRemarks::Name | AgeRemarks::Age | AgeRemarks::MarriageInForce | AgeRemarks::SpouseGiven;
    EventContext context;
    // A marriage is followed by the word for "to", the spouse's relation word and a remark on the
    // spouse; its sub-lines are left out. If the handle leads to no object, the bare event is
    // still written.
    if (kind == u'm') {
        const Indi *spouse = static_cast<const Indi *>(object);
        context.remarkTag = QStringLiteral("MARR");
        context.withSubLines = false;
        if (spouse) {
            context.lead = &m_wordTo;
            context.words = relationWord(*spouse, false);
            context.relative = spouse;
            context.options = all;
            // This flag makes writeEventLines compare the event's date with the same-sex marriage
            // year of the settings.
            context.sameSex = RelativeRegistry::RelationClass(m_relatives.CodeOf(*spouse)) == u"EK"_tag;
        }
        writeEventLines(event, person, context);
    } else if (kind == u'w') {
        // The link leads to the person's partner, whom writeEventLines names after the event line;
        // without a link the event is written alone.
        const TIndiFam *link = static_cast<const TIndiFam *>(object);
        context.other = link ? OtherSpouse(link) : nullptr;
        context.remarkTag = SharedTagText(FirstEventTag(event));
        writeEventLines(event, person, context);
    } else if (kind == u'p' && object) {
        writeParentsItem(*static_cast<const TIndiFam *>(object), item.SDate);
    } else if (kind == u's' && object) {
        // This kind and the next two write no event, only the relative with a remark. They differ
        // in the date the remark is made for: the person's birth, the family's marriage, or the
        // item's own date.
        writeRelativeParagraph(QStringLiteral("FAMC"), *static_cast<const Indi *>(object), person.Birthdate);
    } else if (kind == u't' && object && second) {
        writeRelativeParagraph(QStringLiteral("FAMS"), *static_cast<const Indi *>(object),
                               static_cast<const Fam *>(second)->MarriageDate);
    } else if (kind == u'i' && object && event.isEmpty()) {
        writeRelativeParagraph(QStringLiteral("FAMS"), *static_cast<const Indi *>(object), item.SDate);
    } else if (kind == u'i' && object) {
        // A relative's birth, adoption or death; a child's with the other parent and the event's details.
        const Indi &relative = *static_cast<const Indi *>(object);
        const TIndiFam *childLink = static_cast<const TIndiFam *>(second);
        const QStringView tag = FirstEventTag(event);
        if (childLink && childLink->LinkToFam) {
            // The other parent is the first spouse of the child's family who is not the entry's
            // person. If there is none, context.other stays null and no name is added.
            for (const TIndiFam *spouse = childLink->LinkToFam->Spou; spouse; spouse = spouse->NextIndiLink) {
                if (spouse->LinkToIndi && spouse->LinkToIndi != &person) {
                    context.other = spouse->LinkToIndi;
                    break;
                }
            }
        }
        context.withSubLines = childLink != nullptr;
        context.lead = &m_wordOf;
        context.words = relationWord(relative, true);
        context.relative = &relative;
        const bool spouse = isOneOf(RelativeRegistry::RelationClass(m_relatives.CodeOf(relative)), {u"S"_tag, u"EK"_tag});
        // A birth asks the remark for the name only, a spouse's death for name and age, and
        // everything else for the full set.
        context.options = tag == u"BIRT"_tag ? int(AgeRemarks::Name)
                          : tag == u"DEAT"_tag && spouse ? AgeRemarks::Name | AgeRemarks::Age
                                                     : all;
        writeEventLines(event, person, context);
    } else if (kind == u'f' && object) {
        // An event of a couple: the parents, a parent and a stepparent, or a child and its spouse.
        const TIndiFam *link = static_cast<const TIndiFam *>(object);
        context.withSubLines = false;
        context.lead = &m_wordOf;
        QStringList words;
        for (const Indi *partner : {static_cast<const Indi *>(link->LinkToIndi), static_cast<const Indi *>(OtherSpouse(link))}) {
            if (!partner)
                continue;
            const QString word = relationWord(*partner, false);
            if (!word.isEmpty())
                words << word;
        }
        context.words = words.join(QStringLiteral(", "));
        context.relative = link->LinkToIndi;
        // Setting the family makes writeEventLines choose the marriage remark; without it the
        // person remark would be written for context.relative.
        context.family = link->LinkToFam;
        writeEventLines(event, person, context);
    }
}

// Writes the link's FamDetail lines, then the couple with its relation words and marriage remark,
// then the IndiDetail lines. The full stop is flushed once at the end, so the three parts form one
// item.
void PersonEntryWriter::writeParentsItem(const TIndiFam &link, const QString &date)
{
    const Fam *family = link.LinkToFam;
    if (!family)
        return;
    m_facts.MuteUnprintedTag(QStringLiteral("FAMC"), 1);
    if (!link.FamDetail().isEmpty()) {
        for (const EventLine &line : ParseEventLines(link.FamDetail()))
            writeLine(line, -1);
    }
    // The parents: the relation words of the family's first two spouses and the couple at the date.
    QStringList words;
    int count = 0;
    // A link without a person still uses up one of the two places, so a third spouse is not named
    // in its stead.
    for (const TIndiFam *spouse = family->Spou; spouse && count < 2; spouse = spouse->NextIndiLink, ++count) {
        if (!spouse->LinkToIndi)
            continue;
        const QString word = relationWord(*spouse->LinkToIndi, true);
        if (!word.isEmpty())
            words << word;
    }
    if (family->Spou) {
        m_facts.Text(words.join(QStringLiteral(", ")) + QStringLiteral(": "), TextStyle::Normal + m_facts.styleOffset(),
                     m_facts.eventParagraph());
        // A married couple is "married to", any other "to".
        m_remarks.WriteMarriageRemark(nullptr, *family, date, family->Married ? QStringLiteral("MARR") : QString());
    }
    if (!link.IndiDetail().isEmpty()) {
        for (const EventLine &line : ParseEventLines(link.IndiDetail()))
            writeLine(line, -1);
    }
    m_facts.FlushFullStop();
}

void PersonEntryWriter::writeRelativeParagraph(const QString &muteTag, const Indi &relative, QStringView date)
{
    // Text is given no tag, so the fact writer has to hear of the tag before the text is written.
    m_facts.MuteUnprintedTag(muteTag, 1);
    // The word, capitalised, and ": " in one string.
    const QString word = m_relatives.RelationLabel(relative);
    QString lead;
    lead.reserve(word.size() + 2);
    lead += word;
    if (!lead.isEmpty())
        lead[0] = lead[0].toUpper();
    lead += u": "_tag;
    m_facts.Text(lead, TextStyle::Normal + m_facts.styleOffset(), m_facts.subParagraph());
    m_remarks.WritePersonRemark(relative, date, AgeRemarks::Name | AgeRemarks::Age | AgeRemarks::MarriageInForce
                                                    | AgeRemarks::SpouseGiven);
}

// The caller has checked that the death date is usable and that the survivors' text is printed.
// Both lists are written for that date.
void PersonEntryWriter::writeSurvivors(const Indi &person)
{
    m_facts.FlushFullStop();
    const Survivors lists = SurvivorLists(person, m_relatives, m_relativeItems);
    m_survivors.WriteSurvivors(SurvivorWriter::Kind::Survived, lists.survived, person.Deathdate);
    m_survivors.WriteSurvivors(SurvivorWriter::Kind::Predeceased, lists.predeceased, person.Deathdate);
}

// Called back by m_relativeItems. The message goes straight to the fact writer, so it appears
// wherever the entry stands at that moment. Its text is the marker, the general message and the
// text stored under "$" and the relation code.
void PersonEntryWriter::writeSelfRelation(const QString &code)
{
    const QString key = QStringLiteral("~PMREL");
    if (m_settings.showDataProblems && m_texts.isCustomTextPrinted(key))
        m_facts.Text(m_settings.dataProblemMarker + m_texts.customText(key) + u' ' + m_texts.customText(u'$' + code) + u'.',
                     TextStyle::Message);
}

void PersonEntryWriter::writeReferences(const Indi &person)
{
    // Every citation of the person: its citing line with its details, then what refers to it.
    const QString &key = person.IndiKey;
    // The walk over the tree is finished before anything is written, so neither the writing nor
    // the m_referenceList callback runs while an iterator into the tree is held.
    std::vector<Citation *> citations;
    for (auto at = m_model.CitationTree.LowerBound(key); at != m_model.CitationTree.end(); ++at) {
        Citation *citation = *at;
        // The tree is ordered by key, so the citations of one person stand together and the first
        // key without the prefix ends the walk. The closing "@" of the person key keeps "@I1@"
        // from matching "@I12@".
        if (!citation || !citation->CKey.startsWith(key))
            break;
        citations.push_back(citation);
    }
    for (Citation *citation : citations) {
        const QString &citationKey = citation->CKey;
        const qsizetype cr = citationKey.indexOf(u'\r');
        // With the person key "@I1@" and the citation key "@I1@ASSO", carriage return, "2 RELA
        // Friend", the return is at 8 and the citing part is the 4 characters from 4 on, "ASSO".
        // An empty part means there is no citing line, and only the callback below runs.
        const QString citing = citationKey.mid(key.size(), (cr < 0 ? citationKey.size() : cr) - key.size());
        if (!citing.isEmpty()) {
            // The citing tag, and the joined TYPE, ROLE or RELA parts that follow it.
            const qsizetype joined = citing.indexOf(QChar(0x1D));
            // The joined parts are passed on as the value with their leading U+001D, not as part
            // of the tag.
            m_facts.WriteFact(1, joined < 0 ? citing : citing.left(joined), joined < 0 ? QString() : citing.mid(joined));
            if (cr >= 0 && cr + 1 < citationKey.size()) {
                for (const EventLine &line : ParseEventLines(QStringView(citationKey).mid(cr + 1)))
                    writeLine(line, -1);
            }
            m_facts.FlushFullStop();
        }
        // The callback is optional. It receives the current indent and style offset, so that what
        // it writes can line up with the entry.
        if (m_referenceList)
            m_referenceList(*citation, m_facts.indentLevel() + m_facts.extraIndent(), m_facts.styleOffset());
    }
}

// A negative paragraph continues the current one; a link's tag is then written as a fact of its
// own before the record. For a line without a link the paragraph has no effect, as WriteFact is
// given only level, tag and value.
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

// Writes one event in a fixed order, whatever the order of its lines: the event line with its lead
// words and remark, the other spouse, the place, the date with its checks, the sub-lines. The
// context decides which of the optional parts appear. An event without lines writes nothing.
void PersonEntryWriter::writeEventLines(QStringView lines, const Indi &person, const EventContext &context)
{
    m_previousReference.clear();
    // A note written in place inside this event writes events of its own, with lists of their own.
    if (size_t(m_eventDepth) == m_eventScratch.size())
        m_eventScratch.push_back(std::make_unique<EventScratch>());
    // The reference survives a nested event that makes m_eventScratch grow: the vector then moves
    // the owning pointers, while the buffers stay where they are.
    EventScratch &scratch = *m_eventScratch[size_t(m_eventDepth)];
    ++m_eventDepth;
    // Lowers the depth on every way out, the early return below included; otherwise later events
    // would take the buffers of a deeper level.
    const auto leaveLevel = qScopeGuard([this] { --m_eventDepth; });
    std::vector<EventLine> &parsed = scratch.parsed;
    ParseEventLines(lines, parsed);
    if (parsed.empty())
        return;
    // References into the parsed lines are held to the end of the method, so nothing below may
    // parse into this level's buffer again.
    const EventLine &head = parsed.front();
    QString shownName;
    bool skipHead = false;
    if (head.tag == u"NAME"_tag) {
        const NameParts parts = SplitName(head.value);
        shownName.reserve(head.value.size());
        // Blank parts are passed over so that no double blank appears: the given name "Ann" with
        // no surname and the suffix "II" gives "Ann II".
        for (const QStringView part : {parts.Given, parts.Surname, parts.Suffix}) {
            const QStringView trimmed = part.trimmed();
            if (trimmed.isEmpty())
                continue;
            if (!shownName.isEmpty())
                shownName += u' ';
            shownName += trimmed;
        }
        // The heading shows the first name; its first sub-line opens the event instead.
        skipHead = !m_nameWritten;
        // Stays set until the entry ends, so a second NAME event is written with its own event
        // line.
        m_nameWritten = true;
    }
    const QString &value = head.tag == u"NAME"_tag ? shownName : head.value;

    // 2. The first place and date; every other line, with the lines below it, is a sub-line. The
    // place and the date are read where they were parsed.
    size_t placeAt = 0;
    // Zero in either index means not found; it cannot be a real hit, because index 0 is the head
    // line and the search starts at 1.
    size_t dateAt = 0;
    size_t placeLinesBegin = 0; // the lines below the place: [begin, end) of the parsed lines
    size_t placeLinesEnd = 0;
    std::vector<SubLineGroup> &subLines = scratch.subLines;
    subLines.clear();
    for (size_t i = 1; i < parsed.size();) {
        const EventLine &line = parsed[i];
        // A second place, or a place that points to a record, fails this test and is written as a
        // sub-line.
        if (line.level == 2 && line.tag == u"PLAC"_tag && !placeAt && !line.hasLink()) {
            placeAt = i;
            placeLinesBegin = ++i;
            while (i < parsed.size() && parsed[i].level > 2)
                ++i;
            placeLinesEnd = i;
            continue;
        }
        if (line.level == 2 && line.tag == u"DATE"_tag && !dateAt) {
            // Only the date line itself is taken; a deeper line after it starts a group of its
            // own.
            dateAt = i;
            ++i;
            continue;
        }
        const size_t begin = i++;
        while (i < parsed.size() && parsed[i].level > line.level)
            ++i;
        subLines.push_back({subLineKey(line, m_model), begin, i});
    }
    const bool hasPlace = placeAt > 0;
    const bool hasDate = dateAt > 0;
    // A named empty string, so that the reference below binds to something that lives to the end
    // of the method and no copy of the date is needed.
    const QString noDate;
    const QString &date = hasDate ? parsed[dateAt].value : noDate;
    // The sort is stable: sub-lines with the same key, such as two notes, keep the order they have
    // in the record.
    std::stable_sort(subLines.begin(), subLines.end(),
                     [](const SubLineGroup &a, const SubLineGroup &b) { return a.key < b.key; });

    // 3. The event line.
    const QString &tag = head.tag;
    const bool namesOther = context.other && HasPersonReference(*context.other);
    if (skipHead) {
        m_facts.MuteUnprintedTag(tag, 1);
        m_facts.StartNextAt(m_facts.eventParagraph());
    } else if (tag == u"SEX"_tag) {
        // The shown text is looked up by the value: "M" gives the key "~TSEXM".
        m_sexKey.truncate(0);
        m_sexKey += u"~TSEX";
        m_sexKey += value;
        // A copy: the fact's own lookups may take the cached entry's place.
        const QString sexText = m_facts.entryOf(m_sexKey).text;
        m_facts.WriteFact(1, tag, sexText);
    } else if (head.hasLink()) {
        m_facts.MuteUnprintedTag(tag, 1);
        WriteRecordReference(1, tag, head.link, m_facts.eventParagraph());
    } else {
        // When another spouse is to be named, the value is held back here and written after that
        // name in step 4.
        m_facts.WriteFact(1, tag, namesOther ? QString() : value);
    }
    const int normal = TextStyle::Normal + m_facts.styleOffset();
    if (context.lead) {
        // The relation words follow the event line: no full stop between them.
        m_facts.DropFullStop();
        // The lead "of" with the words "Son" gives " of Son: "; without words only " of " is
        // written, with no colon.
        const QString &lead = *context.lead;
        m_facts.Text(context.words.isEmpty() ? QString(u' ' % lead % u' ')
                                             : QString(u' ' % lead % u' ' % context.words % u": "),
                     normal);
        if (context.family)
            m_remarks.WriteMarriageRemark(context.relative, *context.family, date, head.tag);
        else if (context.relative)
            m_remarks.WritePersonRemark(*context.relative, date, context.options);
    }

    // 4. The other spouse a family event names.
    if (namesOther) {
        // What is written while a jump target is set is tagged with the link. It is therefore
        // ended right after the name; otherwise the value, place and date would lead to this
        // person too.
        m_output.SetJumpTarget(u'I' + context.other->IndiKey);
        m_facts.Text(u' ' % m_wordWith % u' ' % relationWord(*context.other, false)
                         % u' ',
                     normal);
        m_facts.Text(m_names.CallNameWithoutSurname(*context.other), TextStyle::Jump + m_facts.styleOffset());
        m_output.SetJumpTarget(QString());
        if (!value.isEmpty()) {
            m_facts.Text(QStringLiteral(":"), normal);
            // This is the value that was held back from the event line. The CONC tag writes it as
            // a continuation.
            m_facts.WriteFact(2, QStringLiteral("CONC"), value);
        }
    }

    // 5. The place, only where the event has one.
    if (hasPlace) {
        m_facts.WriteFact(2, QStringLiteral("PLAC"), parsed[placeAt].value);
        if (context.withSubLines) {
            for (size_t i = placeLinesBegin; i < placeLinesEnd; ++i)
                writeLine(parsed[i], -1);
        }
    }

    // 6. The date with the spans and checks it gives.
    if (hasDate && !date.isEmpty()) {
        m_facts.DateComma();
        m_facts.WriteFact(2, QStringLiteral("DATE"), date);
        m_remarks.WriteEventRemark(person, date, context.remarkTag, context.other);
        if (context.sameSex && isUsableDate(date)) {
            // Made on first use and kept for the writer's later events; a null string marks it as
            // not made yet. The year goes through validateDate so that IsDateBefore compares two
            // dates of the same form.
            if (m_sameSexYear.isNull())
                m_sameSexYear = validateDate(QString::number(m_settings.sameSexMarriageYear)).value;
            if (IsDateBefore(date, m_sameSexYear)) {
                m_facts.Punctuation(u'.');
                m_remarks.WriteProblem(QStringLiteral("~PSEXSAME"));
            }
        }
    }

    // 7. The sub-lines.
    if (context.withSubLines) {
        // Cleared again because the head or the place lines may have written a reference, and the
        // first sub-line must not be joined to that one by a comma.
        m_previousReference.clear();
        for (const SubLineGroup &group : subLines) {
            for (size_t i = group.begin; i < group.end; ++i) {
                const EventLine &line = parsed[i];
                // Linked sources, notes and media directly below the event open a paragraph;
                // deeper lines run on in the one they belong to.
                const bool ownParagraph = line.level == 2 && isRecordLine(line.tag);
                writeLine(line, ownParagraph ? m_facts.subParagraph() : -1);
            }
        }
    }
    m_facts.FlushFullStop();
}

// Finds the citation behind a handle and settles the type of the record it cites. A person or a
// family is then written as a remark, a note or media record cited from one place as its full
// text, and another record as a link with title and number. Detail lines follow at the end.
void PersonEntryWriter::WriteRecordReference(int level, const QString &tag, const QString &handle, int paragraph)
{
    // A handle made of 17, U+001F and "3 PAGE 14" has the number 17 and one extra line, "3 PAGE
    // 14".
    const qsizetype detailAt = handle.indexOf(DetailMark);
    const QStringView number = CitationHandleOf(handle);
    const QStringList extras = detailAt < 0 ? QStringList() : handle.mid(detailAt + 1).split(DetailMark, Qt::SkipEmptyParts);
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    const Citation *citation = ok ? m_model.CitationByHandle(value) : nullptr;
    // A RELA, ROLE or TYPE joined to the pointer line follows its label ("Associates: Godmother").
    const QString joined = JoinedValueOf(handle);
    const QString label = joined.isEmpty() ? m_texts.customText(tag)
                                            : WithColon(m_texts.customText(tag)) + u' ' + ShownJoinedValue(joined);
    const int normal = TextStyle::Normal + m_facts.styleOffset();
    const int jump = TextStyle::Jump + m_facts.styleOffset();
    // Without a citation there is no record to describe, so the handle itself is shown between "@"
    // marks and the next reference starts with its own label.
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
    // Other records are stored under type, "!" and key, such as "NOTE!@N1@"; a key that already
    // contains "!" is used as it is. People and families are looked up with FindPerson and
    // FindFamily instead.
    if (!record && type != u"INDI" && type != u"FAM")
        record = m_model.StructureTree.Lookup(recordKey.contains(u'!') ? recordKey : type + u'!' + recordKey);
    bool writtenInPlace = false;
    if (type == u"INDI" || type == u"FAM") {
        const qsizetype first = key.indexOf(u'@');
        const qsizetype second = first < 0 ? -1 : key.indexOf(u'@', first + 1);
        const QString tail = second < 0 ? QString() : key.mid(second + 1);
        QString adoption;
        // A record cited in the same way as the one just written joins it after a comma instead of
        // repeating the label: "@I2@ASSO" followed by "@I3@ASSO" has the tail "ASSO" both times.
        // Different details make different tails and so a new label.
        if (!m_previousReference.isNull() && tail == m_previousReference) {
            m_facts.Punctuation(u',');
        } else {
            m_facts.Text(label, normal, paragraph);
            const qsizetype cr = key.indexOf(u'\r');
            if (cr < 0 || cr + 1 == key.size()) {
                m_facts.Text(QStringLiteral(" "), normal);
            } else {
                for (const EventLine &line : ParseEventLines(QStringView(key).mid(cr + 1))) {
                    // The adopting parent is not written as a fact. The value is kept and decides
                    // below which of the family's spouses is named.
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
                // HUSB takes the first spouse link and WIFE the second, by position. BOTH leaves
                // this null and is written as a couple; if the family has no such spouse, nothing
                // follows the ": ".
                const Indi *by = adoption == u"HUSB" ? first : adoption == u"WIFE" ? second : nullptr;
                // Parents that are not the entry's relatives have no relation word to show.
                if (adoption == u"BOTH") {
                    QStringList words;
                    for (const Indi *parent : {first, second}) {
                        if (!parent)
                            continue;
                        const QString word = relationWord(*parent, false);
                        if (!word.isEmpty())
                            words.append(word);
                    }
                    // The words follow the ": " without a second blank.
                    if (!words.isEmpty())
                        m_facts.Text(words.join(QStringLiteral(", ")) + u' ', normal);
                    m_remarks.WriteMarriageRemark(nullptr, *family, {}, QString());
                } else if (by) {
                    const QString word = relationWord(*by, false);
                    if (!word.isEmpty())
                        m_facts.Text(word + u' ', normal);
                    m_remarks.WritePersonRemark(*by, {}, AgeRemarks::Name | AgeRemarks::Age);
                }
            }
        }
        // Null means that no reference came before, so an empty tail is stored as an empty string
        // that is not null. That way "@I2@" followed by "@I3@" is still joined by a comma.
        m_previousReference = tail.isNull() ? QStringLiteral("") : tail;
    } else {
        // Null again, so that a person or family after this record starts with its own label.
        m_previousReference = QString();
        // All conditions must hold, or the record is linked instead. The depth counts the records
        // being written inside one another: 0 to 3 pass, so at most four are nested, which also
        // ends circles of notes that cite each other.
        const bool inPlace = (type == u"NOTE" || type == u"OBJE") && record && citedAtMostOnce(*citation)
                             && m_inPlaceDepth < 4 && !citedByItself(*citation, *record);
        if (inPlace) {
            writeInPlace(level, type, *citation, *record);
            writtenInPlace = true;
        } else if (tag != u"PLAC") {
            m_facts.Text(WithColon(label) + u' ', normal, paragraph);
            const bool hasDetails = key.contains(u'\r');
            // A citation with details is linked by its full key, a bare one by its record alone,
            // as in "SOUR!@S3@".
            m_output.SetJumpTarget(type + u'!' + (hasDetails ? key : recordKeyOf(key)));
            const QString title = record ? record->SText : QString();
            // The number is shown without a leading "_". A citation without a number shows the
            // part between the marks of its record key, "S3" for "@S3@".
            QString id = citation->CNum.startsWith(u'_') ? citation->CNum.mid(1) : citation->CNum;
            if (id.isEmpty())
                id = recordKeyOf(key).section(u'@', 1, 1);
            // With neither a title nor a citation text the number itself carries the link;
            // otherwise it follows the linked text as plain text.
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
        // writeInPlace has already written these lines for a note shown in full, so they are added
        // only where the note was not written in place.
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

// Writes the record's own text, its lines and its id, then the lines the citation adds. Its lines
// go through writeLine and may cite further records, which leads back here; m_inPlaceDepth counts
// those levels and must be lowered again at the end.
void PersonEntryWriter::writeInPlace(int level, const QString &type, const Citation &citation, const Structure0 &record)
{
    ++m_inPlaceDepth;
    m_facts.WriteFact(std::max(level, 1), type, record.OptValue);
    for (const TEventLines &event : record.EventLines) {
        // Lines of level 0 or 1 open a paragraph each; deeper ones continue it.
        for (const EventLine &line : ParseEventLines(event.Lines))
            writeLine(line, line.level <= 1 ? m_facts.subParagraph() : -1);
    }
    // The id is what follows the "!": "NOTE!@N1@" gives "@N1@". Without a "!" the search returns
    // -1 and the whole key is used.
    m_facts.WriteIdLine(type, record.SKey.mid(record.SKey.indexOf(u'!') + 1), level + 2, m_settings);
    const qsizetype cr = citation.CKey.indexOf(u'\r');
    if (cr >= 0)
        WriteLinesAsEvent(QStringView(citation.CKey).mid(cr + 1), 1);
    --m_inPlaceDepth;
}

// The lines are written for an empty person, so they get no dates or names from the entry. The
// extra indent replaces the current one and is put back afterwards, which lets calls nest.
void PersonEntryWriter::WriteLinesAsEvent(QStringView lines, int extraIndent)
{
    const int extra = m_facts.extraIndent();
    m_facts.setExtraIndent(extraIndent);
    writeEventLines(lines, Indi(), EventContext{});
    m_facts.setExtraIndent(extra);
}

// Applies only to a person with a usable birth date and no usable death date. If the window ends
// in 1950 and today is in 2020, the text with the end date is written; if it ends in 2060, the
// current age and the living relatives are. It must run before m_relativeItems is cleared.
void PersonEntryWriter::writeLifetimeEnd(const Indi &person)
{
    if (isUsableDate(person.Deathdate) || !isUsableDate(person.Birthdate))
        return;
    const QString &today = m_remarks.todayKey();
    // The window the entry's items were collected in.
    const QString &end = m_relativeItems.window().end;
    if (today.isEmpty() || !isUsableDate(end))
        return;
    const int paragraph = m_facts.indentLevel() + 2;
    if (IsDateBefore(end, today)) {
        const TextEntry &wouldHaveBeen = m_facts.entryOf(u"~XWOULD");
        if (wouldHaveBeen.printed) {
            // Copied before the next entryOf call, since a further lookup may take the place of
            // the entry the reference points to.
            QString text = wouldHaveBeen.text;
            text += u' ';
            text += m_facts.entryOf(u"~WIN").text;
            text += u' ';
            appendDisplayDate(text, end, m_facts.dateWords());
            m_facts.Text(text, TextStyle::Normal, paragraph);
        }
        // Past the end of the window the entry stops here even when that text is not printed, so
        // no current age is given.
        return;
    }
    const QStringView key = u"~XCURAGE";
    if (!m_facts.entryOf(key).printed)
        return;
    m_facts.MuteUnprintedTag(key, 1);
    QString text = m_facts.entryOf(key).text;
    text += u' ';
    appendDisplayDate(text, today, m_facts.dateWords());
    m_facts.Text(text, TextStyle::Normal + m_facts.styleOffset(), paragraph);
    m_remarks.WritePersonRemark(person, today, AgeRemarks::Age | AgeRemarks::MarriageInForce | AgeRemarks::SpouseFull
                                                   | AgeRemarks::SpouseAge);
    if (m_facts.entryOf(u"~XCURREL").printed)
        m_survivors.WriteLivingRelatives(person, today);
}

void PersonEntryWriter::writeChangeLine(const Indi &person, const ReportIndiRec &line)
{
    QString changed = person.Changed.toString();
    // The later of the two changes is shown. The dates are compared as text, which relies on their
    // keys sorting in time order; an empty date of the person gives way to one the family has.
    if (line.FamInfoLoc && QStringView(line.FamInfoLoc->Changed).compare(changed) > 0)
        changed = line.FamInfoLoc->Changed.toString();
    if (changed.isEmpty())
        return;
    const QStringView tag = u"CHAN";
    m_facts.MuteUnprintedTag(tag, 1);
    QString text = m_facts.entryOf(tag).text;
    text += u": ";
    appendDisplayDate(text, changed, m_facts.dateWords());
    m_facts.Text(text, TextStyle::Normal + m_facts.styleOffset(), m_facts.indentLevel() + 2);
}

} // namespace telvor
