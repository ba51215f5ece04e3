// "quillmere-db list": the databases the reader shows, from both of its
// folders, with what a person needs to tell them apart.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
