#pragma once

#include <QString>

#include <functional>

namespace telvor {

class Model;
class TextSource;
struct Citation;
struct Structure0;

// What the analysis needs besides the model and the texts. Each may be left empty.
struct ReferenceAnalysisSettings {
    // The Families list's last row (Everyone Else) is checked: records nobody refers to are listed
    // and numbered too.
    bool allRecords = false;
    // Whether the input of this number is checked; every input when not given.
    std::function<bool(int inputNumber)> isInputChecked;
    // Called once every 1024 records or citations of each step.
    std::function<void()> progress;
    // False once the run is to stop: the analysis ends where it is.
    std::function<bool()> keepGoing;
    // Adds a record type to the tag table when the table lacks it (a custom type, or the placeholder
    // types), so that the Organize window lists it and it can be switched off like any tag.
    std::function<void(const QString &type)> registerTag;
};

// What one run of the analysis found, for the driver's status and the benchmarks.
struct ReferenceAnalysisCounts {
    qint64 references = 0;       // references numbered
    qint64 hiddenReferences = 0; // of those, made by a tag that is not printed
    qint64 placesCreated = 0;
    qint64 undefinedCreated = 0;
    qint64 recordsListed = 0;
    bool stopped = false;
};

// Ties the model's citations to the records they cite and prepares the record sections of the
// current report (its sections must be chosen already):
//  1. every citation gets the type and record it cites; places and missing records cited by a
//     pointer get placeholder records (type "PLAC", "UNDEF"), a key without an id names a header;
//  2. references are numbered in the order the report shows them (each person's on his first line,
//     each family's on the line that shows it, a record's own references right after its first
//     reference, then what each input's header refers to, since headers are always shown), counting
//     how often each citation and record is referred to; references made by a tag that is not printed
//     count apart as hidden;
//  3. each record type gets the ordered list of its records that the report lists (headers,
//     submitters and submissions always);
//  4. listed records and their detailed citations get their display ids (S3, S3-1, F2, …);
//  5. every citation's chain of references is put in the order its reference list shows.
// Every field it sets is set afresh, so it runs again for every report.
ReferenceAnalysisCounts AnalyseReferences(Model &model, const TextSource &texts,
                                          const ReferenceAnalysisSettings &settings = {});

// The record type of a structure key ("SOUR" of "SOUR!2@S3@"), and the part a citation key starts with.
QString RecordTypeOf(const QString &structureKey);
QString RecordKeyPart(const QString &structureKey);
// A citation key carries detail lines after its first line.
bool HasCitationDetails(const QString &citationKey);
// The first line of a citation key (the key without its detail lines).
QString CitationFirstLine(const QString &citationKey);
// The key up to and including its second "@" (2@I15@ of 2@I15@SOUR…): the cited record's key part;
// the whole key when it has fewer.
QString UpToSecondAt(const QString &key);
// The display id prefix of a record type: N, O, R, S for NOTE, OBJE, REPO, SOUR; an underscore
// type without its "_"; any other type itself.
QString DisplayIdPrefix(const QString &type);

} // namespace telvor
