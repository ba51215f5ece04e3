// Finding resources: embedded files, C++ data and the string table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace {

// Reads a file from the folder named by QM_FIXTURES. A missing file reads as an empty string.
std::string FixtureBytes(const char* name) {
  std::ifstream in(std::string(QM_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ResourceBytes(LPCWSTR name, LPCWSTR type) {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC found = FindResource(module, name, type);
  // This marker string is never the contents of an empty resource, so a missing resource cannot
  // pass as empty.bin.
  if (found == nullptr) return "<missing>";
  // LoadResource and then LockResource give the bytes, and SizeofResource gives their count.
  const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(data, SizeofResource(module, found));
}

TEST(Resources, EmbeddedFilesAreFoundByTypeAndName) {
  struct Case {
    LPCWSTR type;
    LPCWSTR name;
    const char* file;
  } cases[] = {
      {u"JPEG", MAKEINTRESOURCE(146), "tiny.jpg"},
      {u"jpeg", MAKEINTRESOURCE(146), "tiny.jpg"},  // type names ignore letter case
      {RT_RCDATA, MAKEINTRESOURCE(7), "hello.txt"},
      {RT_RCDATA, MAKEINTRESOURCE(8), "empty.bin"},
      {u"TEXT", u"greeting", "hello.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ResourceBytes(c.name, c.type), FixtureBytes(c.file));
  }
  // Guards against the fixture folder being unreadable, which would make both sides empty and let
  // the comparisons pass without testing anything.
  EXPECT_FALSE(FixtureBytes("tiny.jpg").empty());
}

TEST(Resources, MissingResourcesGiveNullAndZero) {
  HMODULE own = GetModuleHandle(nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(FindResource(own, MAKEINTRESOURCE(147), u"JPEG"), nullptr);       // no such id
  EXPECT_EQ(FindResource(own, MAKEINTRESOURCE(146), RT_RCDATA), nullptr);     // wrong type
  EXPECT_EQ(FindResource(own, u"Greeting", u"JPEG"), nullptr);
  // A pointer that is not a module handle finds nothing.
  EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(&own), MAKEINTRESOURCE(146), u"JPEG"), nullptr);
  EXPECT_EQ(GetModuleHandle(u"other.dll"), nullptr);
  EXPECT_EQ(SizeofResource(own, nullptr), 0u);
  EXPECT_EQ(LoadResource(own, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(LoadIcon(own, MAKEINTRESOURCE(129)), nullptr);
  // The null module is the program's own.
  EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(146), u"JPEG"), nullptr);
}

// A dialog template as the window system defines one: plain C++ data.
struct FakeDialogTemplate {
  int width;
  int height;
  const char16_t* caption;
};
const FakeDialogTemplate kDialog102{139, 156, u"Quillmere"};
// The registrar is a namespace-scope object, so it registers the template during static
// initialization.
const qm::ResourceRegistrar kDialogRegistrar(RT_DIALOG, 102, &kDialog102, sizeof kDialog102);

TEST(Resources, TypedDataRegisteredInCode) {
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(102), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, found), sizeof(FakeDialogTemplate));
  const auto* dialog = static_cast<const FakeDialogTemplate*>(LockResource(LoadResource(nullptr, found)));
  // LockResource hands back the registered object's own address.
  EXPECT_EQ(dialog, &kDialog102);

  static const FakeDialogTemplate impostor{1, 1, u"x"};
  // A second registration under a type and id that are already taken returns false and leaves the
  // first in place.
  EXPECT_FALSE(qm::RegisterResourceObject(RT_DIALOG, 102, impostor)) << "the first registration stays";
  EXPECT_EQ(LockResource(LoadResource(nullptr, FindResource(nullptr, MAKEINTRESOURCE(102), RT_DIALOG))),
            &kDialog102);
  static const int menuBar[] = {3, 32771, 32780, 32804};
  EXPECT_TRUE(qm::RegisterResourceObject(RT_MENUBAR, 129, menuBar));
  // A menu bar registered here is found when it is asked for as RT_RCDATA.
  EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(129), RT_RCDATA), nullptr);
}

// Versions of a picture drawn for device scales 2 and 4, beside the picture
// itself: the nearest not below the screen's scale, else the largest
// below, else the picture; at scale 1 always the picture.
TEST(Resources, VersionsForADeviceScale) {
  // Each version's single byte shows which one a lookup returned.
  static const char plain[] = "1", twice[] = "2", fourTimes[] = "4";
  ASSERT_TRUE(qm::RegisterResource(u"Picture", 31, plain, 1));
  ASSERT_TRUE(qm::RegisterResource(u"Picture_2X", 31, twice, 1));
  // The suffix is spelled "_4x" in a different case and still counts as the scale-4 version.
  ASSERT_TRUE(qm::RegisterResource(u"PICTURE_4x", 31, fourTimes, 1));
  ASSERT_TRUE(qm::RegisterResource(u"Picture", 32, plain, 1));  // no versions
  const int before = qm::DeviceScale();
  // Indexed by scale, with index 0 unused. Scale 2 gives "2"; scale 3 takes 4, the nearest version
  // not below it; scales 5 and up take 4, the largest below. The array holds 7 entries, so
  // kMaxDeviceScale can be at most 6.
  const std::string expected[] = {"", "1", "2", "4", "4", "4", "4"};
  for (int scale = 1; scale <= qm::kMaxDeviceScale; ++scale) {
    qm::SetDeviceScale(scale);
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(31), u"picture"), expected[scale]) << scale;
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(32), u"Picture"), "1") << scale;
  }
  qm::SetDeviceScale(3);
  // A version named directly is returned as it is, even though scale 3 would otherwise choose the
  // scale-4 version.
  EXPECT_EQ(ResourceBytes(MAKEINTRESOURCE(31), u"Picture_2X"), "2") << "a version asked for by name";
  // The earlier scale is put back so that other tests are unaffected.
  qm::SetDeviceScale(before);
}

const qm::StringTableRegistrar kStrings{{32773, u"Bible"}, {32782, u"View"}, {32801, u"Action"}};

TEST(Resources, StringTable) {
  struct Case {
    UINT id;
    int buffer;         // characters offered
    int expectedCount;  // LoadString's result
    std::u16string expectedText;
  } cases[] = {
      {32773, 32, 5, u"Bible"},
      {32801, 7, 6, u"Action"},
      {32801, 4, 3, u"Act"},  // cut to fit, still terminated
      {32782, 1, 0, u""},
      {40000, 32, 0, u""},   // missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The buffer is one longer than offered and filled with '#', so c_str only stops early if
    // LoadString wrote a terminator. For example, id 32801 with 4 characters gives "Act" and a
    // result of 3. Even the missing id must write a terminator at position 0.
    std::u16string buffer(static_cast<size_t>(c.buffer) + 1, u'#');
    EXPECT_EQ(LoadString(GetModuleHandle(nullptr), c.id, buffer.data(), c.buffer), c.expectedCount);
    EXPECT_EQ(std::u16string(buffer.c_str()), c.expectedText);
  }
  LPCWSTR direct = nullptr;
  // A size of 0 makes LoadString store a pointer to the string itself in the buffer and return its
  // length, 4 for "View".
  EXPECT_EQ(LoadString(nullptr, 32782, reinterpret_cast<LPWSTR>(&direct), 0), 4);
  EXPECT_EQ(std::u16string(direct), u"View");
  EXPECT_EQ(qm::LoadStringResource(32801), CString(u"Action"));
  // An id with no string gives an empty CString.
  EXPECT_TRUE(qm::LoadStringResource(1).IsEmpty());
  // As with resources, an id that is already registered keeps its first string.
  EXPECT_FALSE(qm::RegisterString(32773, u"Other"));
  EXPECT_EQ(qm::LoadStringResource(32773), CString(u"Bible"));
}

}  // namespace
