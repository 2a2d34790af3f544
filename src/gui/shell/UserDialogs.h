#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace telvor::gui {

enum class Answer { Yes, No, Cancel };

// Every question, message and file dialog the main window puts to the user goes through here, so
// that the window's decisions can be driven without a person (tests answer from a script).
//
// File filters are given as the window's own pairs "Description (*.a,*.b)|*.a;*.b|…"; an
// implementation shows them as its dialogs understand them.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // Yes/No, or Yes/No/Cancel when `withCancel`.
    virtual Answer question(const QString &text, bool withCancel = false) = 0;
    // A Yes/No warning (the driver's "Cannot find" question).
    virtual Answer warning(const QString &text) = 0;
    // A message; the program's own title unless one is given.
    virtual void information(const QString &text, const QString &title = QString()) = 0;
    // Files that exist; empty when cancelled.
    virtual QStringList openFiles(const QString &title, const QString &filter, const QString &folder) = 0;
    virtual QString openFile(const QString &title, const QString &filter, const QString &folder) = 0;
    // A name to save under (the dialog asks before overwriting); empty when cancelled.
    virtual QString saveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                             const QString &suggested) = 0;
    // Files to write into, existing or new (the dialog asks before a new one is to be created);
    // empty when cancelled (as it is for those that never write files).
    virtual QStringList filesToWrite(const QString &title, const QString &filter, const QString &defaultSuffix,
                                     const QString &folder)
    {
        return {};
    }
};

// The platform's message boxes and file dialogs, over a parent window.
class StandardDialogs final : public UserDialogs {
public:
    explicit StandardDialogs(QWidget *parent) : m_parent(parent) {}

    Answer question(const QString &text, bool withCancel) override;
    Answer warning(const QString &text) override;
    void information(const QString &text, const QString &title) override;
    QStringList openFiles(const QString &title, const QString &filter, const QString &folder) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                     const QString &suggested) override;
    QStringList filesToWrite(const QString &title, const QString &filter, const QString &defaultSuffix,
                             const QString &folder) override;

    // "Telvor Files (*.tlv)|*.tlv|All Files (*.*)|*.*" → "Telvor Files (*.tlv);;All Files (*)".
    static QString toQtFilter(const QString &filter);

private:
    QWidget *m_parent;
};

} // namespace telvor::gui
