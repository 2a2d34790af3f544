#pragma once

#include "ReaderFixtures.h"

#include "model/Model.h"
#include "reading/RecordBuilder.h"

#include <QStringList>

namespace telvor::test {

// One load into a model: each read() is the next input, read with the built-in text table.
struct ModelLoad {
    ModelLoad() { model.InitModel(); }

    LineReaderResult read(const QString &text, const QString &fileName = QStringLiteral("test.ged"))
    {
        builder.beginInput(&log, ++inputs, fileName);
        LineReader reader(log, &builder, &tags.reader);
        return reader.read(text, LineReaderSettings());
    }

    Indi *person(const char *key) { return model.FindPerson(QString::fromUtf8(key)); }
    Fam *family(const char *key) { return model.FindFamily(QString::fromUtf8(key)); }
    Structure0 *structure(const char *key) { return model.StructureTree.Lookup(QString::fromUtf8(key)); }
    Citation *citation(const QString &key) { return model.CitationTree.Lookup(key); }

    Model model;
    LoadTables tags;
    RecordingLog log;
    RecordBuilder builder{model, &tags.table};
    int inputs = 0;
};

// The keys of the persons of a family's children (or spouses) list, in list order.
inline QStringList childKeys(const Fam *family)
{
    QStringList keys;
    for (const TIndiFam *link = family->Chil; link; link = link->NextIndiLink)
        keys << link->LinkToIndi->IndiKey;
    return keys;
}
inline QStringList spouseKeys(const Fam *family)
{
    QStringList keys;
    for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink)
        keys << link->LinkToIndi->IndiKey;
    return keys;
}
inline QStringList ownFamilyKeys(const Indi *person)
{
    QStringList keys;
    for (const TIndiFam *link = person->FamS; link; link = link->NextFamLink)
        keys << link->LinkToFam->FamKey;
    return keys;
}
inline QStringList parentFamilyKeys(const Indi *person)
{
    QStringList keys;
    for (const TIndiFam *link = person->FamC; link; link = link->NextFamLink)
        keys << link->LinkToFam->FamKey;
    return keys;
}

// The events of a record, each as its lines joined by " | " instead of CR.
inline QStringList eventTexts(const EventList &events)
{
    QStringList texts;
    for (const TEventLines &event : events) {
        QString text = event.Lines;
        text.replace(u'\r', QStringLiteral(" | "));
        texts << text;
    }
    return texts;
}

// The references made from an owner, newest first.
inline QList<const EventRef *> refsOf(const ReferenceList<EventRef> &list)
{
    QList<const EventRef *> refs;
    for (const EventRef *ref : list)
        refs << ref;
    return refs;
}

inline QString handleOf(const Citation *citation) { return QString::number(citation->Handle); }

} // namespace telvor::test
