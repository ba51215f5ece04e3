#include "tools/quillmere-db/sword_import.h"

#include <localemgr.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <memory>
#include <optional>
#include <string_view>

#include "tools/quillmere-db/book_table.h"
#include "tools/quillmere-db/sword_markup.h"
#include "tools/quillmere-db/verse_words.h"

namespace {

using sword::SWModule;
using sword::VerseKey;

constexpr std::string_view kBibleType = "Biblical Texts";
// Where Debian's libsword-common keeps the book names of every language.
constexpr const char* kSystemLocales = "/usr/share/sword/locales.d";

// A manager whose modules render bare words: every option filter that adds
// notes, numbers, tags or headings is off.
std::unique_ptr<sword::SWMgr> OpenManager() {
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  auto manager = std::make_unique<sword::SWMgr>();
  static constexpr const char* kOff[] = {
      "Footnotes",           "Cross-references",      "Strong's Numbers", "Morphological Tags",
      "Headings",            "Words of Christ in Red", "Lemmas",           "Glosses",
      "Morpheme Segmentation", "Transliteration",     "Enumerations",     "Hebrew Cantillation",
      "Cross-reference Links"};
  for (const char* option : kOff) manager->setGlobalOption(option, "Off");
  manager->setGlobalOption("Textual Variants", "Primary Reading");
  return manager;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 8);
  for (char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// (getLocale answers with the default locale for any name it lacks.)
bool HasLocale(sword::LocaleMgr& locales, const std::string& language) {
  for (const auto& name : locales.getAvailableLocales()) {
    if (language == name.c_str()) return true;
  }
  return false;
}

// English modules take the names of the shipped texts ("1 Samuel",
// "Psalm", "Revelation"): SWORD's own English ones are its untranslated
// canon ("I Samuel", "Revelation of John"). Other languages take SWORD's
// translated names where it has them.
class BookNames {
 public:
  BookNames(VerseKey& key, const std::string& language, std::vector<std::string>& notices) {
    english_ = language.empty() || language.rfind("en", 0) == 0;
    if (english_) return;
    sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
    // With SWORD_PATH set, the library looks for book names only there.
    if (!HasLocale(*locales, language)) locales->loadConfigDir(kSystemLocales);
    if (HasLocale(*locales, language)) {
      key.setLocale(language.c_str());
    } else {
      notices.push_back("SWORD has no book names in the module's language \"" + language +
                        "\"; English names are used");
    }
  }

  std::string Name(const VerseKey& key, int book) const {
    if (english_ && book >= 0) return std::string(Book(book).english);
    return FinishBookName(key.getBookName());
  }

 private:
  bool english_ = false;
};

std::string Location(const std::string& book, int chapter, int first, int last) {
  std::string location = book + " " + std::to_string(chapter) + ":" + std::to_string(first);
  if (last != first) location += "-" + std::to_string(last);
  return location;
}

}  // namespace

std::vector<SwordBible> ListSwordBibles(std::string* /*error*/) {
  auto manager = OpenManager();
  std::vector<SwordBible> bibles;
  for (const auto& [name, module] : manager->getModules()) {
    if (module == nullptr || kBibleType != module->getType()) continue;
    bibles.push_back({name.c_str(), module->getDescription() ? module->getDescription() : "",
                      module->getLanguage() ? module->getLanguage() : ""});
  }
  return bibles;
}

bool ImportSwordBible(const std::string& name, const ImportProgress& progress, ImportedBible& bible,
                      std::string& error) {
  bible = {};
  auto manager = OpenManager();
  SWModule* module = manager->getModule(name.c_str());
  if (module == nullptr) {
    error = "no SWORD module \"" + name + "\" is installed (quillmere-db import sword --list shows them)";
    return false;
  }
  std::unique_ptr<sword::SWKey> ownedKey(module->createKey());
  auto* key = dynamic_cast<VerseKey*>(ownedKey.get());
  if (key == nullptr || kBibleType != module->getType()) {
    error = "the SWORD module \"" + name + "\" holds no Bible text";
    return false;
  }
  const bool osis = module->getMarkup() == sword::FMT_OSIS;
  const bool latin1 = module->getEncoding() == sword::ENC_LATIN1;
  const BookNames names(*key, module->getLanguage() ? module->getLanguage() : "", bible.notices);

  key->setIntros(false);
  key->setPosition(sword::SW_POSITION(POS_BOTTOM));
  const double lastIndex = static_cast<double>(key->getIndex());
  key->setPosition(sword::SW_POSITION(POS_TOP));
  key->popError();
  key->setPersist(true);
  module->setKey(key);

  std::unique_ptr<VerseKey> previous;
  // The place of the verse last stored (or joined to): a verse linked to
  // the one before is joined to it only when that one was stored, in the
  // same book and chapter. An entry of a note alone stores no verse, and the
  // verse linked to it belongs to no verse stored before it.
  struct Place {
    int testament = 0, book = 0, chapter = 0, verse = 0;
    bool operator==(const Place&) const = default;
  };
  std::optional<Place> lastStored;
  int currentBook = -2;
  for (; !key->popError(); key->increment()) {
    const int book = BookByOsis(key->getOSISBookName()).value_or(-1);
    const std::string bookName = names.Name(*key, book);
    if (progress && book != currentBook) progress(static_cast<double>(key->getIndex()) / lastIndex, bookName);
    currentBook = book;
    const int chapter = key->getChapter();
    const int verse = key->getVerse();
    const Place here{key->getTestament(), key->getBook(), chapter, verse};

    // A verse the module joins to the one before (a range such as 3-4).
    if (previous && lastStored && module->isLinked(previous.get(), key) &&
        *lastStored == Place{previous->getTestament(), previous->getBook(), previous->getChapter(),
                             previous->getVerse()} &&
        lastStored->testament == here.testament && lastStored->book == here.book &&
        lastStored->chapter == chapter) {
      ImportedVerse& joined = bible.verses.back();
      joined.lastVerse = verse;
      joined.location = Location(bookName, chapter, joined.firstVerse, verse);
      lastStored = here;
      previous.reset(static_cast<VerseKey*>(key->clone()));
      continue;
    }
    previous.reset(static_cast<VerseKey*>(key->clone()));

    const std::string_view raw(module->getRawEntryBuf().c_str(), module->getRawEntryBuf().size());
    const std::string prepared = PrepareSwordEntry(raw, osis);
    const sword::SWBuf plain = module->renderText(prepared.c_str(), -1, false);
    std::string words = FinishVerseWords(latin1 ? Latin1ToUtf8(plain.c_str()) : std::string(plain.c_str()));
    const std::string location = Location(bookName, chapter, verse, verse);
    if (words.empty()) {
      bible.emptyVerses.push_back({book, chapter, verse, location, FirstNoteText(raw)});
      continue;
    }
    bible.verses.push_back({book, chapter, verse, verse, location, std::move(words), {}});
    lastStored = here;
  }
  if (bible.verses.empty()) {
    error = "the SWORD module \"" + name + "\" holds no verse";
    return false;
  }
  return true;
}

// The module's entry points (sword_module.h); nothing else of it is seen.
extern "C" __attribute__((visibility("default"))) void QmListSwordBibles(std::vector<SwordBible>* bibles) {
  *bibles = ListSwordBibles();
}

extern "C" __attribute__((visibility("default"))) bool QmImportSwordBible(const std::string* name,
                                                                         const ImportProgress* progress,
                                                                         ImportedBible* bible,
                                                                         std::string* error) {
  return ImportSwordBible(*name, *progress, *bible, *error);
}
