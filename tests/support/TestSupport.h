#pragma once

#include "QStringPrinter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace telvor::test {

// A folder for one test, removed when the test ends.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    // Writes bytes to a file in the folder and returns its full path.
    QString write(const QString &name, const QByteArray &bytes) const;
    // Copies a file into the folder and returns the copy's full path.
    QString copyIn(const QString &source) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString &path);

// The shared corpus of real files, or an empty string when it is not beside the checkout.
QString corpusDir();
QString sourceDir();

} // namespace telvor::test
