#pragma once

#include <QList>
#include <QString>

#include <vector>

// The report's bookkeeping records, rebuilt for every report and owned by the Model's report
// store (freed by Model::ClearReportState). They refer to the model's records, never own them.
namespace telvor {

struct Indi;
struct Fam;
struct ReportIndiRec;

// One section of the report, in the report's singly linked section list.
struct ReportSectionRec {
    QString SectionType;
    QString SectionID;
    QString Title;
    int NumRelDes = 0;
    int NumOther = 0;
    int FamNum = 0;
    QString FamID;
    int Level = 0;
    Indi *IndiLoc = nullptr;
    Fam *FamLoc = nullptr;
    int FirstDesNum = 0; // number of the first descendant line
    ReportIndiRec *FirstReportLineLoc = nullptr;
    ReportSectionRec *NextReportSection = nullptr;
    // Reserved: nothing computes or reads these.
    int NumAncestors = 0;
    int NumAncestorSpots = 0;
    double AveAncestorGens = 0;
    int MaxAncestorGens = 0;
};

// One line of a report section: one appearance of a person (none for a placeholder line).
struct ReportIndiRec {
    Indi *Loc = nullptr;
    Indi *SpouseLoc = nullptr;
    int Depth = 0;
    int SpouseNum = 0; // the line's role; 0, -2 and -3 take the next descendant number
    int ChildNum = 0;
    int DesNum = 0;
    bool PrimaryRef = false; // the person's first appearance in the report
    Fam *FamInfoLoc = nullptr;
    ReportSectionRec *ReportSection = nullptr;
    ReportIndiRec *NextLineLoc = nullptr;
    ReportIndiRec *NextReportIndi = nullptr; // reserved; a person's lines are listed in Indi::NextReportIndi
    QString JumpID;
};

// One name-index reference: which name of which person, on which report line.
struct IndiReportIndi {
    Indi *IndiLoc = nullptr;
    int NameNum = 0;
    int ShownName = -1; // the name shown, as its number in the entry's ShownNames; −1 before the sort
    ReportIndiRec *ReportIndiLoc = nullptr;
};

// One entry of the name index (one surname spelling).
struct NameIndexDataRec {
    QString NameIndexed;
    bool IsSorted = false;
    QList<IndiReportIndi> XRefList;
    // The full names the references show, each once: the sort makes them, the index writes them
    // while the names' texts and settings are still those of ShownNamesKey (PersonNames::SettingsKey).
    std::vector<QString> ShownNames;
    QString ShownNamesKey;
};

} // namespace telvor
