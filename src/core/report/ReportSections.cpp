#include "ReportSections.h"

#include "model/Model.h"
#include "texts/TextSource.h"

#include <algorithm>
#include <deque>

namespace telvor {

namespace {

constexpr QStringView NilLineWarning = u"Internal Error: ReportIndi.Loc is nil.";
const QString UnconnectedFamID = QStringLiteral("XXX");
// How many people a walk over everyone looks at between two checks for a stop. Each person may
// start a walk through the ancestors, and window events run only every few hundred checks.
constexpr int PeoplePerCheck = 16;

Indi *firstSpouse(const Fam *family)
{
    return family && family->Spou ? family->Spou->LinkToIndi : nullptr;
}

bool isSpouseOf(const Fam *family, const Indi *person)
{
    for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink)
        if (link->LinkToIndi == person)
            return true;
    return false;
}

// Whether the person belongs with the families of everyone else: he has parents, or an own family
// with a child or with two spouses.
bool hasFamily(const Indi &person)
{
    if (person.FamC)
        return true;
    for (const TIndiFam *link = person.FamS; link; link = link->NextFamLink) {
        const Fam *family = link->LinkToFam;
        if (family->Chil || (family->Spou && family->Spou->NextIndiLink))
            return true;
    }
    return false;
}

// One family whose children are being written: where the walk over its children stands, and for
// the current child, where the walk over the child's own families and over the other marriages of
// their spouses stands.
struct DescendantFrame {
    Fam *family = nullptr;
    int depth = 0;
    // Points to the caller's counter, to nextGeneration of the frame below, or to freshCounter of
    // this frame, depending on whose numbering the children continue.
    int *childCounter = nullptr;
    int freshCounter = 0; // the counter of a family that starts its own count
    TIndiFam *nextChild = nullptr;

    Indi *child = nullptr;
    int childNum = 0;
    TIndiFam *nextOwnFamily = nullptr;
    int familyCount = 0;
    int nextGeneration = 0; // the child numbers of the child's own families, counted on across them

    Fam *written = nullptr; // the child's family just written: its spouses' other marriages follow
    TIndiFam *nextSpouse = nullptr;
    Indi *spouse = nullptr;
    TIndiFam *nextOtherFamily = nullptr;
};

} // namespace

int InputNumberOfKey(QStringView key)
{
    int number = 0;
    qsizetype i = 0;
    for (; i < key.size() && key[i] >= u'0' && key[i] <= u'9'; ++i) {
        // Tested before the multiplication: at most 100000000 * 10 + 9 = 1000000009 is reached,
        // which fits an int. A longer number counts as no number at all.
        if (number > 100000000)
            return -1;
        number = number * 10 + (key[i].unicode() - u'0');
    }
    // The digits must be followed by @: "12@I5" gives 12, while "12", "@I5" and an empty key give
    // -1.
    return i > 0 && i < key.size() && key[i] == u'@' ? number : -1;
}

ReportSectionBuilder::ReportSectionBuilder(Model &model, const TextSource &texts, SectionBuildHooks hooks)
    : m_model(model), m_texts(texts), m_names(texts), m_hooks(std::move(hooks))
{
}

bool ReportSectionBuilder::keepGoing()
{
    // The hook is not asked again once it has said no, so every loop that checks later sees the
    // same stop.
    if (!m_stopped && m_hooks.keepGoing && !m_hooks.keepGoing())
        m_stopped = true;
    return !m_stopped;
}

bool ReportSectionBuilder::inputChecked(const Indi &person)
{
    return !m_inputChecked || m_inputChecked(InputNumberOfKey(person.IndiKey));
}

void ReportSectionBuilder::SetCurrentFamily(int famNum, const QString &famId)
{
    m_famNum = famNum;
    m_famId = famId;
    // Descendant numbers start again at 1 for each row, and the section ID prefix has to be built
    // anew from the new number and ID.
    m_desCounter = 0;
    m_sectionIdKnown = false;
}

ReportSectionRec *ReportSectionBuilder::sectionsAfter(ReportSectionRec *remembered) const
{
    // Null means that the list was empty when the position was remembered, so everything in it is
    // new.
    return remembered ? remembered->NextReportSection : m_model.FirstReportSection;
}

// ---- Sections and lines ---------------------------------------------------------------------------

QString ReportSectionBuilder::coupleNames(Indi *person, Fam *family) const
{
    QString names;
    int found = 0;
    // Takes at most two names and passes over empty ones: with an unnamed person, the first two
    // named spouses make up the title, and with one name no joining word is written.
    auto add = [&](const Indi *someone) {
        if (found == 2)
            return;
        const QString name = m_names.FullName(*someone);
        if (name.isEmpty())
            return;
        if (found == 1)
            names += u' ' + m_texts.customText(QStringLiteral("~WAND")) + u' ';
        names += name;
        ++found;
    };
    if (person)
        add(person);
    if (family)
        for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink)
            if (link->LinkToIndi != person)
                add(link->LinkToIndi);
    return names;
}

QString ReportSectionBuilder::sectionTitle(QStringView sectionType, Indi *person, Fam *family) const
{
    auto text = [&](const char16_t *key) { return m_texts.customText(QString::fromUtf16(key)); };
    auto withName = [&](const char16_t *key) {
        return text(key) + u' ' + (person ? m_names.FullName(*person) : QString());
    };
    if (sectionType == SectionType::RelativesOf)
        return withName(u"~TFAM");
    if (sectionType == SectionType::DescendantsOnly)
        return withName(u"~TDES");
    if (sectionType == SectionType::DescendantsOf)
        return text(u"~TDES") + u' ' + coupleNames(person, family);
    if (sectionType == SectionType::OthersRelated)
        return text(u"~TOTREL");
    if (sectionType == SectionType::NoOthersRelated)
        return text(u"~TNOREL");
    if (sectionType == SectionType::Everyone)
        return text(u"~TEVERY");
    if (sectionType == SectionType::EveryoneElse)
        return text(u"~TELSE");
    if (sectionType == SectionType::Unconnected)
        return text(u"~TUNCON");
    if (sectionType == SectionType::NoOneElse)
        return text(u"~TNOELSE");
    return sectionType.toString();
}

ReportSectionRec *ReportSectionBuilder::AddReportSection(int level, QStringView sectionType, Indi *person, Fam *family)
{
    ReportSectionRec *section = m_model.AppendReportSection();
    section->SectionType = sectionType.toString();
    section->Level = level;
    section->IndiLoc = person;
    section->FamLoc = family;
    section->FamNum = m_famNum;
    section->FamID = m_famId;
    section->Title = sectionTitle(sectionType, person, family);
    if (level == 2) {
        // The prefix is made for the first level 2 section after SetCurrentFamily and reused until
        // the next call, so the sections of one row share it.
        if (!m_sectionIdKnown) {
            m_sectionIdPrefix = m_sectionId ? m_sectionId(m_famNum, m_famId) : m_famId + u'-';
            m_sectionIdKnown = true;
        }
        section->SectionID = m_sectionIdPrefix;
    }
    return section;
}

ReportIndiRec *ReportSectionBuilder::AddReportLine(Indi *person, int depth, int role, int childNum)
{
    ReportSectionRec *section = m_section;
    // Lines of the other roles do not advance the count; they take the number of the descendant
    // line before them. In a fresh row, a head, his wife and a first child get the numbers 1, 1
    // and 2.
    if (role == LineRole::Descendant || role == LineRole::RepeatedDescendant || role == LineRole::SpouseRepeated) {
        ++m_desCounter;
        if (section && section->FirstDesNum == 0)
            section->FirstDesNum = m_desCounter;
    }
    ReportIndiRec *line = m_model.CreateReportLine();
    line->Loc = person;
    if (person) {
        line->PrimaryRef = person->ToDo;
        person->ToDo = false;
        m_model.AppendReportLineOf(person, line);
    }
    line->Depth = depth;
    line->SpouseNum = role;
    line->ChildNum = childNum;
    line->DesNum = m_desCounter;
    line->ReportSection = section;
    if (section) {
        // The chain continues only from a last line of the same section. The callers set
        // m_lastLine to null when they begin a section, so its first line is taken as the start.
        if (m_lastLine && m_lastLine->ReportSection == section)
            m_lastLine->NextLineLoc = line;
        else if (!section->FirstReportLineLoc)
            section->FirstReportLineLoc = line;
    }
    m_lastLine = line;
    m_maxDepth = std::max(m_maxDepth, depth);
    ++m_lineCount;
    return line;
}

void ReportSectionBuilder::AttachSpouse(Indi *spouse, Fam *family)
{
    // Applies to the line added last, so it has to be called straight after the AddReportLine it
    // belongs to. With several calls for one line the last spouse stays, and the family refers to
    // the last line it was attached to.
    if (!m_lastLine)
        return;
    m_lastLine->SpouseLoc = spouse;
    m_lastLine->FamInfoLoc = family;
    family->ReportIndiLoc = m_lastLine;
}

// ---- Choosing the sections ------------------------------------------------------------------------

void ReportSectionBuilder::collect(Fam *family)
{
    m_collected.push_back({family, m_order.sortKey(m_names.FamilySortText(*family))});
}

void ReportSectionBuilder::addCollectedSections()
{
    std::stable_sort(m_collected.begin(), m_collected.end(),
                     [](const CollectedFamily &a, const CollectedFamily &b) { return a.key.compare(b.key) < 0; });
    for (const CollectedFamily &collected : m_collected) {
        if (!keepGoing())
            break;
        AddReportSection(2, SectionType::DescendantsOf, firstSpouse(collected.family), collected.family);
    }
    m_collected.clear();
}

void ReportSectionBuilder::SelectForPerson(const QString &key, FamilyOrdering ordering)
{
    if (m_stopped)
        return;
    Indi *person = m_model.FindPerson(key);
    if (!person)
        return;
    // Remembered before the heading is added, so that filling starts with the sections of this
    // row.
    ReportSectionRec *remembered = m_model.LastReportSection;
    AddReportSection(1, ordering == FamilyOrdering::DescendantsOnly ? SectionType::DescendantsOnly : SectionType::RelativesOf,
                     person, nullptr);
    m_collected.clear();
    AncestorWalk(person, ordering);
    // In surname order the walk only collects families; their sections are made here, once all are
    // known and can be sorted.
    if (ordering == FamilyOrdering::SurnameOrder)
        addCollectedSections();
    FillSections(sectionsAfter(remembered));
}

// The walk up from a person (down from ancestors, surname order) goes depth first through the
// parents' families, each family only while its AncToDo is set, with a stack of its own: a line
// of a hundred thousand generations must not exhaust the call stack. A family is checked when the
// walk reaches it and cleared when its first spouse is walked, so every family is climbed through
// at most once and a loop of ancestry ends there.
void ReportSectionBuilder::AncestorWalk(Indi *person, FamilyOrdering ordering)
{
    if (!person)
        return;
    if (ordering == FamilyOrdering::UpToAncestors || ordering == FamilyOrdering::DescendantsOnly) {
        for (TIndiFam *link = person->FamS; link; link = link->NextFamLink) {
            Fam *family = link->LinkToFam;
            if (!family->AncToDo)
                continue;
            AddReportSection(2, SectionType::DescendantsOf, person, family);
            family->AncToDo = false;
        }
        // Someone without a family of his own still gets a section, which FillSections gives a
        // single line.
        if (!person->FamS)
            AddReportSection(2, SectionType::DescendantsOf, person, nullptr);
        if (ordering == FamilyOrdering::UpToAncestors)
            walkUpToAncestors(person);
        return;
    }

    std::vector<WalkStep> &steps = m_walk;
    steps.clear();
    auto visit = [&](Indi *someone) {
        // Someone with parents will be reached as a child from their family, so his own families
        // are only marked as passed. Families of someone without parents stand at the top of a
        // line and become sections.
        const bool hasParents = someone->FamC != nullptr;
        for (TIndiFam *link = someone->FamS; link; link = link->NextFamLink) {
            Fam *family = link->LinkToFam;
            if (!family->AncToDo)
                continue;
            if (!hasParents) {
                if (ordering == FamilyOrdering::DownFromAncestors)
                    AddReportSection(2, SectionType::DescendantsOf, someone, family);
                else
                    collect(family);
            }
            family->AncToDo = false;
        }
        steps.push_back({someone->FamC, nullptr});
    };
    visit(person);
    // Take a person whose father has no known parents and whose mother has: the father's visit
    // takes the parents' family and clears it, the mother's visit finds it cleared and pushes her
    // own parents, and a visit to the first of them, if parentless, takes the grandparents'
    // family. The order is parents, then grandparents.
    while (!steps.empty()) {
        WalkStep &step = steps.back();
        if (step.nextSpouse) {
            // The spouse is copied and the step advanced before visit(), which pushes onto the
            // vector and may move its elements, leaving the reference step invalid.
            Indi *spouse = step.nextSpouse->LinkToIndi;
            step.nextSpouse = step.nextSpouse->NextIndiLink;
            visit(spouse);
            continue;
        }
        while (step.nextParents && !step.nextParents->LinkToFam->AncToDo)
            step.nextParents = step.nextParents->NextFamLink;
        if (!step.nextParents) {
            steps.pop_back();
            continue;
        }
        step.nextSpouse = step.nextParents->LinkToFam->Spou;
        step.nextParents = step.nextParents->NextFamLink;
    }
}

// Up to ancestors: a breadth-first climb over the sections themselves, from the last one added, so
// that own families come first, then the parents and their other marriages, then the grandparents.
void ReportSectionBuilder::walkUpToAncestors(Indi *chosen)
{
    auto climbFrom = [&](Indi *someone) {
        for (TIndiFam *link = someone->FamC; link; link = link->NextFamLink) {
            Fam *parents = link->LinkToFam;
            if (!parents->AncToDo)
                continue;
            AddReportSection(2, SectionType::DescendantsOf, firstSpouse(parents), parents);
            parents->AncToDo = false;
            for (TIndiFam *parent = parents->Spou; parent; parent = parent->NextIndiLink) {
                Indi *spouse = parent->LinkToIndi;
                for (TIndiFam *own = spouse->FamS; own; own = own->NextFamLink) {
                    Fam *family = own->LinkToFam;
                    if (!family->AncToDo)
                        continue;
                    AddReportSection(2, SectionType::DescendantsOf, spouse, family);
                    family->AncToDo = false;
                }
            }
        }
    };
    // The loop runs on into the sections that climbFrom appends, so the list itself is the queue,
    // and it ends once no section is left to climb from. If no own family was added, the last
    // section is the heading, whose person is the chosen one.
    for (ReportSectionRec *section = m_model.LastReportSection; section; section = section->NextReportSection) {
        if (Fam *family = section->FamLoc) {
            // In the chosen person's own marriages only his line is climbed, so the ancestors of
            // his spouses stay out; from any other family all spouses are climbed.
            if (isSpouseOf(family, chosen)) {
                climbFrom(chosen);
            } else {
                for (TIndiFam *link = family->Spou; link; link = link->NextIndiLink)
                    climbFrom(link->LinkToIndi);
            }
        } else if (section->IndiLoc) {
            climbFrom(section->IndiLoc);
        }
    }
}

void ReportSectionBuilder::SelectRelatedThroughMarriage()
{
    if (m_stopped)
        return;
    ReportSectionRec *remembered = m_model.LastReportSection;
    bool found = false;
    m_collected.clear();
    // Only sections that existed before this call are searched: the heading added on the way comes
    // after remembered, and with no earlier section the loop does not run at all.
    for (ReportSectionRec *section = m_model.FirstReportSection; remembered && section;
         section = section->NextReportSection) {
        for (ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
            if (!line->Loc) {
                if (m_hooks.warning)
                    m_hooks.warning(NilLineWarning.toString());
                continue;
            }
            for (TIndiFam *link = line->Loc->FamC; link; link = link->NextFamLink) {
                Fam *parents = link->LinkToFam;
                if (!parents->ToDo)
                    continue;
                if (!found) {
                    AddReportSection(1, SectionType::OthersRelated, nullptr, nullptr);
                    found = true;
                }
                for (TIndiFam *spouse = parents->Spou; spouse; spouse = spouse->NextIndiLink)
                    AncestorWalk(spouse->LinkToIndi, FamilyOrdering::SurnameOrder);
            }
        }
        if (section == remembered)
            break;
    }
    if (!found)
        AddReportSection(1, SectionType::NoOthersRelated, nullptr, nullptr);
    else
        addCollectedSections();
    FillSections(sectionsAfter(remembered));
}

bool ReportSectionBuilder::SelectEveryoneElse(QStringView code)
{
    if (m_stopped)
        return true;
    ReportSectionRec *remembered = m_model.LastReportSection;
    bool headerPending = true;
    m_collected.clear();
    int looked = 0;
    // InputNumberOfKey returns -1 or a number from 0 up, so -2 differs from any result and the
    // first person's input is asked for.
    int lastInput = -2;
    bool lastInputChecked = false;
    m_model.PersonTree.ForEach([&](const QString &, Indi *person) {
        // Returning leaves only this call, so after a stop the remaining people are passed over
        // one by one by this test. The hook is asked for the 16th person, the 32nd and so on.
        if (m_stopped || (++looked % PeoplePerCheck == 0 && !keepGoing()))
            return;
        if (!person->ToDo)
            return;
        // Asked once per change of input: people of one input come together in key order.
        const int input = InputNumberOfKey(person->IndiKey);
        if (input != lastInput) {
            lastInput = input;
            lastInputChecked = !m_inputChecked || m_inputChecked(input);
        }
        if (!lastInputChecked || !hasFamily(*person))
            return;
        if (headerPending) {
            AddReportSection(1, code == EveryoneCode ? SectionType::Everyone : SectionType::EveryoneElse, nullptr, nullptr);
            headerPending = false;
        }
        AncestorWalk(person, FamilyOrdering::SurnameOrder);
    });
    addCollectedSections();
    FillSections(sectionsAfter(remembered));
    // True tells SelectUnconnected that it still has to write the heading before its own section.
    return headerPending;
}

void ReportSectionBuilder::SelectUnconnected(QStringView code, bool headerPending)
{
    if (m_stopped)
        return;
    struct Unplaced {
        Indi *person;
        QCollatorSortKey key;
    };
    std::vector<Unplaced> people;
    // A sort key for everyone left is a long step in a large report: window events and Stop are
    // let in as it goes.
    int looked = 0;
    m_model.PersonTree.ForEach([&](const QString &, Indi *person) {
        if (m_stopped || (++looked % PeoplePerCheck == 0 && !keepGoing()))
            return;
        if (person->ToDo && inputChecked(*person))
            people.push_back({person, m_order.sortKey(m_names.PersonSortText(*person))});
    });
    if (m_stopped)
        return;
    std::stable_sort(people.begin(), people.end(),
                     [](const Unplaced &a, const Unplaced &b) { return a.key.compare(b.key) < 0; });
    if (!people.empty()) {
        SetCurrentFamily(0, UnconnectedFamID);
        if (headerPending) {
            AddReportSection(1, code == EveryoneCode ? SectionType::Everyone : SectionType::EveryoneElse, nullptr, nullptr);
            headerPending = false;
        }
        // This section is filled directly, because FillSections handles only sections of type
        // DescendantsOf; m_section and m_lastLine are therefore set here.
        m_section = AddReportSection(2, SectionType::Unconnected, nullptr, nullptr);
        m_lastLine = nullptr;
        int added = 0;
        for (const Unplaced &unplaced : people) {
            if (++added % PeoplePerCheck == 0 && !keepGoing())
                return;
            ReportIndiRec *line = AddReportLine(unplaced.person, 1, LineRole::Descendant, 0);
            for (TIndiFam *link = unplaced.person->FamS; link; link = link->NextFamLink) {
                link->LinkToFam->ToDo = false;
                if (!line->FamInfoLoc)
                    line->FamInfoLoc = link->LinkToFam;
            }
        }
    }
    // Still pending means that neither step found anyone; the closing heading is added only to a
    // report that has sections already.
    if (headerPending && m_model.FirstReportSection)
        AddReportSection(1, SectionType::NoOneElse, nullptr, nullptr);
}

// ---- Filling the sections -------------------------------------------------------------------------

void ReportSectionBuilder::FillSections(ReportSectionRec *from)
{
    for (ReportSectionRec *section = from; section && !m_stopped; section = section->NextReportSection) {
        if (section->SectionType != SectionType::DescendantsOf || section->FirstReportLineLoc)
            continue;
        m_section = section;
        m_lastLine = nullptr;
        Indi *head = section->IndiLoc;
        Fam *family = section->FamLoc;
        if (!family) {
            if (head)
                AddReportLine(head, 0, LineRole::Descendant, 0);
            continue;
        }
        family->AncToDo = false;
        // A family without spouses has no head; its children are still written.
        if (head) {
            AddReportLine(head, 0, LineRole::Descendant, 0);
            // Attached before any spouse line is added, while the head's line is still the last
            // one.
            for (TIndiFam *link = family->Spou; link; link = link->NextIndiLink)
                if (link->LinkToIndi != head)
                    AttachSpouse(link->LinkToIndi, family);
        }
        for (TIndiFam *link = family->Spou; link; link = link->NextIndiLink) {
            if (link->LinkToIndi == head)
                continue;
            AddReportLine(link->LinkToIndi, 0, LineRole::HeadSpouse, 0);
            if (head)
                AttachSpouse(head, family);
        }
        // Children are numbered from 1 in each section. If the family was written earlier,
        // WriteDescendants returns without adding lines and the section shows only the couple.
        int counter = 0;
        WriteDescendants(family, 1, counter);
    }
}

// The descendants are written depth first, in the order of children, their own families and their
// spouses' other marriages, from a stack of frames instead of the call stack, so that a line of a
// hundred thousand generations is written like one of three.
void ReportSectionBuilder::WriteDescendants(Fam *family, int depth, int &childCounter)
{
    std::deque<DescendantFrame> frames; // frames stay where they are while others are added
    auto enter = [&](Fam *expanded, int at, int *counter) {
        if (!expanded->ToDo || !keepGoing())
            return;
        expanded->ToDo = false;
        expanded->AncToDo = false;
        // A line without an attached spouse, such as that of a single parent, gets its family
        // here.
        if (m_lastLine && !m_lastLine->FamInfoLoc)
            m_lastLine->FamInfoLoc = expanded;
        DescendantFrame &frame = frames.emplace_back();
        frame.family = expanded;
        frame.depth = at;
        // A child's own families share one counter, so two children of a first marriage and three
        // of a second are numbered 1 to 5. Without a counter the frame counts in its own member,
        // whose address holds because a deque does not move its elements when others are added at
        // its end.
        frame.childCounter = counter ? counter : &frame.freshCounter;
        frame.nextChild = expanded->Chil;
    };

    enter(family, depth, &childCounter);
    while (!frames.empty() && !m_stopped) {
        // Each turn works on the top frame, trying in this order the other marriages, the child's
        // own families and the next child. A step that adds a frame has to go back to the loop
        // start, since the new frame must be finished before this one goes on.
        DescendantFrame &frame = frames.back();

        // The other marriages of the spouses of the child's family just written.
        if (frame.written) {
            bool entered = false;
            // At most one marriage is entered per turn; nextOtherFamily is moved on first, so the
            // walk resumes behind it once that family's frame is popped.
            while (frame.spouse && frame.nextOtherFamily && !entered) {
                Fam *other = frame.nextOtherFamily->LinkToFam;
                frame.nextOtherFamily = frame.nextOtherFamily->NextFamLink;
                if (other == frame.written || !other->ToDo)
                    continue;
                bool partnered = false;
                for (TIndiFam *link = other->Spou; link; link = link->NextIndiLink) {
                    Indi *partner = link->LinkToIndi;
                    if (partner == frame.spouse)
                        continue;
                    partnered = true;
                    // Each partner gives a pair of lines, the spouse again and then the partner,
                    // each attached to the other. The partner's further marriages are not followed
                    // from here.
                    AddReportLine(frame.spouse, frame.depth, LineRole::SpouseRepeated, frame.childNum);
                    AttachSpouse(partner, other);
                    AddReportLine(partner, frame.depth, LineRole::SpousePartner, 0);
                    AttachSpouse(frame.spouse, other);
                }
                if (!partnered)
                    AddReportLine(frame.spouse, frame.depth, LineRole::SpouseRepeated, frame.childNum);
                enter(other, frame.depth + 1, nullptr);
                entered = true;
            }
            if (entered)
                continue;
            // The child himself is among the spouses of his family and is passed over, as his own
            // families come in the next step.
            while (frame.nextSpouse && frame.nextSpouse->LinkToIndi == frame.child)
                frame.nextSpouse = frame.nextSpouse->NextIndiLink;
            if (frame.nextSpouse) {
                frame.spouse = frame.nextSpouse->LinkToIndi;
                frame.nextOtherFamily = frame.spouse->FamS;
                frame.nextSpouse = frame.nextSpouse->NextIndiLink;
                continue;
            }
            frame.written = nullptr;
            frame.spouse = nullptr;
        }

        // The child's next own family: its spouses, then its children one generation down.
        if (frame.child) {
            Fam *own = nullptr;
            while (frame.nextOwnFamily && !own) {
                Fam *candidate = frame.nextOwnFamily->LinkToFam;
                frame.nextOwnFamily = frame.nextOwnFamily->NextFamLink;
                // Cleared even for a family written before, so no later climb makes a section of
                // it.
                candidate->AncToDo = false;
                if (candidate->ToDo)
                    own = candidate;
            }
            if (own) {
                const int count = ++frame.familyCount;
                bool partnered = false;
                for (TIndiFam *link = own->Spou; link; link = link->NextIndiLink) {
                    Indi *spouse = link->LinkToIndi;
                    if (spouse == frame.child)
                        continue;
                    partnered = true;
                    // The child's line from the last step serves the first family; for each
                    // further one he is written again. A man married twice gives his line, a
                    // spouse with FirstSpouse, that family's descendants, his line again, and a
                    // spouse with role 2.
                    if (count > 1)
                        AddReportLine(frame.child, frame.depth, LineRole::RepeatedDescendant, frame.childNum);
                    AttachSpouse(spouse, own);
                    AddReportLine(spouse, frame.depth, count == 1 ? LineRole::FirstSpouse : count, 0);
                    AttachSpouse(frame.child, own);
                }
                if (!partnered && count > 1)
                    AddReportLine(frame.child, frame.depth, LineRole::RepeatedDescendant, frame.childNum);
                // Set before enter(), so that the spouses' other marriages follow when the
                // children's frame is popped, or at once if enter() added none.
                frame.written = own;
                frame.nextSpouse = own->Spou;
                frame.spouse = nullptr;
                enter(own, frame.depth + 1, &frame.nextGeneration);
                continue;
            }
            frame.child = nullptr;
        }

        // The next child.
        if (!frame.nextChild) {
            frames.pop_back();
            continue;
        }
        frame.child = frame.nextChild->LinkToIndi;
        frame.nextChild = frame.nextChild->NextIndiLink;
        frame.childNum = ++*frame.childCounter;
        AddReportLine(frame.child, frame.depth, LineRole::Descendant, frame.childNum);
        frame.nextOwnFamily = frame.child->FamS;
        frame.familyCount = 0;
        frame.nextGeneration = 0;
    }
}

// ---- The whole selection ----------------------------------------------------------------------------

SectionBuildResult BuildReportSections(Model &model, const TextSource &texts, const SectionSelection &selection,
                                       const SectionBuildHooks &hooks)
{
    ReportSectionBuilder builder(model, texts, hooks);
    builder.setSectionIdBuilder(selection.sectionId);
    builder.setInputChecked(selection.isInputChecked);
    for (int i = 0; i < selection.rows.size() && !builder.stopped(); ++i) {
        const FamiliesRow &row = selection.rows[i];
        if (!row.Checked || row.StruckOut)
            continue;
        // Skipped rows still count in i, so the hook gets the index within all rows.
        if (hooks.rowStarted)
            hooks.rowStarted(i);
        builder.SetCurrentFamily(row.FamNum, row.FamID);
        if (row.IndiID == RelatedThroughMarriageCode) {
            builder.SelectRelatedThroughMarriage();
        } else if (row.IndiID == EveryoneCode || row.IndiID == EveryoneElseCode) {
            const bool headerPending = builder.SelectEveryoneElse(row.IndiID);
            builder.SelectUnconnected(row.IndiID, headerPending);
        } else {
            builder.SelectForPerson(row.IndiID, selection.ordering);
        }
    }
    // After a stop the counts describe the part that was built, and the last field tells the
    // caller that it is incomplete.
    return {builder.maxDepth(), builder.lineCount(), builder.stopped()};
}

} // namespace telvor
