#pragma once

#include <functional>

namespace telvor {

class Model;
class PersonNames;

// Fills the report's name index from its lines: every line that places a person adds one reference
// per name of the person under that name's surname (the no-surname text when it has none), and one
// under each married surname the person does not already have. Entries are keyed by the surname in
// upper case + U+001E + the surname as written, so spellings that differ in case stay apart but together.
// Each entry's references are sorted by the name shown (compared as the collator of the current locale
// compares two names, ignoring case), then in the order they were made.
// `progress`, when given, is called every few thousand lines (window events run there).
// `alongside`, when given, is work the calling thread does while other threads begin the sorting
// (the reference analysis); it must not change what the sorting reads: the entries, the people,
// their names and families. The calling thread then helps to finish the sorting.
void FillNameIndex(Model &model, const PersonNames &names, const std::function<void()> &progress = {},
                   const std::function<void()> &alongside = {});

} // namespace telvor
