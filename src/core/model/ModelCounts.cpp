/*
 * Takes a snapshot of what the model holds and words it as text: CountModel reads the tree sizes
 * and walks the records once, and ModelCountsText works from that snapshot alone.
 */
#include "ModelCounts.h"

#include "Model.h"

namespace telvor {

qsizetype ModelCounts::records() const
{
    qsizetype total = 0;
    for (const auto &type : recordsByType)
        total += type.second;
    return total;
}

ModelCounts CountModel(Model &model)
{
    ModelCounts counts;
    counts.persons = model.PersonTree.Count();
    counts.families = model.FamilyTree.Count();
    counts.citations = model.CitationTree.Count();
    counts.eventRefs = model.EventRefCount();
    // Record keys begin with their type and "!", so the records of one type are neighbours.
    model.StructureTree.ForEach([&](const QString &key, const Structure0 *) {
        // A key without "!" counts as a type of its own, because left(-1) gives the whole key.
        const QStringView type = QStringView(key).left(key.indexOf(u'!'));
        // Comparing with the last entry is enough only while equal types are neighbours: NOTE,
        // NOTE, SOUR gives NOTE 2, SOUR 1. A new entry starts at 0 and is raised just below.
        if (counts.recordsByType.isEmpty() || counts.recordsByType.constLast().first != type)
            counts.recordsByType.append({type.toString(), 0});
        ++counts.recordsByType.last().second;
    });
    return counts;
}

QString ModelCountsText(const ModelCounts &counts)
{
    QString types;
    for (const auto &[type, count] : counts.recordsByType) {
        if (!types.isEmpty())
            types += QStringLiteral(", ");
        types += type + u' ' + QString::number(count);
    }
    QString text = QStringLiteral("Persons: ") + QString::number(counts.persons) + u'\n';
    text += QStringLiteral("Families: ") + QString::number(counts.families) + u'\n';
    text += QStringLiteral("Records: ") + QString::number(counts.records());
    if (!types.isEmpty())
        text += QStringLiteral(" (") + types + u')';
    text += u'\n';
    text += QStringLiteral("Citations: ") + QString::number(counts.citations) + u'\n';
    text += QStringLiteral("Event references: ") + QString::number(counts.eventRefs) + u'\n';
    return text;
}

} // namespace telvor
