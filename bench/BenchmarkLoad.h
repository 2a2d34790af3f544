#pragma once

#include "GedcomGenerator.h"

#include "model/Model.h"
#include "reading/InputReader.h"
#include "reading/ReaderTextTable.h"
#include "texts/CustomTextTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace telvor::bench {

// Reads the benchmark's input file as input 1 into a model, through a link named `name` in `dir`, so
// that the log is written there and not beside the shared file. The table is rebuilt first. Returns
// the reason when it cannot be read, else an empty text.
inline const char *LoadBenchmarkFile(const QTemporaryDir &dir, const QString &name, CustomTextTable &table,
                                     Model &model)
{
    const QString path = dir.filePath(name);
    if (!QFile::link(QFileInfo(benchmarkInputFile()).absoluteFilePath(), path))
        return "cannot link the benchmark file";
    table.rebuild();
    ReaderTextTable readerTable(table);
    model.InitModel();
    InputReader reader(readerTable);
    reader.setModel(&model);
    InputSettings settings;
    settings.inputNumber = 1;
    if (!reader.read(path, settings).opened)
        return "cannot read the benchmark file";
    return "";
}

} // namespace telvor::bench
