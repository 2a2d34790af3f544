/*
 * Turns section and location ids into captions for people to read. The id's prefix decides the
 * wording, and names are looked up in the model when the caption is made.
 */
#include "LocationCaption.h"

#include "model/Model.h"
#include "model/Names.h"
#include "report/MainPeople.h"
#include "report/ReportOutline.h"
#include "report/SectionLabels.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

QString fullNameOf(Model &model, const TextSource &texts, const QString &key)
{
    const Indi *person = model.FindPerson(key);
    return person ? QStringView(PersonNames(texts).FullName(*person)).toString() : QStringLiteral("?");
}

} // namespace

QString LocationCaption(const SectionLabels &labels, Model &model, const TextSource &texts, const QString &sectionId)
{
    if (sectionId.startsWith(QStringLiteral("N+")))
        return QStringLiteral("Surname: ") + sectionId.mid(2);
    // Tested before the general '!' case below, which would match these ids too.
    if (sectionId.startsWith(QStringLiteral("PLAC!")))
        return QStringLiteral("Place: ") + labels.SectionLabel(sectionId);
    const qsizetype bang = sectionId.indexOf(u'!');
    // The part before '!' is the key of the type's text; ids starting with '~' get their plain
    // label instead.
    if (bang > 0 && !sectionId.startsWith(u'~'))
        return texts.customText(sectionId.left(bang)) + u' ' + labels.SectionLabel(sectionId);
    if (sectionId.startsWith(u'I') && sectionId.size() > 1) {
        const QStringView key = PersonKeyOfSectionId(sectionId);
        if (const Indi *person = model.FindPerson(key.toString())) {
            const QString name = QStringView(PersonNames(texts).FullName(*person)).toString();
            // What follows the 'I' and the key is the line's number: with key 1@I5@, the id
            // I1@I5@2 leaves 2 and the caption ends in " (2)".
            const QStringView number = QStringView(sectionId).sliced(1 + key.size());
            return number.isEmpty() ? name : name + QStringLiteral(" (") + number.toString() + u')';
        }
    }
    // Also reached by an 'I' id whose person the model does not have.
    return labels.SectionLabel(sectionId);
}

QString PersonCaption(Model &model, const TextSource &texts, QStringView locationId)
{
    if (locationId.size() < 2 || !(locationId[0] == u'I' || locationId[0] == u'T' || locationId[0] == u'R'))
        return {};
    const QString personKey = PersonKeyOfSectionId(locationId).toString();
    QString caption = fullNameOf(model, texts, personKey);
    // The 0x1C character marks an id that names a family as well; without it the one name is the
    // whole caption.
    if (!locationId.contains(QChar(0x1C)))
        return caption;
    const QStringList people = PeopleOfLocation(model, locationId);
    // A person found in the model is taken to be entry 0 of people, which puts the spouse at 1. If
    // not found, the spouse is entry 0.
    const qsizetype spouse = model.FindPerson(personKey) ? 1 : 0;
    return caption + QStringLiteral(" and ") +
           (spouse < people.size() ? fullNameOf(model, texts, people[spouse]) : QStringLiteral("?"));
}

} // namespace telvor
