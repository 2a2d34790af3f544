#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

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
