#include "EventFacts.h"
#include "TagLists.h"

#include "model/Model.h"
#include "model/DateFormatting.h"

#include <algorithm>

namespace telvor {

namespace {

constexpr QChar HandleMark = QChar(0x1E);

// The tag an alternate stands for: "ALT-BIRT-2" is an alternate birth.
QStringView baseTag(QStringView tag)
{
    if (!tag.startsWith(u"ALT-"))
        return tag;
    const QStringView rest = tag.mid(4);
    const qsizetype dash = rest.indexOf(u'-');
    return dash < 0 ? rest : rest.first(dash);
}


// The tags of most stored lines, shared as constants: a parsed line then needs no string of its own
// for its tag.
constexpr QStringView CommonTags[] = {u"DATE", u"PLAC", u"NAME", u"SEX",  u"BIRT", u"SOUR", u"PAGE",
                                      u"MARR", u"DEAT", u"OCCU", u"CONC", u"CONT", u"QUAY", u"CHR",
                                      u"NOTE", u"BURI", u"RESI", u"OBJE", u"EVEN", u"TYPE", u"CHAN"};

} // namespace

QString SharedTagText(QStringView tag)
{
    // Compared in place, the length and first letter first: every parsed line asks.
    for (const QStringView common : CommonTags) {
        if (common.size() == tag.size() && common[0] == tag[0]
            && std::equal(tag.utf16(), tag.utf16() + tag.size(), common.utf16()))
            return QString::fromRawData(reinterpret_cast<const QChar *>(common.utf16()), common.size());
    }
    return tag.toString();
}

QString CitedRecordCategory(QChar kind, QStringView link, const Model &model)
{
    bool ok = false;
    const qint64 handle = CitationHandleOf(link).toLongLong(&ok);
    const Citation *citation = ok ? model.CitationByHandle(handle) : nullptr;
    const qint64 number = citation ? citation->Handle : 0;
    // The cited record's number, padded so that the categories sort by it as text.
    QString category;
    category.reserve(1 + 20);
    category += kind;
    appendDecimal(category, number, 10);
    return category;
}

QStringView CitationHandleOf(QStringView link)
{
    qsizetype end = 0;
    while (end < link.size() && link[end] != QChar(0x1F) && link[end] != QChar(0x1D))
        ++end;
    return link.first(end);
}

QString JoinedValueOf(QStringView link)
{
    const qsizetype start = link.indexOf(QChar(0x1D));
    if (start < 0)
        return {};
    const qsizetype end = link.indexOf(QChar(0x1F), start);
    return link.mid(start, end < 0 ? -1 : end - start).toString();
}

QString ShownJoinedValue(const QString &value)
{
    const QStringList parts = value.split(QChar(0x1D));
    const qsizetype space = parts.last().indexOf(u' ');
    const QString joined = space < 0 ? QString() : parts.last().mid(space + 1);
    if (parts.first().isEmpty() || joined.isEmpty())
        return parts.first().isEmpty() ? joined : parts.first();
    return joined + u' ' + parts.first();
}

namespace {

// A line's level: its few digits are read in place, anything else as QStringView::toInt reads it.
int levelOf(QStringView text)
{
    if (text.isEmpty() || text.size() > 4)
        return text.toInt();
    int level = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return text.toInt();
        level = level * 10 + (c.unicode() - u'0');
    }
    return level;
}

// A line parsed into `parsed`, whose strings are reused where they are not shared.
void parseEventLineInto(QStringView line, EventLine &parsed)
{
    const auto set = [](QString &target, QStringView text) {
        if (text.isEmpty()) {
            target = text.toString(); // null or empty as the view is, without an allocation
            return;
        }
        target.truncate(0);
        target += text;
    };
    parsed.level = 0;
    // The level and the tag are a few characters: their blanks are looked for in place.
    const auto blankIn = [](QStringView text) -> qsizetype {
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text[at] == u' ')
                return at;
        }
        return -1;
    };
    const qsizetype firstBlank = blankIn(line);
    const QStringView rest = firstBlank < 0 ? QStringView() : line.mid(firstBlank + 1);
    const qsizetype secondBlank = firstBlank < 0 ? -1 : blankIn(rest);
    const QStringView value = secondBlank < 0 ? QStringView() : rest.mid(secondBlank + 1);
    const bool isLink = value.startsWith(HandleMark);
    set(parsed.value, isLink ? QStringView() : value);
    set(parsed.link, isLink ? value.mid(1) : QStringView());
    if (firstBlank < 0) {
        parsed.tag = QString();
        return;
    }
    parsed.level = levelOf(line.first(firstBlank));
    parsed.tag = SharedTagText(secondBlank < 0 ? rest : rest.first(secondBlank));
}

} // namespace

EventLine ParseEventLine(QStringView line)
{
    EventLine parsed;
    parseEventLineInto(line, parsed);
    return parsed;
}

std::vector<EventLine> ParseEventLines(QStringView lines)
{
    std::vector<EventLine> parsed;
    parsed.reserve(size_t(lines.count(u'\r')) + 1);
    // An empty line (the empty detail text of a pointer with only a joined value) is no line.
    for (const QStringView line : lines.tokenize(u'\r', Qt::SkipEmptyParts))
        parsed.push_back(ParseEventLine(line));
    return parsed;
}

void ParseEventLines(QStringView lines, std::vector<EventLine> &parsed)
{
    size_t count = 0;
    for (const QStringView line : lines.tokenize(u'\r', Qt::SkipEmptyParts)) {
        if (count == parsed.size())
            parsed.emplace_back();
        parseEventLineInto(line, parsed[count++]);
    }
    parsed.resize(count);
}

QStringView FirstEventTag(QStringView lines)
{
    // Read in place up to the tag's end: an entry looks for its relatives' births, marriages and deaths
    // by the tag of every event they have, and the level and tag are a few characters.
    const auto endOfWord = [&lines](qsizetype at) {
        while (at < lines.size() && lines[at] != u' ' && lines[at] != u'\r')
            ++at;
        return at;
    };
    const qsizetype blank = endOfWord(0);
    if (blank == lines.size() || lines[blank] != u' ')
        return {};
    const qsizetype end = endOfWord(blank + 1);
    return lines.sliced(blank + 1, end - blank - 1);
}

QString EventCategory(QStringView lines, const Model &model)
{
    const QStringView tag = baseTag(FirstEventTag(lines));
    if (isOneOf(tag, {u"NAME"_tag, u"SEX"_tag}))
        return QStringLiteral("A");
    if (tag == u"BIRT"_tag)
        return QStringLiteral("B");
    if (tag == u"DEAT"_tag)
        return QStringLiteral("F");
    if (isOneOf(tag, {u"CREM"_tag, u"BURI"_tag, u"PROB"_tag}))
        return QStringLiteral("G");
    if (isOneOf(tag, {u"BAPL"_tag, u"CONL"_tag, u"ENDL"_tag, u"SLGC"_tag, u"SLGS"_tag}))
        return QStringLiteral("L");
    if (tag == u"NOTE"_tag)
        return QStringLiteral("N");
    if (tag == u"OBJE"_tag || tag == u"SOUR"_tag) {
        const qsizetype end = lines.indexOf(u'\r');
        const EventLine first = ParseEventLine(end < 0 ? lines : lines.first(end));
        return CitedRecordCategory(tag == u"OBJE"_tag ? u'O' : u'S', first.link, model);
    }
    return QStringLiteral("E");
}

void AddEventLine(const QString &category, const QString &sortDate, const QString &lines,
                  std::vector<TSortEventLines> &list)
{
    TSortEventLines item;
    const bool undated = sortDate.isEmpty() || sortDate.startsWith(u'(');
    item.Sort1 = category == u"E"_tag && undated ? QStringLiteral("D") : category;
    item.SDate = sortDate;
    item.SNum = int(list.size());
    item.Lines = lines;
    list.push_back(std::move(item));
}

bool SortEventFacts(const TSortEventLines &a, const TSortEventLines &b)
{
    // Categories are capital letters and digits, whose code order is their collation order too. Most
    // are one letter: their first letters decide without a call.
    if (!a.Sort1.isEmpty() && !b.Sort1.isEmpty() && a.Sort1.front() != b.Sort1.front())
        return a.Sort1.front() < b.Sort1.front();
    if (const int c = QString::compare(a.Sort1, b.Sort1); c != 0)
        return c < 0;
    if (a.Sort1 != u"B"_tag && a.Sort1 != u"F"_tag) {
        if (const int c = QString::compare(a.SDate, b.SDate); c != 0)
            return c < 0;
    }
    return a.SNum < b.SNum;
}

} // namespace telvor
