/*
 * Keeps the lists behind the history menus and makes their captions, without touching any widget.
 * Back and Forward work as two stacks with the newest entry at index 0: a jump pushes onto the
 * back list, and goBack and goForward move entries between the two. The visible functions return
 * indexes into these lists, which the go functions take, so an index holds only until the list
 * next changes. The instant organize list is separate and capped at ten.
 */
#include "NavigationHistory.h"

#include <algorithm>

namespace telvor::gui {

namespace {

constexpr int MaxCaption = 100;
// One character for each of the ShownEntries (15) rows a drop-down can have; the two must grow
// together.
const QString Accelerators = QStringLiteral("123456789ABCDEF");

} // namespace

QString HistoryCaption(const QString &locationCaption)
{
    QString text = locationCaption;
    if (text.size() > MaxCaption) {
        const qsizetype slash = text.lastIndexOf(u'\\');
        const QString tail = slash >= 0 ? text.mid(slash) : QString();
        // Three characters are set aside for the dots. A caption of 150 with a tail of 20 keeps 77
        // in front: 77 + 3 + 20 = 100. A tail over 90 leaves too little, and the text is cut to
        // its first 48 and last 49 characters instead. The "&X " prefix comes on top of the 100.
        const qsizetype front = MaxCaption - 3 - tail.size();
        if (slash >= 0 && front > 6)
            text = text.left(front) + QStringLiteral("...") + tail;
        else
            text = text.left((MaxCaption - 3) / 2) + QStringLiteral("...") +
                   text.right(MaxCaption - 3 - (MaxCaption - 3) / 2);
    }
    text.replace(QChar(0x00FF), u' ');
    return QStringLiteral("&X ") + text;
}

QString AcceleratedCaption(const QString &caption, int n)
{
    if (!caption.startsWith(QStringLiteral("&X")) || n < 0 || n >= Accelerators.size())
        return caption;
    // "&X Name" with n = 9 becomes "&A Name".
    return u'&' + Accelerators.mid(n, 1) + caption.mid(2);
}

QStringList SavedEntries(const QList<HistoryEntry> &entries)
{
    QStringList saved;
    for (const HistoryEntry &entry : entries)
        saved << entry.caption << entry.id;
    return saved;
}

QList<HistoryEntry> RestoredEntries(const QStringList &saved)
{
    QList<HistoryEntry> entries;
    // Reads whole pairs: of five strings, the last is ignored. A pair without an id is dropped, as
    // it leads nowhere.
    for (qsizetype i = 0; i + 1 < saved.size(); i += 2) {
        if (!saved[i + 1].isEmpty())
            entries.append({saved[i], saved[i + 1], true});
    }
    return entries;
}

// ---- Back and Forward ------------------------------------------------------------------------------

void NavigationHistory::recordJump(const QString &current, const QString &jump, const CaptionFunction &caption)
{
    // After going back, the newest entry is already the section shown and is not added twice: with
    // back [B, A], a link from B to D gives [D, B, A]. Had the user moved on to C by other means,
    // the result would be [D, C, B, A].
    if (!current.isEmpty() && (m_back.isEmpty() || m_back.front().id != current))
        m_back.prepend({HistoryCaption(caption(current)), current, true});
    m_back.prepend({HistoryCaption(caption(jump)), jump, true});
    m_forward.clear();
    cutToLimit();
}

void NavigationHistory::cutToLimit()
{
    if (m_back.size() > BackLimit)
        m_back.resize(BackLimit);
}

QList<int> NavigationHistory::visibleBack(const QString &shown) const
{
    QList<int> visible;
    for (int i = 0; i < m_back.size() && visible.size() < ShownEntries; ++i) {
        // Hidden only while it is on screen. Once the user has moved elsewhere it is offered
        // again, so Back first returns to where the last jump led. The skipped entry does not
        // count toward the 15.
        if (i == 0 && m_back[0].enabled && m_back[0].id == shown)
            continue;
        visible.append(i);
    }
    return visible;
}

QList<int> NavigationHistory::visibleForward() const
{
    QList<int> visible;
    for (int i = 0; i < m_forward.size() && i < ShownEntries; ++i)
        visible.append(i);
    return visible;
}

int NavigationHistory::defaultBack(const QString &shown) const
{
    // Looks no further than the drop-down does: an enabled entry beyond the visible ones is not
    // found, and the button stays disabled.
    for (int i : visibleBack(shown)) {
        if (m_back[i].enabled)
            return i;
    }
    return -1;
}

int NavigationHistory::defaultForward() const
{
    for (int i : visibleForward()) {
        if (m_forward[i].enabled)
            return i;
    }
    return -1;
}

QString NavigationHistory::goBack(int index)
{
    if (index < 0 || index >= m_back.size())
        return {};
    // The entries passed over go to the forward list, the one nearest the chosen first.
    for (int i = 0; i < index; ++i)
        m_forward.prepend(m_back.takeFirst());
    return m_back.front().id;
}

QString NavigationHistory::goForward(int index)
{
    if (index < 0 || index >= m_forward.size())
        return {};
    // The chosen entry moves too, hence <=. From forward [C, D] and back [B], index 1 gives back
    // [D, C, B].
    for (int i = 0; i <= index; ++i)
        m_back.prepend(m_forward.takeFirst());
    // Cuts at the old end, so the entry just taken stays in front.
    cutToLimit();
    return m_back.front().id;
}

void NavigationHistory::updateAvailability(const std::function<bool(const QString &sectionId)> &hasSection)
{
    for (QList<HistoryEntry> *list : {&m_back, &m_forward}) {
        for (HistoryEntry &entry : *list)
            entry.enabled = hasSection(entry.id);
    }
}

void NavigationHistory::restore(const QList<HistoryEntry> &back, const QList<HistoryEntry> &forward)
{
    m_back = back;
    m_forward = forward;
    cutToLimit();
}

void NavigationHistory::clear()
{
    m_back.clear();
    m_forward.clear();
}

// ---- Instant Organize --------------------------------------------------------------------------------

void InstantOrganizeHistory::putFirst(const QString &caption, const QString &id)
{
    // The old entry goes before the new one is added, which keeps one per id and lets a repeated
    // id move to the front with its latest caption.
    m_entries.removeIf([&](const HistoryEntry &entry) { return entry.id.compare(id, Qt::CaseInsensitive) == 0; });
    m_entries.prepend({caption, id, true});
    if (m_entries.size() > Limit)
        m_entries.resize(Limit);
}

void InstantOrganizeHistory::refresh(const std::function<QString(const QString &id)> &caption,
                                     const std::function<bool(const QString &id)> &available)
{
    m_entries.removeIf([&](const HistoryEntry &entry) {
        const QString now = caption(entry.id);
        return now == u"?" || now == u"? and ?" || now.startsWith(QStringLiteral("?, ?"));
    });
    // Asked after the removal, so only for entries that stay; unavailable ones are disabled, not
    // dropped.
    for (HistoryEntry &entry : m_entries)
        entry.enabled = available(entry.id);
    if (m_entries.size() > Limit)
        m_entries.resize(Limit);
}

void InstantOrganizeHistory::restore(const QList<HistoryEntry> &entries)
{
    m_entries = entries;
    if (m_entries.size() > Limit)
        m_entries.resize(Limit);
}

} // namespace telvor::gui
