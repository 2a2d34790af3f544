#pragma once

#include "QStringPrinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>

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
// Whether a missing corpus is a failure: under CI it must be there, so a test cannot pass by skipping.
bool corpusRequired();

} // namespace telvor::test

// Leaves the test when the corpus is not beside the checkout: skipped on a developer's machine, failed under CI.
#define TELVOR_REQUIRE_CORPUS()                                                                              \
    do {                                                                                                    \
        if (telvor::test::corpusDir().isEmpty()) {                                                          \
            if (telvor::test::corpusRequired())                                                             \
                FAIL() << "the shared corpus is not beside this checkout (required under CI)";              \
            GTEST_SKIP() << "the shared corpus is not beside this checkout";                                \
        }                                                                                                   \
    } while (false)

namespace telvor::test {
QString sourceDir();
// A list of texts written as UTF-8 literals, for expected values.
QStringList stringList(std::initializer_list<const char *> texts);

} // namespace telvor::test
