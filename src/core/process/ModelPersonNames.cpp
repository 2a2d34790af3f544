#include "ModelPersonNames.h"

#include "model/Model.h"
#include "model/Names.h"

namespace telvor {

// The names are made anew for each question: the texts in force may have changed since the last.
QString ModelPersonNames::FullName(const QString &indiId) const
{
    const Indi *person = m_model.FindPerson(indiId);
    return person ? PersonNames(m_texts).FullName(*person) : QString();
}

QString ModelPersonNames::Surname(const QString &indiId) const
{
    const Indi *person = m_model.FindPerson(indiId);
    return person ? PersonNames(m_texts).Surname(*person) : QString();
}

} // namespace telvor
