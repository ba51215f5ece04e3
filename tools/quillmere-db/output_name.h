// OUT as the user gives it to "build" and "import": a path as it stands, or
// a bare NAME (no folder, no dot), which goes into the user's own database
// folder as NAME.gbd. A name the reader could not take is refused here,
// before any work.
#pragma once

#include <ostream>
#include <string>

struct DatabaseOutput {
  std::string path;          // where the database is written
  bool usersFolder = false;  // a bare name: the user's database folder
};

// Turns OUT into the path to write. False, with `error` naming the rule,
// when OUT is a bare name or a "NAME.gbd" file whose NAME the reader cannot
// take, or when the user's folder cannot be made.
bool ResolveDatabaseOutput(const std::string& out, DatabaseOutput& output, std::string& error);

// Why the reader cannot take `name` as a database name, or empty when it
// can: too long, or holding a character no name may hold.
std::string WhyNotADatabaseName(const std::string& name);

// For a database just written into the user's folder under `name`: says
// so when it hides an installed one of the same name.
void TellShadowing(const std::string& name, std::ostream& out);
