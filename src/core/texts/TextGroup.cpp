/*
 * Classifies a text key by its first one or two characters and translates the resulting group into
 * what the Organize window displays. The functions keep no state. The switches name each group and
 * have no default, so a compiler that warns about unhandled enumerators points at them when a
 * group is added.
 */
#include "TextGroup.h"

namespace telvor {

TextGroup textGroupOf(const QString &key)
{
    if (key.startsWith(QLatin1Char('$')))
        return TextGroup::Relatives;
    // An empty key ends here too and counts as a tag, so the code below sees only keys that start
    // with "~".
    if (!key.startsWith(QLatin1Char('~')))
        return TextGroup::Tag;
    // A lone "~" has no second character; the null QChar matches no letter below, and the key
    // falls through to TextToDisplay.
    const QChar second = key.size() > 1 ? key.at(1) : QChar();
    if (second == QLatin1Char('H'))
        return TextGroup::Contents;
    if (second == QLatin1Char('X'))
        return TextGroup::ExtraInfo;
    if (second == QLatin1Char('P'))
        return TextGroup::PossibleProblems;
    if (second == QLatin1Char('M'))
        return TextGroup::LogMessage;
    return TextGroup::TextToDisplay;
}

QString textGroupCaption(TextGroup group)
{
    switch (group) {
    case TextGroup::Contents:
        return QStringLiteral("Contents");
    case TextGroup::ExtraInfo:
        return QStringLiteral("Extra Info");
    case TextGroup::PossibleProblems:
        return QStringLiteral("Possible Data Problems");
    case TextGroup::Relatives:
        return QStringLiteral("Relatives for Life Events");
    case TextGroup::TextToDisplay:
        return QStringLiteral("Text to Display");
    case TextGroup::Tag:
    case TextGroup::LogMessage:
        break;
    }
    return QString();
}

QString textGroupKeyRow(TextGroup group)
{
    switch (group) {
    case TextGroup::Contents:
        return QStringLiteral("+Contents");
    case TextGroup::ExtraInfo:
        return QStringLiteral("+ExtraInfo");
    case TextGroup::PossibleProblems:
        return QStringLiteral("+PossibleProblems");
    case TextGroup::Relatives:
        return QStringLiteral("+Relatives");
    case TextGroup::TextToDisplay:
        return QStringLiteral("+TextToDisplay");
    case TextGroup::Tag:
    case TextGroup::LogMessage:
        break;
    }
    return QString();
}

bool textGroupShowsPrintFlag(TextGroup group)
{
    return group == TextGroup::Contents || group == TextGroup::ExtraInfo || group == TextGroup::PossibleProblems;
}

} // namespace telvor
