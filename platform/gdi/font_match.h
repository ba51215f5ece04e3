// Finding font files for face names with fontconfig, and listing families.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace qm {

struct FaceMatch {
  std::string path;
  int index = 0;
  std::u16string family;  // the family the file belongs to
  bool bold = false;      // the file's own weight is bold
  bool italic = false;    // the file's own slant is italic or oblique
};

// Starts fontconfig: reads its configuration and its caches, some
// milliseconds that the first font would otherwise wait for. Self-contained
// and safe on any thread (a program starts it on one of its own while its
// display starts); a font call made meanwhile waits for it to finish.
void StartFontMatching();

// The file for a face name, weight and slant. The device's classic names
// map to metric-compatible families; unknown names fall back to a sans face.
// False only when fontconfig finds no font at all.
bool MatchFace(const std::u16string& face, bool bold, bool italic, BYTE pitchAndFamily,
               FaceMatch* out);

// The family the classic name stands for ("Courier New" gives
// "Liberation Mono"), or the name itself.
std::u16string MappedFamily(const std::u16string& face);

// Scalable families installed, plus the classic names whose family is
// installed; sorted without regard to case, each once, none longer than a
// LOGFONT face name holds.
std::vector<std::u16string> ListFamilies();

struct FaceStyle {
  LONG weight = FW_NORMAL;
  bool italic = false;
};
// The styles installed for one family (a classic name lists its family's).
std::vector<FaceStyle> ListStyles(const std::u16string& family);

}  // namespace qm
