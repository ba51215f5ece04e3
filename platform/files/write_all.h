// Writing a whole buffer to a descriptor.
#pragma once

#include <string_view>

namespace qm {

// Writes every byte of `bytes` to `fd`, going on after a short write or an
// interrupted one (EINTR). Returns 0, or the errno of the write that failed
// (EIO for a write that took nothing).
int WriteAll(int fd, std::string_view bytes);

}  // namespace qm
