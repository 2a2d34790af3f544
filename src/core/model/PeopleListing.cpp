/*
 * Produces one tab-separated line per person in two passes. The first walks the person tree and
 * computes a sort text for each person; the second goes through the sorted entries, formats each
 * and passes it to the callback. The list version runs the same passes with a callback that
 * appends. Entries point at the model's own records, so the callback must not remove any.
 */
#include "PeopleListing.h"

#include "DateFormatting.h"
#include "Model.h"
#include "Names.h"

#include <algorithm>
#include <vector>

namespace telvor {

namespace {

struct ListedPerson {
    QString sortText; // index surname, U+001E, full name
    // Marks where sortText splits again: with a surname of 5 units, first(5) is the surname, unit
    // 5 the separator, and sliced(6) the full name.
    qsizetype surnameLength = 0;
    const Indi *person = nullptr;
};

} // namespace

void writePeopleListing(const Model &model, const TextSource &texts, const std::function<void(const QString &)> &write)
{
    const PersonNames names(texts);
    std::vector<ListedPerson> people;
    people.reserve(size_t(model.PersonTree.Count()));
    model.PersonTree.ForEach([&](const QString &, const Indi *person) {
        const QString surname = names.IndexSurname(*person);
        people.push_back({PersonNames::JoinSortText(surname, names.FullName(*person)), surname.size(), person});
    });
    std::sort(people.begin(), people.end(), [](const ListedPerson &a, const ListedPerson &b) {
        if (a.sortText != b.sortText)
            return a.sortText < b.sortText;
        // std::sort may reorder equal elements, so the key decides between people whose sort texts
        // match.
        return a.person->IndiKey < b.person->IndiKey;
    });

    QString line;
    for (ListedPerson &listed : people) {
        const Indi &person = *listed.person;
        const QStringView sortText(listed.sortText);
        line.clear();
        line += person.IndiKey;
        line += u'\t';
        line += sortText.sliced(listed.surnameLength + 1); // the full name
        line += u'\t';
        line += sortText.first(listed.surnameLength);
        line += u'\t';
        line += names.ShortName(person);
        line += u'\t';
        line += lifeYearsText(person.Birthdate, person.Deathdate, texts);
        write(line);
        listed.sortText = QString(); // written: its memory can go
    }
}

QStringList peopleListing(const Model &model, const TextSource &texts)
{
    QStringList lines;
    lines.reserve(model.PersonTree.Count());
    writePeopleListing(model, texts, [&lines](const QString &line) { lines.append(line); });
    return lines;
}

} // namespace telvor
