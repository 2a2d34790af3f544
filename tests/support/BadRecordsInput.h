#pragma once

#include <QByteArray>

namespace telvor::test {

// One input of bad data that must stay visible and never be fatal: a pointer to a note that does not
// exist (@N404@), a note that refers only to itself (@N1@), a place of forty jurisdictions and an
// empty one (","), a note of a mebibyte cited twice (@BIG@) and a source cited 100,000 times (@S1@),
// all by Ann Day (@I1@), the wife of family @F1@.
inline QByteArray BadRecordsInput()
{
    QByteArray input = "0 HEAD\n1 CHAR ASCII\n0 @F1@ FAM\n1 WIFE @I1@\n0 @I1@ INDI\n1 NAME Ann /Day/\n1 FAMS @F1@\n"
                       "1 NOTE @N404@\n1 NOTE @BIG@\n1 NOTE @BIG@\n1 RESI\n2 PLAC ";
    for (int i = 40; i >= 1; --i)
        input += "Level " + QByteArray::number(i) + (i > 1 ? ", " : "\n");
    input += "1 EVEN\n2 PLAC ,\n";
    for (int i = 0; i < 100000; ++i)
        input += "1 SOUR @S1@\n";
    input += "0 @S1@ SOUR\n1 TITL Much cited\n0 @N1@ NOTE self\n1 NOTE @N1@\n0 @BIG@ NOTE " + QByteArray(200, 'x') + "\n";
    for (int i = 0; i < 5000; ++i)
        input += "1 CONC " + QByteArray(200, 'y') + "\n";
    input += "0 TRLR\n";
    return input;
}

} // namespace telvor::test
