/*
 * Runs the find commands of the report window. The dialog, Next, Prev and the history menu lead to
 * find(), which records the text, looks through what is on screen and only then searches the
 * report's sections. Window events are processed during that long search, so m_searching keeps a
 * second one from starting, and m_stopRequested carries the user's stop into the running loop.
 * Painting is held off meanwhile and must be resumed before a message is shown.
 */
#include "FindCommands.h"

#include "CommandAction.h"
#include "FindDialog.h"
#include "finder/ParallelSectionSearch.h"
#include "report/ReportFormats.h"
#include "report/ReportTextEdit.h"
#include "report/ReportView.h"
#include "report/SectionList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>

namespace telvor::gui {

namespace {

constexpr int MaxFindHistory = 10;
const QString SearchCompleteTitle = QStringLiteral("Search complete");
constexpr int ProgressIntervalMs = 250;
// A report has hundreds of thousands of sections: window events are let through at most this
// often (in milliseconds), which keeps the window and Stop as responsive as every section would.
constexpr int EventIntervalMs = 20;

// The document's text as find sees it: one character per position, paragraphs separated.
QString documentText(const QTextDocument &document)
{
    // The raw text has one character per document position and the replacement is one for one, so
    // an index found in it can be used directly as a cursor position.
    QString text = document.toRawText();
    text.replace(QChar(QChar::ParagraphSeparator), QChar(FindBufferTarget::ParagraphMark));
    return text;
}

// Holds the painting of a widget off until resumed or destroyed.
class SuspendedUpdates {
public:
    // The earlier state is remembered so that a widget whose updates were already off is not
    // switched on by this object.
    explicit SuspendedUpdates(QWidget &widget) : m_widget(widget), m_wasEnabled(widget.updatesEnabled())
    {
        m_widget.setUpdatesEnabled(false);
    }
    // Covers the early returns of find(); resuming a second time does nothing, because updates are
    // then already enabled.
    ~SuspendedUpdates() { resume(); }
    SuspendedUpdates(const SuspendedUpdates &) = delete;
    SuspendedUpdates &operator=(const SuspendedUpdates &) = delete;
    void resume()
    {
        if (m_wasEnabled && !m_widget.updatesEnabled())
            m_widget.setUpdatesEnabled(true);
    }

private:
    QWidget &m_widget;
    bool m_wasEnabled;
};

} // namespace

void UpdateFindHistoryList(QStringList &history, const QString &text)
{
    if (text.isEmpty())
        return;
    // Entries differing only in case count as the same, and the newest spelling wins: "smith"
    // added to "Oak", "Smith" gives "smith", "Oak".
    history.removeIf([&](const QString &entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
    history.prepend(text);
    while (history.size() > MaxFindHistory)
        history.removeLast();
}

FindCommands::FindCommands(ReportView &view, QWidget *owner)
    : QObject(owner), m_view(view), m_dialog(new FindDialog(owner)),
      m_find(makeCommandAction(owner, "find", "&Find", "Find text in the report", QKeySequence(Qt::CTRL | Qt::Key_F))),
      m_findNext(makeCommandAction(owner, "findNext", "Find &Next", "Find the next occurrence", QKeySequence(Qt::Key_F3))),
      m_findPrev(makeCommandAction(owner, "findPrev", "Find &Prev", "Find the previous occurrence", QKeySequence(Qt::Key_F4))),
      m_historyMenu(new QMenu(QStringLiteral("Find &History"), owner))
{
    m_historyMenu->setObjectName(QStringLiteral("findHistoryMenu"));
    connect(m_find, &QAction::triggered, this, &FindCommands::FindActionExecute);
    connect(m_findNext, &QAction::triggered, this, [this] { findNext(true); });
    connect(m_findPrev, &QAction::triggered, this, [this] { findNext(false); });
    connect(m_dialog, &FindDialog::findRequested, this, &FindCommands::FindDialogFind);
    connect(m_dialog->textBox(), &QComboBox::editTextChanged, this, &FindCommands::updateStates);
    // Closing the dialog during a search acts as Stop. Only the flag is set here; the search ends
    // when keepGoing next returns false.
    connect(m_dialog, &FindDialog::closedWhileOpen, this, [this] {
        if (m_searching)
            m_stopRequested = true;
    });
    UpdateFindHistoryMenus();
    updateStates();
}

void FindCommands::updateStates()
{
    const bool hasReport = m_view.source() && !m_view.source()->sections().isEmpty();
    // Disabled during a search because the events processed there could otherwise trigger the
    // command again.
    m_find->setEnabled(hasReport && !m_searching);
    // Next and Prev need a string to look for.
    const bool hasText = !m_dialog->text().isEmpty();
    for (QAction *act : {m_findNext, m_findPrev})
        act->setEnabled(hasReport && !m_searching && hasText);
}

void FindCommands::setHistory(const QStringList &history)
{
    m_history = history.mid(0, MaxFindHistory);
    UpdateFindHistoryMenus();
}

void FindCommands::UpdateFindHistoryMenus()
{
    m_historyMenu->clear();
    for (const QString &text : m_history) {
        QAction *entry = m_historyMenu->addAction(text);
        connect(entry, &QAction::triggered, this, [this, text] {
            // The dialog takes over the text first, so that Next and Prev, which read it from
            // there, continue with the same string.
            m_dialog->setText(text);
            find(text, m_dialog->options());
        });
    }
    m_historyMenu->setEnabled(!m_history.isEmpty());
    m_dialog->setHistory(m_history);
}

void FindCommands::FindActionExecute()
{
    QString text = m_view.textEdit()->textCursor().selectedText();
    // Line breaks of the selection: paragraph separators and U+2028.
    const auto isBreak = [](QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n'; };
    // Only the first non-empty line of the selection is searched for: leading breaks are skipped
    // and the rest is cut at the next break, so a break, "Oak", a break and "Elm" give "Oak".
    qsizetype start = 0;
    while (start < text.size() && isBreak(text[start]))
        ++start;
    text = text.mid(start);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isBreak(text[i])) {
            text.truncate(i);
            break;
        }
    }
    // Without a usable selection the dialog keeps the text of the previous search.
    if (!text.isEmpty())
        m_dialog->setText(text);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    m_dialog->textBox()->setFocus();
}

void FindCommands::FindDialogFind() { find(m_dialog->text(), m_dialog->options()); }

void FindCommands::findNext(bool down)
{
    const QString text = m_dialog->text();
    if (text.isEmpty()) {
        FindActionExecute();
        return;
    }
    // A copy is changed, so Next and Prev leave the direction chosen in the dialog as it is.
    FindOptions options = m_dialog->options();
    options.down = down;
    find(text, options);
}

bool FindCommands::findOnScreen(const QString &text, const FindOptions &options)
{
    ReportTextEdit *edit = m_view.textEdit();
    const QTextCursor caret = edit->textCursor();
    const QString shown = documentText(*m_view.document());
    // Down starts after the selection and up starts one position before it, so the current match
    // is not found again. With 40 to 45 selected, the starts are 45 and 39.
    const qsizetype from = options.down ? caret.selectionEnd() : caret.selectionStart() - 1;
    // At the very start of the document from is -1, the value selectInSection() passes to search
    // up from the end, so it must not reach FindInText here.
    if (!options.down && from < 0)
        return false;
    const qsizetype at = FindInText(shown, text, options, from);
    if (at < 0)
        return false;
    QTextCursor match(m_view.document());
    match.setPosition(int(at));
    match.setPosition(int(at + text.size()), QTextCursor::KeepAnchor);
    edit->setTextCursor(match);
    edit->ensureCursorVisible();
    return true;
}

bool FindCommands::selectInSection(int position, const QString &text, const FindOptions &options)
{
    QTextDocument *document = m_view.document();
    int first = -1;
    int end = -1;
    // Collects the range of the section's blocks. A block's length counts its paragraph separator,
    // hence the - 1: a last block at 40 with length 12 gives end 51, just after its text.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (ReportFormats::sectionOf(block.blockFormat()) != position)
            continue;
        if (first < 0)
            first = block.position();
        end = block.position() + block.length() - 1;
    }
    if (first < 0)
        return false;
    // The text is cut at the section's end but not at its start, so indexes remain document
    // positions. Down starts at first and cannot run into the next section; up starts from the end
    // of the cut text.
    const QString shown = documentText(*document).left(end);
    const qsizetype at = FindInText(shown, text, options, options.down ? first : -1);
    // Covers both "not found" (-1) and an upward match that lies in an earlier section.
    if (at < first)
        return false;
    QTextCursor match(document);
    match.setPosition(int(at));
    match.setPosition(int(at + text.size()), QTextCursor::KeepAnchor);
    m_view.textEdit()->setTextCursor(match);
    m_view.textEdit()->ensureCursorVisible();
    return true;
}

bool FindCommands::find(const QString &text, const FindOptions &options)
{
    // The events processed during a search can lead back here, and a nested search would overwrite
    // the state of the running one.
    if (m_searching || text.isEmpty())
        return false;
    // Recorded before searching, so a text that is not found enters the history too.
    UpdateFindHistoryList(m_history, text);
    UpdateFindHistoryMenus();
    // The report is drawn once, where the search ends, not at every section it passes.
    SuspendedUpdates suspended(m_view);
    if (findOnScreen(text, options))
        return true;

    ReportSource *source = m_view.source();
    bool found = false;
    if (source && !source->sections().isEmpty() && m_view.firstShown() >= 0) {
        // Kept so that an interrupted search can put the user's selection back.
        const QTextCursor before = m_view.textEdit()->textCursor();
        m_searching = true;
        // Cleared at each start, or a stop left from the previous search would end this one at
        // once.
        m_stopRequested = false;
        updateStates();
        Q_EMIT searchingChanged(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SectionList &sections = source->sections();
        QElapsedTimer progress;
        progress.start();
        QElapsedTimer events;
        events.start();
        // Passed to the search as its progress callback; returning false asks it to stop. The two
        // timers limit status texts and event processing separately, so passing many sections
        // quickly costs little.
        const auto keepGoing = [&](int position) {
            if (progress.elapsed() >= ProgressIntervalMs) {
                progress.restart();
                if (m_status)
                    m_status(QStringLiteral("Searching:  ") +
                             (m_caption ? m_caption(sections.at(position)) : sections.at(position)));
            }
            if (events.elapsed() >= EventIntervalMs) {
                events.restart();
                // This is where closing the dialog gets through and sets m_stopRequested; without
                // it the window would not react until the search ended.
                QCoreApplication::processEvents(QEventLoop::AllEvents, EventIntervalMs);
            }
            if (m_sectionHook)
                m_sectionHook();
            return !m_stopRequested;
        };
        // The sections on screen have just been searched, so the search goes on from the edge of
        // the shown range that lies in its direction.
        const int start = options.down ? m_view.lastShown() : m_view.firstShown();
        SectionSearch::Result result;
        if (source->writesOnSeveralThreads()) {
            // The window thread only waits, keeping the window alive; the view's own output stays
            // the screen's.
            ParallelSectionSearch search(sections, [source] { return source->makeSearchWriters(); });
            result = search.run(text, options, start, keepGoing);
        } else {
            // Here the source writes the sections one after another on this thread, through the
            // view's own output.
            SectionSearch search(m_view.output(), sections, [source](const QString &id) { source->WriteSection(id); });
            result = search.run(text, options, start, keepGoing);
        }
        QApplication::restoreOverrideCursor();
        // Must precede updateStates(), which reads the flag to enable the commands again.
        m_searching = false;
        updateStates();
        Q_EMIT searchingChanged(false);
        if (m_status)
            m_status(QString());
        if (result.stopped) {
            // Painting has to be back before the message, or the report behind it would not be
            // redrawn while it is open.
            suspended.resume();
            if (m_inform)
                m_inform(QStringLiteral("Search interrupted"), SearchCompleteTitle);
            m_view.textEdit()->setTextCursor(before);
            return false;
        }
        if (result.position >= 0) {
            // The section must be in the document before selectInSection() can find its blocks
            // there.
            m_view.ShowSection(sections.at(result.position));
            // The hit still has to be located in the shown document; if that fails, found stays
            // false and the "not found" message follows.
            found = selectInSection(result.position, text, options);
            m_view.ExtendView();
            m_view.MoveRVScrollbar();
        }
    }
    suspended.resume();
    if (!found && m_inform)
        m_inform(QStringLiteral("Search string \"") + text + QStringLiteral("\" not found") +
                     (options.down ? QString() : QStringLiteral("\n\n(searching up)")),
                 SearchCompleteTitle);
    return found;
}

} // namespace telvor::gui
