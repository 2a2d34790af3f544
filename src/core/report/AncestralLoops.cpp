#include "AncestralLoops.h"

#include "model/DateFormatting.h"
#include "model/Model.h"
#include "texts/ReportSettings.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

// How many people the search starts from between two checks for a stop.
constexpr int PeoplePerCheck = 256;

// One person on the search path: where the walk over its parents' families and their spouses stands.
struct Climb {
    Indi *person;
    TIndiFam *nextParents;
    TIndiFam *nextParent;
};

// The note on a child written after its parent in a loop's listing.
QString plausibilityNote(const Indi &parent, const Indi &child, const TextSource &texts)
{
    if (&parent == &child)
        return QStringLiteral("  ***Same person*** ");
    const QString parentBirth = dateYearText(parent.Birthdate, texts);
    if (parentBirth.isEmpty())
        return QString();
    // A year that is not known says nothing about the order.
    const QString childBirth = dateYearText(child.Birthdate, texts);
    if (!childBirth.isEmpty() && childBirth.compare(parentBirth) <= 0)
        return QStringLiteral("  ***Born before parent*** ");
    const QString childDeath = dateYearText(child.Deathdate, texts);
    if (!childDeath.isEmpty() && childDeath.compare(parentBirth) <= 0)
        return QStringLiteral("  ***Died before parent born*** ");
    return QString();
}

} // namespace

// The climb keeps its path on a stack of its own, so that a line of a hundred thousand generations
// is searched like one of three; a person is climbed from only while not yet visited, so the search
// is linear in people and parent links.
bool AncestralLoops::FindAncestralLoops(Model &model, const std::function<bool()> &keepGoing)
{
    m_entries.clear();
    m_starts.clear();
    m_differentPeople = 0;

    std::vector<Climb> path;
    auto enter = [&](Indi *person) {
        person->FirstAncestralLoop = LoopState::OnPath;
        path.push_back({person, person->FamC, nullptr});
    };
    bool stopped = false;
    int started = 0;
    model.PersonTree.ForEach([&](const QString &, Indi *root) {
        // Everyone counts, visited or not: skipping the visited is work too on a large file.
        if (stopped || (++started % PeoplePerCheck == 0 && keepGoing && !keepGoing())) {
            stopped = true;
            return;
        }
        if (root->FirstAncestralLoop != LoopState::NotVisited)
            return;
        enter(root);
        while (!path.empty()) {
            Climb &top = path.back();
            if (!top.nextParent) {
                if (!top.nextParents) {
                    top.person->FirstAncestralLoop = LoopState::Finished;
                    path.pop_back();
                    continue;
                }
                top.nextParent = top.nextParents->LinkToFam->Spou;
                top.nextParents = top.nextParents->NextFamLink;
                continue;
            }
            Indi *parent = top.nextParent->LinkToIndi;
            top.nextParent = top.nextParent->NextIndiLink;
            if (parent->FirstAncestralLoop == LoopState::OnPath) {
                // The parent is also a descendant: the path from him up to here, and him again.
                qsizetype at = qsizetype(path.size()) - 1;
                while (path[at].person != parent)
                    --at;
                m_starts.push_back(qsizetype(m_entries.size()));
                for (qsizetype i = at; i < qsizetype(path.size()); ++i)
                    m_entries.push_back(path[i].person);
                m_entries.push_back(parent);
            } else if (parent->FirstAncestralLoop == LoopState::NotVisited) {
                enter(parent);
            }
        }
    });

    qsizetype nextStart = 0;
    for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
        if (nextStart < qsizetype(m_starts.size()) && m_starts[nextStart] == i) {
            ++nextStart;
            continue;
        }
        if (m_entries[i]->FirstAncestralLoop != LoopState::InLoop) {
            m_entries[i]->FirstAncestralLoop = LoopState::InLoop;
            ++m_differentPeople;
        }
    }
    return !stopped;
}

std::vector<Indi *> AncestralLoops::LoopPeople(int n) const
{
    if (n < 1 || n > loopCount())
        return {};
    const qsizetype index = qsizetype(m_starts.size()) - n;
    const qsizetype begin = m_starts[index];
    const qsizetype end = index + 1 < qsizetype(m_starts.size()) ? m_starts[index + 1] : qsizetype(m_entries.size());
    return std::vector<Indi *>(m_entries.rbegin() + (qsizetype(m_entries.size()) - end),
                               m_entries.rbegin() + (qsizetype(m_entries.size()) - begin));
}

LoopSummaryText LoopSummary(const AncestralLoops &loops, const TextSource &texts)
{
    LoopSummaryText summary;
    summary.lines << QStringLiteral("Number of ancestral loops: ") + QString::number(loops.loopCount())
                  << QStringLiteral("Number of people in these loops: ") + QString::number(loops.peopleInLoops())
                  << QStringLiteral("Number of different people in these loops: ") +
                         QString::number(loops.differentPeople());
    const QString remarkKey = QStringLiteral("~PANCLOOP");
    const ReportSettings settings = deriveReportSettings(texts);
    if (settings.showDataProblems && texts.isCustomTextPrinted(remarkKey))
        summary.problemRemark = settings.dataProblemMarker + texts.customText(remarkKey) + u'.';
    return summary;
}

LoopListingText LoopListing(const AncestralLoops &loops, int n, const TextSource &texts)
{
    LoopListingText listing;
    listing.heading = texts.customText(QStringLiteral("~HLOOP")) + u' ' + QString::number(n) + u':';
    const std::vector<Indi *> people = loops.LoopPeople(n);
    const qsizetype last = qsizetype(people.size()) - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        LoopListingLine line;
        line.number = QString::number(i < last ? i + 1 : 1) + QStringLiteral(". ");
        line.person = people[i];
        if (i > 0)
            line.note = plausibilityNote(*people[i - 1], *people[i], texts);
        if (i == 0)
            line.connector = QStringLiteral(" is a parent of");
        else if (i < last)
            line.connector = QStringLiteral(" who is a parent of");
        listing.lines.push_back(line);
    }
    return listing;
}

} // namespace telvor
