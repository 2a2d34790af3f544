/*
 * Treats each key starting with "~M" as its own text, with no action.
 */
#include "MessageCatalog.h"

namespace telvor {

bool KeyOnlyMessageCatalog::findMessage(const QString &key, QString *text, QString *action) const
{
    if (!key.startsWith(u"~M"))
        return false;
    *text = key;
    action->clear();
    return true;
}

} // namespace telvor
