/*
 * Builds records from a stream of lines, holding each piece back until the line that ends it
 * arrives. For a new line, process first closes what its level ends: the link, then open pointers,
 * then the event. After that it hands the line to a record, a link, an open pointer or an event.
 * Record keys start with the input number, so equal ids from two inputs stay apart, while places
 * use 0 and have the same key across inputs. beginInput must come before an input's first line,
 * and inputFinished or inputStopped after its last, because the last record has no following line
 * to close it.
 */
#include "RecordBuilder.h"

#include "RecordBuilderText.h"
#include "texts/ReaderLog.h"
#include "texts/TextUtils.h"
#include "texts/TextSource.h"

namespace telvor {

using namespace building;

RecordBuilder::RecordBuilder(Model &model, const TextSource *texts)
    : m_builder(model), m_texts(texts), m_legacy(m_builder)
{
    m_unspecifiedSource = customText("~UNSPEC", "--unspecified--");
    m_unspecifiedPlace = customText("~NOPLAC", "???");
}

QString RecordBuilder::customText(const char *key, const char *fallback) const
{
    return m_texts ? m_texts->customText(QString::fromLatin1(key)) : QLatin1String(fallback);
}

QString RecordBuilder::displayText(const QString &tag)
{
    auto found = m_displayTexts.constFind(tag);
    if (found != m_displayTexts.constEnd())
        return *found;
    // A renamed later event shows as its tag: ALT-MARR-1 as a marriage.
    const QString base = AltTagBase(tag).toString();
    const QString text = m_texts ? m_texts->customText(base) : base;
    m_displayTexts.insert(tag, text);
    return text;
}

void RecordBuilder::beginInput(ReaderLog *log, int inputNumber, const QString &fileName)
{
    m_log = log;
    m_builder.setLog(log);
    m_builder.setSubjectMode(false);
    m_builder.ForgetCurrentLink();
    m_inputPrefix = QString::number(inputNumber);
    m_fileName = fileName;
    m_firstPersonKey.clear();
    m_legacy.reset(m_inputPrefix);
    m_displayTexts.clear();
    m_placeCitations.clear();
    m_recordEvents.clear();
    m_gedcom1 = m_gedcom20 = false;

    m_recordType = QStringLiteral("HEAD");
    m_person = nullptr;
    m_family = nullptr;
    setStructure(nullptr);
    m_header = nullptr;
    m_eventFamilies.clear();
    m_titlePriority = 0;
    m_placeDefinition = false;
    // The stack entries stay for their buffers; depth 0 alone marks them as closed.
    m_depth = 0;
    m_linkMode = false;
    m_level1Tag.clear();
    m_level1Value.clear();
    clearEvent();
    m_gedcom20Spouse.clear();
}

void RecordBuilder::headerStarted()
{
    QString title = m_fileName;
    if (!title.isEmpty())
        title = Capitalized(title);
    m_header = m_builder.AddStructure(QStringLiteral("HEAD!") + m_inputPrefix, QString());
    m_header->SText = title;
    setStructure(m_header);
}

void RecordBuilder::setStructure(Structure0 *structure)
{
    m_structure = structure;
    // The citation belongs to the former structure; if kept, it would make recordOwner attach the
    // new record's references to the old one.
    m_structureCitation = nullptr;
}

// Picks the person, else the family, else a citation standing for the structure, made on first
// use. The result is none when no record is set, as after TRLR, so callers have to test for that.
RefOwner RecordBuilder::recordOwner()
{
    if (m_person)
        return RefOwner::of(m_person);
    if (m_family)
        return RefOwner::of(m_family);
    if (!m_structure)
        return {};
    if (!m_structureCitation) {
        const QString &key = m_structure->SKey;
        // The part after the "!" has the form keyFor builds: NOTE!1@N1@ gives 1@N1@.
        m_structureCitation = m_builder.model().FindOrCreateCitationRecord(key.mid(key.indexOf(u'!') + 1));
    }
    return RefOwner::of(m_structureCitation);
}

std::pair<QString, QString> RecordBuilder::eventTextAndValue()
{
    if (m_level1Value.contains(JoinedPart))
        return {typedText(m_level1Value), QString()};
    return {displayText(m_level1Tag), m_level1Value};
}

void RecordBuilder::line(const ParsedLine &parsed)
{
    // Makes the header record if headerStarted has not been called, so that beginRecord has a
    // structure to set when HEAD arrives.
    if (!m_header)
        headerStarted();
    if (parsed.level < 0)
        return;
    // Taken from each line and not reset at the end, so inputFinished can still tell which legacy
    // pass to run.
    m_gedcom1 = parsed.gedcom1;
    m_gedcom20 = parsed.gedcom20;
    if (m_gedcom1 && parsed.level > 0 && expandGedcom1Line(parsed))
        return;
    process(Line{parsed.level, parsed.xref, parsed.tag, parsed.value, parsed.pointer});
}


void RecordBuilder::process(const Line &line)
{
    const int level = line.level;
    // Extended-location lines deep inside an event only count as tags.
    if (level >= 3 && is(lastSegment(line.tag), u"_LOC"))
        return;
    // A link at level 1 keeps the lines of level 2 and deeper; the next line at level 1 or 0 ends
    // it. Entry 0 exists here because startLinkMode creates it before it sets m_linkMode.
    if (m_linkMode && level <= m_stack[0].level)
        endLinkMode();
    closePointersFrom(level);
    if (level <= 1) {
        // The event is flushed while the record pointers still name its owner; beginRecord below
        // replaces them.
        if (!m_event.isEmpty())
            flushEvent();
        clearEvent();
        m_gedcom1Event.clear();
        m_gedcom20Spouse.clear();
    }
    if (level == 0) {
        beginRecord(line);
        return;
    }
    if (m_gedcom20 && gedcom20Link(line))
        return;
    if (m_gedcom1 && gedcom1Link(line))
        return;
    if (level == 1 && !line.pointer.isEmpty() && linkLine(line))
        return;

    // A source written out where it is cited becomes a record of its own, cited like any other.
    Line current = line;
    // The pointer field is a view, so this string has to live until the method returns. In input
    // 1, a SOUR line with the value Parish book gets the pointer @Inline:Parish book@ and the
    // record key SOUR!1@Inline:Parish book@; the same text cited again gives the same key.
    QString inlinePointer;
    if (current.pointer.isEmpty() && is(current.tag, u"SOUR")) {
        QString text = current.value.toString();
        if (text.isEmpty()) {
            if (m_log)
                m_log->logMessage(QStringLiteral("~MNOSOUR"));
            text = m_unspecifiedSource;
        }
        inlinePointer = QStringLiteral("@Inline:") + text + u'@';
        Structure0 *source =
            m_builder.AddStructure(QStringLiteral("SOUR!") + m_inputPrefix + inlinePointer, QString());
        source->SText = text;
        current.pointer = inlinePointer;
        current.value = {};
    }
    if (!current.pointer.isEmpty()) {
        pushPointer(current);
        return;
    }
    if (m_depth > 0) {
        addSubordinateLine(current);
        return;
    }
    event(current);
}

// Returning false, as for CHIL under a person, sends the line on to be opened as an ordinary
// pointer.
bool RecordBuilder::linkLine(const Line &line)
{
    const QString &key = keyFor(line.pointer);
    if (m_person) {
        if (is(line.tag, u"FAMS"))
            m_builder.LinkFamS(m_person, key);
        else if (is(line.tag, u"FAMC"))
            m_builder.LinkFamC(m_person, key);
        else
            return false;
    } else if (m_family) {
        if (is(line.tag, u"CHIL"))
            m_builder.LinkChild(m_family, key);
        else if (is(line.tag, u"HUSB"))
            m_builder.LinkSpouse(TIndiFamLink::HUSB, m_family, key);
        else if (is(line.tag, u"WIFE"))
            m_builder.LinkSpouse(TIndiFamLink::WIFE, m_family, key);
        else
            return false;
    } else {
        return false;
    }
    startLinkMode(line.level, line.tag);
    return true;
}


void RecordBuilder::startLinkMode(int level, QStringView tag)
{
    if (m_stack.empty())
        m_stack.emplace_back();
    // Entry 0 may still hold an earlier pointer or link, whose text and citations would otherwise
    // end up in this link's detail.
    OpenPointer &entry = m_stack[0];
    entry.level = level;
    entry.tag = intern(lastSegment(tag));
    clearKeep(entry.value);
    clearKeep(entry.key);
    clearKeep(entry.text);
    entry.detailPriority = NoPriority;
    clearKeep(entry.detail);
    entry.nested.clear();
    entry.link = true;
    m_depth = 1;
    m_linkMode = true;
}

void RecordBuilder::endLinkMode()
{
    // Pointer lines still open under the link close into its detail, so that nothing written under
    // a link is lost; the citations made under it are referred to from the record.
    while (m_depth > 1)
        closeTopPointer();
    OpenPointer &link = m_stack[0];
    m_builder.AppendLinkDetail(link.text);
    if (!link.nested.isEmpty()) {
        const RefOwner owner = recordOwner();
        const QString text = displayText(link.tag);
        for (Citation *citation : std::as_const(link.nested))
            if (!owner.isNone())
                m_builder.AddEventRef(link.tag, text, QString(), QString(), citation, owner);
    }
    m_depth = 0;
    m_linkMode = false;
}



// The returned reference is the slot itself, so a later call may change it; a caller that keeps
// the tag has to copy it.
const QString &RecordBuilder::intern(QStringView text)
{
    // Most lines repeat a tag met a moment ago: a small direct-mapped table answers them without
    // hashing the whole tag.
    const qsizetype n = text.size();
    // Length, first and last unit pick one of 64 slots: DATE gives 28 + 204 + 69 = 301, and 301 &
    // 63 = 45. Tags that share a slot just replace each other, since the full text is compared
    // before a hit counts.
    const unsigned slot = n == 0 ? 0 : (unsigned(n) * 7u + text[0].unicode() * 3u + text[n - 1].unicode()) & 63u;
    QString &cached = m_recentInterned[slot];
    if (cached.size() == n && cached == text)
        return cached;
    // The raw-data string borrows the caller's units and serves for the lookup alone; a new tag is
    // stored as a copy.
    const auto found = m_interned.constFind(QString::fromRawData(text.data(), n));
    cached = found != m_interned.constEnd() ? *found : *m_interned.insert(text.toString());
    return cached;
}

const QString &RecordBuilder::keyFor(QStringView pointer)
{
    setKey(m_keyBuffer, pointer);
    return m_keyBuffer;
}

// key = input number + pointer, in a buffer that is reused unless a new record took it as its key.
void RecordBuilder::setKey(QString &key, QStringView pointer) const
{
    const qsizetype size = m_inputPrefix.size() + pointer.size();
    // A key that was handed out shares this buffer, so a fresh one is made and the units are not
    // copied just to be overwritten. Otherwise the room is used again: prefix 1 and pointer @I12@
    // give 1@I12@.
    if (!key.isDetached() || key.capacity() < size)
        key = QString(std::max<qsizetype>(size, 24), Qt::Uninitialized);
    key.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    out = std::copy(m_inputPrefix.utf16(), m_inputPrefix.utf16() + m_inputPrefix.size(), out);
    std::copy(pointer.utf16(), pointer.utf16() + pointer.size(), out);
}

Citation *RecordBuilder::placeCitation(QStringView place)
{
    if (Citation *known = m_placeCitations.value(QString::fromRawData(place.data(), place.size())))
        return known;
    // The 0 matches the PLAC!0 keys of beginRecord, so recordOwner asks for the same citation key
    // when the place has a record of its own.
    Citation *citation = m_builder.FindOrCreateCitation(u'0' + place.toString()).citation;
    m_placeCitations.insert(place.toString(), citation);
    return citation;
}


void RecordBuilder::beginRecord(const Line &line)
{
    // Both steps finish the previous record and must run before its pointers are cleared.
    commitEvents();
    applyEventFamilies();
    m_person = nullptr;
    m_family = nullptr;
    setStructure(nullptr);
    m_births = m_deaths = m_marriages = m_divorces = 0;
    m_birthDateTaken = m_deathDateTaken = m_marriageDateTaken = m_divorceDateTaken = false;
    m_sexSeen = false;
    m_titlePriority = 0;
    m_placeDefinition = false;
    m_level1Tag.clear();
    clearKeep(m_level1Value);

    const QStringView tag = line.tag;
    // A pointer stands in for a missing value, so the place name, the key and the note text below
    // may come from it.
    const QStringView value = line.value.isEmpty() ? line.pointer : line.value;
    if (is(tag, u"_PLAC")) {
        m_recordType = QStringLiteral("PLAC");
        setStructure(m_builder.AddStructure(
            QStringLiteral("PLAC!0") + (value.isEmpty() ? m_unspecifiedPlace : value.toString()), QString()));
        return;
    }
    if (is(tag, u"_PLAC_DEFN") || is(tag, u"_LOC")) {
        m_recordType = QStringLiteral("PLAC");
        m_placeDefinition = true; // the place comes with the record's PLAC or NAME line
        return;
    }
    m_recordType = intern(tag);
    if (is(tag, u"HEAD")) {
        setStructure(m_header);
        return;
    }
    if (is(tag, u"TRLR"))
        return;

    // In input 2, the xref @I1@ gives 2@I1@, the value Smith gives 2#Smith#, and a line with
    // neither gives a numbered key such as 2#_noID5#.
    QString keyPart;
    if (!line.xref.isEmpty())
        keyPart = keyFor(line.xref);
    else if (!value.isEmpty())
        keyPart = m_inputPrefix + u'#' + value.toString() + u'#';
    else
        keyPart = m_inputPrefix + QStringLiteral("#_noID") + QString::number(m_builder.model().NextDuplicateNumber()) + u'#';

    if (is(tag, u"INDI")) {
        m_person = m_builder.AddPerson(keyPart);
        if (m_firstPersonKey.isEmpty())
            m_firstPersonKey = m_person->IndiKey;
        return;
    }
    if (is(tag, u"FAM")) {
        m_family = m_builder.AddFamily(keyPart);
        if (m_gedcom1)
            m_legacy.addFamilyRecord(m_family);
        return;
    }

    // The record type in front keeps a note and a source with the same id apart: NOTE!1@X1@ and
    // SOUR!1@X1@.
    QString key = m_recordType + u'!' + keyPart;
    if (!line.xref.isEmpty()) {
        // A second record with an id already used in this input is kept apart, as persons and
        // families are, rather than mixed into the first.
        if (const Structure0 *existing = m_builder.model().StructureTree.Lookup(key); existing && existing->HasData) {
            if (m_log)
                m_log->logMessage(QStringLiteral("~MDUPID"));
            key = m_recordType + u'!' + m_builder.DuplicateKey(keyPart, tag.startsWith(u'_') ? u"_cust" : u"_dup");
        }
    }
    setStructure(m_builder.AddStructure(key, value.toString()));
    const bool note = is(tag, u"NOTE");
    const bool eventDefinition = is(tag, u"_EVDEF") || is(tag, u"_EVENT_DEFN");
    m_titlePriority = note || eventDefinition ? 0 : NoPriority;
    if (note) {
        if (!value.isEmpty())
            m_structure->SText = value.toString();
        else if (m_log)
            m_log->logMessage(QStringLiteral("~MNOTEVALUE"));
    } else if (!eventDefinition && !value.isEmpty() && m_log) {
        m_log->logMessage(QStringLiteral("~MRECVALUE"));
    }
}


void RecordBuilder::finishText()
{
    // Repeats what a level-0 line does in process and beginRecord, in the same order: link,
    // pointers, event, then the stored events of the record.
    if (m_linkMode)
        endLinkMode();
    closePointersFrom(0);
    if (!m_event.isEmpty())
        flushEvent();
    clearEvent();
    commitEvents();
    applyEventFamilies();
}

void RecordBuilder::inputFinished()
{
    finishText();
    if (m_keepGoing)
        m_keepGoing(); // a checkpoint only: the checks below ask again before their first record
    // The checks walk the indexes in key order; sorting the input's records in first, a piece at a
    // time, keeps that walk from holding the caller for the whole sort.
    m_builder.model().SettleIndexes([this] {
        if (m_keepGoing)
            m_keepGoing();
    });
    m_builder.setSubjectMode(true);
    // The legacy links are made before the checks run, so that the checks work on the completed
    // links.
    if (m_gedcom20)
        m_legacy.finishGedcom20();
    if (m_gedcom1)
        m_legacy.finishGedcom1();
    PostReadChecks checks(m_builder, m_log, m_namer);
    checks.setKeepGoing(m_keepGoing);
    checks.run(m_inputPrefix);
    m_builder.setSubjectMode(false);
    m_builder.ForgetCurrentLink();
}

void RecordBuilder::inputStopped()
{
    // What was read up to the stop is stored like a full input, but no legacy links are made and
    // no checks run.
    finishText();
    m_builder.ForgetCurrentLink();
}

} // namespace telvor
