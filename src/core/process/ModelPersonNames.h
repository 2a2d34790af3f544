#pragma once

#include "organize/PersonNameSource.h"

namespace telvor {

class Model;
class TextSource;

// The organize lists' names of people, from the loaded model and the texts in force.
class ModelPersonNames : public PersonNameSource {
public:
    ModelPersonNames(Model &model, const TextSource &texts) : m_model(model), m_texts(texts) {}

    QString FullName(const QString &indiId) const override;
    QString Surname(const QString &indiId) const override;

private:
    Model &m_model;
    const TextSource &m_texts;
};

} // namespace telvor
