#include "LineReader.h"

#include <cstring>

#include "LiteralCompare.h"
#include "DateLineCheck.h"
#include "FtwTextMap.h"
#include "model/DateDefaultTexts.h"
#include "model/DateValidation.h"
#include "TagVersionCheck.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace telvor {

namespace {

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool isSpaceOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
inline bool isLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// A line ends at CR LF, LF CR, a single CR, a single LF or the end of the text.
inline qsizetype skipTerminator(const char16_t *s, qsizetype end, qsizetype size)
{
    if (end >= size)
        return size;
    const char16_t c = s[end];
    if (end + 1 < size && isLineBreak(s[end + 1]) && s[end + 1] != c)
        return end + 2;
    return end + 1;
}

// The first space at or after pos before end, or end; eight characters at a time where they fit,
// since every tag is looked through for its end.
inline qsizetype findSpace(const char16_t *s, qsizetype pos, qsizetype end)
{
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi16(u' ');
    while (pos + 8 <= end) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + pos));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(chars, space));
        if (mask != 0)
            return pos + qCountTrailingZeroBits(unsigned(mask)) / 2;
        pos += 8;
    }
#endif
    while (pos < end && s[pos] != u' ')
        ++pos;
    return pos;
}

inline qsizetype trimRight(const char16_t *s, qsizetype from, qsizetype end)
{
    while (end > from && s[end - 1] == u' ')
        --end;
    return end;
}

inline QStringView view(const char16_t *s, qsizetype from, qsizetype to) { return QStringView(s + from, to - from); }

// Passed text is given back once this much has gathered (four large pages, as the release asks).
constexpr qsizetype PassedStretch = 4 * 1024 * 1024; // code units

QString quoted(QStringView text) { return u'"' + text.toString() + u'"'; }

// Whether no unit of the tag is above "Z", so that none can be a small letter; four units at a time,
// since every tag comes here and nearly all are plain capitals.
bool allAtMostZ(QStringView tag)
{
    constexpr quint64 top = 0x8000800080008000ull;
    constexpr quint64 aboveZ = 0x7FA57FA57FA57FA5ull; // 0x8000 - "[" in each unit: sets its top bit from "[" on
    const char16_t *d = tag.utf16();
    qsizetype i = 0;
    for (; i + 4 <= tag.size(); i += 4) {
        quint64 units;
        std::memcpy(&units, d + i, sizeof units);
        if ((((units & ~top) + aboveZ) | units) & top)
            return false;
    }
    for (; i < tag.size(); ++i) {
        if (d[i] > u'Z')
            return false;
    }
    return true;
}

bool hasLowerCase(QStringView tag)
{
    if (allAtMostZ(tag))
        return false;
    for (QChar c : tag) {
        if (c.unicode() < 128) {
            if (c >= u'a' && c <= u'z')
                return true;
        } else if (c.isLower()) {
            return true;
        }
    }
    return false;
}

// Tags that need a pointer on their line.
bool needsPointer(QStringView tag, bool gedcom20)
{
    if (is(tag, u"ALIA") || is(tag, u"ANCI") || is(tag, u"ASSO") || is(tag, u"DESI") || is(tag, u"FAMC")
        || is(tag, u"FAMS"))
        return true;
    if (gedcom20)
        return is(tag, u"OLD") || is(tag, u"YOUN") || is(tag, u"RFN") || is(tag, u"OTHE");
    return is(tag, u"CHIL") || is(tag, u"HUSB") || is(tag, u"WIFE");
}

bool isStandardRecordType(QStringView tag)
{
    return is(tag, u"HEAD") || is(tag, u"INDI") || is(tag, u"FAM") || is(tag, u"NOTE") || is(tag, u"OBJE")
        || is(tag, u"REPO") || is(tag, u"SOUR") || is(tag, u"SUBM") || is(tag, u"SUBN") || is(tag, u"TRLR")
        || tag.startsWith(u'_');
}

// Source programs known to join CONC texts without the space they dropped at the break.
bool sourceJoinsWithSpace(QStringView source)
{
    static const QStringView list = u"|AncestQuest|CFTree|FamilyOrigins|FamTiesDlx|FamTreesQE|FTM|GENBOX|";
    if (source.isEmpty() || source.contains(u'|'))
        return false;
    const qsizetype at = list.indexOf(source);
    return at > 0 && list[at - 1] == u'|' && at + source.size() < list.size() && list[at + source.size()] == u'|';
}

} // namespace

LineReader::LineReader(ReaderLog &log, RecordSink *sink, TagRegistry *tags) : m_log(log), m_sink(sink), m_tags(tags) {}

LineReaderResult LineReader::read(QString text, const LineReaderSettings &settings)
{
    m_input = nullptr;
    m_text = std::move(text);
    m_chars = reinterpret_cast<char16_t *>(m_text.data());
    m_size = m_text.size();
    return readLines(settings);
}

LineReaderResult LineReader::read(IncrementalInput &input, const LineReaderSettings &settings)
{
    m_input = &input;
    m_text = QString();
    m_chars = input.chars();
    m_size = input.size();
    m_wholeUpTo = -1;
    return readLines(settings);
}

// A bit for each of the 64 characters from base that is U+000D or below: those end a line or need a look.
quint64 LineReader::controlMask(qsizetype base) const
{
    const char16_t *s = m_chars + base;
    quint64 mask = 0;
#ifdef __SSE2__
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
        // All ones where a character is U+000D or below; packed to a byte a character.
        const __m128i low = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_subs_epu16(a, thirteen), zero),
                                            _mm_cmpeq_epi16(_mm_subs_epu16(b, thirteen), zero));
        mask |= quint64(unsigned(_mm_movemask_epi8(low))) << i;
    }
#else
    for (int i = 0; i < 64; ++i)
        mask |= quint64(s[i] <= u'\r') << i;
#endif
    return mask;
}

// Finds the end of the line at pos and notes on the way whether it holds a U+0000. Every character of
// the input passes through here: they are looked at 64 at a time, and the mask of those that need a
// look serves the following lines in the same 64 too, so a line costs a few steps and no loop.
Q_ALWAYS_INLINE qsizetype LineReader::findLineEnd(qsizetype pos, bool *hasNul)
{
    for (;;) {
        const qsizetype base = pos & ~qsizetype(63);
        if (base + 64 > m_size)
            break; // the last characters decoded so far are looked at one by one
        if (base != m_maskBase) {
            m_mask = controlMask(base);
            m_maskBase = base;
        }
        for (quint64 bits = m_mask >> (pos - base); bits != 0;) {
            pos += qCountTrailingZeroBits(bits);
            const char16_t c = m_chars[pos];
            if (c == u'\r' || c == u'\n')
                return pos;
            if (c == 0)
                *hasNul = true;
            ++pos;
            bits = pos - base < 64 ? m_mask >> (pos - base) : 0;
        }
        pos = base + 64;
    }
    for (; pos < m_size; ++pos) {
        const char16_t c = m_chars[pos];
        if (c <= u'\r') {
            if (c == u'\r' || c == u'\n')
                break;
            if (c == 0)
                *hasNul = true;
        }
    }
    return pos;
}

// With an input decoded as reading goes on: decodes until the line at pos is whole together with
// the character after its line break (a break may be a pair), or the input ends.
void LineReader::decodeLine(qsizetype pos)
{
    while (pos > m_wholeUpTo && !m_input->atEnd()) {
        const qsizetype before = m_size;
        m_input->decodeMore();
        m_chars = m_input->chars();
        m_size = m_input->size();
        m_replacementMode = m_replacementMode || m_input->hadInvalidBytes();
        // Only the newly decoded part can hold a later break.
        for (qsizetype i = m_size - 2; i >= std::max<qsizetype>(before - 1, 0); --i) {
            if (isLineBreak(m_chars[i])) {
                m_wholeUpTo = i;
                break;
            }
        }
    }
}

LineReaderResult LineReader::readLines(const LineReaderSettings &settings)
{
    ensureLine(0);
    m_gedcom1 = QStringView(m_chars, m_size).startsWith(u"0HH");
    m_gedcom20 = false;
    m_ftwText = false;
    m_replacementMode = settings.replacementMode || (m_input && m_input->hadInvalidBytes());
    m_mark = settings.mark;
    m_charCheck = CharacterCheck(settings.codePage);
    m_log.setEchoCheck(&m_charCheck);
    m_gedcomVersion.clear();
    m_concDecided = settings.concCell == u"0" || settings.concCell == u"1";
    m_concSpace = settings.concCell == u"1";
    m_afterTrailer = false;
    m_trailerSeen = false;
    m_charSeen = false;
    m_charCheckDone = false;
    m_userPrefixOpen = false;
    m_underUserPrefix = false;
    m_recordType = QStringLiteral("HEAD");
    m_inHeader = true;
    m_headerBranch.clear();
    m_result = LineReaderResult();

    m_maskBase = -1;
    qsizetype pos = 0;
    qsizetype released = 0;
    qint64 lastNumber = 0;
    QStringView lastText;
    ParsedLine line;
    for (;;) {
        ensureLine(pos);
        if (pos >= m_size)
            break;
        const qsizetype start = pos;
        // Passed text goes back in large stretches (both ways ignore less than a few large pages).
        if (start - released >= PassedStretch)
            released = m_input ? m_input->recyclePassed(released, start) : releasePassedText(m_chars, released, start);
        bool hasNul = false;
        const qsizetype end = findLineEnd(pos, &hasNul);
        qsizetype next = skipTerminator(m_chars, end, m_size);

        line.clear();
        line.number = ++m_result.lines;
        if (hasNul) {
            m_nulColumns = recordNulColumns(start, end);
            line.nulColumns = m_nulColumns;
        }
        line.text = view(m_chars, start, next);
        m_log.setCurrentLine(line.number, line.text);
        const bool parsed = parseLine(start, end, line);

        // Checks that concern the physical line come before its continuation lines are joined.
        if (line.indented && line.hasTag && !m_ftwText)
            m_log.logMessage(QStringLiteral("~MINDENT"));
        checkLineLength(start, next);
        if (parsed && line.hasTag) {
            ensureLine(next);
            if (mayContinue(next))
                joinContinuationLines(line, next);
        }

        checkLine(line);
        lastNumber = line.number;
        lastText = line.text;
        pos = next;
        if (m_stop && m_stop->isRequested()) {
            m_result.stopped = true;
            break;
        }
    }

    if (!m_result.stopped && !m_trailerSeen) {
        if (m_gedcom1)
            m_log.logMessage(QStringLiteral("~MNOND"));
        else if (m_gedcom20)
            m_log.logMessage(QStringLiteral("~MNOEOF"));
        else
            m_log.logMessage(QStringLiteral("~MNOTRLR"));
    }
    // The builder copied what it keeps; the text is released before the checks after reading, so
    // that they do not run on top of it. Messages of the last steps still name the last line.
    if (lastNumber > 0) {
        m_lastLineText = lastText.toString();
        m_log.setCurrentLine(lastNumber, m_lastLineText);
    }
    lastText = QStringView();
    m_text = QString();
    if (m_input)
        m_input->release();
    m_chars = nullptr;
    m_size = 0;
    if (m_sink) {
        if (m_result.stopped)
            m_sink->inputStopped();
        else
            m_sink->inputFinished();
    }

    m_result.concCell = m_concSpace && m_concDecided ? QStringLiteral("1") : QStringLiteral("0");
    m_result.gedcom1 = m_gedcom1;
    m_result.gedcom20 = m_gedcom20;
    m_result.ftwText = m_ftwText;
    m_result.gedcomVersion = m_gedcomVersion;
    m_text.clear();
    m_chars = nullptr;
    m_size = 0;
    return m_result;
}

QString LineReader::recordNulColumns(qsizetype start, qsizetype end)
{
    QString columns;
    for (qsizetype i = start; i < end; ++i) {
        if (m_chars[i] == 0) {
            m_chars[i] = u'.';
            if (!columns.isEmpty())
                columns += u", ";
            columns += QString::number(i - start + 1);
        }
    }
    return columns;
}

// Splits one physical line into level, xref, tag, value and pointer. False for a line without a tag
// (no valid level, or nothing after the level).
Q_ALWAYS_INLINE bool LineReader::parseLine(qsizetype start, qsizetype end, ParsedLine &line)
{
    const char16_t *s = m_chars;
    qsizetype p = start;
    line.indented = p < end && isSpaceOrTab(s[p]);
    while (p < end && isSpaceOrTab(s[p]))
        ++p;
    const qsizetype afterIndent = p;

    int level = -1;
    if (p < end && isDigit(s[p])) {
        int value = s[p] - u'0';
        ++p;
        if (value != 0 && p < end && isDigit(s[p])) {
            value = value * 10 + (s[p] - u'0');
            ++p;
        }
        if ((p < end && s[p] == u' ') || (m_gedcom1 && p < end))
            level = value;
    }

    qsizetype rest = p;
    if (level >= 0) {
        while (p < end && s[p] == u' ')
            ++p;
        if (p < end) {
            line.level = level;
            line.hasTag = true;
            if (s[p] == u'@') {
                const qsizetype xrefStart = p++;
                while (p < end && s[p] != u'@' && s[p] != u' ')
                    ++p;
                if (p < end && s[p] == u'@')
                    ++p;
                line.xref = view(s, xrefStart, p);
                if (p < end && s[p] != u' ' && !m_gedcom1 && !m_gedcom20)
                    m_log.logMessage(QStringLiteral("~MNOIDSP"));
                while (p < end && s[p] == u' ')
                    ++p;
            }
            const qsizetype tagStart = p;
            p = findSpace(s, p, end);
            line.tag = view(s, tagStart, p);
            while (p < end && s[p] == u' ')
                ++p;
            if (p < end) {
                if (s[p] == u'@' && p + 1 < end && (QChar(s[p + 1]).isLetterOrNumber() || s[p + 1] == u'_')) {
                    qsizetype q = p + 1;
                    while (q < end && s[q] != u'@')
                        ++q;
                    qsizetype r = q + 1;
                    while (r < end && s[r] == u' ')
                        ++r;
                    if (q < end && r >= end)
                        line.pointer = view(s, p, q + 1);
                    else
                        line.value = view(s, p, trimRight(s, p, end));
                } else {
                    line.value = view(s, p, trimRight(s, p, end));
                }
            }
            return true;
        }
        rest = p;
    }

    // Without a tag: blank when nothing but spaces and tabs follow the indentation, or a lone level
    // number ("0", "12\t"); anything else is a bad line.
    if (level < 0) {
        rest = afterIndent;
        qsizetype digits = rest;
        while (digits < end && digits - rest < 2 && isDigit(s[digits]))
            ++digits;
        rest = digits;
    }
    while (rest < end && isSpaceOrTab(s[rest]))
        ++rest;
    line.blank = rest == end;
    return false;
}

// Only CONC (CONCATENATION), TYPE, ROLE and RELA continue a line. A line that begins with a level of
// one digit, one space and a tag whose first letter is none of theirs is answered here without the
// full look; anything else is left to joinContinuationLines.
inline bool LineReader::mayContinue(qsizetype pos) const
{
    if (pos + 2 >= m_size)
        return pos < m_size;
    const char16_t *s = m_chars + pos;
    if (!isDigit(s[0]) || s[1] != u' ')
        return true;
    return s[2] == u'C' || s[2] == u'T' || s[2] == u'R' || s[2] == u' ';
}

void LineReader::joinContinuationLines(ParsedLine &line, qsizetype &next)
{
    const char16_t *s = m_chars;
    const qsizetype lineStart = line.text.utf16() - reinterpret_cast<const char16_t *>(m_chars);
    bool joined = false;
    for (;;) {
        ensureLine(next);
        if (next >= m_size)
            break;
        // Look at the level and tag of the next line first: most lines are no continuation.
        const qsizetype start = next;
        qsizetype p = start;
        const bool indented = p < m_size && isSpaceOrTab(s[p]);
        while (p < m_size && isSpaceOrTab(s[p]))
            ++p;
        if (p >= m_size || !isDigit(s[p]))
            return;
        int level = s[p++] - u'0';
        if (p < m_size && isDigit(s[p]))
            level = level * 10 + (s[p++] - u'0');
        while (p < m_size && s[p] == u' ')
            ++p;
        // Only CONC (CONCATENATION), TYPE, ROLE and RELA continue a line: most lines end the look here.
        if (p >= m_size || (s[p] != u'C' && s[p] != u'T' && s[p] != u'R'))
            return;
        const qsizetype tagStart = p;
        while (p < m_size && s[p] != u' ' && !isLineBreak(s[p]))
            ++p;
        const QStringView tag = view(s, tagStart, p);

        QString separator;
        QStringView countedTag = tag;
        if (m_ftwText ? is(tag, u"CONCATENATION") : is(tag, u"CONC")) {
            if (m_ftwText) {
                ++m_result.ftwMappings[QStringLiteral("CONCATENATION -> CONC")];
                countedTag = u"CONC";
            }
            if (m_concSpace && m_concDecided)
                separator = QStringLiteral(" ");
        } else if ((is(tag, u"TYPE") || is(tag, u"ROLE") || is(tag, u"RELA")) && line.level > 0 && level == line.level + 1) {
            separator = (is(tag, u"TYPE") && is(line.tag, u"_EVDEF")) ? QStringLiteral(" ")
                                                                    : QChar(0x1D) + tag.toString() + u' ';
        } else {
            return;
        }

        // The continuation line is a line of its own for counting, length and character checks.
        ++m_result.lines;
        bool hasNul = false;
        const qsizetype end = findLineEnd(start, &hasNul);
        const QString nulColumns = hasNul ? recordNulColumns(start, end) : QString();
        next = skipTerminator(s, end, m_size);
        ++line.physicalLines;
        line.text = view(s, lineStart, next);
        m_log.setCurrentLine(line.number, line.text);
        if (m_tags)
            m_tags->countTag(countedTag, TagRegistry::Use::Data);

        if (indented)
            m_log.logMessage(QStringLiteral("~MINDENT"));
        checkLineLength(start, next);
        while (p < end && s[p] == u' ')
            ++p;
        const QStringView text = view(s, p, trimRight(s, p, end));
        if (m_replacementMode)
            logReplacementCharacters(text, m_log);
        if (!nulColumns.isEmpty())
            m_log.logMessage(QStringLiteral("~MHEX00"), QStringLiteral("In column ") + nulColumns);
        if (text.isEmpty()) {
            m_log.logMessage(QStringLiteral("~MNOCONC"));
            continue;
        }
        if (!joined) {
            // One growing string for the whole joined value, however many lines join it.
            m_valueStore = line.value.toString();
            joined = true;
        }
        m_valueStore += separator;
        m_valueStore += text;
        line.value = m_valueStore;
    }
}

void LineReader::logLongLine(qsizetype start, qsizetype next)
{
    const qsizetype length = next - start;
    if (m_charCheck.mode() == CharacterCheckMode::None) {
        m_log.logMessage(QStringLiteral("~MLONGLINE"), QStringLiteral("Length is ") + QString::number(length));
        return;
    }
    // Multi-byte characters read as several 8-bit ones: what counts is the length after conversion.
    QString decoded = view(m_chars, start, next).toString();
    m_charCheck.convertValue(decoded);
    if (decoded.size() > maxLineLength)
        m_log.logMessage(QStringLiteral("~MLONGLINE"),
                         QStringLiteral("This line including terminator is ") + QString::number(decoded.size()));
}

void LineReader::convertNonAscii(ParsedLine &line)
{
    // Plain ASCII reads the same in every character set: no copy for it.
    bool plain = true;
    for (QChar c : line.value) {
        if (c.unicode() >= 0x80 || c.unicode() == 0) {
            plain = false;
            break;
        }
    }
    if (plain)
        return;
    QString value = line.value.toString();
    m_charCheck.convertValue(value, &m_log);
    setValue(line, std::move(value));
}

void LineReader::setTag(ParsedLine &line, QString tag)
{
    m_tagStore = std::move(tag);
    line.tag = m_tagStore;
}

void LineReader::setValue(ParsedLine &line, QString value)
{
    m_valueStore = std::move(value);
    line.value = m_valueStore;
}

Q_ALWAYS_INLINE void LineReader::checkLine(ParsedLine &line)
{
    if (line.number == 1) {
        if (m_sink)
            m_sink->headerStarted();
        if (!(line.level == 0 && is(line.tag, u"HEAD"))) {
            if (line.level == 0 && is(line.tag, u"HEADER")) {
                m_log.logMessage(QStringLiteral("~MFTWTEXT"));
                m_ftwText = true;
            } else if (is(line.tag, u"HH")) {
                m_log.logMessage(QStringLiteral("~MGED1"));
                m_gedcom1 = true;
            } else {
                m_log.logMessage(QStringLiteral("~MNOHEAD"));
            }
        }
    }

    if (m_afterTrailer) {
        if (line.hasTag) {
            m_log.logMessage(QStringLiteral("~MEXTRA"));
            ++m_result.taggedAfterTrailer;
        } else {
            m_log.logMessage(QStringLiteral("~MINVEXTRA"));
            ++m_result.untaggedAfterTrailer;
        }
        return;
    }
    if (!line.hasTag) {
        if (line.blank) {
            m_log.logMessage(QStringLiteral("~MBLANK"));
            ++m_result.blankLines;
        } else {
            m_log.logMessage(QStringLiteral("~MBADLINE"));
            ++m_result.invalidLines;
        }
        return;
    }

    if (m_replacementMode)
        logReplacementCharacters(line.value, m_log);
    if (!line.nulColumns.isEmpty())
        m_log.logMessage(QStringLiteral("~MHEX00"), QStringLiteral("In column ") + line.nulColumns.toString());
    if (hasLowerCase(line.tag)) {
        m_log.logMessage(QStringLiteral("~MNOTUPP"), quoted(line.tag));
        setTag(line, line.tag.toString().toUpper());
    }

    // Lines under a "_" structure are tags of that structure: a DATE under _MILT is _MILT.DATE.
    m_underUserPrefix = false;
    if (m_userPrefixOpen && line.level > m_userPrefixLevel) {
        setTag(line, m_userPrefixTag + u'.' + line.tag.toString());
        m_underUserPrefix = true;
    } else {
        m_userPrefixOpen = false;
        if (line.tag.startsWith(u'_')) {
            m_userPrefixOpen = true;
            m_userPrefixTag = line.tag.toString();
            m_userPrefixLevel = line.level;
        }
    }

    if (is(line.tag, u"DATE")
        || (m_gedcom1 && (is(line.tag, u"BD") || is(line.tag, u"DD") || is(line.tag, u"MD") || is(line.tag, u"DB") || is(line.tag, u"DE"))))
        checkDateLine(line);
    if (m_ftwText && !line.tag.isEmpty())
        mapFtwTag(line);
    convertValue(line);

    checkRecordTag(line);
    if (line.level == 0)
        beginRecord(line);
    else if (m_inHeader && !m_gedcom1)
        interpretHeaderLine(line);

    if (m_sink) {
        line.gedcom1 = m_gedcom1;
        line.gedcom20 = m_gedcom20;
        m_sink->line(line);
    }
    if (line.level == 0 && is(line.tag, u"TRLR"))
        m_afterTrailer = m_trailerSeen = true;
}

void LineReader::checkDateLine(ParsedLine &line)
{
    // Most dates are of a common form, which needs no message and no other tag: the key is written
    // into a store of its own whose buffer every such date reuses.
    DateKeyUnits key;
    if (readCommonDate(line.value, key)) {
        if (m_dateStore.size() != DateKey::Length)
            m_dateStore.resize(DateKey::Length);
        std::copy(key.begin(), key.end(), reinterpret_cast<char16_t *>(m_dateStore.data()));
        line.value = m_dateStore;
        return;
    }
    if (m_dateContext.gedcomVersion != m_gedcomVersion)
        m_dateContext.gedcomVersion = m_gedcomVersion;
    m_dateContext.gedcom1Mode = m_gedcom1;
    m_dateContext.gedcom20Mode = m_gedcom20;
    static const QString dateTag = QStringLiteral("DATE");
    const TextSource &texts = m_tags ? m_tags->textSource() : DateDefaultTexts::instance();
    // The value is lent, not copied: the outcome keeps it only while it is unchanged, and then it is
    // not stored.
    DateLineOutcome outcome = telvor::checkDateLine(is(line.tag, u"DATE") ? dateTag : line.tag.toString(),
                                                    QString::fromRawData(line.value.data(), line.value.size()),
                                                    m_dateContext, texts);
    for (const DateLineOutcome::Message &message : std::as_const(outcome.messages))
        m_log.logMessage(message.key, message.detail);
    if (outcome.tag != line.tag)
        setTag(line, std::move(outcome.tag));
    if (outcome.value != line.value)
        setValue(line, std::move(outcome.value));
}

void LineReader::mapFtwTag(ParsedLine &line)
{
    if (line.tag.startsWith(u'_')) {
        ++m_result.ftwMappings[QStringLiteral("(Custom) -> (Custom)")];
        return;
    }
    const QString mapped = ftwTextTagFor(line.tag);
    if (!mapped.isEmpty()) {
        ++m_result.ftwMappings[line.tag.toString() + QStringLiteral(" -> ") + mapped];
        setTag(line, mapped);
        return;
    }
    ++m_result.ftwMappings[line.tag.toString() + QStringLiteral(" (Invalid) -> ") + line.tag.toString()];
    bool known = false;
    const QString description = m_tags ? m_tags->describeTag(line.tag, &known) : QString();
    if (known && description != u"XXX")
        m_log.logMessage(QStringLiteral("~MINVFTY"), quoted(line.tag));
    else
        m_log.logMessage(QStringLiteral("~MINVFTN"), quoted(line.tag));
}

Q_ALWAYS_INLINE void LineReader::checkRecordTag(ParsedLine &line)
{
    if (line.level == 0) {
        if (line.tag.isEmpty()) {
            m_log.logMessage(QStringLiteral("~MRECNTYPE"));
            const QString unnamed = m_tags ? m_tags->customText(QStringLiteral("~NORTYPE")) : QStringLiteral("???");
            setTag(line, u'_' + unnamed);
        }
        const bool hasValue = !line.value.isEmpty() || !line.pointer.isEmpty();
        if (m_gedcom1) {
            if (is(line.tag, u"HH"))
                setTag(line, QStringLiteral("HEAD"));
            else if (is(line.tag, u"II"))
                setTag(line, QStringLiteral("INDI"));
            else if (is(line.tag, u"FI"))
                setTag(line, QStringLiteral("FAM"));
            else if (is(line.tag, u"ND"))
                setTag(line, QStringLiteral("TRLR"));
            else if (!line.tag.startsWith(u'_'))
                m_log.logMessage(QStringLiteral("~MINVREC"), quoted(line.tag));
        } else if (is(line.tag, u"FAMI")) {
            setTag(line, QStringLiteral("FAM"));
        } else if (is(line.tag, u"EOF")) {
            setTag(line, QStringLiteral("TRLR"));
        } else if (line.tag.startsWith(u'H') && (hasValue || (line.tag.startsWith(u"HEAD") && !is(line.tag, u"HEAD")))) {
            m_log.logMessage(QStringLiteral("~MBADHEAD"));
            setTag(line, QStringLiteral("HEAD"));
        } else if (line.tag.startsWith(u'T') && (hasValue || (line.tag.startsWith(u"TRLR") && !is(line.tag, u"TRLR")))) {
            m_log.logMessage(QStringLiteral("~MBADTRLR"));
            setTag(line, QStringLiteral("TRLR"));
        } else if (!isStandardRecordType(line.tag)) {
            m_log.logMessage(QStringLiteral("~MINVREC"), quoted(line.tag));
        }
        if (m_tags) {
            const QString description = m_tags->countTag(line.tag, TagRegistry::Use::Record);
            if (!line.tag.startsWith(u'_'))
                checkTagValidity(line.tag, description);
        }
        return;
    }

    if (m_inHeader && !m_gedcom1) {
        const bool userTag = line.tag.startsWith(u'_');
        setTag(line, QStringLiteral("HEAD.") + line.tag.toString());
        if (m_tags) {
            const QString description = m_tags->countTag(
                line.tag, line.pointer.isEmpty() ? TagRegistry::Use::Data : TagRegistry::Use::Pointer);
            if (!userTag && !m_underUserPrefix)
                checkTagValidity(line.tag, description);
        }
        return;
    }

    const bool hasPointer = !line.pointer.isEmpty();
    if (!hasPointer && needsPointer(line.tag, m_gedcom20))
        m_log.logMessage(QStringLiteral("~MNOLINK"), quoted(line.tag));
    if (m_tags) {
        const QString &description = m_tags->countTag(line.tag, hasPointer ? TagRegistry::Use::Pointer : TagRegistry::Use::Data);
        if (!line.tag.startsWith(u'_') && !m_underUserPrefix)
            checkTagValidity(line.tag, description);
    }
}

void LineReader::logTagVersionMessages(QStringView tag, const QString &description)
{
    for (const QString &key : tagVersionMessages(description, m_gedcomVersion, m_gedcom1, m_ftwText))
        m_log.logMessage(key, quoted(tag));
}

void LineReader::beginRecord(const ParsedLine &line)
{
    // The header ends where the first other record begins.
    if (m_inHeader && !is(line.tag, u"HEAD") && !m_charCheckDone) {
        m_charCheckDone = true;
        if (!m_charSeen)
            CharacterCheck::logMissingCharacterSet(m_mark, m_gedcom1, m_log);
    }
    if (m_recordType != line.tag) { // most records are of the kind before them
        m_recordType = line.tag.toString();
        m_inHeader = is(m_recordType, u"HEAD");
    }
    m_result.hadRecord = true;
    if (m_progress)
        m_progress(line.text.utf16() - reinterpret_cast<const char16_t *>(m_chars));
}

void LineReader::interpretHeaderLine(const ParsedLine &line)
{
    if (line.level == 1)
        m_headerBranch = line.tag.toString();
    if (line.level == 2 && is(line.tag, u"HEAD.VERS") && is(m_headerBranch, u"HEAD.GEDC")) {
        m_gedcomVersion = line.value.toString();
        if (m_gedcomVersion != u"5.5" && m_gedcomVersion != u"5.5.1" && !m_ftwText)
            m_log.logMessage(QStringLiteral("~MGEDVER"));
    } else if (is(line.tag, u"HEAD._EXTENDED_LOCATIONS")) {
        m_log.logMessage(QStringLiteral("~MGEDEL"));
    }
    if (line.level != 1)
        return;
    if (is(line.tag, u"HEAD.SYST")) {
        m_log.logMessage(QStringLiteral("~MGED20"));
        m_gedcom20 = true;
    } else if (is(line.tag, u"HEAD.SOUR")) {
        m_result.sourceProgram = line.value.toString();
        if (!m_concDecided && sourceJoinsWithSpace(line.value)) {
            m_concDecided = true;
            m_concSpace = true;
        }
    } else if (is(line.tag, u"HEAD.CHAR")) {
        m_charSeen = true;
        m_charCheck.setCharacterCheckMode(line.value.toString(), m_mark, m_log);
    }
}

} // namespace telvor
