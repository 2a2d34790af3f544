#pragma once

#include "MessageCatalog.h"
#include "TagRegistry.h"

namespace telvor {

class CustomTextTable;

// The keyed text table as the reader sees it: tags are counted in it, message texts and their counts
// come from it.
class ReaderTextTable final : public TagRegistry, public MessageCatalog {
public:
    explicit ReaderTextTable(CustomTextTable &table) : m_table(table) {}

    QString countTag(QStringView tag, Use use) override;
    QString describeTag(QStringView tag, bool *known) const override;
    QString customText(const QString &key) const override;

    bool findMessage(const QString &key, QString *text, QString *action) const override;
    int countMessage(const QString &key) override;
    bool messageCapOn() const override;

private:
    CustomTextTable &m_table;
};

} // namespace telvor
