#include "ModelPersonNames.h"

#include "model/Model.h"
#include "model/Names.h"

namespace telvor {

// The names are made anew for each question: the texts in force may have changed since the last.
// The lists keep them beyond the model, so each is an owned copy (a name can be a text the model lends).
QString ModelPersonNames::FullName(const QString &indiId) const
{
    const Indi *person = m_model.FindPerson(indiId);
    return person ? QStringView(PersonNames(m_texts).FullName(*person)).toString() : QString();
}

QString ModelPersonNames::Surname(const QString &indiId) const
{
    const Indi *person = m_model.FindPerson(indiId);
    return person ? QStringView(PersonNames(m_texts).Surname(*person)).toString() : QString();
}

} // namespace telvor
