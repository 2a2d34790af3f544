#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace telvor {

class Model;
class TextSource;

// One line per person of the model, in name order (the person sort text, then the key):
// key, full name, index surname, short name and life years, separated by tabs. Names follow the
// texts given (placeholders, and married names by the print flag of "~XMNAME").
QStringList peopleListing(const Model &model, const TextSource &texts);

// The same lines handed one by one to write, so that a large model need not be held as text twice.
void writePeopleListing(const Model &model, const TextSource &texts, const std::function<void(const QString &)> &write);

} // namespace telvor
