#pragma once

#include <QString>
#include <QStringList>

// The warnings the Organize lists give; the window shows each in a message box with one OK button.
namespace telvor::OrganizeMessages {

inline QString GedcomNeedsId()
{
    return QStringLiteral("Every GEDCOM must have an ID.  A default ID will be assigned.");
}

inline QString FamilyNeedsId()
{
    return QStringLiteral("Every family must have an ID.  A default ID will be assigned.");
}

inline QString NoSpacesInIds()
{
    return QStringLiteral("Spaces are not allowed in IDs. They are being converted to underscores.");
}

inline QString BadConcValue()
{
    return QStringLiteral("The CONC tag must be \"0\" or \"1\" or \"\"\r\n"
                          "It specifies the number of spaces between concatenated lines.\r\n\r\n"
                          "It is being set to \"\" to tell Telvor to guess it.");
}

inline QString FamilyIdInAllCaps()
{
    return QStringLiteral("The Family ID will be displayed in \"ALL CAPS\".\r\n\r\n"
                          "Use the FamID Format setting on the Numbering page to change this.");
}

inline QString CannotRemoveRelatedThroughMarriage() { return QStringLiteral("Cannot remove \"Related Through Marriage\""); }

inline QString CannotRemoveEveryoneElse() { return QStringLiteral("Cannot remove \"Everyone Else\"."); }

// The names of the files that Add refused, after the explanation.
inline QString FilesAlreadyIncluded(const QStringList &fileNames)
{
    return QStringLiteral("Some files were already included and were not added again:\r\n")
           + fileNames.join(QStringLiteral(", "));
}

} // namespace telvor::OrganizeMessages
