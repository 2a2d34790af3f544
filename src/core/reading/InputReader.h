#pragma once

#include "FileIdentification.h"
#include "LineReader.h"
#include "LogWriter.h"
#include "PostReadChecks.h"
#include "ReaderTextTable.h"

#include <QString>

#include <functional>
#include <memory>

namespace telvor {

// The settings of one GEDCOM list row that reading its input uses.
struct InputSettings {
    int inputNumber = 1;      // the row number; keys of the input's records carry it
    QString concCell;         // "0", "1" or undecided
};

// What reading one input gave.
struct InputReadResult {
    bool opened = false;      // the file could be read
    bool hadRecord = false;   // at least one level-0 record: the input counts as read
    bool stopped = false;
    QString error;            // why the file could not be read
    QString logPath;
    bool logWritten = false;
    int errors = 0;
    int warnings = 0;
    qint64 lines = 0;
    QString concCell;         // the CONC decision to store back into the row
    QString firstPersonKey;   // the model key of the input's first person (when a model is built), an owned copy
};

class Model;
class RecordBuilder;

// Reads one GEDCOM input from its file: decodes it, runs the line reader over it and writes the
// input's log beside it.
class InputReader {
public:
    explicit InputReader(ReaderTextTable &tables, RecordSink *sink = nullptr);
    ~InputReader();

    // Builds the records of every input read from now on into model (one load: the model is not
    // cleared between inputs). namer names persons without a NAME line. Without a model only the
    // sink, if any, sees the lines.
    void setModel(Model *model, NamelessNamer namer = {});

    void setStopRequest(const StopRequest *stop) { m_stop = stop; }
    void setProgress(std::function<void(qint64)> progress) { m_progress = std::move(progress); }
    // Called every few hundred records of the checks after reading, which count no characters.
    void setPulse(std::function<void()> pulse) { m_pulse = std::move(pulse); }
    // The code page of inputs without a byte order mark.
    void setCodePage(const AnsiCodePage &codePage) { m_codePage = codePage; }

    InputReadResult read(const QString &path, const InputSettings &settings);

private:
    void writeLogHeader(LogWriter &log, const QString &path, const FileIdentification &identity);
    void addHeaderSummary(int inputNumber, const QString &path, const FileIdentification &identity,
                          const LineReaderResult &lines, const QHash<QString, qint64> &records, const LogWriter &log,
                          bool logWritten);

    ReaderTextTable &m_tables;
    RecordSink *m_sink;
    const StopRequest *m_stop = nullptr;
    std::function<void(qint64)> m_progress;
    std::function<void()> m_pulse;
    AnsiCodePage m_codePage = AnsiCodePage::standard();
    std::unique_ptr<RecordBuilder> m_builder;
    Model *m_model = nullptr;
};

} // namespace telvor
