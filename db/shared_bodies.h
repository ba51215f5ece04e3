// The expanded bodies of the databases open in this process, by the
// identity of the file each came from, so that a second CBibleDB opened on
// an unchanged file takes the body the first one expanded rather than
// expanding the file again: the Bible Index and the Search dialog open the
// reader's own database, and their open then costs no more on a whole Bible
// than on a few verses.
//
// A body is immutable once shared (one still growing only grows) and lives
// as long as any CBibleDB holds it; the table only refers to it weakly, so
// it never keeps one alive. A
// file that changed, even to the same size, has another identity and is
// expanded afresh; so is one whose identity was not settled when it was
// read (see platform/files/file_identity.h), which is never offered.
#pragma once

#include <memory>

#include "platform/files/file_identity.h"

class GrowingBody;

// The body of a file of this identity that some CBibleDB holds, whole or
// still growing, or null. A body found damaged is not given.
std::shared_ptr<const GrowingBody> FindSharedBody(const FileIdentity& identity);
// Offers `body`, expanded from a file of this identity, to later opens;
// only a settled identity is taken.
void ShareBody(const FileIdentity& identity, const std::shared_ptr<const GrowingBody>& body);
