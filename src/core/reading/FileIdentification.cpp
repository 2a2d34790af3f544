/*
 * Works out from the first bytes of a file which kind of GEDCOM it holds and which version, and
 * describes that in short texts. identifyFile reads the bytes and hands them to identifyFileStart,
 * which decodes them, matches the opening of the text and returns early with the default texts
 * when no header is found. Otherwise scanHeader walks the header's lines into a HeaderFacts,
 * guessVersion weighs those facts, and the file type text is put together from both. The line
 * helpers pass views into the decoded text, which must therefore outlive them; HeaderFacts holds
 * strings of its own.
 */
#include "FileIdentification.h"

#include <QFile>
#include <QFileInfo>

namespace telvor {

namespace {

// Counted before decoding, so a UTF-16 file yields about 2048 characters. Header lines beyond this
// limit do not take part.
constexpr qint64 IdentificationBytes = 4096;

// The fields of one header line, parsed the way the reader parses lines but without any check.
struct HeaderLine {
    // Stays -1 when no level could be read, which scanHeader takes as the sign to skip the line.
    int level = -1;
    QStringView tag;
    QStringView value;
};

// Accepts ASCII digits alone, so that subtracting '0' gives 0 to 9; QChar::isDigit would let
// through digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skipSpaces(QStringView line, qsizetype i)
{
    while (i < line.size() && line[i] == u' ')
        ++i;
    return i;
}

// Moves one index from left to right through level, optional cross-reference, tag and value. The
// returned views point into the line. "1 SOUR PAF" gives level 1, tag "SOUR" and value "PAF".
HeaderLine parseHeaderLine(QStringView line, bool gedcom1)
{
    HeaderLine parsed;
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    if (i == line.size() || !isDigit(line[i]))
        return parsed;
    int level = line[i].unicode() - u'0';
    ++i;
    // A leading 0 takes no second digit, so levels run from 0 to 99.
    if (level != 0 && i < line.size() && isDigit(line[i])) {
        level = level * 10 + (line[i].unicode() - u'0');
        ++i;
    }
    // In GEDCOM 1 mode the tag may follow the level directly, as in "0HH". Otherwise a space is
    // required, and "123 NAME" is rejected because '3' follows the level 12.
    if (!gedcom1 && (i == line.size() || line[i] != u' '))
        return parsed;
    parsed.level = level;

    i = skipSpaces(line, i);
    // Skips a cross-reference such as "@I1@" before the tag. One without its closing '@' ends at
    // the next space, so the tag is still found.
    if (i < line.size() && line[i] == u'@') {
        ++i;
        while (i < line.size() && line[i] != u'@' && line[i] != u' ')
            ++i;
        if (i < line.size() && line[i] == u'@')
            ++i;
        i = skipSpaces(line, i);
    }
    const qsizetype tagStart = i;
    while (i < line.size() && line[i] != u' ')
        ++i;
    parsed.tag = line.sliced(tagStart, i - tagStart);

    QStringView rest = line.sliced(skipSpaces(line, i));
    while (!rest.isEmpty() && rest.back() == u' ')
        rest.chop(1);
    // A pointer alone is no value.
    const bool pointer = rest.size() >= 3 && rest.front() == u'@' && rest.back() == u'@'
        && (rest[1].isLetterOrNumber() || rest[1] == u'_') && rest.indexOf(u'@', 1) == rest.size() - 1;
    if (!pointer)
        parsed.value = rest;
    return parsed;
}

// Splits text into lines at CR LF, LF CR, CR or LF.
class LineCursor {
public:
    // Keeps a view only, so the text must live as long as the cursor.
    explicit LineCursor(QStringView text) : m_text(text) {}

    bool next(QStringView &line)
    {
        if (m_pos >= m_text.size())
            return false;
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end] != u'\r' && m_text[end] != u'\n')
            ++end;
        line = m_text.sliced(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < m_text.size()) {
            const QChar first = m_text[m_pos++];
            // A second break character counts as part of the same break only when it differs from
            // the first: CR LF is one break, while LF LF is two and gives an empty line between
            // them.
            if (m_pos < m_text.size() && (m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n') && m_text[m_pos] != first)
                ++m_pos;
        }
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

bool isOneOf(QStringView tag, std::initializer_list<QStringView> tags)
{
    for (const QStringView candidate : tags)
        if (tag == candidate)
            return true;
    return false;
}

// What the header's lines tell.
struct HeaderFacts {
    QString statedVersion; // the GEDC branch's VERS, "provided" when empty; null when missing
    QString form;
    bool eventForm = false;
    bool extendedLocations = false;
    QString sourceName;
    QString sourceVersions; // " " + each VERS of the source branch
    // Set by an empty VERS too, which leaves sourceVersions unchanged; guessVersion needs just the
    // presence of the line.
    bool sourceHasVersion = false;
    bool uses551Features = false;
    QString destination;
    QString characterSet;
};

// Collects the facts in one pass up to the next level 0 line or the end of the text. The latest
// level 1 tag decides what a deeper tag such as VERS belongs to. gedcom20 is set to true when SYST
// is found and otherwise left alone.
HeaderFacts scanHeader(QStringView text, bool gedcom1, bool &gedcom20)
{
    HeaderFacts facts;
    LineCursor lines(text);
    QStringView line;
    lines.next(line); // the HEAD line itself
    QStringView branch;
    bool second = true;
    while (lines.next(line)) {
        const HeaderLine parsed = parseHeaderLine(line, gedcom1);
        if (second && parsed.tag == u"SYST")
            gedcom20 = true;
        second = false;
        if (parsed.level == 0)
            break;
        if (parsed.level < 0)
            continue;
        if (parsed.level == 1)
            branch = parsed.tag;
        const QStringView tag = parsed.tag;
        const QStringView value = parsed.value;

        if (isOneOf(branch, {u"GEDC", u"GEDCOM"})) {
            // An empty value becomes "provided" because guessVersion reads a null string as no
            // VERS at all. A later VERS in this branch replaces an earlier one, unlike the name,
            // destination and character set, where the first non-empty value stays.
            if (isOneOf(tag, {u"VERS", u"VERSION"}))
                facts.statedVersion = value.isEmpty() ? QStringLiteral("provided") : value.toString();
            else if (tag == u"_EXTENDED_LOCATIONS")
                facts.extendedLocations = true;
            else if (tag == u"FORM" && parsed.level == 2)
                facts.form = value.toString();
            else if (tag == u"FORM" && parsed.level == 3 && value == u"EVENT")
                facts.eventForm = true;
        } else if (isOneOf(tag, {u"DEST", u"DESTINATION", u"HD"})) {
            if (facts.destination.isEmpty())
                facts.destination = value.toString();
        } else if (isOneOf(branch, {u"SOUR", u"SOURCE", u"SYST", u"HS"})) {
            // The value of the level 1 line comes first, so a NAME below it counts only when that
            // value was empty.
            if (parsed.level == 1 || isOneOf(tag, {u"NAME", u"SOUR"})) {
                if (facts.sourceName.isEmpty())
                    facts.sourceName = value.toString();
            } else if (isOneOf(tag, {u"VERS", u"VERSION"})) {
                facts.sourceHasVersion = true;
                if (!value.isEmpty())
                    facts.sourceVersions += u' ' + value.toString();
            } else if (isOneOf(tag, {u"ADR3", u"EMAIL", u"FAX", u"WWW"})) {
                facts.uses551Features = true;
            }
        } else if (isOneOf(tag, {u"CHAR", u"CHARACTER"})) {
            if (facts.characterSet.isEmpty())
                facts.characterSet = value.toString();
        }
    }
    return facts;
}

QString orNothing(const QString &text) { return text.isEmpty() ? QStringLiteral("---") : text; }

QString byteOrderMarkText(ByteOrderMark mark)
{
    switch (mark) {
    case ByteOrderMark::None: return QStringLiteral("---");
    case ByteOrderMark::Utf8: return QStringLiteral("EF BB BF (UTF-8)");
    case ByteOrderMark::Utf16LE: return QStringLiteral("FF FE (UTF-16, little-endian)");
    case ByteOrderMark::Utf16BE: return QStringLiteral("FE FF (UTF-16, big-endian)");
    }
    return QStringLiteral("---");
}

// The version the header states (or one guessed from what it lacks) and the version its features
// suggest instead, empty when there is no reason to doubt the stated one.
void guessVersion(const HeaderFacts &facts, const QString &source, bool gedcom1, bool gedcom20,
                  QString &stated, QString &likely)
{
    stated = facts.statedVersion;
    likely.clear();
    if (stated.isNull()) {
        if (facts.sourceHasVersion)
            stated = QStringLiteral("3.0");
        else if (gedcom20)
            stated = QStringLiteral("2.0");
        else if (gedcom1)
            stated = QStringLiteral("1.0");
        else if (!facts.sourceName.isEmpty())
            stated = QStringLiteral("2.1");
        else {
            stated = QStringLiteral("provided");
            likely = QStringLiteral("???");
        }
        return;
    }
    // An event file keeps its stated version without any doubt cast on it.
    if (facts.eventForm)
        return;
    if (stated == u"5.01")
        likely = QStringLiteral("5.1");
    else if (stated == u"4+")
        likely = QStringLiteral("4.0");
    else if (stated == u"provided")
        likely = source.startsWith(u"Legacy") ? QStringLiteral("5.5") : QStringLiteral("4.0");
    else if (stated < u"4.0")
        likely = QStringLiteral("4.0");
    else if (stated.startsWith(u"GEDCOM "))
        stated.remove(0, 7);
    else if (stated == u"5.5") {
        // The source includes its version here: name "PAF" with VERS "5.2" gives "PAF 5.2", which
        // sorts between "PAF 5" and "PAF 9" as text.
        if (facts.uses551Features || facts.characterSet == u"UTF-8"
            || (source >= u"PAF 5" && source <= u"PAF 9"))
            likely = QStringLiteral("5.5.1");
    }
}

} // namespace

FileIdentification identifyFileStart(QByteArrayView start, const QString &fileName, const AnsiCodePage &codePage)
{
    FileIdentification id;
    const DecodedInput input = decodeInput(start, codePage);
    id.encoding = {input.encoding, input.mark};
    QStringView text = input.text;

    QString type;
    // Tested first, since the "0 HEAD" search below would not find this opening. A byte order mark
    // is no hindrance, as decodeInput has already removed it.
    if (text.startsWith(u"0HH")) {
        type = QStringLiteral("GEDCOM");
        id.gedcom1 = true;
    } else if (!input.hasMark() && input.encoding != TextEncoding::Ansi) {
        // Only "0 HEAD" in 16-bit characters makes a file without a mark UTF-16.
        type = text.size() > 6 && text[6] == u' ' ? QStringLiteral("GEDCOMsp") : QStringLiteral("GEDCOM");
    } else {
        if (QFileInfo(fileName).suffix().compare(u"ged", Qt::CaseInsensitive) == 0) {
            const qsizetype head = text.indexOf(u"0 HEAD");
            if (head < 0)
                return id;
            id.embedded = head > 0;
            // From here on the text begins with the header, as the tests below and scanHeader,
            // which skips the first line, both require.
            text = text.sliced(head);
        }
        // HEAD must be followed by a line break or a space, and the space alone adds "sp" to the
        // type. Other endings, apart from HEADER, leave the file unrecognized.
        if (text.startsWith(u"0 HEAD\r") || text.startsWith(u"0 HEAD\n"))
            type = QStringLiteral("GEDCOM");
        else if (text.startsWith(u"0 HEAD "))
            type = QStringLiteral("GEDCOMsp");
        else if (text.startsWith(u"0 HEADER"))
            type = QStringLiteral("FTW TEXT");
        else
            return id;
    }
    id.recognized = true;

    if (input.hasMark())
        id.byteOrderMark = byteOrderMarkText(input.mark);
    else if (input.encoding == TextEncoding::Utf16LE)
        id.byteOrderMark = QStringLiteral("No BOM (file is UTF-16, little-endian)");
    else if (input.encoding == TextEncoding::Utf16BE)
        id.byteOrderMark = QStringLiteral("No BOM (file is UTF-16, big-endian)");

    const HeaderFacts facts = scanHeader(text, id.gedcom1, id.gedcom20);
    id.source = orNothing(facts.sourceName);
    if (!facts.sourceVersions.isEmpty())
        id.source += facts.sourceVersions;
    id.destination = orNothing(facts.destination);
    id.characterSet = orNothing(facts.characterSet);

    QString stated;
    QString likely;
    // Needs id.source complete with its versions, because the test for PAF compares both together.
    guessVersion(facts, id.source, id.gedcom1, id.gedcom20, stated, likely);

    // The order of these steps fixes the wording: "Event " ends up before "Embedded ", and " EL"
    // before the version. An embedded event file with extended locations and version 5.5 reads
    // "Event Embedded GEDCOM EL 5.5".
    if (id.embedded)
        type.prepend(QStringLiteral("Embedded "));
    if (facts.eventForm)
        type.prepend(QStringLiteral("Event "));
    if (facts.extendedLocations)
        type += QStringLiteral(" EL");
    // An empty VERS from a source other than Legacy gives likely "4.0" and stated "provided",
    // hence "GEDCOM 4.0 (Not provided)".
    if (!likely.isEmpty())
        type += u' ' + likely + QStringLiteral(" (Not ") + stated + u')';
    else if (!stated.isEmpty())
        type += u' ' + stated;
    // The usual form goes without mention, whatever its case; another one is appended as written.
    if (!facts.form.isEmpty() && facts.form.compare(u"LINEAGE-LINKED", Qt::CaseInsensitive) != 0)
        type += u' ' + facts.form;
    id.fileType = type;
    return id;
}

FileIdentification identifyFile(const QString &path, const AnsiCodePage &codePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FileIdentification id;
        id.fileType = QStringLiteral("Cannot open");
        return id;
    }
    // A file shorter than the limit simply gives fewer bytes, and an empty one ends as "Nothing
    // found".
    const QByteArray start = file.read(IdentificationBytes);
    return identifyFileStart(start, file.fileName(), codePage);
}

} // namespace telvor
