#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace telvor {

class Model;

// How much one load put into the model.
struct ModelCounts {
    qsizetype persons = 0;
    qsizetype families = 0;
    QList<QPair<QString, qsizetype>> recordsByType; // in type order (HEAD, NOTE, PLAC, SOUR …)
    qsizetype citations = 0;
    qsizetype eventRefs = 0;

    qsizetype records() const;
};

ModelCounts CountModel(Model &model);

// The counts as lines for a person to read:
//   Persons: 12
//   Families: 4
//   Records: 7 (HEAD 1, NOTE 2, PLAC 3, SOUR 1)
//   Citations: 9
//   Event references: 15
QString ModelCountsText(const ModelCounts &counts);

} // namespace telvor
