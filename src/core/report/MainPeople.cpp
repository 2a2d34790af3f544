/*
 * Builds the heading text from the model's report sections and turns a clicked location id into
 * person keys. The heading walk remembers only the first person of the current group and asks
 * areSpouses whether the next one joins it. The id is cut at its joiner into a person part and a
 * family part, each looked up in the model.
 */
#include "MainPeople.h"

#include "ReportSections.h"
#include "model/Model.h"
#include "model/Names.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

constexpr QChar KeyJoiner = QChar(0x1C);

bool areSpouses(const Indi *person, const Indi *other)
{
    for (const TIndiFam *own = person->FamS; own; own = own->NextFamLink)
        for (const TIndiFam *link = own->LinkToFam->Spou; link; link = link->NextIndiLink)
            if (link->LinkToIndi == other)
                return true;
    return false;
}

// A person key ends at its second "@"; a number after it (a line that is not the person's first)
// is not part of it.
QStringView personKeyPart(QStringView text)
{
    const qsizetype first = text.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'@', first + 1);
    // Without two marks the whole text counts as the key.
    return second < 0 ? text : text.first(second + 1);
}

} // namespace

QString MainPeopleText(const Model &model, const TextSource &texts)
{
    const PersonNames names(texts);
    QString text;
    const Indi *groupFirst = nullptr;
    for (const ReportSectionRec *section = model.FirstReportSection; section; section = section->NextReportSection) {
        if ((section->SectionType != SectionType::RelativesOf && section->SectionType != SectionType::DescendantsOnly)
            || !section->IndiLoc)
            continue;
        const Indi *person = section->IndiLoc;
        if (groupFirst && areSpouses(groupFirst, person)) {
            text += u' ' + texts.customText(QStringLiteral("~WAND")) + u' ';
        } else {
            if (!text.isEmpty())
                text += MainPeopleGroupSeparator;
            // Later people are measured against this one only: after A and spouse B, another
            // spouse C of B starts a new group.
            groupFirst = person;
        }
        text += names.FullName(*person);
    }
    return text;
}

QStringList PeopleOfLocation(Model &model, QStringView locationId)
{
    QStringList keys;
    if (locationId.size() < 2 || !(locationId[0] == u'I' || locationId[0] == u'T' || locationId[0] == u'R'))
        return keys;
    // For "I@I5@2" the rest is "@I5@2" and the person key "@I5@".
    const QStringView rest = locationId.sliced(1);
    const qsizetype joiner = rest.indexOf(KeyJoiner);
    const QString personKey = personKeyPart(joiner < 0 ? rest : rest.first(joiner)).toString();
    const Indi *person = model.FindPerson(personKey);
    if (person)
        keys.append(personKey);
    if (joiner < 0)
        return keys;
    // This runs even when the person was not found, so the result can be the spouse alone.
    const Fam *family = model.FindFamily(rest.sliced(joiner + 1).toString());
    if (!family)
        return keys;
    for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink) {
        if (link->LinkToIndi->IndiKey != personKey) {
            // The key is copied: the organize lists outlive the model that holds it.
            keys.append(QString(link->LinkToIndi->IndiKey.constData(), link->LinkToIndi->IndiKey.size()));
            break;
        }
    }
    return keys;
}

} // namespace telvor
