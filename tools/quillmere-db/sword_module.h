// The SWORD importer (sword_import.cpp) is a module of its own,
// modules/quillmere-sword.so in the program's folder, loaded only by
// "import sword": the SWORD library brings some forty other libraries (ICU,
// curl, TLS, Kerberos, CLucene), whose loading would otherwise slow every
// command of quillmere-db by far more than a dump takes. The module carries
// the plain-text helpers it needs and shows only these entry points.
#pragma once

#include <string>
#include <vector>

#include "tools/quillmere-db/sword_import.h"

inline constexpr const char* kSwordModuleFile = "quillmere-sword.so";

extern "C" {
using ListSwordBiblesFunction = void (*)(std::vector<SwordBible>* bibles);
using ImportSwordBibleFunction = bool (*)(const std::string* name, const ImportProgress* progress,
                                          ImportedBible* bible, std::string* error);
}
inline constexpr const char* kListSwordBiblesSymbol = "QmListSwordBibles";
inline constexpr const char* kImportSwordBibleSymbol = "QmImportSwordBible";
