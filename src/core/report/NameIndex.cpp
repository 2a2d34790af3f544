#include "NameIndex.h"

#include "model/Model.h"
#include "model/Names.h"

#include <QHash>

namespace telvor {

void FillNameIndex(Model &model, const PersonNames &names, const std::function<void()> &progress)
{
    constexpr int LinesPerProgress = 256;
    int lines = 0;
    // A person's surnames are the same on each of his lines.
    QHash<const Indi *, QList<NameIndexName>> known;
    QHash<QString, NameIndexDataRec *> entries;
    for (const ReportSectionRec *section = model.FirstReportSection; section; section = section->NextReportSection) {
        for (ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
            if (progress && ++lines % LinesPerProgress == 0)
                progress();
            Indi *person = line->Loc;
            if (!person)
                continue;
            auto found = known.constFind(person);
            if (found == known.cend())
                found = known.insert(person, names.NameIndexNames(*person));
            for (const NameIndexName &name : *found) {
                NameIndexDataRec *&entry = entries[name.Surname];
                if (!entry) {
                    entry = model.FindOrCreateNameIndexEntry(name.Surname.toUpper() + QChar(0x1E) + name.Surname);
                    entry->NameIndexed = name.Surname;
                }
                entry->XRefList.append({person, name.NameNum, line});
                entry->IsSorted = false;
            }
        }
    }
    // The lists stay for the whole report: without the room they grew.
    for (NameIndexDataRec *entry : std::as_const(entries)) {
        entry->XRefList.squeeze();
        if (progress && ++lines % LinesPerProgress == 0)
            progress();
    }
    // Freeing what a large report's people had is a long step of its own: a piece at a time.
    const auto release = [&](auto &hash) {
        for (auto at = hash.begin(); at != hash.end();) {
            at = hash.erase(at);
            if (progress && ++lines % LinesPerProgress == 0)
                progress();
        }
    };
    release(known);
    release(entries);
}

} // namespace telvor
