# qm_embed_resources(TARGET <target> ENTRIES "<TYPE> <ID> <file>" ...)
#
# Builds each file into <target> as a resource that FindResource finds.
# TYPE is an RT_ name (RT_RCDATA, RT_GROUP_ICON, ...), a number, or a type
# name such as JPEG; ID is a number or a name. Relative files are taken from
# the calling folder. The generated sources go straight into the target, so
# the linker cannot drop their registration; call this in the folder that
# defines the target.
function(qm_embed_resources)
  cmake_parse_arguments(E "" "TARGET" "ENTRIES" ${ARGN})
  if(NOT TARGET ${E_TARGET})
    message(FATAL_ERROR "qm_embed_resources: no target '${E_TARGET}'")
  endif()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_file.cmake)
  foreach(entry IN LISTS E_ENTRIES)
    # The file is the rest of the entry, so that its path may hold spaces.
    if(NOT entry MATCHES "^([^ ]+) +([^ ]+) +(.+)$")
      message(FATAL_ERROR "qm_embed_resources: '${entry}' is not '<TYPE> <ID> <file>'")
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(id "${CMAKE_MATCH_2}")
    set(file "${CMAKE_MATCH_3}")
    if(NOT IS_ABSOLUTE "${file}")
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    string(MAKE_C_IDENTIFIER "${E_TARGET}_${type}_${id}" stem)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/qm_resources/${stem}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DTYPE=${type} -DID=${id} -P ${script}
      DEPENDS ${file} ${script}
      COMMENT "Embedding ${type} ${id} from ${file}"
      VERBATIM)
    target_sources(${E_TARGET} PRIVATE ${out})
  endforeach()
  target_link_libraries(${E_TARGET} PRIVATE qm_resources)
endfunction()
