#pragma once

#include "SectionLabels.h"

#include <QString>

#include <functional>
#include <memory>

namespace telvor {

class AncestralLoops;
class Model;
class ReportOutline;
class PersonEntryWriter;
class ReportOutput;
class TextSource;
struct Citation;
struct EventRef;
struct Indi;
struct ReportIndiRec;
struct ReportSectionRec;

// What the report's writers need to know beyond the model, the texts and the outline: facts about
// this run and this program that the header and the trailer show.
struct ReportFacts {
    QString todayDisplayText; // the header's date
    QString todayDateKey;     // today as a stored date, for ages of the living and the future check
    QString userName;         // the header's "Prepared by" name; may be empty
    // The section id prefix for a family number and id (the numbering settings); FamID + "-" when not set.
    std::function<QString(int famNum, const QString &famId)> sectionId;
    // The trailer's processing time and memory in use; 0 when not set.
    std::function<double()> processingSeconds;
    std::function<qint64()> memoryKilobytes;
    // A memory or swap gauge has passed its critical value during the session.
    bool memoryRedlined = false;
};

// Writes sections of the report through the output operations, into whichever target is active.
// WriteSection dispatches on the section id; each writer begins with BeginLocation of its id, so that
// everything it writes belongs to its section.
//
// Ownership: the writer refers to everything it is given and owns nothing; the model, the outline and
// the loops must stay as they are while it writes (one report).
class ReportWriter {
public:
    ReportWriter(Model &model, const TextSource &texts, ReportOutput &output, const ReportOutline &outline,
                 const AncestralLoops &loops, ReportFacts facts);
    ~ReportWriter();

    void WriteSection(const QString &sectionId);
    void WriteReportHeader();
    void WriteContents();
    void WriteHeadingSection(const QString &sectionId);
    void WriteFamilyHeading(const QString &sectionId);
    // "L" writes the summary, "L+" + n loop n.
    void WriteLoopsSection(const QString &sectionId);
    void WriteTrailer();

    void WritePersonEntry(const QString &sectionId);
    // One surname of the name index; one record or detailed citation with what refers to it.
    void WriteNameIndexSection(const QString &sectionId);
    void WriteRecordSection(const QString &sectionId);
    // The list of what refers to a citation, linked back with the referrers' numbers (sorted once per
    // report), at an indent (indent level + extra indent) and style offset; the referrers' remarks take
    // the entries' fact writer's offset, which is the same.
    void WriteReferenceList(Citation &citation, int indent, int styleOffset);

    const SectionLabels &labels() const { return m_labels; }
    // The section id prefix of a family number and id.
    QString BuildSectionID(int famNum, const QString &famId) const;

    // "Telvor 64-bit version 0.1.0, 5 Mar 2024, web: " — the program's part of the trailer's first line.
    static QString ProgramDescription();

private:
    void writeCentred(const QString &text, int style);
    void writeLink(const QString &text, const QString &target, int style, int paragraph = -1);
    // The first line of the person in the given section number, or nullptr.
    const ReportIndiRec *lineInSection(const Indi &person, const QString &sectionNumber) const;
    void writeContentsEntries();
    void writeContentsLinks();
    void writeLoopListing(int n);
    // The person entries' writer, which also writes the facts of the record sections; made when first needed.
    PersonEntryWriter &personEntries();
    // Record sections (RecordSections.cpp).
    void writeRecordEntry(const QString &sectionId, const QString &type);
    void writeCitationSection(const QString &type, const QString &citationKey);
    void writeRecordLines(QStringView lines, int levelsUp, const QString &title);

    Model &m_model;
    const TextSource &m_texts;
    ReportOutput &m_output;
    const ReportOutline &m_outline;
    const AncestralLoops &m_loops;
    ReportFacts m_facts;
    SectionLabels m_labels;
    std::unique_ptr<PersonEntryWriter> m_personEntries; // made at the first entry
};

} // namespace telvor
