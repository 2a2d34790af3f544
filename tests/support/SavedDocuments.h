#pragma once

// Real readers of saved documents for the export tests: tidy for HTML, LibreOffice for RTF and DOCX,
// libzip for the parts of a package. A test that needs a reader that is not installed skips on a
// developer's machine and fails under CI, where scripts/install-deps.sh has installed it.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <zip.h>

namespace telvor::test {

inline bool programInstalled(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }
inline bool programsRequired() { return qEnvironmentVariable("CI") == QLatin1StringView("true"); }

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 300000)
{
    ProgramRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The errors (not the warnings) an HTML5 parser reports for a file: tidy's "Error:" lines.
inline QStringList HtmlParseErrors(const QString &path)
{
    const ProgramRun run = runProgram(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), path});
    QStringList errors;
    if (!run.finished)
        return {QStringLiteral("tidy did not finish")};
    for (const QString &line : QString::fromUtf8(run.err).split(u'\n'))
        if (line.contains(QLatin1StringView("Error:")))
            errors.append(line);
    if (run.exitCode > 1 && errors.isEmpty())
        errors.append(QStringLiteral("tidy exited with ") + QString::number(run.exitCode));
    return errors;
}

// The text LibreOffice reads from a document (converted headless to UTF-8 plain text, one paragraph a
// line); null when the conversion failed. workDir holds the converter's profile and the text.
inline QString LibreOfficeText(const QString &path, const QString &workDir)
{
    const QString profile = QDir(workDir).filePath(QStringLiteral("office-profile"));
    const QString outDir = QDir(workDir).filePath(QStringLiteral("office-text"));
    const ProgramRun run = runProgram(
        QStringLiteral("soffice"),
        {QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--convert-to"),
         QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), outDir, path});
    QFile text(QDir(outDir).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".txt")));
    if (!run.finished || !text.open(QIODevice::ReadOnly))
        return QString();
    QString converted = QString::fromUtf8(text.readAll());
    if (converted.startsWith(QChar(0xFEFF)))
        converted.remove(0, 1);
    converted.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    return converted;
}

// One part of a zip package, or a null array when the package or the part cannot be read.
inline QByteArray ZipEntry(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return QByteArray();
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            bytes.resize(qsizetype(stat.size));
            // Read to the end: only there does the reader compare the entry's checksum.
            char beyond = 0;
            if (zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size) || zip_fread(file, &beyond, 1) != 0)
                bytes = QByteArray();
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return bytes;
}

// The names of a zip package's parts.
inline QStringList ZipEntryNames(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    zip_discard(archive);
    return names;
}

} // namespace telvor::test

// Leaves the test when a reader program is missing: skipped on a developer's machine, failed under CI.
#define TELVOR_REQUIRE_PROGRAM(name)                                                                         \
    do {                                                                                                    \
        if (!telvor::test::programInstalled(QStringLiteral(name))) {                                        \
            if (telvor::test::programsRequired())                                                           \
                FAIL() << name << " is not installed (scripts/install-deps.sh installs it; required under CI)"; \
            GTEST_SKIP() << name << " is not installed (scripts/install-deps.sh installs it)";              \
        }                                                                                                   \
    } while (false)
