/*
 * Turns facts, each given as a level, a tag and a value, into styled text, links and punctuation
 * on a ReportOutput. WriteFact() looks up the tag's text and kind in a cache, settles muting and
 * paragraph, builds the label and then writes by kind. The writing helpers share an owed full
 * stop, which they put out before their own text, and a style offset that mutes a line and the
 * deeper lines below it. Both carry over from one fact to the next, so facts must come in report
 * order; Reset() clears them.
 */
#include "FactWriter.h"
#include "TagLists.h"

#include "EventFacts.h"
#include "ReportOutput.h"
#include "ReportStyles.h"
#include "model/DateFormatting.h"
#include "model/HashSlot.h"
#include "texts/ReportSettings.h"
#include "texts/TextSource.h"
#include "texts/TextUtils.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <array>

namespace telvor {

namespace {

// findAddress() relies on each entry holding ":" or "." and beginning with h, f, m or w. A new
// start that breaks either rule would not be found until the tests there are extended. The
// comparison is case-sensitive.
constexpr std::array<QStringView, 5> AddressStarts = {u"http://", u"https://", u"ftp://", u"mailto:", u"www."};

// Other characters, commas and full stops among them, stay part of the address.
bool endsAddress(QChar c)
{
    return c == u' ' || c == u'"' || c == u'\'' || c == u'(' || c == u')' || c == u'<' || c == u'>';
}

// The first place at or after `from` where an address starts, and its start; -1 when none does.
// One pass over the text: only the first letters of the starts are worth a closer look.
qsizetype findAddress(QStringView text, qsizetype from, QStringView &scheme)
{
    // Every start holds a ":" or a ".": a text with neither, as most are, needs no closer look.
    const QStringView rest = text.sliced(from);
    if (!rest.contains(u':') && !rest.contains(u'.'))
        return -1;
    for (qsizetype at = from; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c != u'h' && c != u'f' && c != u'm' && c != u'w')
            continue;
        const QStringView rest = text.sliced(at);
        for (const QStringView candidate : AddressStarts) {
            if (rest.startsWith(candidate)) {
                scheme = candidate;
                return at;
            }
        }
    }
    return -1;
}

bool isOneOf(FactWriter::TagKind kind, std::initializer_list<FactWriter::TagKind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// The tag must come without its "ALT-" prefix and number. The result is kept in the cached entry,
// so these comparisons run once per lookup that misses the cache.
FactWriter::TagKind FactWriter::tagKindOf(QStringView tag)
{
    if (tag == u"HEAD.TIME"_tag)
        return TagKind::HeadTime;
    if (isOneOf(tag, {u"SOUR"_tag, u"NOTE"_tag, u"OBJE"_tag}))
        return TagKind::SubRecord;
    if (tag == u"CONT"_tag)
        return TagKind::Cont;
    if (tag == u"DATA"_tag)
        return TagKind::Data;
    if (isOneOf(tag, {u"BD"_tag, u"DD"_tag, u"MD"_tag, u"DB"_tag, u"DE"_tag}))
        return TagKind::DateKey;
    if (tag == u"~SEE"_tag)
        return TagKind::See;
    if (tag == u"PLAC"_tag)
        return TagKind::Place;
    if (tag == u"DATE"_tag)
        return TagKind::Date;
    if (tag == u"HEAD.DATE"_tag)
        return TagKind::HeadDate;
    if (isOneOf(tag, {u"FILE"_tag, u"PATH"_tag, u"HEAD.PATH"_tag, u"~TPATH"_tag}))
        return TagKind::File;
    if (tag == u"EMAIL"_tag || tag == u"_EMAIL"_tag)
        return TagKind::Email;
    if (isOneOf(tag, {u"BIRT"_tag, u"CHR"_tag, u"DEAT"_tag, u"MARR"_tag}))
        return TagKind::Known;
    return TagKind::Other;
}

// These two texts are read once here, so a later change to them in the text source does not reach
// this writer.
FactWriter::FactWriter(const TextSource &texts, ReportOutput &output)
    : m_texts(texts), m_output(output), m_dateWords(texts), m_known(texts.customText(u"~TKNOWN")),
      m_noPlace(texts.customText(u"~NOPLAC"))
{
}

// The reference is into a cache slot and holds only until another tag falls into the same slot.
const TextEntry &FactWriter::entryOf(QStringView tag) { return cachedEntryOf(tag).entry; }

// Each hash has one slot, and a colliding tag overwrites it. The filled flag tells an unused slot
// from one that holds an empty tag, and the tag is stored as its own string because the view may
// point into a caller's text.
const FactWriter::CachedEntry &FactWriter::cachedEntryOf(QStringView tag)
{
    CachedEntry &slot = m_entries[HashSlot(ShortKeyHash(tag), EntryBits)];
    if (!slot.filled || slot.tag != tag) {
        slot.filled = true;
        slot.tag = tag.toString();
        slot.entry = m_texts.textEntry(tag);
        slot.kind = tagKindOf(tag);
    }
    return slot;
}

const QString &FactWriter::displayDate(const QString &value)
{
    // 2^11 gives 2048 slots, allocated at the first date. A colliding value replaces the slot's
    // text, so the returned reference is for immediate use.
    constexpr int Bits = 11;
    if (m_dates.empty())
        m_dates.resize(size_t(1) << Bits);
    CachedDate &slot = m_dates[HashSlot(ShortKeyHash(value), Bits)];
    // An empty value meets an unused place, whose empty text is what it shows.
    if (slot.value != value) {
        slot.value = value;
        // appendDisplayDate() adds to its target, so the text of the slot's former value must go
        // first.
        slot.shown = QString();
        appendDisplayDate(slot.shown, value, m_dateWords);
    }
    return slot.shown;
}

// Depths up to 14 stand for themselves and negative ones become 0. Beyond that the indent cycles
// through 5 to 14: depth 15 gives 5, 24 gives 14 and 25 gives 5 again.
int FactWriter::IndentOfDepth(int depth) { return depth > 14 ? (depth - 5) % 10 + 5 : std::max(depth, 0); }

// An owed full stop is dropped here, not written; a caller that wants it calls FlushFullStop()
// first.
void FactWriter::Reset(int indentLevel)
{
    m_indent = indentLevel;
    m_extra = 0;
    m_styleOffset = 0;
    m_mutingLevel = NoMuting;
    m_nextParagraph = -1;
    m_fullStopOwed = false;
}

// An unprinted tag at level 1 mutes itself and the level 2 lines below it. The next line at level
// 1 or 0 first ends that muting and is then judged by its own tag, so the two steps must keep this
// order.
void FactWriter::MuteUnprintedTag(QStringView tag, int level)
{
    if (m_mutingLevel != NoMuting && level <= m_mutingLevel) {
        m_mutingLevel = NoMuting;
        m_styleOffset = 0;
    }
    if (m_mutingLevel == NoMuting && !entryOf(tag).printed) {
        m_mutingLevel = level;
        m_styleOffset = TextStyle::MutedOffset;
    }
}

void FactWriter::muteUnprinted(bool printed, int level)
{
    if (m_mutingLevel != NoMuting && level <= m_mutingLevel) {
        m_mutingLevel = NoMuting;
        m_styleOffset = 0;
    }
    if (m_mutingLevel == NoMuting && !printed) {
        m_mutingLevel = level;
        m_styleOffset = TextStyle::MutedOffset;
    }
}

void FactWriter::MuteWhole()
{
    // No line is at a level above -1, so none ends this muting.
    m_mutingLevel = -1;
    m_styleOffset = TextStyle::MutedOffset;
}

void FactWriter::FlushFullStop()
{
    // Cleared before the full stop is written, so it comes out once.
    if (m_fullStopOwed) {
        m_fullStopOwed = false;
        m_output.AddPunctuation(u'.');
    }
}

void FactWriter::DateComma()
{
    // The date follows its event line with a comma, not after the line's full stop.
    m_fullStopOwed = false;
    m_output.AddPunctuation(u',');
}

void FactWriter::Text(const QString &text, int style, int paragraph)
{
    FlushFullStop();
    m_output.AddText(text, style, paragraph);
}

void FactWriter::Punctuation(QChar c)
{
    FlushFullStop();
    m_output.AddPunctuation(c);
}

// The flush comes first, so the text is added behind an owed full stop and not in front of it.
void FactWriter::Append(const QString &text)
{
    FlushFullStop();
    m_output.AppendToLastItem(text);
}

void FactWriter::Link(const QString &text, const QString &target, int style, int paragraph)
{
    FlushFullStop();
    // The target applies to the texts added while it is set, so it is cleared right after the one
    // text that is the link.
    m_output.SetJumpTarget(target);
    m_output.AddText(text, style, paragraph);
    m_output.SetJumpTarget(QString());
}

QString FactWriter::MaskEmail(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return address;
    const QString domain = address.mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    QString masked = address.left(at) + QStringLiteral("/@/");
    if (dot < 0)
        return masked + domain;
    return masked + domain.left(dot) + QStringLiteral("/./") + domain.mid(dot + 1);
}

void FactWriter::writeEmail(const QString &address, int style)
{
    // In HTML the masked form serves as the link's target as well as its text, so the plain
    // address appears in neither.
    const QString shown = m_output.target() == OutputTarget::HtmlExport ? MaskEmail(address) : address;
    Link(shown, shown, style);
}

bool FactWriter::writePiece(const QString &piece, int paragraph)
{
    const int normal = TextStyle::Normal + m_styleOffset;
    qsizetype pos = 0;
    bool first = true;
    while (true) {
        QStringView scheme;
        const qsizetype start = findAddress(piece, pos, scheme);
        if (start < 0) {
            if (pos < piece.size() || first)
                Text(piece.mid(pos), normal, first ? paragraph : -1);
            return !first;
        }
        // A piece that begins with an address still gets an empty first item, because that item is
        // what starts the paragraph.
        if (start > pos || first)
            Text(piece.mid(pos, start - pos), normal, first ? paragraph : -1);
        first = false;
        qsizetype end = start + scheme.size();
        while (end < piece.size() && !endsAddress(piece[end]))
            ++end;
        const QString address = piece.mid(start, end - start);
        // "mailto:" itself is written as plain text and only the rest becomes the e-mail link.
        if (scheme == u"mailto:") {
            Text(scheme.toString(), normal);
            writeEmail(address.mid(scheme.size()), TextStyle::EMailJump + m_styleOffset);
        } else {
            Link(address, address, TextStyle::FileJump + m_styleOffset);
        }
        pos = end;
    }
}

void FactWriter::writeDateProblems(const QString &value)
{
    if (!value.endsWith(u'*') || !m_texts.isCustomTextPrinted(QStringLiteral("~XDATAPROB")))
        return;
    // The search starts before the closing "*". In "1 JAN 1900*A,B*" it finds the one at index 10,
    // and the 15 - 10 - 2 = 3 characters after it, "A,B", are the keys. Each printed key gives one
    // message.
    const qsizetype open = value.lastIndexOf(u'*', value.size() - 2);
    if (open < 0)
        return;
    const QString marker = u' ' + m_texts.customText(QStringLiteral("~XDATAPROB"));
    for (const QString &key : value.mid(open + 1, value.size() - open - 2).split(u',', Qt::SkipEmptyParts)) {
        if (m_texts.isCustomTextPrinted(key))
            Text(marker + m_texts.customText(key) + u'.', TextStyle::Message);
    }
}

void FactWriter::WriteFact(int type, const QString &fullTag, const QString &rawValue, bool hasLink)
{
    if (fullTag == u"*"_tag)
        return;
    // "ALT-BIRT-2": an alternate of the tag, with its number.
    const bool alternative = fullTag.startsWith(u"ALT-");
    QStringView tag = fullTag;
    QStringView alternate;
    if (alternative) {
        // "ALT-BIRT-2" gives the tag "BIRT" and the alternate "2"; anything after a further dash
        // is ignored, and without a second dash the alternate stays empty.
        const QStringView rest = tag.sliced(4);
        const qsizetype dash = rest.indexOf(u'-');
        tag = dash < 0 ? rest : rest.first(dash);
        if (dash >= 0) {
            const QStringView after = rest.sliced(dash + 1);
            const qsizetype next = after.indexOf(u'-');
            alternate = next < 0 ? after : after.first(next);
        }
    }
    const int level = type;
    // The tag's text and print flag with one lookup.
    const CachedEntry &cached = cachedEntryOf(tag);
    const TextEntry &entry = cached.entry;
    const TagKind kind = cached.kind;
    muteUnprinted(entry.printed, level);
    // A two-letter tag that is not printed writes nothing at all, not even muted. The muting is
    // already set for the lines below it, and m_nextParagraph is left for the next fact.
    if (tag.size() == 2 && !entry.printed)
        return;

    // 1. The paragraph: −1 continues the current one.
    int paragraph = -1;
    if (type == 0)
        paragraph = headingParagraph();
    else if (type == 1)
        paragraph = kind == TagKind::HeadTime ? -1 : eventParagraph();
    else if (kind == TagKind::SubRecord)
        paragraph = subParagraph();
    else if (kind == TagKind::Cont)
        paragraph = eventParagraph() + TextStyle::MutedOffset;
    // The paragraph set aside serves only a line that has none of its own, and it is dropped after
    // this fact whether used or not.
    if (paragraph < 0 && m_nextParagraph >= 0)
        paragraph = m_nextParagraph;
    m_nextParagraph = -1;

    // 2. The label, built in a buffer that keeps its capacity from fact to fact.
    QString &label = m_label;
    label.truncate(0);
    if (alternative) {
        const QString key = u"~XA" % tag;
        const TextEntry &alternateEntry = cachedEntryOf(key).entry;
        label += alternateEntry.text;
        label += u' ';
        label += alternate;
        // Judged a second time at the same level, which lifts a muting set by the plain tag a
        // moment ago. So the flag of the "~XA" text decides for an alternate, unless a higher line
        // already mutes it.
        muteUnprinted(alternateEntry.printed, level);
    } else {
        label += entry.text;
    }
    const QString &value = rawValue.contains(QChar(0x1D)) ? ShownJoinedValue(rawValue) : rawValue;
    // "Born" becomes "Born:". An empty label, one that already has its colon, "in", and a DATA
    // line with neither value nor link are left without.
    if (!label.isEmpty() && !label.endsWith(u':') && label != u"in"_tag
        && !(kind == TagKind::Data && value.isEmpty() && !hasLink))
        label += u':';

    const bool dateKey = kind == TagKind::DateKey;
    const bool see = kind == TagKind::See;
    // These lines are written from label and value directly in step 5, so m_text stays empty for
    // them.
    const bool byTag = hasLink || see || dateKey
                       || isOneOf(kind, {TagKind::Place, TagKind::Date, TagKind::HeadDate, TagKind::File, TagKind::Email});
    // 3. The text, which only the lines not written by their tag show.
    QString &text = m_text;
    text.truncate(0);
    if (!byTag) {
        text += label;
        if (!label.isEmpty() && !value.isEmpty()) {
            text += u' ';
            // For the birth, christening, death and marriage tags a bare "Y" is replaced by the
            // ~TKNOWN text.
            if (value == u"Y"_tag && kind == TagKind::Known)
                text += m_known;
            else
                text += value;
        } else {
            text += value;
        }
    }

    // 4. A continuing line. "see above" follows the name it points from without a full stop.
    if (paragraph < 0) {
        if (label.endsWith(u':') && !see)
            Punctuation(u'.');
        // Place and linked lines begin with a blank of their own in step 5, and a line with
        // nothing to show needs none.
        if (!see && kind != TagKind::Place && !hasLink && !dateKey && !(!byTag && text.isEmpty()))
            Append(QStringLiteral(" "));
    }

    // 5. By tag.
    const int normal = TextStyle::Normal + m_styleOffset;
    // Only a blank is written for a linked line; neither its label nor its value appears here.
    if (hasLink) {
        Text(QStringLiteral(" "), normal, paragraph);
    } else if (kind == TagKind::Place) {
        // With no value the ~NOPLAC text is both what is shown and what the link leads to.
        const QString &place = value.isEmpty() ? m_noPlace : value;
        Text(u' ' % label % u' ', normal, paragraph);
        Link(place, u"PLAC!0" % place, TextStyle::PlaceJump + m_styleOffset);
    } else if (kind == TagKind::Date) {
        // The label is not written for a plain date; only the date and its problem messages are.
        Text(displayDate(value), normal, paragraph);
        writeDateProblems(value);
    } else if (kind == TagKind::HeadDate || dateKey) {
        m_date.truncate(0);
        m_date += label;
        m_date += u' ';
        appendDisplayDate(m_date, value, m_dateWords);
        Text(m_date, normal, paragraph);
    } else if (kind == TagKind::File) {
        Text(label % u' ', normal, paragraph);
        Link(value, value, TextStyle::FileJump + m_styleOffset);
    } else if (kind == TagKind::Email) {
        Text(label % u' ', normal, paragraph);
        writeEmail(value, TextStyle::EMailJump + m_styleOffset);
    } else if (see) {
        Text(QStringLiteral(", "), normal, paragraph);
        Link(label, m_seeTarget, TextStyle::Jump + m_styleOffset);
        Text(u' ' + value, normal);
    } else if (text.isEmpty()) {
        // An empty item still starts the line's paragraph; a continuing line writes nothing.
        if (paragraph >= 0)
            Text(QString(), normal, paragraph);
    } else {
        if (type == 0)
            Text(QString(), normal, paragraph);
        if (!text.contains(QChar(0x0B))) {
            writePiece(text, paragraph);
        } else {
            const QStringList pieces = text.split(QChar(0x0B));
            const int again = paragraph >= 0 ? paragraph : eventParagraph();
            bool linked = false;
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                // A piece that continues the paragraph after a link is kept apart from it by a blank.
                const QString piece = i > 0 && linked ? u' ' + pieces[i] : pieces[i];
                if (writePiece(piece, i == 0 ? paragraph : (linked ? -1 : again)))
                    linked = true;
            }
        }
    }

    // 6. An event line with a value ends with a full stop, written when something follows it.
    if (type == 1 && !value.isEmpty() && !value.endsWith(u'.'))
        m_fullStopOwed = true;
}

void FactWriter::WriteSeeAbove(const QString &target, const QString &number)
{
    // WriteFact() has no parameter for the target, so it is passed through this member and cleared
    // afterwards.
    m_seeTarget = target;
    WriteFact(2, QStringLiteral("~SEE"), number);
    m_seeTarget.clear();
}

void FactWriter::WriteIdLine(const QString &type, const QString &key, int paragraph, const ReportSettings &settings)
{
    // The few record types there are, their texts made once.
    auto known = std::find_if(m_idTypes.begin(), m_idTypes.end(), [&type](const auto &pair) { return pair.first == type; });
    if (known == m_idTypes.end()) {
        m_idTypes.emplace_back(type, WithoutEndPunct(entryOf(type == u"PLAC" ? QStringView(u"_LOC") : QStringView(type)).text));
        // Adding to the list may move its elements, so the iterator is taken anew.
        known = m_idTypes.end() - 1;
    }
    const QString &typeText = known->second;
    // "INDI@I12@" gives "I12", the part between the first two "@". Without such a pair the id is
    // what follows the first "!", or the whole key when there is none.
    const qsizetype open = key.indexOf(u'@');
    const qsizetype close = open < 0 ? -1 : key.indexOf(u'@', open + 1);
    const QStringView id = close > open ? QStringView(key).mid(open + 1, close - open - 1)
                                        : QStringView(key).mid(key.indexOf(u'!') + 1);
    // With showGedcomIds off the line is still written, but in the muted style.
    const int style = TextStyle::Normal + (settings.showGedcomIds ? m_styleOffset : TextStyle::MutedOffset);
    // A negative paragraph continues the current one after a blank; others are counted from the
    // current indent.
    if (paragraph < 0)
        Text(u' ' % typeText % settings.idPrefix % id % u'.', style);
    else
        Text(typeText % settings.idPrefix % id % u'.', style, m_indent + paragraph);
}

} // namespace telvor
