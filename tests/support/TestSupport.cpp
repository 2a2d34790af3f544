/*
 * Helpers for tests that work with files: a scratch folder to write or copy into, whole-file
 * reading, and the corpus and source folders fixed by macros at build time.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace telvor::test {

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + QStringLiteral("/telvor-test-XXXXXX")) {}

QString ScratchDir::write(const QString &name, const QByteArray &bytes) const
{
    const QString file = m_dir.filePath(name);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return file;
}

QString ScratchDir::copyIn(const QString &source) const
{
    const QString target = m_dir.filePath(QFileInfo(source).fileName());
    // QFile::copy refuses to overwrite, so an earlier copy of the same name has to go first.
    QFile::remove(target);
    QFile::copy(source, target);
    // The copy takes over the source's permissions; without this, a read-only source would give a
    // copy the test cannot change.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString corpusDir()
{
    const QString dir = QStringLiteral(TELVOR_CORPUS_DIR);
    return QFileInfo(dir).isDir() ? QDir(dir).canonicalPath() : QString();
}

bool corpusRequired() { return qgetenv("CI") == "true"; }

QString sourceDir() { return QStringLiteral(TELVOR_SOURCE_DIR); }

QStringList stringList(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

} // namespace telvor::test
