// The one way a database is made: from a verse source (the text a person
// writes, "location<TAB>words" a line), with the same checks and the same
// safe writing for every command that makes one.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "tools/quillmere-db/verse_source.h"

// Parses `source`, builds the database and writes it to `outPath` whole or
// not at all (a temporary file beside it, renamed over it), so that a
// failed build leaves the old file as it was. Every line that cannot be
// stored, and every warning, is told on `err` under `sourceName`, up to a
// number with the count of all, each line named by `lineName`; the summary
// ("OUT.gbd: N verses, B bytes") goes to `out`. Returns an exit status.
int WriteDatabase(std::string_view source, const std::string& sourceName, const std::string& outPath,
                  std::ostream& out, std::ostream& err, const SourceLineName& lineName = PlainLineName);

// "1 verse", "2 verses".
std::string Verses(size_t count);
