#pragma once

#include "report/ReportSource.h"
#include "report/ReportOutput.h"
#include "report/ReportStyles.h"
#include "report/SectionList.h"
#include "shell/UserDialogs.h"
#include "shell/UserSettings.h"

#include <QDir>
#include <QList>
#include <QPixmap>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace telvor::test {

// Saves a picture of a window under the build folder for a person to look at.
inline QString saveScreenshot(QWidget &widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(TELVOR_SCREENSHOT_DIR));
    const QString path = QStringLiteral(TELVOR_SCREENSHOT_DIR) + u'/' + name + QStringLiteral(".png");
    widget.grab().save(path);
    return path;
}

// Empties the user's settings (kept in a folder of the test run), so that every window starts from
// the defaults; make it before the window.
struct FreshUserSettings {
    FreshUserSettings()
    {
        const std::shared_ptr<QSettings> settings = gui::UserSettings::open();
        settings->clear();
        settings->sync();
    }
};

// Answers the window's questions from a script and records every question asked.
class ScriptedDialogs final : public gui::UserDialogs {
public:
    QStringList asked;
    QList<gui::Answer> answers;     // taken in order; Yes when the script has run out
    QStringList filesToOpen;        // what the open dialogs return
    QString fileToSave;
    QStringList titles;             // the titles of messages that have their own

    gui::Answer question(const QString &text, bool withCancel) override
    {
        asked.append(text + (withCancel ? QStringLiteral(" [Yes/No/Cancel]") : QString()));
        return answers.isEmpty() ? gui::Answer::Yes : answers.takeFirst();
    }
    gui::Answer warning(const QString &text) override { return question(text, false); }
    void information(const QString &text, const QString &title) override
    {
        asked.append(QStringLiteral("info: ") + text);
        if (!title.isEmpty())
            titles.append(title);
    }
    QStringList openFiles(const QString &title, const QString &, const QString &) override
    {
        asked.append(QStringLiteral("dialog: ") + title);
        return filesToOpen;
    }
    QString openFile(const QString &title, const QString &, const QString &) override
    {
        asked.append(QStringLiteral("dialog: ") + title);
        return filesToOpen.value(0);
    }
    QString saveFile(const QString &title, const QString &, const QString &, const QString &) override
    {
        asked.append(QStringLiteral("dialog: ") + title);
        return fileToSave;
    }
    QStringList filesToWrite(const QString &title, const QString &, const QString &, const QString &) override
    {
        asked.append(QStringLiteral("dialog: ") + title);
        return filesToOpen;
    }
};

// A report of numbered sections "H", "S1" … "Sn", "B": each a heading and `lines` paragraphs
// (some sections longer), with a link to the next section and a name that is no link.
class NumberedReport final : public gui::ReportSource {
public:
    NumberedReport(ReportOutput &output, int middleSections, int lines = 6) : m_output(output), m_lines(lines)
    {
        m_sections.append(QStringLiteral("H"));
        for (int i = 1; i <= middleSections; ++i)
            m_sections.append(QStringLiteral("S") + QString::number(i));
        m_sections.append(QStringLiteral("B"));
    }
    // A section with this many paragraphs instead.
    void setLines(const QString &sectionId, int lines) { m_special.append({sectionId, lines}); }

    const SectionList &sections() const override { return m_sections; }
    void WriteSection(const QString &sectionId) override
    {
        m_output.BeginLocation(sectionId);
        m_output.AddText(QStringLiteral("Section ") + sectionId, TextStyle::Heading, ParagraphStyle::Centred);
        int lines = m_lines;
        for (const auto &[id, count] : m_special)
            if (id == sectionId)
                lines = count;
        for (int line = 1; line <= lines; ++line)
            m_output.AddText(sectionId + QStringLiteral(" line ") + QString::number(line), TextStyle::Normal,
                             ParagraphStyle::FirstLevel);
        const int position = m_sections.SectionIndexOf(sectionId);
        if (position + 1 < m_sections.size()) {
            m_output.AddText(QStringLiteral("Next: "), TextStyle::Normal, ParagraphStyle::FirstLevel);
            m_output.SetJumpTarget(m_sections.at(position + 1));
            m_output.AddText(QStringLiteral("to ") + m_sections.at(position + 1), TextStyle::Jump);
            m_output.SetJumpTarget(QString());
            m_output.AddText(QStringLiteral(" "), TextStyle::Normal);
            m_output.SetJumpTarget(m_sections.at(position + 1));
            m_output.AddText(QStringLiteral("name of ") + sectionId, TextStyle::NameJump);
            m_output.SetJumpTarget(QString());
        }
        m_output.AddSeparator();
        ++written;
    }
    int written = 0;

private:
    ReportOutput &m_output;
    SectionList m_sections;
    int m_lines;
    QList<QPair<QString, int>> m_special;
};

} // namespace telvor::test
