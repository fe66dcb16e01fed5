# Reads the online duel's module (MODULE) with nm (NM) and writes, for the program's link:
#   OUT.rsp   --undefined= for each symbol of ours the module takes from the program, so that the
#             program holds it even where it does not call it itself;
#   OUT.list  the program's dynamic list: every symbol the module takes or also defines, so that
#             the module binds to the program's copy (one static variable of a template or an
#             inline function, not one in each).
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(undefined "")
set(listed "{\n")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) ([A-Za-z])")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  string(APPEND listed "  \"${name}\";\n")
  # Our own namespace's symbols only: the rest come from the shared libraries.
  if(CMAKE_MATCH_2 STREQUAL "U" AND name MATCHES "3tvm")
    string(APPEND undefined "--undefined=${name}\n")
  endif()
endforeach()
string(APPEND listed "};\n")
file(WRITE ${OUT}.rsp.new "${undefined}")
file(WRITE ${OUT}.list.new "${listed}")
# Rewritten only when they change, so that the program is not linked again for nothing.
file(COPY_FILE ${OUT}.rsp.new ${OUT}.rsp ONLY_IF_DIFFERENT)
file(COPY_FILE ${OUT}.list.new ${OUT}.list ONLY_IF_DIFFERENT)
