#pragma once

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace telvor::gui {

// A command of a window: named (tests and menus find it by name), with its hint, and a shortcut
// that acts only while the window is the active one.
inline QAction *makeCommandAction(QWidget *owner, const char *name, const char *text, const char *tip,
                                  const QKeySequence &key = {})
{
    auto *act = new QAction(QString::fromLatin1(text), owner);
    act->setObjectName(QString::fromLatin1(name));
    act->setStatusTip(QString::fromLatin1(tip));
    act->setToolTip(QString::fromLatin1(tip));
    act->setShortcut(key);
    act->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(act);
    return act;
}

} // namespace telvor::gui
