/*
 * Runs the input reader over the real GEDCOM files of the corpus and checks the outcome in two
 * ways. The first test reads each file alone, from a scratch copy into a fresh model, and compares
 * files, log and person count. The second feeds the files one after another through one reader
 * into one shared model, then walks the finished model to check totals, links and names. Both take
 * their input from the same sorted file list.
 */
#include "TestSupport.h"

#include "model/Model.h"
#include "model/ModelCounts.h"
#include "reading/InputReader.h"
#include "reading/ReaderTextTable.h"
#include "texts/CustomTextTable.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QStringList corpusFiles()
{
    QStringList files;
    const QString dir = test::corpusDir();
    if (dir.isEmpty())
        return files;
    // An entry that matches both patterns is still listed once, because the iterator visits each
    // directory entry one time.
    QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order. Sorting gives each file the same place, and so the same
    // input number in the joint load, on every run.
    files.sort();
    return files;
}

// The number of INDI records the corpus list gives for each file, by its path in the corpus.
QHash<QString, int> listedPersonCounts()
{
    QHash<QString, int> counts;
    const QStringList lines =
        QString::fromUtf8(test::readAll(test::corpusDir() + QStringLiteral("/SOURCES.tsv"))).split(u'\n');
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        bool isNumber = false;
        // The count is the eleventh column. A line with fewer fields leaves isNumber false, and so
        // does a heading or an empty cell, so such lines are dropped instead of being entered with
        // 0 persons.
        const int persons = fields.size() > 10 ? fields[10].toInt(&isNumber) : 0;
        if (isNumber)
            counts.insert(fields[0], persons);
    }
    return counts;
}

// Every real file reads to its end, alone: a log beside a copy of it, the copy unchanged, and as
// many persons read as the corpus list counts INDI records.
TEST(Corpus, EveryFileReadsWithoutHarm)
{
    TELVOR_REQUIRE_CORPUS();
    const QStringList files = corpusFiles();
    const QHash<QString, int> listed = listedPersonCounts();
    CustomTextTable table;
    table.rebuild();
    ReaderTextTable readerTable(table);
    int checkedCounts = 0;
    for (const QString &original : files) {
        // A new directory for each file, so the log of one copy cannot be taken for that of
        // another and the corpus itself is not written to.
        test::ScratchDir dir;
        const QString copy = dir.copyIn(original);
        const QByteArray before = test::readAll(copy);
        Model model;
        model.InitModel();
        InputReader reader(readerTable);
        reader.setModel(&model);
        const InputReadResult result = reader.read(copy, InputSettings());
        const QString relative = QDir(test::corpusDir()).relativeFilePath(original);
        // The list counts well-formed INDI lines only; the reader also takes "0 @I1 INDI".
        const bool tolerated = relative == u"gedcom-go/malformed__unterminated-xref.ged";
        if (listed.contains(relative) && !tolerated) {
            int persons = 0;
            // Adds HasData and not 1: an entry whose HasData is false contributes nothing, so the
            // sum can be smaller than the tree.
            model.PersonTree.ForEach([&](const QString &, Indi *person) { persons += person->HasData; });
            EXPECT_EQ(persons, listed.value(relative)) << relative.toStdString();
            ++checkedCounts;
        }
        EXPECT_TRUE(result.opened) << original.toStdString();
        EXPECT_TRUE(result.logWritten) << original.toStdString();
        EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral(".log"))) << original.toStdString();
        EXPECT_FALSE(QFileInfo::exists(original + QStringLiteral(".log"))) << original.toStdString();
        EXPECT_EQ(test::readAll(copy), before) << original.toStdString();
        EXPECT_GT(result.lines, 0) << original.toStdString();
    }
    // Files missing from the list skip the count check silently. This bound fails the test if the
    // list is unreadable or its paths no longer match.
    EXPECT_GT(checkedCounts, 100);
}

// Every link sits in one list of its person and one of its family, of the right kinds, once.
void expectLinksConsistent(Model &model)
{
    qsizetype familySide = 0;
    model.FamilyTree.ForEach([&](const QString &, Fam *family) {
        // A link is a node of two chains at once: NextIndiLink leads to the next person of the
        // family, NextFamLink to the next family of the person. A failing ASSERT leaves only the
        // lambda, so the walk goes on with the next family.
        for (const TIndiFam *link = family->Chil; link; link = link->NextIndiLink, ++familySide) {
            ASSERT_EQ(link->LinkToFam, family);
            ASSERT_TRUE(IsChildLink(link->LinkType));
        }
        for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink, ++familySide) {
            ASSERT_EQ(link->LinkToFam, family);
            ASSERT_FALSE(IsChildLink(link->LinkType));
        }
    });
    qsizetype personSide = 0;
    model.PersonTree.ForEach([&](const QString &, Indi *person) {
        for (const TIndiFam *link = person->FamC; link; link = link->NextFamLink, ++personSide)
            ASSERT_TRUE(link->LinkToIndi == person && IsChildLink(link->LinkType));
        for (const TIndiFam *link = person->FamS; link; link = link->NextFamLink, ++personSide)
            ASSERT_TRUE(link->LinkToIndi == person && !IsChildLink(link->LinkType));
    });
    // Both sums must equal the model's own count. A link that was entered at the family but not at
    // the person makes personSide fall short.
    EXPECT_EQ(familySide, model.LinkCount());
    EXPECT_EQ(personSide, model.LinkCount());
}

// All real files as one load into one model.
TEST(Corpus, EveryFileBuildsIntoOneModel)
{
    TELVOR_REQUIRE_CORPUS();
    const QStringList files = corpusFiles();
    CustomTextTable table;
    table.rebuild();
    ReaderTextTable readerTable(table);
    Model model;
    model.InitModel();
    InputReader reader(readerTable);
    reader.setModel(&model, [](const Indi &) { return QStringLiteral("?\?\?/?\?\?/"); });
    int inputNumber = 0;
    for (const QString &original : files) {
        test::ScratchDir dir;
        InputSettings settings;
        // Counted up before use, so the first file is input 1 and no two files share a number.
        settings.inputNumber = ++inputNumber;
        const InputReadResult result = reader.read(dir.copyIn(original), settings);
        table.rememberCounts();
        EXPECT_TRUE(result.opened) << original.toStdString();
    }
    const ModelCounts counts = CountModel(model);
    EXPECT_GT(counts.persons, 10000);
    EXPECT_GT(counts.families, 1000);
    EXPECT_GT(counts.citations, 1000);
    EXPECT_EQ(counts.records(), model.StructureTree.Count());
    expectLinksConsistent(model);
    // Every person has a name after the checks.
    model.PersonTree.ForEach([](const QString &key, Indi *person) {
        EXPECT_FALSE(person->GedcomNames.isEmpty()) << key.toStdString();
    });
}

} // namespace
