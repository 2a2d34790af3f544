#include "RecordBuilder.h"

#include "LiteralCompare.h"
#include "texts/ReaderLog.h"
#include "texts/TextUtils.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

constexpr QChar CR = u'\r';
constexpr QChar JoinedPart = QChar(0x1D);
constexpr QChar HandleMark = QChar(0x1E);
constexpr QChar DetailBreak = QChar(0x1F);
constexpr qint64 NoPriority = 99999999;

// The tag a user-tag path ends in: PAGE of _MILT.PAGE.
inline QStringView lastSegment(QStringView tag)
{
    const qsizetype dot = tag.lastIndexOf(u'.');
    return dot < 0 ? tag : tag.mid(dot + 1);
}

// A number as text without a string of its own.
struct NumberText {
    explicit NumberText(qint64 n)
    {
        qsizetype at = sizeof(digits) / sizeof(digits[0]);
        const bool negative = n < 0;
        quint64 rest = negative ? quint64(-n) : quint64(n);
        do {
            digits[--at] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (negative)
            digits[--at] = u'-';
        start = at;
    }
    QStringView view() const { return QStringView(digits + start, qsizetype(sizeof(digits) / sizeof(digits[0])) - start); }
    char16_t digits[24];
    qsizetype start = 0;
};

// Appends the pieces with one resize: the event text grows by millions of short pieces.
void appendPieces(QString &buffer, std::initializer_list<QStringView> pieces)
{
    qsizetype added = 0;
    for (QStringView piece : pieces)
        added += piece.size();
    const qsizetype old = buffer.size();
    buffer.resize(old + added);
    char16_t *out = reinterpret_cast<char16_t *>(buffer.data()) + old;
    for (QStringView piece : pieces) {
        const char16_t *in = piece.utf16();
        const qsizetype size = piece.size();
        if (size < 16) { // most pieces are a level, a space or a tag
            for (qsizetype i = 0; i < size; ++i)
                out[i] = in[i];
        } else {
            std::copy(in, in + size, out);
        }
        out += size;
    }
}

// Empties a buffer but keeps its room (QString::resize(0) would allocate for a null string).
inline void clearKeep(QString &buffer)
{
    if (!buffer.isEmpty())
        buffer.resize(0);
}

inline void assign(QString &target, QStringView source)
{
    if (source.isEmpty()) {
        clearKeep(target);
        return;
    }
    if (target.isDetached() && target.capacity() >= source.size()) {
        target.resize(source.size());
        std::copy(source.utf16(), source.utf16() + source.size(), reinterpret_cast<char16_t *>(target.data()));
        return;
    }
    target = source.toString();
}

constexpr QStringView crText = u"\r";
constexpr QStringView spaceText = u" ";
constexpr QStringView handleText = u"\x1E";
constexpr QStringView detailText = u"\x1F";

// Which subordinate line of a pointer line tells most about it: its PAGE, else ROLE, else RELA,
// else the first valued line; shallower lines first.
int detailRank(QStringView tag)
{
    if (is(tag, u"PAGE"))
        return 2;
    if (is(tag, u"ROLE"))
        return 7;
    if (is(tag, u"RELA"))
        return 12;
    return 999999;
}

// Which line titles a record: ABBR, else TITL, else NAME, else the first valued line of the
// lowest level.
int titleRank(QStringView tag)
{
    if (is(tag, u"ABBR"))
        return 2;
    if (is(tag, u"TITL"))
        return 7;
    if (is(tag, u"NAME"))
        return 12;
    return 0;
}

bool isTemplateTag(QStringView tag)
{
    return tag.startsWith(u"_TMPLT") || tag.contains(u"._TMPLT");
}

// A value with joined TYPE, ROLE or RELA parts as text: "Got degree" + TYPE graduation gives
// "Graduation: Got degree".
QString typedText(QStringView value)
{
    const QStringView last = value.mid(value.lastIndexOf(JoinedPart) + 1);
    const qsizetype space = last.indexOf(u' ');
    const QString typed = WithColon(Capitalized(space < 0 ? QString() : last.mid(space + 1).toString()));
    const QStringView first = value.left(value.indexOf(JoinedPart));
    if (first.isEmpty())
        return typed;
    if (typed.isEmpty())
        return first.toString();
    return typed + u' ' + first.toString();
}

// The GEDCOM 1 lines that open or continue an event: the event they belong to.
QStringView gedcom1EventOf(QStringView tag)
{
    if (is(tag, u"BD") || is(tag, u"TB") || is(tag, u"BP"))
        return u"BIRT";
    if (is(tag, u"DD") || is(tag, u"TD") || is(tag, u"DP"))
        return u"DEAT";
    if (is(tag, u"MD") || is(tag, u"PM") || is(tag, u"MS"))
        return u"MARR";
    if (is(tag, u"DE") || is(tag, u"ES") || is(tag, u"PD"))
        return u"DIV";
    return {};
}

// GEDCOM 1 date and place tags as the tags they stand for.
QStringView gedcom1LineTag(QStringView tag)
{
    if (is(tag, u"BD") || is(tag, u"DD") || is(tag, u"MD") || is(tag, u"DB") || is(tag, u"DE"))
        return u"DATE";
    if (is(tag, u"BP") || is(tag, u"DP") || is(tag, u"PM"))
        return u"PLAC";
    return tag;
}

// "SMITH, JOHN" as a NAME value: JOHN /SMITH/.
QString gedcom1Name(QStringView value)
{
    const qsizetype comma = value.indexOf(u',');
    const QString surname = (comma < 0 ? value : value.left(comma)).trimmed().toString();
    const QString given = comma < 0 ? QString() : value.mid(comma + 1).trimmed().toString();
    return given.isEmpty() ? u'/' + surname + u'/' : given + QStringLiteral(" /") + surname + u'/';
}

} // namespace

RecordBuilder::RecordBuilder(Model &model, const TextSource *texts)
    : m_builder(model), m_texts(texts), m_legacy(m_builder)
{
    m_unspecifiedSource = customText("~UNSPEC", "--unspecified--");
    m_unspecifiedPlace = customText("~NOPLAC", "???");
}

QString RecordBuilder::customText(const char *key, const char *fallback) const
{
    return m_texts ? m_texts->customText(QLatin1String(key)) : QLatin1String(fallback);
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
    m_structureCitation = nullptr;
}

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
    if (!m_header)
        headerStarted();
    if (parsed.level < 0)
        return;
    m_gedcom1 = parsed.gedcom1;
    m_gedcom20 = parsed.gedcom20;
    if (m_gedcom1 && parsed.level > 0 && expandGedcom1Line(parsed))
        return;
    process(Line{parsed.level, parsed.xref, parsed.tag, parsed.value, parsed.pointer});
}

// GEDCOM 1 date and place lines stand for events: BD, TB and BP at level 1 are the lines of one
// BIRT event, and so on. Such a line becomes the event's level-1 line (unless it continues the
// event of the line before) and a level-2 line under it. Names become NAME lines.
bool RecordBuilder::expandGedcom1Line(const ParsedLine &parsed)
{
    const QStringView tag = parsed.tag;
    if (parsed.level == 1) {
        const QStringView eventTag = gedcom1EventOf(tag);
        if (!eventTag.isEmpty()) {
            if (m_gedcom1Event != eventTag || m_event.isEmpty()) {
                process(Line{1, {}, eventTag, {}, {}});
                m_gedcom1Event = eventTag.toString();
            }
            process(Line{2, {}, gedcom1LineTag(tag), parsed.value, parsed.pointer});
            return true;
        }
        if (m_person && is(tag, u"NM")) {
            const QString name = gedcom1Name(parsed.value);
            process(Line{1, {}, u"NAME", name, {}});
            return true;
        }
        if (m_person && is(tag, u"SX"))
            ModelBuilder::SetSex(m_person, parsed.value); // taken as written, without the SEX checks
    }
    const QStringView mapped = gedcom1LineTag(tag);
    if (mapped.utf16() != tag.utf16()) {
        process(Line{parsed.level, parsed.xref, mapped, parsed.value, parsed.pointer});
        return true;
    }
    return false;
}

void RecordBuilder::process(const Line &line)
{
    const int level = line.level;
    // Extended-location lines deep inside an event only count as tags.
    if (level >= 3 && is(lastSegment(line.tag), u"_LOC"))
        return;
    if (m_linkMode && level <= m_stack[0].level)
        endLinkMode();
    closePointersFrom(level);
    if (level <= 1) {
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

// GEDCOM 2.0 writes links one level down: RFN under FAMI, PARE, HUSB or WIFE, YOUN under CHIL,
// OLD under SIBL, OTHE under HUSB or WIFE.
bool RecordBuilder::gedcom20Link(const Line &line)
{
    if (line.level != 2 || line.pointer.isEmpty())
        return false;
    const QString key = m_inputPrefix + line.pointer.toString();
    if (m_person) {
        if (is(line.tag, u"RFN") && is(m_level1Tag, u"FAMI")) {
            m_builder.LinkFamS(m_person, key);
        } else if (is(line.tag, u"RFN") && is(m_level1Tag, u"PARE")) {
            m_builder.LinkFamC(m_person, key);
        } else if (is(line.tag, u"OLD") && is(m_level1Tag, u"SIBL")) {
            m_legacy.rememberOlderSibling(m_person, key);
            m_builder.ForgetCurrentLink();
        } else {
            return false;
        }
    } else if (m_family) {
        const bool underSpouse = is(m_level1Tag, u"HUSB") || is(m_level1Tag, u"WIFE");
        if (is(line.tag, u"YOUN") && is(m_level1Tag, u"CHIL")) {
            m_builder.LinkChild(m_family, key);
        } else if (is(line.tag, u"RFN") && underSpouse) {
            m_builder.LinkSpouse(is(m_level1Tag, u"HUSB") ? TIndiFamLink::HUSB : TIndiFamLink::WIFE, m_family, key);
            m_gedcom20Spouse = key;
        } else if (is(line.tag, u"OTHE") && underSpouse) {
            if (!m_gedcom20Spouse.isEmpty())
                m_legacy.rememberOtherFamily(key, m_gedcom20Spouse);
            m_builder.ForgetCurrentLink();
        } else {
            return false;
        }
    } else {
        return false;
    }
    startLinkMode(line.level, line.tag);
    return true;
}

// GEDCOM 1 family records name their spouses (HU, WF) and the spouses' next families (HO, WO);
// person records their parents, own family, oldest child and younger siblings. Only the spouse
// lines are links here; the others are remembered for the end of the input and stay pointer lines.
bool RecordBuilder::gedcom1Link(const Line &line)
{
    if (line.level != 1 || line.pointer.isEmpty())
        return false;
    const QString key = m_inputPrefix + line.pointer.toString();
    if (m_family) {
        if (is(line.tag, u"HU") || is(line.tag, u"WF")) {
            m_builder.LinkSpouse(is(line.tag, u"HU") ? TIndiFamLink::HUSB : TIndiFamLink::WIFE, m_family, key);
            startLinkMode(line.level, line.tag);
            return true;
        }
        if (is(line.tag, u"HO") || is(line.tag, u"WO"))
            m_legacy.rememberNextFamily(m_family, is(line.tag, u"HO"), key);
    } else if (m_person) {
        m_legacy.rememberPersonPointer(m_person, line.tag, key);
    }
    return false;
}

void RecordBuilder::startLinkMode(int level, QStringView tag)
{
    if (m_stack.empty())
        m_stack.emplace_back();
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

void RecordBuilder::pushPointer(const Line &line)
{
    if (m_depth == int(m_stack.size()))
        m_stack.emplace_back();
    OpenPointer &entry = m_stack[size_t(m_depth++)];
    entry.level = line.level;
    entry.tag = intern(lastSegment(line.tag));
    assign(entry.value, line.value);
    setKey(entry.key, line.pointer);
    clearKeep(entry.text);
    entry.detailPriority = NoPriority;
    clearKeep(entry.detail);
    entry.nested.clear();
    entry.link = false;
    if (line.level == 1) {
        m_level1Tag = intern(line.tag);
        assign(m_level1Value, line.value);
    } else if (line.level == 2 && m_person && is(line.tag, u"FAMC")) {
        m_eventFamilies.emplace_back(m_level1Tag, entry.key);
    }
}

void RecordBuilder::addSubordinateLine(const Line &line)
{
    OpenPointer &top = m_stack[size_t(m_depth - 1)];
    const NumberText relative(line.level - top.level + 2);
    const QStringView tag = lastSegment(line.tag);
    const QStringView separator = top.text.isEmpty() ? QStringView() : crText;
    if (line.value.isEmpty()) {
        appendPieces(top.text, {separator, relative.view(), spaceText, tag});
        return;
    }
    appendPieces(top.text, {separator, relative.view(), spaceText, tag, spaceText, line.value});
    if (!is(tag, u"QUAY") && !isTemplateTag(line.tag)) {
        const qint64 priority = qint64(line.level - top.level + 2) * 1000000 + detailRank(tag);
        if (priority < top.detailPriority) {
            top.detailPriority = priority;
            if (!is(line.value, u"Y"))
                assign(top.detail, line.value);
        }
    }
}

void RecordBuilder::closePointersFrom(int level)
{
    while (m_depth > 0 && m_stack[size_t(m_depth - 1)].level >= level && !m_stack[size_t(m_depth - 1)].link)
        closeTopPointer();
}

void RecordBuilder::closeTopPointer()
{
    OpenPointer &entry = m_stack[size_t(m_depth - 1)];
    QString keyText;
    if (entry.text.isEmpty() && entry.value.isEmpty()) {
        keyText = entry.key;
    } else {
        keyText.reserve(entry.key.size() + entry.tag.size() + entry.value.size() + 1 + entry.text.size());
        appendPieces(keyText, {entry.key, entry.tag, entry.value, crText, entry.text});
    }
    const CitationFound found = m_builder.FindOrCreateCitation(keyText);
    Citation *citation = found.citation;
    if (citation->CText != entry.detail)
        citation->CText = entry.detail;
    const NumberText handle(citation->Handle);

    if (m_depth == 1) {
        const NumberText level(entry.level);
        m_event.append({m_event.isEmpty() ? QStringView() : crText, level.view(), spaceText, entry.tag, spaceText, handleText,
                        handle.view(), entry.value});
        if (!found.extra.isEmpty())
            m_event.append({detailText, found.extra});
        const RefOwner owner = recordOwner();
        if (!owner.isNone()) {
            EventRef *ref;
            if (entry.level == 1) {
                ref = m_builder.AddEventRef(m_recordType, displayText(m_recordType), QString(), found.extra, citation, owner);
            } else {
                const auto [text, value] = eventTextAndValue();
                ref = m_builder.AddEventRef(m_level1Tag, text, value, found.extra, citation, owner);
            }
            wantFirstPlace(&ref->FirstPlace);
            wantFirstDate(&ref->FirstDate);
        }
    } else {
        OpenPointer &parent = m_stack[size_t(m_depth - 2)];
        const NumberText relative(entry.level - parent.level + 2);
        appendPieces(parent.text, {parent.text.isEmpty() ? QStringView() : crText, relative.view(), spaceText, entry.tag,
                                   spaceText, handleText, handle.view(), entry.value});
        if (!found.extra.isEmpty())
            appendPieces(parent.text, {crText, found.extra});
        parent.nested.append(citation);
    }

    if (!entry.nested.isEmpty()) {
        // A pointer line's value is empty unless TYPE, ROLE or RELA lines were joined into it.
        const QString text = entry.value.contains(JoinedPart) ? typedText(entry.value) : displayText(entry.tag);
        for (Citation *inner : std::as_const(entry.nested))
            m_builder.AddEventRef(entry.tag, text, QString(), QString(), inner, RefOwner::of(citation));
    }
    --m_depth;
}

qsizetype RecordBuilder::appendEventLine(int level, QStringView tag, QStringView value, QStringView pointer)
{
    const NumberText number(level);
    const QStringView separator = m_event.isEmpty() ? QStringView() : crText;
    const qsizetype valueAt = m_event.size() + separator.size() + number.view().size() + 1 + tag.size() + 1;
    if (value.isEmpty() && pointer.isEmpty())
        m_event.append({separator, number.view(), spaceText, tag});
    else if (pointer.isEmpty())
        m_event.append({separator, number.view(), spaceText, tag, spaceText, value});
    else if (value.isEmpty())
        m_event.append({separator, number.view(), spaceText, tag, spaceText, pointer});
    else
        m_event.append({separator, number.view(), spaceText, tag, spaceText, value, spaceText, pointer});
    return valueAt;
}

// The first date and place go to the model's store: they become summary fields and reference
// fields of hundreds of thousands of records, and one string allocation each would cost more
// than the text.
StoredText RecordBuilder::firstDate()
{
    if (m_firstDate.isEmpty() && m_firstDateAt >= 0)
        m_firstDate = m_builder.model().StoreText(m_event.view().mid(m_firstDateAt, m_firstDateLength));
    return m_firstDate;
}

// The event's first date as a part of its stored lines; one too long to be a part, or of an event
// that is not kept, is kept on its own.
StoredText RecordBuilder::datePart(StoredText lines)
{
    const StoredText date = lines.part(m_firstDateAt, m_firstDateLength);
    return date.isEmpty() ? firstDate() : date;
}

void RecordBuilder::wantFirstDate(StoredText *field)
{
    if (m_firstDateAt >= 0)
        m_dateWanted.push_back(field);
}

void RecordBuilder::wantFirstPlace(StoredText *field)
{
    if (m_firstPlaceAt >= 0)
        m_placeWanted.push_back(field);
}

void RecordBuilder::fillWantedFields(StoredText lines)
{
    if (m_dateWanted.empty() && m_placeWanted.empty() && m_summaryWanted == 0)
        return;
    const StoredText date = datePart(lines);
    StoredText place = lines.part(m_firstPlaceAt, m_firstPlaceLength);
    if (place.isEmpty())
        place = firstPlace();
    for (StoredText *field : m_dateWanted)
        *field = date;
    for (StoredText *field : m_placeWanted)
        *field = place;
    if (m_person) {
        if (m_summaryWanted & Birthdate)
            ModelBuilder::SetBirthdate(m_person, date);
        if (m_summaryWanted & Deathdate)
            ModelBuilder::SetDeathdate(m_person, date);
        if (m_summaryWanted & Birthplace)
            ModelBuilder::SetBirthplace(m_person, place);
    } else if (m_family) {
        if (m_summaryWanted & MarriageDate)
            ModelBuilder::SetMarriageDate(m_family, date);
        if (m_summaryWanted & DivorceDate)
            ModelBuilder::SetDivorceDate(m_family, date);
    }
    m_dateWanted.clear();
    m_placeWanted.clear();
    m_summaryWanted = 0;
}

StoredText RecordBuilder::firstPlace()
{
    if (m_firstPlace.isEmpty() && m_firstPlaceAt >= 0)
        m_firstPlace = m_builder.model().StoreText(m_event.view().mid(m_firstPlaceAt, m_firstPlaceLength));
    return m_firstPlace;
}

const QString &RecordBuilder::intern(QStringView text)
{
    // Most lines repeat a tag met a moment ago: a small direct-mapped table answers them without
    // hashing the whole tag.
    const qsizetype n = text.size();
    const unsigned slot = n == 0 ? 0 : (unsigned(n) * 7u + text[0].unicode() * 3u + text[n - 1].unicode()) & 63u;
    QString &cached = m_recentInterned[slot];
    if (cached.size() == n && cached == text)
        return cached;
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
    Citation *citation = m_builder.FindOrCreateCitation(u'0' + place.toString()).citation;
    m_placeCitations.insert(place.toString(), citation);
    return citation;
}

// The lines under the event's first level-2 PLAC line (its map, form and the like).
QString RecordBuilder::placeExtra() const
{
    const QStringView event = m_event.view();
    if (m_placeLineEnd < 0 || m_placeLineEnd >= event.size())
        return QString();
    const qsizetype start = m_placeLineEnd + 1;
    qsizetype end = m_placeLineEnd;
    qsizetype pos = start;
    while (pos < event.size()) {
        int level = 0;
        qsizetype p = pos;
        while (p < event.size() && event[p].isDigit())
            level = level * 10 + event[p++].digitValue();
        if (p == pos || level <= 2)
            break;
        const qsizetype lineEnd = event.indexOf(CR, pos);
        end = lineEnd < 0 ? event.size() : lineEnd;
        pos = end + 1;
    }
    return end > m_placeLineEnd ? event.mid(start, end - start).toString() : QString();
}

void RecordBuilder::flushEvent()
{
    if ((m_person || m_family) && is(m_level1Tag, u"CHAN")) {
        fillWantedFields(StoredText());
        (m_person ? m_person->Changed : m_family->Changed) = firstDate();
        return;
    }
    StoredText lines;
    if (m_person || m_family || m_structure) {
        // The text goes to the model's store; the sort date is the part of it that holds the date.
        lines = m_builder.model().StoreText(m_event.view());
        m_recordEvents.push_back(TEventLines{datePart(lines), lines});
    }
    if (m_placeCitation) {
        const RefOwner owner = recordOwner();
        if (!owner.isNone()) {
            const auto [text, value] = eventTextAndValue();
            wantFirstDate(&m_builder.AddEventRef(m_level1Tag, text, value, placeExtra(), m_placeCitation, owner)->FirstDate);
        }
    }
    fillWantedFields(lines);
}

void RecordBuilder::commitEvents()
{
    if (m_recordEvents.empty())
        return;
    EventList *events = m_person ? &m_person->EventLines
                        : m_family ? &m_family->EventLines
                        : m_structure ? &m_structure->EventLines
                                      : nullptr;
    if (events)
        m_builder.model().AppendEvents(*events, m_recordEvents.data(), qsizetype(m_recordEvents.size()));
    m_recordEvents.clear();
}

void RecordBuilder::clearEvent()
{
    m_event.clear();
    m_firstDateAt = m_firstPlaceAt = -1;
    m_firstDate = StoredText();
    m_firstPlace = StoredText();
    m_dateWanted.clear();
    m_placeWanted.clear();
    m_summaryWanted = 0;
    m_placeLineEnd = -1;
    m_placeCitation = nullptr;
}

void RecordBuilder::applyEventFamilies()
{
    if (m_person)
        for (const auto &[tag, familyKey] : m_eventFamilies)
            m_builder.SetLinkEventTag(m_person, familyKey, tag);
    m_eventFamilies.clear();
}

void RecordBuilder::beginRecord(const Line &line)
{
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

void RecordBuilder::event(const Line &line)
{
    const int level = line.level;
    QStringView tag = line.tag;
    QStringView value = line.value;
    QString renamed;

    if (level == 1) {
        // Later events of the kinds with a summary field keep their lines under a tag of their own.
        if (m_family) {
            if (is(tag, u"MARR") && ++m_marriages > 1)
                renamed = QStringLiteral("ALT-MARR-") + QString::number(m_marriages - 1);
            else if (is(tag, u"DIV") && ++m_divorces > 1)
                renamed = QStringLiteral("ALT-DIV-") + QString::number(m_divorces - 1);
        } else if (m_person) {
            if (is(tag, u"BIRT") && ++m_births > 1)
                renamed = QStringLiteral("ALT-BIRT-") + QString::number(m_births - 1);
            else if (is(tag, u"DEAT") && ++m_deaths > 1)
                renamed = QStringLiteral("ALT-DEAT-") + QString::number(m_deaths - 1);
        }
        if (!renamed.isEmpty())
            tag = renamed;
        m_level1Tag = intern(tag);
        assign(m_level1Value, value);

        if (m_person && is(line.tag, u"SEX")) {
            // A second SEX line stays among the events, but the first value is the person's.
            if (m_sexSeen) {
                if (m_log)
                    m_log->logMessage(QStringLiteral("~MSEXD"));
            } else {
                m_sexSeen = true;
                if (!is(value, u"M") && !is(value, u"F") && !is(value, u"U")) {
                    if (m_log)
                        m_log->logMessage(QStringLiteral("~MSEX"));
                    value = u"U";
                    assign(m_level1Value, value);
                }
                ModelBuilder::SetSex(m_person, value);
            }
        } else if ((m_person || m_family) && is(line.tag, u"ADDR") && m_log) {
            m_log->logMessage(QStringLiteral("~MADDR"));
        }
    }

    if (m_family) {
        if (is(line.tag, u"MARR")) {
            m_family->Married = true;
            m_family->UseMarriedName = true;
        } else if (level == 2 && is(line.tag, u"NOTE") && is(m_level1Tag, u"MARR") &&
                   value.compare(u"NOT MARRIED", Qt::CaseInsensitive) == 0) {
            m_family->Married = false;
            m_family->UseMarriedName = false;
        }
    } else if (m_person && is(line.tag, u"DEAT")) {
        m_person->Died = true;
    }

    const bool place = is(tag, u"PLAC");
    if (m_placeDefinition && level == 1) {
        const QStringView last = lastSegment(tag);
        if (is(last, u"PLAC") || is(last, u"NAME")) {
            commitEvents();
            setStructure(m_builder.AddStructure(
                QStringLiteral("PLAC!0") + (value.isEmpty() ? m_unspecifiedPlace : value.toString()), QString()));
            appendEventLine(1, tag, value, line.pointer);
            return;
        }
    }
    if (place) {
        if (value.isEmpty()) {
            if (m_log)
                m_log->logMessage(QStringLiteral("~MNOPLAC"));
            value = m_unspecifiedPlace;
        }
        m_placeCitation = placeCitation(value);
        const qsizetype at = appendEventLine(level, u"PLAC", value, {});
        if (level == 2 && m_firstPlaceAt < 0) {
            m_firstPlaceAt = at;
            m_firstPlaceLength = value.size();
            m_placeLineEnd = m_event.size();
            if (m_person && is(m_level1Tag, u"BIRT"))
                m_summaryWanted |= Birthplace;
        }
        return;
    }

    if (m_titlePriority != 0 && !value.isEmpty() && m_structure) {
        const int rank = titleRank(lastSegment(tag));
        const qint64 priority = rank ? rank : level + 1000;
        if (priority < m_titlePriority) {
            m_titlePriority = priority;
            m_structure->SText = value.toString();
        }
    }
    if (m_person && level == 1 && is(tag, u"NAME"))
        m_builder.AddGedcomName(m_person, value);
    const qsizetype at = appendEventLine(level, tag, value, line.pointer);

    if (level == 2 && is(line.tag, u"DATE") && !value.isEmpty() && m_firstDateAt < 0) {
        m_firstDateAt = at;
        m_firstDateLength = value.size();
        if (m_person) {
            if (is(m_level1Tag, u"BIRT") && !m_birthDateTaken) {
                m_birthDateTaken = true;
                m_summaryWanted |= Birthdate;
            } else if (is(m_level1Tag, u"DEAT") && !m_deathDateTaken) {
                m_deathDateTaken = true;
                m_summaryWanted |= Deathdate;
            }
        } else if (m_family) {
            if (is(m_level1Tag, u"MARR") && !m_marriageDateTaken) {
                m_marriageDateTaken = true;
                m_summaryWanted |= MarriageDate;
            } else if (is(m_level1Tag, u"DIV") && !m_divorceDateTaken) {
                m_divorceDateTaken = true;
                m_summaryWanted |= DivorceDate;
            }
        }
    }
}

void RecordBuilder::finishText()
{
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
    m_builder.setSubjectMode(true);
    if (m_gedcom20)
        m_legacy.finishGedcom20();
    if (m_gedcom1)
        m_legacy.finishGedcom1();
    PostReadChecks checks(m_builder, m_log, m_namer);
    checks.run(m_inputPrefix);
    m_builder.setSubjectMode(false);
    m_builder.ForgetCurrentLink();
}

void RecordBuilder::inputStopped()
{
    finishText();
    m_builder.ForgetCurrentLink();
}

} // namespace telvor
