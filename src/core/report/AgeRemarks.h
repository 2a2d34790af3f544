#pragma once

#include "model/DateSpan.h"
#include "model/Names.h"
#include "texts/ReportSettings.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace telvor {

class FactWriter;
class TextSource;
struct Fam;
struct Indi;

// The remarks a person entry writes after dates: how long after a birth, death, marriage or divorce
// an event happened, the plausibility checks of that span, and what held for a person or a couple at
// a date (age, the marriage in force and the spouse). Written through the entry's fact writer, so
// they take its style offset.
class AgeRemarks {
public:
    // Every value of a marriage in force; the spouse may be null for a family without another spouse.
    struct Marriage {
        Fam *family = nullptr;
        Indi *spouse = nullptr;
    };
    // Options of WritePersonRemark.
    enum Option : int { Name = 1, Age = 2, MarriageInForce = 4, SpouseGiven = 8, SpouseFull = 16, SpouseAge = 32 };

    AgeRemarks(const TextSource &texts, FactWriter &facts, const ReportSettings &settings, QString todayKey);

    // Writes prefix + the span between the dates and, with checks, the problem remarks. False, writing
    // nothing, when either date is unusable or the span cannot be known.
    bool CheckEvent(QStringView prefix, QStringView eventDate, QStringView referenceDate, bool withChecks,
                    SpanKind kind);
    // A data-problem remark: the marker, the key's text and "." when both print flags are on.
    void WriteProblem(const QString &key);

    void WritePersonRemark(const Indi &person, QStringView date, int options);
    void WriteMarriageRemark(const Indi *spouse, const Fam &family, QStringView date, const QString &tag);
    void WriteEventRemark(const Indi &person, QStringView date, const QString &tag, const Indi *other);

    // The family whose marriage held at the date: the last family married before it, unless a family
    // without a usable marriage date follows; the walk stops at a family not yet divorced by then and
    // at the first family married at or after the date, which `takeLaterMarriage` takes (engagements
    // and marriage contracts point at the marriage to come).
    static Marriage FindMarriageInForce(const Indi &person, QStringView date, bool takeLaterMarriage = false);

    const QString &todayKey() const { return m_todayKey; }

private:
    // The problems CheckEvent can report, with their remark texts read once.
    enum Problem { Future, BeforeBirth, OldAge, BeforeDeath, LongAfterDeath, BeforeMarriage, Married, ProblemCount };
    void writeProblem(Problem problem);

    // How a remark names a person: the full name as a link to the person's entry followed by " " and
    // the entry's reference, or " " and the full name where the report does not place the person.
    struct NamedPerson {
        const Indi *person = nullptr;
        bool linked = false;
        QString link;   // the full name, when linked
        QString target; // "I" + key, when linked
        QString text;   // the text after the link, or the whole text
    };
    // Kept for this writer by the person's address, a later person taking an earlier one's place: the
    // same relatives are named entry after entry.
    const NamedPerson &namedPerson(const Indi &person);

    const TextSource &m_texts;
    FactWriter &m_facts;
    const ReportSettings &m_settings;
    QString m_todayKey;
    DateDifference m_difference;
    PersonNames m_names;
    SpanWords m_spanWords;
    QString m_problems[ProblemCount]; // marker, text and "."; empty when not printed
    QString m_to;                     // ~WTO
    QString m_from;                   // ~WFROM
    QString m_and;                    // ~WAND
    QString m_married;                // ~TMARR
    QString m_line;                   // the text CheckEvent builds, kept for its capacity
    QString m_text;                   // a name or number the person remark builds, kept likewise
    std::vector<NamedPerson> m_named;
    // The wording of the spans met last, by a hash of the span: ages and marriage lengths repeat.
    struct WordedSpan {
        bool filled = false;
        SpanKind kind = SpanKind::B;
        int least = 0;
        int most = 0;
        QString text;
    };
    const QString &spanText(int least, int most, SpanKind kind);
    std::vector<WordedSpan> m_spans;
    bool m_futureWritten = false;
};

// Whether stored date value a lies before b: both usable and a's date key the smaller.
bool IsDateBefore(QStringView a, QStringView b);

} // namespace telvor
