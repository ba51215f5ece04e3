// quillmere-db import: a database from a translation on this machine, an
// installed SWORD module or a folder of USFM files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs "import ..." on the arguments after the word "import".
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
