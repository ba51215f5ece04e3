#include "tools/quillmere-db/sword_import.h"

#include <localemgr.h>
#include <osisfootnotes.h>
#include <stringmgr.h>
#include <swlocale.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "bible/book_table.h"
#include "tools/quillmere-db/sword_markup.h"
#include "tools/quillmere-db/verse_words.h"
#include "tools/quillmere-db/ztext_reader.h"

namespace {

using sword::SWModule;
using sword::VerseKey;

constexpr std::string_view kBibleType = "Biblical Texts";
// Where Debian's libsword-common keeps the book names of every language.
constexpr const char* kSystemLocales = "/usr/share/sword/locales.d";

// The library's book names, loaded one language at a time. By itself the
// library reads every one of its ninety-odd locale files, line by line, when
// the first key is made: some 120,000 system calls, a fifth of an import.
class LanguageLocales : public sword::LocaleMgr {
 public:
  // None but the library's own English names to begin with.
  LanguageLocales() : LocaleMgr(kNoFolder) {}

  // Loads the locale files of `folder` that hold `language`'s names, as
  // the library loads a folder's (files of an encoding it cannot show are
  // passed over; two of one language are merged).
  void Load(const std::string& folder, const std::string& language) {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = file.path().filename().string();
      const bool maybe = name.size() > language.size() && name.rfind(language, 0) == 0 &&
                         std::string_view(".-_").find(name[language.size()]) != std::string_view::npos &&
                         name.ends_with(".conf");
      if (!maybe) continue;
      auto locale = std::make_unique<sword::SWLocale>(file.path().c_str());
      if (locale->getName() == nullptr || language != locale->getName() || !Supported(*locale)) continue;
      const auto known = locales->find(locale->getName());
      if (known != locales->end()) {
        *known->second += *locale;
      } else {
        sword::SWLocale* added = locale.release();
        locales->insert({added->getName(), added});
      }
    }
  }

 private:
  static constexpr const char* kNoFolder = "/nonexistent/quillmere-no-locales";

  static bool Supported(sword::SWLocale& locale) {
    const char* encoding = locale.getEncoding();
    if (sword::StringMgr::hasUTF8Support()) {
      return encoding != nullptr && (std::strcmp(encoding, "UTF-8") == 0 || std::strcmp(encoding, "ASCII") == 0);
    }
    return encoding == nullptr || std::strcmp(encoding, "UTF-8") != 0;
  }
};

// Ours, once for the process: keys made earlier may hold on to the
// library's first manager.
LanguageLocales& Locales() {
  static LanguageLocales* const locales = [] {
    auto* made = new LanguageLocales();
    sword::LocaleMgr::setSystemLocaleMgr(made);  // the library owns it from now on
    return made;
  }();
  return *locales;
}

// A manager whose modules render bare words: every option filter that adds
// notes, numbers, tags or headings is off.
std::unique_ptr<sword::SWMgr> OpenManager() {
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  Locales();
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
  // `modules` is the folder the manager found its modules in, whose
  // locales.d the library reads first (with SWORD_PATH set, that alone).
  BookNames(VerseKey& key, const std::string& language, const std::string& modules,
            std::vector<std::string>& notices) {
    english_ = language.empty() || language.rfind("en", 0) == 0;
    if (english_) return;
    LanguageLocales& locales = Locales();
    if (!HasLocale(locales, language)) locales.Load(modules + "/locales.d", language);
    if (!HasLocale(locales, language)) locales.Load(kSystemLocales, language);
    if (HasLocale(locales, language)) {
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

// The library's clean-up of an entry read from the files (spaces and line
// ends), which it keeps to its modules.
struct EntryCleanUp : sword::SWModule {
  using SWModule::prepText;
};

bool IsNamed(const SWModule& module, const char* entry, const char* value) {
  const char* configured = module.getConfigEntry(entry);
  return configured != nullptr && strcasecmp(configured, value) == 0;
}

// A module's entries: read from its files where the module is a plain zText
// one (ztext_reader.h), else, and for any entry that reader cannot give, by
// the library.
class Entries {
 public:
  explicit Entries(SWModule& module) : module_(module) {
    const char* path = module.getConfigEntry("AbsoluteDataPath");
    const char* blockType = module.getConfigEntry("BlockType");
    if (path != nullptr && IsNamed(module, "ModDrv", "zText") && IsNamed(module, "CompressType", "ZIP") &&
        module.getConfigEntry("CipherKey") == nullptr) {
      reader_.emplace(path, blockType ? blockType : "");
      if (!reader_->usable()) reader_.reset();
    }
  }

  // The entry of `key`, the module's current key, as the library gives it
  // before its filters.
  std::string Raw(const VerseKey& key) {
    if (reader_) {
      if (auto place = reader_->Find(key.getTestament(), key.getTestamentIndex())) {
        if (auto stored = reader_->Read(key.getTestament(), *place)) {
          sword::SWBuf entry(stored->c_str());
          EntryCleanUp::prepText(entry);
          return std::string(entry.c_str(), entry.size());
        }
      }
    }
    const sword::SWBuf& entry = module_.getRawEntryBuf();
    return std::string(entry.c_str(), entry.size());
  }

  // Whether the module stores `key` as part of the entry of the verse
  // passed last. (A verse never joins one of another book, let alone
  // another testament.)
  bool LinkedToPrevious(const VerseKey& key) const {
    if (reader_) {
      if (previousTestament_ != key.getTestament()) return false;
      auto first = reader_->Find(previousTestament_, previousIndex_);
      auto second = reader_->Find(key.getTestament(), key.getTestamentIndex());
      // (The library also takes an empty verse stored nowhere, at the start
      // of the first block, for part of the first verse there.)
      if (first && second) return second->size != 0 && first->start == second->start && first->block == second->block;
    }
    return previousKey_ && module_.isLinked(previousKey_.get(), &key);
  }

  // Remembers `key` as the verse passed last.
  void Pass(const VerseKey& key) {
    previousTestament_ = key.getTestament();
    previousIndex_ = key.getTestamentIndex();
    // A copy of the key costs more than reading the verse.
    if (!reader_) previousKey_.reset(static_cast<VerseKey*>(key.clone()));
  }

 private:
  SWModule& module_;
  std::optional<ZTextReader> reader_;
  int previousTestament_ = 0;
  long previousIndex_ = 0;
  std::unique_ptr<VerseKey> previousKey_;
};

// A module's option filters, which the library keeps to its modules.
struct FilterLists : sword::SWModule {
  static sword::OptionFilterList*& Options(sword::SWModule& module) {
    return module.*(&FilterLists::optionFilters);
  }
};

// Whether the library's OSIS note filter, with notes off, would give back
// `text` unchanged: no note tag (the importer has taken the notes out, see
// PrepareSwordEntry), no line end (which the filter turns into a space),
// and tags whose brackets pair up (the filter re-reads a stray one).
bool NoteFilterWouldKeep(std::string_view text) {
  bool inTag = false;
  for (size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '\n':
      case '\r':
        return false;
      case '<':
        if (inTag) return false;
        if (text.compare(i + 1, 4, "note") == 0 || text.compare(i + 1, 5, "/note") == 0) return false;
        inTag = true;
        break;
      case '>':
        if (!inTag) return false;
        inTag = false;
        break;
      default:
        break;
    }
  }
  return !inTag;
}

// Renders an OSIS module's prepared entries as plain text, leaving the
// note filter out where it would change nothing: for each entry it makes
// and parses a key of the verse, a fifth of an import's time.
class PlainRenderer {
 public:
  explicit PlainRenderer(SWModule& module, bool osis) : module_(module) {
    if (!osis) return;
    const sword::OptionFilterList& all = *FilterLists::Options(module);
    for (sword::SWOptionFilter* filter : all) {
      if (dynamic_cast<sword::OSISFootnotes*>(filter) == nullptr) withoutNotes_.push_back(filter);
    }
    bypass_ = withoutNotes_.size() < all.size();
  }

  sword::SWBuf Render(const std::string& prepared) {
    if (!bypass_ || !NoteFilterWouldKeep(prepared)) return module_.renderText(prepared.c_str(), -1, false);
    sword::OptionFilterList*& filters = FilterLists::Options(module_);
    sword::OptionFilterList* const own = filters;
    filters = &withoutNotes_;
    sword::SWBuf plain = module_.renderText(prepared.c_str(), -1, false);
    filters = own;  // the module deletes its own list
    return plain;
  }

 private:
  SWModule& module_;
  sword::OptionFilterList withoutNotes_;
  bool bypass_ = false;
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
  const BookNames names(*key, module->getLanguage() ? module->getLanguage() : "",
                        manager->prefixPath ? manager->prefixPath : "", bible.notices);

  key->setIntros(false);
  key->setPosition(sword::SW_POSITION(POS_BOTTOM));
  const double lastIndex = static_cast<double>(key->getIndex());
  key->setPosition(sword::SW_POSITION(POS_TOP));
  key->popError();
  key->setPersist(true);
  module->setKey(key);

  // Room for every verse of the versification at once: growing the list
  // moves every verse read so far, again and again.
  bible.verses.reserve(static_cast<size_t>(lastIndex) + 1);
  Entries entries(*module);
  PlainRenderer renderer(*module, osis);
  // The place of the verse last stored (or joined to): a verse linked to
  // the one before is joined to it only when that one was stored, in the
  // same book and chapter. An entry of a note alone stores no verse, and the
  // verse linked to it belongs to no verse stored before it.
  struct Place {
    int testament = 0, book = 0, chapter = 0, verse = 0;
    bool operator==(const Place&) const = default;
  };
  std::optional<Place> lastStored, previous;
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
    const bool joined = previous && lastStored && *lastStored == *previous &&
                        lastStored->testament == here.testament && lastStored->book == here.book &&
                        lastStored->chapter == chapter && entries.LinkedToPrevious(*key);
    entries.Pass(*key);
    previous = here;
    if (joined) {
      ImportedVerse& last = bible.verses.back();
      last.lastVerse = verse;
      last.location = Location(bookName, chapter, last.firstVerse, verse);
      lastStored = here;
      continue;
    }

    const std::string entry = entries.Raw(*key);
    const std::string_view raw(entry);
    const std::string prepared = PrepareSwordEntry(raw, osis);
    const sword::SWBuf plain = renderer.Render(prepared);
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
