#include "Records.h"

#include "DateKey.h"

namespace telvor {

Indi *OtherSpouse(const TIndiFam *link)
{
    if (!link || !link->LinkToFam)
        return nullptr;
    for (const TIndiFam *spouse = link->LinkToFam->Spou; spouse; spouse = spouse->NextIndiLink) {
        if (spouse->LinkToIndi != link->LinkToIndi)
            return spouse->LinkToIndi;
    }
    return nullptr;
}

QChar SpouseRole(const Indi *person)
{
    if (!person || !person->FamS)
        return u'?';
    // A link is shared by both sides, so the person's first own-family link is the one its
    // family holds for the person.
    switch (person->FamS->LinkType) {
    case TIndiFamLink::HUSB:
    case TIndiFamLink::FAMS_HUSB:
        return u'H';
    case TIndiFamLink::WIFE:
    case TIndiFamLink::FAMS_WIFE:
        return u'W';
    default:
        return u'?';
    }
}

void KeepFamilyDate(StoredText &kept, const StoredText &value)
{
    if (value.isEmpty())
        return;
    if (kept.isEmpty()) {
        kept = value;
        return;
    }
    const bool keptUsable = isUsableDate(kept.view());
    const bool valueUsable = isUsableDate(value.view());
    // A phrase sorts before every date key, so the plain "earlier wins" comparison would let it
    // push out a real date; usability decides first.
    if (keptUsable != valueUsable) {
        if (valueUsable)
            kept = value;
        return;
    }
    if (value.view() < kept.view())
        kept = value;
}

} // namespace telvor
