#include "SectionSearch.h"

#include "report/ReportOutput.h"
#include "report/SectionList.h"

namespace telvor {

bool IsFindWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'.':
    case u';':
    case u',':
    case u':':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'"':
    case u'/':
    case u'\\':
    case u'<':
    case u'>':
    case u'!':
    case u'?':
    case u'[':
    case u']':
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case u'-':
    case u'+':
    case u'*':
    case u'=':
    case 0x00A0:
    case 0x201E:
        return true;
    default:
        return false;
    }
}

namespace {

// Paragraph marks and line breaks of the buffer stand between words, as the paragraphs do on screen.
bool separatesWords(QChar c)
{
    return IsFindWordSeparator(c) || c == QChar(FindBufferTarget::ParagraphMark) || c == u'\n' || c == u'\r' ||
           c == QChar(0x2029) || c == QChar(0x2028);
}

bool isWholeWord(QStringView text, qsizetype at, qsizetype length)
{
    if (at > 0 && !separatesWords(text[at - 1]))
        return false;
    const qsizetype after = at + length;
    return after >= text.size() || separatesWords(text[after]);
}

// The first case-insensitive match of needle at or after from. Qt's search folds every character
// of the text; here only the places where the needle's first character could stand are compared,
// which in report text are few. A character matches where its simple case folding equals the
// needle's, as Qt compares. For a plain ASCII first character those places are found with Qt's
// vectorised search for each of its forms: the letter's two cases, and the two characters beyond
// ASCII that fold to an ASCII letter (long s, Kelvin sign).
qsizetype indexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from)
{
    const char16_t first = needle[0].unicode();
    if (QChar::isSurrogate(first))
        return text.indexOf(needle, from, Qt::CaseInsensitive);
    const char16_t folded = QChar::toCaseFolded(first);
    const qsizetype last = text.size() - needle.size();
    const auto matchesAt = [&](qsizetype at) {
        return text.sliced(at, needle.size()).compare(needle, Qt::CaseInsensitive) == 0;
    };
    from = std::max<qsizetype>(from, 0);
    if (folded >= 0x80) {
        for (qsizetype at = from; at <= last; ++at) {
            if (QChar::toCaseFolded(text[at].unicode()) == folded && matchesAt(at))
                return at;
        }
        return -1;
    }
    char16_t forms[3] = {folded, 0, 0};
    int count = 1;
    if (folded >= u'a' && folded <= u'z')
        forms[count++] = char16_t(folded - u'a' + u'A');
    if (folded == u's')
        forms[count++] = 0x017F;
    else if (folded == u'k')
        forms[count++] = 0x212A;
    qsizetype next[3];
    for (int k = 0; k < count; ++k)
        next[k] = text.indexOf(QChar(forms[k]), from);
    for (;;) {
        qsizetype at = -1;
        for (int k = 0; k < count; ++k) {
            if (next[k] >= 0 && (at < 0 || next[k] < at))
                at = next[k];
        }
        if (at < 0 || at > last)
            return -1;
        if (matchesAt(at))
            return at;
        for (int k = 0; k < count; ++k) {
            if (next[k] == at)
                next[k] = text.indexOf(QChar(forms[k]), at + 1);
        }
    }
}

} // namespace

qsizetype FindInText(QStringView text, QStringView needle, const FindOptions &options, qsizetype from)
{
    if (needle.isEmpty() || needle.size() > text.size())
        return -1;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (options.down) {
        const auto next = [&](qsizetype start) {
            return options.matchCase ? text.indexOf(needle, start, cs) : indexOfIgnoringCase(text, needle, start);
        };
        for (qsizetype at = next(std::max<qsizetype>(from, 0)); at >= 0; at = next(at + 1)) {
            if (!options.wholeWord || isWholeWord(text, at, needle.size()))
                return at;
        }
        return -1;
    }
    qsizetype start = from < 0 ? text.size() - needle.size() : std::min(from, text.size() - needle.size());
    while (start >= 0) {
        const qsizetype at = text.lastIndexOf(needle, start, cs);
        if (at < 0)
            return -1;
        if (!options.wholeWord || isWholeWord(text, at, needle.size()))
            return at;
        start = at - 1;
    }
    return -1;
}

SectionSearch::SectionSearch(ReportOutput &output, const SectionList &sections, SectionWriterFunction writeSection)
    : m_output(output), m_sections(sections), m_writeSection(std::move(writeSection))
{
}

SectionSearch::Result SectionSearch::run(const QString &needle, const FindOptions &options, int start,
                                         const std::function<bool(int position)> &keepGoing)
{
    Result result;
    if (needle.isEmpty())
        return result;
    const ReportOutput::TargetScope scope = m_output.useTarget(m_buffer);
    const int step = options.down ? 1 : -1;
    const int count = m_sections.size();
    // What the search writes is searched and forgotten: its location records go with it.
    const int locationsBefore = m_output.locations().size();
    for (int position = start + step; position >= 0 && position < count; position += step) {
        if (keepGoing && !keepGoing(position)) {
            result.stopped = true;
            break;
        }
        m_buffer.clear();
        m_writeSection(m_sections.at(position));
        m_output.locations().truncate(locationsBefore);
        const qsizetype at = FindInText(m_buffer.view(), needle, options);
        if (at >= 0) {
            result.position = position;
            result.offset = at;
            break;
        }
    }
    return result;
}

} // namespace telvor
