// The program's side of sword_import.h: each call goes to the SWORD module,
// loaded on the first (sword_module.h).
#include "platform/files/program_module.h"
#include "tools/quillmere-db/sword_module.h"

namespace {

template <typename Function>
Function Find(const char* name, std::string* error) {
  static void* module = nullptr;
  if (module == nullptr) module = qm::LoadProgramModule(kSwordModuleFile, error);
  return reinterpret_cast<Function>(qm::FindInModule(module, name, error));
}

}  // namespace

std::vector<SwordBible> ListSwordBibles(std::string* error) {
  std::vector<SwordBible> bibles;
  if (auto list = Find<ListSwordBiblesFunction>(kListSwordBiblesSymbol, error)) list(&bibles);
  return bibles;
}

bool ImportSwordBible(const std::string& name, const ImportProgress& progress, ImportedBible& bible,
                      std::string& error) {
  auto import = Find<ImportSwordBibleFunction>(kImportSwordBibleSymbol, &error);
  return import != nullptr && import(&name, &progress, &bible, &error);
}
