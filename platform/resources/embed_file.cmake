# Writes a C++ source that holds the bytes of INPUT and registers them as the
# resource TYPE / ID at static-initialisation time. Run by qm_embed_resources.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
if(size EQUAL 0)
  set(bytes "0")
else()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
endif()

foreach(part TYPE ID)
  if(NOT ${part} MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "resource ${part} '${${part}}' must be a number or a name of letters, digits and _")
  endif()
endforeach()
if(TYPE MATCHES "^RT_[A-Z_]+$")
  set(type_expr "${TYPE}")
elseif(TYPE MATCHES "^[0-9]+$")
  set(type_expr "MAKEINTRESOURCE(${TYPE})")
else()
  set(type_expr "u\"${TYPE}\"")
endif()
if(ID MATCHES "^[0-9]+$")
  set(id_expr "MAKEINTRESOURCE(${ID})")
else()
  set(id_expr "u\"${ID}\"")
endif()

file(WRITE "${OUTPUT}.new"
"// Generated from ${INPUT} by qm_embed_resources; do not edit.
#include \"platform/resources/resources.h\"

namespace {
const unsigned char kData[] = {
  ${bytes}
};
const qm::ResourceRegistrar kRegistrar(${type_expr}, ${id_expr}, kData, ${size});
}  // namespace
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
