#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace telvor::gui {

// One entry of a history menu: what the user sees and the section it leads to. Entries whose
// section the current report does not have stay, disabled.
struct HistoryEntry {
    QString caption;
    QString id;
    bool enabled = true;

    bool operator==(const HistoryEntry &) const = default;
};

// A history menu's caption for a location: "&X " + the caption, shortened to 100 characters by
// putting "..." in its middle (keeping what follows the last backslash when that leaves more than
// six characters in front), every U+00FF as a blank. The "X" becomes the drop-down's accelerator.
QString HistoryCaption(const QString &locationCaption);
// The caption as the n-th entry (0-based) of a drop-down shows it: "1" … "9", "A" … "F" for "X".
QString AcceleratedCaption(const QString &caption, int n);
// The entries as a settings store keeps them: caption and id of each, in menu order; and back.
QStringList SavedEntries(const QList<HistoryEntry> &entries);
QList<HistoryEntry> RestoredEntries(const QStringList &saved);

// The Back and Forward histories, newest first. The newest back entry is the section shown after a
// jump; it is hidden from the drop-down while that section is the one shown, so Back leads to the
// one before. Following a link empties the forward list; going back moves the entries passed over
// to the forward list, and going forward moves them back.
class NavigationHistory {
public:
    static constexpr int BackLimit = 250;
    // Entries a drop-down shows at most.
    static constexpr int ShownEntries = 15;
    using CaptionFunction = std::function<QString(const QString &sectionId)>;

    const QList<HistoryEntry> &back() const { return m_back; }
    const QList<HistoryEntry> &forward() const { return m_forward; }

    // A jump from `current` to `jump`: an entry for current unless it is already the newest, then
    // one for jump; the forward list empties and the oldest back entries beyond the limit go.
    void recordJump(const QString &current, const QString &jump, const CaptionFunction &caption);

    // The back entries the drop-down shows while `shown` is on screen (indexes into back()).
    QList<int> visibleBack(const QString &shown) const;
    QList<int> visibleForward() const;
    // What the Back and Forward buttons take: the first visible enabled entry, or −1.
    int defaultBack(const QString &shown) const;
    int defaultForward() const;
    bool canGoBack(const QString &shown) const { return defaultBack(shown) >= 0; }
    bool canGoForward() const { return defaultForward() >= 0; }

    // Takes back entry `index`, which becomes the newest; returns its id (empty for a bad index).
    QString goBack(int index);
    // Takes forward entry `index`: it and the entries before it become the newest back entries.
    QString goForward(int index);

    // After a report is built: entries whose section the report has are enabled, the others not.
    void updateAvailability(const std::function<bool(const QString &sectionId)> &hasSection);

    void restore(const QList<HistoryEntry> &back, const QList<HistoryEntry> &forward);
    void clear();

private:
    void cutToLimit();

    QList<HistoryEntry> m_back;
    QList<HistoryEntry> m_forward;
};

// The instant organize history: at most ten entries, newest first, one per id (compared without
// case).
class InstantOrganizeHistory {
public:
    static constexpr int Limit = 10;

    const QList<HistoryEntry> &entries() const { return m_entries; }
    void putFirst(const QString &caption, const QString &id);
    // Recomputes each caption from its id; drops entries whose people are unknown (caption "?",
    // "? and ?" or beginning "?, ?"); `available` says whether an entry's input is checked.
    void refresh(const std::function<QString(const QString &id)> &caption,
                 const std::function<bool(const QString &id)> &available);
    void restore(const QList<HistoryEntry> &entries);

private:
    QList<HistoryEntry> m_entries;
};

} // namespace telvor::gui
